// Depot's own test of its windows in every installed language, read inside the process: the menu
// bar's entries and the hints (which no other process can read) beside the windows' texts. It opens
// the main window, the stock window and the settings dialog as Depot does, chooses each installed
// language, and compares every text that the language file gives a window with what the window
// shows. Every text is read as UTF-16, as the windows hold it, so that a character the program's code
// page lost would show. Prints "ok ..." and "FAIL ..." lines; the exit code is 1 when a check failed.
#include "MainForm.h"

#include "ListControls.h"
#include "Menus.h"
#include "RtlStrings.h"
#include "sxLanguages.h"
#include "sxLocalizer.h"

#include <commctrl.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool condition, const std::string& what) {
    std::printf("%s %s\n", condition ? "ok" : "FAIL", what.c_str());
    if (!condition)
        ++failures;
}

// A text read from a window, in the program's code page (UTF-8, by its manifest).
std::string Ansi(const wchar_t* text) {
    return rtl::WideToAnsi(reinterpret_cast<const char16_t*>(text));
}

std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Ansi(text.c_str());
}

HWND WindowOf(TComponent* component) {
    if (auto* form = dynamic_cast<ui::TUiForm*>(component))
        return form->Handle();
    auto* control = dynamic_cast<ui::TWindowed<TControl>*>(component);
    return control != nullptr ? control->Handle() : nullptr;
}

// The text of an entry of the form's menu bar, found by its place under the entries above it.
std::string MenuText(HWND form, const ui::TMenuItem& item) {
    std::vector<int> places;
    for (const ui::TMenuItem* at = &item; at != nullptr; at = at->Parent())
        places.insert(places.begin(), at->MenuIndex());
    HMENU menu = GetMenu(form);
    for (std::size_t i = 0; menu != nullptr && i + 1 < places.size(); ++i)
        menu = GetSubMenu(menu, places[i]);
    wchar_t text[256] = {};
    if (menu != nullptr)
        GetMenuStringW(menu, static_cast<UINT>(places.back()), text, std::size(text), MF_BYPOSITION);
    return Ansi(text);
}

// The text of the hint of control, from the tooltip window of its form.
std::string HintText(HWND form, HWND control) {
    struct Search {
        HWND form, tooltip;
    } search{form, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            char cls[64] = {};
            GetClassNameA(window, cls, sizeof cls);
            if (std::string(cls) == TOOLTIPS_CLASSA && GetWindow(window, GW_OWNER) == s.form)
                s.tooltip = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    wchar_t text[1024] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    if (search.tooltip != nullptr)
        SendMessageW(search.tooltip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return Ansi(text);
}

// What the form shows for a property path of the shapes that Depot's language files use.
std::optional<std::string> Shown(ui::TUiForm& form, const std::string& path) {
    const std::size_t dot = path.find('.');
    const std::string name = path.substr(0, dot), rest = path.substr(dot + 1);
    TComponent* component = rtl::SameText(name, form.Name()) ? &form : form.FindComponent(name);
    if (component == nullptr || dot == std::string::npos)
        return std::nullopt;
    if (auto* item = dynamic_cast<ui::TMenuItem*>(component))
        return rest == "Caption" ? std::optional(MenuText(form.Handle(), *item)) : std::nullopt;
    HWND window = WindowOf(component);
    if (rest == "Hint")
        return HintText(form.Handle(), window);
    if (rest == "Caption" || rest == "Text")
        return WindowText(window);
    const auto index = [&rest](const std::string& prefix) {
        return rest.starts_with(prefix) ? std::stoi(rest.substr(prefix.size())) : -1;
    };
    int line = index("Items.Strings[");
    if (line < 0)
        line = index("Items[");
    if (line >= 0) {
        const bool combo = dynamic_cast<ui::TComboBox*>(component) != nullptr;
        wchar_t text[256] = {};
        SendMessageW(window, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(line),
                     reinterpret_cast<LPARAM>(text));
        return Ansi(text);
    }
    if (const int memoLine = index("Lines.Strings["); memoLine >= 0) {
        const std::string text = WindowText(window) + "\r\n";
        std::size_t start = 0;
        for (int i = 0; i < memoLine; ++i)
            start = text.find("\r\n", start) + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    }
    if (const int panel = index("Panels["); panel >= 0) {
        HWND child = GetWindow(window, GW_CHILD);
        for (int i = 0; i < panel && child != nullptr; ++i)
            child = GetWindow(child, GW_HWNDNEXT);
        return child != nullptr ? std::optional(WindowText(child)) : std::nullopt;
    }
    return std::nullopt;
}

// The text a language file gives each path of a form: its own class's entries first, then those of
// each ancestor, the later write remaining, as the framework writes them.
std::map<std::string, std::string> Expected(const TsxLocalizer& language, const TObject& form) {
    std::map<std::string, std::string> texts;
    for (const TClassInfo* cls = &form.ClassType(); cls != nullptr && cls != &ui::TUiForm::ClassInfo;
         cls = cls->Parent)
        if (const TsxRCDataFormItem* entry = language.Forms().Find(cls->Name))
            for (int i = 0; i < entry->Properties().Count(); ++i) {
                const TsxRCDataProperyItem& item = *entry->Properties().Items(i);
                texts[std::string(item.PropPath())] = std::string(item.Value());
            }
    return texts;
}

} // namespace

int main() {
    // Resource 1 of type 24: the manifest that quorlin_program embeds.
    Check(FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) != nullptr,
          "the program carries its manifest");
    // ... which makes UTF-8 its code page: every text below converts both ways without loss.
    Check(GetACP() == CP_UTF8, "the program's code page is UTF-8");
    try {
        auto& main = ui::Application().CreateForm<TDepotMainForm>();
        main.StockMIClick(nullptr);
        main.SettingsMIClick(nullptr);
        std::vector<ui::TUiForm*> forms;
        for (int i = 0; i < ui::Application().ComponentCount(); ++i)
            if (auto* form = dynamic_cast<ui::TUiForm*>(ui::Application().Components(i)))
                forms.push_back(form);
        Check(forms.size() == 3, "three windows are open");
        const TsxLangFileList& files = Localizer()->LangFiles();
        Check(files.Count() >= 2, "two languages or more are installed");
        // The language menu names each language as the system's locale table does.
        auto* languageMenu = dynamic_cast<ui::TMenuItem*>(main.FindComponent("LanguageMI"));
        Check(languageMenu != nullptr && languageMenu->Count() == files.Count(),
              "the language menu has an entry per installed language");
        for (int f = 0; languageMenu != nullptr && f < languageMenu->Count() && f < files.Count(); ++f) {
            wchar_t name[256] = {};
            GetLocaleInfoW(MAKELCID(Languages()->LangID(files.Items(f)->LangIndex), SORT_DEFAULT),
                           LOCALE_SLANGUAGE, name, std::size(name));
            const std::string shown = MenuText(main.Handle(), *languageMenu->Items(f));
            Check(name[0] != L'\0' && shown == Ansi(name),
                  files.Items(f)->LangExt + ": the language menu shows \"" + shown + "\"");
        }
        for (int f = 0; f < files.Count(); ++f) {
            const TsxLangFileItem& file = *files.Items(f);
            main.SetLanguage(Languages()->LangID(file.LangIndex));
            TsxLocalizer language;
            language.LoadFromFile(file.FileName);
            for (ui::TUiForm* form : forms)
                for (const auto& [path, text] : Expected(language, *form)) {
                    const std::optional<std::string> shown = Shown(*form, path);
                    Check(shown == text, file.LangExt + ": " + form->Name() + " " + path + " shows \"" +
                                             shown.value_or("<none>") + "\"");
                }
        }
    } catch (const std::exception& error) {
        Check(false, error.what());
    }
    return failures == 0 ? 0 : 1;
}
