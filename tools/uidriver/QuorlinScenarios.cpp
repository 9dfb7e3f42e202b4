/*
 * Drives the Quorlin example program from another process through the popup menu of its
 * LanguagesBTN, and checks its main window against language files loaded here with TsxLocalizer.
 * Every scenario picks a language with ChooseLanguage, by its position in the installed list.
 * Picker checks every language and Damaged a file that the localiser refuses. Keeps checks paths
 * that a second file leaves out, Disabled a disabled language button, and Screenshots captures
 * each language.
 */
#include "QuorlinScenarios.h"

#include "WindowDriver.h"

#include "FilePaths.h"
#include "sxLocalizer.h"

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Opens the language menu and chooses its entry at index with the keyboard.
bool ChooseLanguage(const TProgram& program, HWND main, int index) {
    // Without the button no language can be chosen, so the caller gets false.
    HWND button = Named(main, "LanguagesBTN");
    if (button == nullptr)
        return false;
    PostMessageA(button, BM_CLICK, 0, 0);
    // #32768 is the window class of a popup menu.
    HWND menu = WaitForWindow(program, "#32768");
    if (menu == nullptr)
        return false;
    // Sends index + 1 down keys: from no highlighted entry the first press selects entry 0, so
    // index 2 takes three presses before Enter.
    for (int i = 0; i <= index; ++i)
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    // The menu closing is what shows that the choice was taken.
    return WaitFor([&] { return TopWindows(program.Id(), "#32768").empty(); });
}

// Every text of the main form that its form entries name, as a list of path = text.
std::vector<std::string> FormTexts(HWND main, const TsxLocalizer& language) {
    std::vector<std::string> texts;
    // The list is empty when the file has no TMainForm entry.
    if (const TsxRCDataFormItem* entry = language.Forms().Find("TMainForm"))
        for (int i = 0; i < entry->Properties().Count(); ++i) {
            const std::string path(entry->Properties().Items(i)->PropPath());
            texts.push_back(path + " = " + ShownText(main, path).value_or("<none>"));
        }
    return texts;
}

} // namespace

void Picker(const std::string& exe) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    // Read before any language is chosen: the title the program has without a language file.
    const std::string compiledTitle = Title(program);
    Check(TextOf(Named(main, "TitleLBL")) == compiledTitle, "the window shows the application title");
    const auto installed = InstalledLanguages(exe);
    const TsxLangFileList& languages = *installed;
    Check(languages.Count() > 0, "languages are installed");
    Check(IsWindowEnabled(Named(main, "LanguagesBTN")) != FALSE, "the language button is enabled");
    for (int i = 0; i < languages.Count(); ++i) {
        const TsxLangFileItem& file = *languages.Items(i);
        Check(ChooseLanguage(program, main, i) && Settle(main), file.LangExt + ": chosen from the menu");
        TsxLocalizer language;
        language.LoadFromFile(file.FileName);
        // Only TMainForm entries are checked; for a file without one the check below fails and the
        // loop does not run.
        const TsxRCDataFormItem* entry = language.Forms().Find("TMainForm");
        Check(entry != nullptr && entry->Properties().Count() > 0,
              file.LangExt + ": the file translates the window");
        for (int p = 0; entry != nullptr && p < entry->Properties().Count(); ++p) {
            const TsxRCDataProperyItem& item = *entry->Properties().Items(p);
            const std::optional<std::string> shown = ShownText(main, std::string(item.PropPath()));
            Check(shown == item.Value(), file.LangExt + ": " + std::string(item.PropPath()) + " shows \"" +
                                             shown.value_or("<none>") + "\"");
        }
        // The title string (64990) follows the language, on the application and on the window.
        const WideString title = language.GetResourceString(64990);
        // An empty string means the file gives no title, and the program should then keep its
        // compiled one.
        const std::string expected = title.empty() ? compiledTitle : rtl::WideToAnsi(title);
        Check(Title(program) == expected, file.LangExt + ": the title is \"" + Title(program) + "\"");
        Check(TextOf(Named(main, "TitleLBL")) == expected, file.LangExt + ": the window shows the title");
    }
    Check(TopWindows(program.Id(), "#32770").empty(), "no message box is open");
    CloseProgram(program, main);
}

void Damaged(const std::string& exe, const std::string& abbr) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    const auto installed = InstalledLanguages(exe);
    const TsxLangFileList& languages = *installed;
    // Nothing is checked when abbr is not installed.
    const int index = IndexOf(languages, abbr);
    if (index < 0)
        return;
    // The message that the program must show: the load error of that file.
    std::string expected;
    // Loading the file here gives the message the program must show; a file that loads leaves
    // expected empty, so the next check fails.
    try {
        TsxLocalizer().LoadFromFile(languages.Items(index)->FileName);
    } catch (const Exception& error) {
        expected = error.Message();
    }
    Check(!expected.empty(), abbr + ": the file is refused by the localiser");
    TsxLocalizer reference;
    const std::vector<std::string> before = FormTexts(main, reference);
    // Read before the choice, so the texts after the refused load can be compared with them.
    const std::string title = Title(program), caption = TextOf(main), intro = TextOf(Named(main, "IntroLBL"));
    Check(ChooseLanguage(program, main, index), abbr + ": chosen from the menu");
    HWND box = WaitForWindow(program, "#32770");
    Check(box != nullptr, abbr + ": an error box opens");
    if (box == nullptr)
        return;
    // Exactly one box: the refusal must not open a second one.
    Check(TopWindows(program.Id(), "#32770").size() == 1, abbr + ": one box");
    const std::string message = TextOf(GetDlgItem(box, 0xFFFF));
    Check(message == expected, abbr + ": the box shows \"" + message + "\"");
    AnswerBox(box);
    Check(WaitFor([&] { return TopWindows(program.Id(), "#32770").empty(); }) && Settle(main),
          abbr + ": the box closes with OK and the window takes input again");
    // A delay, so that a late second box would have time to appear.
    std::this_thread::sleep_for(500ms);
    Check(TopWindows(program.Id(), "#32770").empty(), abbr + ": no second box");
    Check(TextOf(main) == caption && TextOf(Named(main, "IntroLBL")) == intro,
          abbr + ": the window's texts stay");
    Check(Title(program) == title, abbr + ": the title stays the compiled one");
    CloseProgram(program, main);
}

void Keeps(const std::string& exe, const std::string& first, const std::string& second,
           const std::vector<std::string>& skipped) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    const auto installed = InstalledLanguages(exe);
    // Nothing is checked unless both abbreviations are installed.
    const int from = IndexOf(*installed, first), to = IndexOf(*installed, second);
    if (from < 0 || to < 0)
        return;
    Check(ChooseLanguage(program, main, from) && Settle(main), first + ": chosen from the menu");
    std::vector<std::optional<std::string>> before;
    // What the first language shows for each skipped path, read before the second is chosen.
    for (const std::string& path : skipped)
        before.push_back(ShownText(main, path));
    Check(ChooseLanguage(program, main, to) && Settle(main), second + ": chosen from the menu");
    TsxLocalizer language;
    language.LoadFromFile(installed->Items(to)->FileName);
    const TsxRCDataFormItem* entry = language.Forms().Find("TMainForm");
    Check(entry != nullptr && entry->Properties().Count() > 0, second + ": the file translates the window");
    for (int p = 0; entry != nullptr && p < entry->Properties().Count(); ++p) {
        const TsxRCDataProperyItem& item = *entry->Properties().Items(p);
        const std::string path(item.PropPath());
        // A skipped path must be absent from the second file's entry, or the keep check below
        // would prove nothing.
        Check(std::find(skipped.begin(), skipped.end(), path) == skipped.end(),
              second + ": " + path + " is stored");
        const std::optional<std::string> shown = ShownText(main, path);
        Check(shown == item.Value(), second + ": " + path + " shows \"" + shown.value_or("<none>") + "\"");
    }
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        const std::optional<std::string> shown = ShownText(main, skipped[i]);
        // Each skipped path must have shown a text under the first language, and still show that
        // text after the second, which does not set it.
        Check(before[i].has_value() && shown == before[i],
              second + ": " + skipped[i] + " keeps \"" + before[i].value_or("<none>") + "\"");
    }
    CloseProgram(program, main);
}

void Disabled(const std::string& exe) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    HWND button = Named(main, "LanguagesBTN");
    // Checked right after the window opens, with no language chosen.
    Check(button != nullptr && !IsWindowEnabled(button), "the language button is disabled");
    CloseProgram(program, main);
}

void Screenshots(const std::string& exe, const std::string& dir) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    // A pause before each capture, so the window has repainted.
    std::this_thread::sleep_for(500ms);
    Capture(main, dir + "\\compiled.png");
    const auto installed = InstalledLanguages(exe);
    const TsxLangFileList& languages = *installed;
    for (int i = 0; i < languages.Count(); ++i) {
        Check(ChooseLanguage(program, main, i) && Settle(main),
              languages.Items(i)->LangExt + ": chosen from the menu");
        std::this_thread::sleep_for(500ms);
        Capture(main, dir + "\\" + languages.Items(i)->LangExt + ".png");
    }
    CloseProgram(program, main);
}
