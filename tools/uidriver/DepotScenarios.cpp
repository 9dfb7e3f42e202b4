/*
 * Drives the Depot example program from another process through its menu bar, where commands are
 * chosen by position, and checks what it shows against language files loaded here with
 * TsxLocalizer. DepotLanguages compares every readable text of three windows, the title and two
 * formatted messages after each language choice. DepotSoak changes languages many times and prints
 * resource counts, and DepotScreenshots captures the windows in each language. The menu positions
 * and string identifiers below must match Depot's own menus and string table. The Language menu's
 * entries are taken to be in the order of the installed list.
 */
#include "DepotScenarios.h"

#include "WindowDriver.h"

#include "Format.h"
#include "RtlStrings.h"
#include "sxLocalizer.h"

#include <psapi.h>

#include <cstdio>
#include <map>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The menu bar: File (the stock window, the settings dialog), Language (the installed languages).
constexpr int kFileMenu = 0;
constexpr int kStockItem = 0;
constexpr int kSettingsItem = 1;
// Item i of this menu is taken as item i of InstalledLanguages, so both must list the languages in
// the same order.
constexpr int kLanguageMenu = 1;

// Depot's own strings.
constexpr int kTitle = 1000;
// Formatted with the added item's text and the list's count after the item is added.
constexpr int kItemAdded = 1001;
// Formatted with the user name shown in the settings dialog.
constexpr int kSettingsSaved = 1003;

struct TDepotWindow {
    const char* name;
    // The form keys whose entries it takes, its own class first.
    std::vector<const char*> classes;
    // Set once the window is found; a window that stays null is skipped by the text checks.
    HWND window = nullptr;
};

// The text a language file gives each path of a window, as TranslateForm writes it: the entries of
// the window's own class first, then those of its ancestors, the later write remaining.
std::map<std::string, std::string> ExpectedTexts(const TsxLocalizer& language, const TDepotWindow& form) {
    std::map<std::string, std::string> texts;
    for (const char* key : form.classes)
        if (const TsxRCDataFormItem* entry = language.Forms().Find(key))
            for (int i = 0; i < entry->Properties().Count(); ++i) {
                const TsxRCDataProperyItem& item = *entry->Properties().Items(i);
                // Assignment replaces what an earlier key wrote: if TDepotMainForm gives
                // AddBTN.Caption "Add" and TDepotBaseForm gives it "Insert", the map keeps
                // "Insert".
                texts[std::string(item.PropPath())] = std::string(item.Value());
            }
    return texts;
}

void CheckTexts(const TsxLocalizer& language, const TDepotWindow& form, const std::string& abbr) {
    int shown = 0;
    for (const auto& [path, text] : ExpectedTexts(language, form)) {
        // The map is walked in path order, not in the file's order.
        const std::optional<std::string> onScreen = ShownText(form.window, path);
        // Menu entries and hints are no windows of their own: the layer's own tests read them.
        if (!onScreen &&
            (path.ends_with(".Hint") || Named(form.window, path.substr(0, path.find('.'))) == nullptr))
            continue;
        // Counts only the paths actually compared, so a window whose file texts were all skipped
        // fails the check below.
        ++shown;
        Check(onScreen == text,
              abbr + ": " + form.name + " " + path + " shows \"" + onScreen.value_or("<none>") + "\"");
    }
    Check(shown > 0, abbr + ": " + form.name + " has texts from the file on screen");
}

// Presses a button and checks the message box that it opens: text expected, answered with OK.
void CheckMessage(const TProgram& program, HWND form, const char* button, const std::string& expected,
                  const std::string& what) {
    // Posted rather than sent, so the call returns while the button's handler runs the modal box.
    PostMessageA(Named(form, button), BM_CLICK, 0, 0);
    HWND box = WaitForWindow(program, "#32770");
    Check(box != nullptr, what + ": a message box opens");
    if (box == nullptr)
        return;
    // 0xFFFF is the identifier of the text control in a standard message box.
    const std::string text = TextOf(GetDlgItem(box, 0xFFFF));
    Check(text == expected, what + ": the box says \"" + text + "\"");
    AnswerBox(box);
    // The box must be gone before the next step, so that a later wait for "#32770" does not find
    // this one.
    Check(WaitFor([&] { return TopWindows(program.Id(), "#32770").empty(); }), what + ": the box closes");
}

AnsiString String(const TsxLocalizer& language, int identifier) {
    // The resource string is converted to ANSI so it can be compared with the texts read from the
    // windows.
    return rtl::WideToAnsi(language.GetResourceString(identifier));
}

} // namespace

void DepotLanguages(const std::string& exe) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    // Items(i) is the language that the Language menu shows at position i.
    const auto installed = InstalledLanguages(exe);
    Check(installed->Count() >= 2, "two languages or more are installed");
    Check(ChooseFromMenuBar(program, main, kFileMenu, kStockItem) && Settle(main), "File > Stock window");
    TDepotWindow windows[] = {{"DepotMainForm", {"TDepotMainForm", "TDepotBaseForm"}, main},
                              {"DepotStockForm", {"TDepotStockForm", "TDepotBaseForm"}},
                              {"SettingsDialog", {"TSettingsDialog"}}};
    // The main window is already known; the stock window is looked up only after the menu command
    // has opened it.
    windows[1].window = WaitForForm(program, windows[1].name);
    Check(windows[1].window != nullptr, "the stock window opens");
    AnsiString savedFormat; // the settings' message in the language chosen last
    for (int i = 0; i < installed->Count(); ++i) {
        const std::string abbr = installed->Items(i)->LangExt;
        Check(ChooseFromMenuBar(program, main, kLanguageMenu, i) && Settle(main),
              abbr + ": chosen from the menu");
        if (i == 0) {
            // Opened after the change: it shows the language in force at once.
            Check(ChooseFromMenuBar(program, main, kFileMenu, kSettingsItem) && Settle(main),
                  "File > Settings after the change");
            windows[2].window = WaitForForm(program, windows[2].name);
            Check(windows[2].window != nullptr, "the settings dialog opens");
        }
        TsxLocalizer language;
        // Loaded in this process, apart from the program, so the expected texts are what the file
        // holds and not what the program shows.
        language.LoadFromFile(installed->Items(i)->FileName);
        for (const TDepotWindow& form : windows)
            if (form.window != nullptr)
                CheckTexts(language, form, abbr);
        Check(Title(program) == String(language, kTitle), abbr + ": the title is \"" + Title(program) + "\"");
        const std::string item = TextOf(Named(main, "ItemEdit"));
        // The box should report the count after the add, one more than the list holds now; each
        // pass adds an item, so the count grows by one per language.
        const int count = static_cast<int>(SendMessageA(Named(main, "ItemsLB"), LB_GETCOUNT, 0, 0)) + 1;
        CheckMessage(program, main, "AddBTN", rtl::Format(String(language, kItemAdded), {item, count}),
                     abbr + ": adding an item");
        // Overwritten on each pass, so the save after the loop is checked in the language chosen
        // last.
        savedFormat = String(language, kSettingsSaved);
    }
    // Null when the dialog did not open at the first change; in that case the save is not checked.
    if (windows[2].window != nullptr) {
        const std::string user = TextOf(Named(windows[2].window, "UserEdit"));
        CheckMessage(program, windows[2].window, "OkBTN", rtl::Format(savedFormat, {user}),
                     "saving the settings");
    }
    Check(TopWindows(program.Id(), "#32770").empty(), "no message box is open");
    CloseProgram(program, main);
}

namespace {

// What a program holds that a leak per language change would grow. (Wine counts no USER and GDI
// objects per process: GetGuiResources gives 0 there, so the windows are counted too.)
struct TResources {
    // Doubles, so the ratios divide without integer truncation.
    double committed, workingSet, windows, userObjects, gdiObjects;
};

TResources Measure(const TProgram& program) {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    // cb must give the extended structure's size so that GetProcessMemoryInfo fills its extra
    // fields.
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(program.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof memory);
    double windows = 0;
    for (HWND window : TopWindows(program.Id(), "", true))
        windows += 1 + static_cast<double>(Children(window).size());
    // PagefileUsage is the process's committed private memory.
    return {static_cast<double>(memory.PagefileUsage), static_cast<double>(memory.WorkingSetSize), windows,
            static_cast<double>(GetGuiResources(program.Handle(), GR_USEROBJECTS)),
            static_cast<double>(GetGuiResources(program.Handle(), GR_GDIOBJECTS))};
}

} // namespace

void DepotSoak(const std::string& exe, int changes) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    const auto installed = InstalledLanguages(exe);
    Check(ChooseFromMenuBar(program, main, kFileMenu, kStockItem) && Settle(main), "File > Stock window");
    Check(ChooseFromMenuBar(program, main, kFileMenu, kSettingsItem) && Settle(main), "File > Settings");
    Check(WaitForForm(program, "SettingsDialog") != nullptr, "the settings dialog is open");
    TResources early{};
    int done = 0;
    for (int k = 0; k < changes; ++k) {
        // Cycles through the languages: with three installed, k picks 0, 1, 2, 0 and so on; done
        // counts only changes whose choice and settle both succeeded.
        if (ChooseFromMenuBar(program, main, kLanguageMenu, k % installed->Count()) && Settle(main))
            ++done;
        // Measured after the tenth change; with fewer than ten changes early stays all zero, and
        // every ratio prints 0.
        if (k + 1 == 10)
            early = Measure(program);
    }
    const TResources late = Measure(program);
    Check(done == changes, std::to_string(done) + " of " + std::to_string(changes) + " changes made");
    const auto row = [](const char* what, double first, double last) {
        // Ratio last/first, printed as 0 when first is 0 instead of dividing by zero.
        std::printf("%-16s %14.0f %14.0f %8.4f\n", what, first, last, first > 0 ? last / first : 0.0);
    };
    std::printf("%-16s %14s %14s %8s\n", "measure", "after 10", "at the end", "ratio");
    row("committed bytes", early.committed, late.committed);
    row("working set", early.workingSet, late.workingSet);
    row("windows", early.windows, late.windows);
    row("USER objects", early.userObjects, late.userObjects);
    row("GDI objects", early.gdiObjects, late.gdiObjects);
    CloseProgram(program, main);
}

void DepotScreenshots(const std::string& exe, const std::string& dir) {
    TProgram program(exe, {});
    HWND main = OpenMain(program);
    if (main == nullptr)
        return;
    const auto installed = InstalledLanguages(exe);
    // A pause before each capture, so the window has repainted after opening or after a language
    // change.
    std::this_thread::sleep_for(500ms);
    Capture(main, dir + "\\depot-compiled.png");
    for (int i = 0; i < installed->Count(); ++i) {
        Check(ChooseFromMenuBar(program, main, kLanguageMenu, i) && Settle(main),
              installed->Items(i)->LangExt + ": chosen from the menu");
        std::this_thread::sleep_for(500ms);
        Capture(main, dir + "\\depot-" + installed->Items(i)->LangExt + ".png");
    }
    Check(ChooseFromMenuBar(program, main, kFileMenu, kSettingsItem) && Settle(main), "File > Settings");
    HWND settings = WaitForForm(program, "SettingsDialog");
    Check(settings != nullptr, "the settings dialog opens");
    // Runs only when the dialog opened; each language is chosen again with the dialog open, so
    // each capture shows it translated in place.
    for (int i = 0; settings != nullptr && i < installed->Count(); ++i) {
        Check(ChooseFromMenuBar(program, main, kLanguageMenu, i) && Settle(main),
              installed->Items(i)->LangExt + ": chosen again");
        // Brought to the front so that the capture is not covered by the main window, which the
        // menu choice has just used.
        SetForegroundWindow(settings);
        std::this_thread::sleep_for(500ms);
        Capture(settings, dir + "\\depot-settings-" + installed->Items(i)->LangExt + ".png");
    }
    CloseProgram(program, main);
}
