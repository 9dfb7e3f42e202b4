/*
 * Drives another program's windows from outside the program. TProgram starts the process. Windows
 * are found by enumerating top-level and child windows and matching their class names and the atom
 * stored in their "QrlName" property. Texts are read with messages that carry timeouts, and menus
 * are worked by posting keys. Every wait goes through WaitFor, which polls a condition every 50 ms
 * until a deadline, so a hung program cannot stall a step. Checks print one line each and raise a
 * file-wide failure count that Failures reports. ShownText maps a property path to the window and
 * message that show its text, and Capture copies the window's screen area into a PNG.
 */
#include "WindowDriver.h"

#include "FilePaths.h"
#include "PngWriter.h"
#include "RtlStrings.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Shared by every check in the run; main turns a nonzero count into exit code 1.
int failures = 0;

} // namespace

int Failures() {
    return failures;
}

void Check(bool condition, const std::string& what) {
    std::printf("%s %s\n", condition ? "ok" : "FAIL", what.c_str());
    // Flushed at once so each verdict appears in order even if the driver is stopped midway.
    std::fflush(stdout);
    if (!condition)
        ++failures;
}

// The condition is tested before the clock, so a condition that already holds returns true even
// with a zero timeout. Polling every 50 ms means a default 15 s wait makes about 300 tries.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

namespace {

std::string Quote(const std::string& arg) {
    return "\"" + arg + "\"";
}

} // namespace

// The executable is always quoted, but an argument only when it holds a space: ["a", "b c"] gives
// "\"exe\" a \"b c\"".
TProgram::TProgram(const std::string& exe, const std::vector<std::string>& args) {
    std::string commandLine = Quote(exe);
    for (const std::string& arg : args)
        commandLine += " " + (arg.find(' ') == std::string::npos ? arg : Quote(arg));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA takes a writable command line, hence data() rather than c_str(). The null
    // directory makes the child inherit the driver's current directory.
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_))
        throw std::runtime_error("cannot start " + exe);
}

TProgram::~TProgram() {
    // A zero-timeout poll: only a program still running is killed, with exit code 99.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::optional<DWORD> TProgram::Wait(std::chrono::milliseconds timeout) const {
    // A timeout or a failed wait both give none; only a signalled process yields its exit code.
    if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string NameOf(HWND window) {
    // The property's handle value is a global atom; its name is the component name. A window
    // without the property gives atom 0 and an empty name.
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropA(window, "QrlName")));
    char name[256] = {};
    if (atom == 0 || GlobalGetAtomNameA(atom, name, sizeof name) == 0)
        return {};
    return name;
}

// Read as UTF-16, which the system passes between processes whatever either's code page, and made
// the driver's own (UTF-8, by its manifest), so that every language compares whole.
std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "<no answer>";
    // One more than the length, for the terminating null that WM_GETTEXT counts in its buffer
    // size; the result is then cut to the characters actually copied.
    std::u16string text(length + 1, u'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return rtl::WideToAnsi(text);
}

// The top-level windows of a process, of a class (any class when empty); only the visible ones
// unless hidden too.
std::vector<HWND> TopWindows(DWORD process, const std::string& className, bool hiddenToo) {
    struct Search {
        DWORD process;
        const std::string* className;
        bool hiddenToo;
        std::vector<HWND> found;
    } search{process, &className, hiddenToo, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && (s.hiddenToo || IsWindowVisible(window)) &&
                (s.className->empty() || ClassOf(window) == *s.className))
                s.found.push_back(window);
            // TRUE keeps the enumeration going so every matching window is collected.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> found;
    // EnumChildWindows visits all descendants, not only direct children, so Named finds nested
    // controls.
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND Named(HWND form, const std::string& name) {
    if (NameOf(form) == name)
        return form;
    for (HWND child : Children(form))
        if (NameOf(child) == name)
            return child;
    return nullptr;
}

// The direct children of a window, in the order they were made.
std::vector<HWND> DirectChildren(HWND parent) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

// The first visible top-level window of that class that the program opens, or none after the wait.
HWND WaitForWindow(const TProgram& program, const std::string& className) {
    HWND found = nullptr;
    WaitFor([&] {
        const std::vector<HWND> windows = TopWindows(program.Id(), className);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    return found;
}

HWND WaitForForm(const TProgram& program, const std::string& name) {
    HWND found = nullptr;
    WaitFor([&] {
        // No break: when several forms carry the name, the last one enumerated is kept.
        for (HWND window : TopWindows(program.Id(), "TQrlForm"))
            if (NameOf(window) == name)
                found = window;
        return found != nullptr;
    });
    return found;
}

std::string Title(const TProgram& program) {
    // The application window is hidden, so it is searched with hiddenToo.
    const std::vector<HWND> windows = TopWindows(program.Id(), "TQrlApplication", true);
    return windows.empty() ? "<no application window>" : TextOf(windows.front());
}

// Waits until the program has handled what it was sent and its window takes input again.
bool Settle(HWND main) {
    return WaitFor([main] {
        DWORD_PTR result = 0;
        // A reply to WM_NULL proves the window's thread is pumping messages again. Each try gives
        // up after 1 s, and the whole wait after WaitFor's default.
        return IsWindowEnabled(main) &&
               SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    });
}

std::optional<std::string> ShownText(HWND form, const std::string& path) {
    const std::size_t dot = path.find('.');
    HWND window = Named(form, path.substr(0, dot));
    if (window == nullptr || dot == std::string::npos)
        return std::nullopt;
    const std::string rest = path.substr(dot + 1);
    if (rest == "Caption" || rest == "Text")
        return TextOf(window);
    const auto indexOf = [&rest](const std::string& prefix) -> int {
        if (rest.rfind(prefix, 0) != 0)
            return -1;
        return std::stoi(rest.substr(prefix.size()));
    };
    if (const int line = indexOf("Lines.Strings["); line >= 0) {
        // A trailing "\r\n" is added so the last line ends like the others. For "a\r\nb" and index
        // 1, start becomes 3 and end 4, giving "b".
        const std::string text = TextOf(window) + "\r\n";
        std::size_t start = 0;
        for (int i = 0; i < line && start != std::string::npos; ++i)
            start = text.find("\r\n", start) + 2;
        const std::size_t end = text.find("\r\n", start);
        // An index past the last line leaves start at or beyond the end, or finds no terminator,
        // so it gives none.
        if (start >= text.size() || end == std::string::npos)
            return std::nullopt;
        return text.substr(start, end - start);
    }
    int item = indexOf("Items.Strings[");
    if (item < 0)
        item = indexOf("Items[");
    if (item >= 0) {
        // Combo and list boxes read items with different message pairs; a negative answer (an
        // error) gives none.
        const bool combo = ClassOf(window) == "ComboBox";
        const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
        const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
        // As TextOf reads a window's text.
        const LRESULT length = SendMessageW(window, lengthMessage, static_cast<WPARAM>(item), 0);
        if (length < 0)
            return std::nullopt;
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        // The length asked first may count the bytes of the window's own code page, more than the
        // characters copied.
        const LRESULT copied = SendMessageW(window, textMessage, static_cast<WPARAM>(item),
                                            reinterpret_cast<LPARAM>(text.data()));
        if (copied < 0)
            return std::nullopt;
        text.resize(std::min(static_cast<std::size_t>(copied), text.size()));
        return rtl::WideToAnsi(text);
    }
    if (const int panel = indexOf("Panels["); panel >= 0) {
        // A panel is found by its position among the bar's direct children in creation order.
        const std::vector<HWND> panels = DirectChildren(window);
        if (static_cast<std::size_t>(panel) >= panels.size())
            return std::nullopt;
        return TextOf(panels[static_cast<std::size_t>(panel)]);
    }
    return std::nullopt;
}

std::string CatalogueDir(const std::string& exe) {
    const std::string folder = rtl::ExtractFilePath(exe);
    // The folder's last character, its separator, is dropped so the second ExtractFilePath climbs
    // one level. For example "C:\a\bin\x.exe" gives "C:\a\bin\", then "C:\a\", then "C:\a\Lang\".
    const std::string parent = rtl::ExtractFilePath(folder.substr(0, folder.size() - 1));
    return parent + "Lang\\";
}

std::unique_ptr<TsxLangFileList> InstalledLanguages(const std::string& exe) {
    auto list = std::make_unique<TsxLangFileList>();
    FindLangFiles(*list, CatalogueDir(exe), rtl::ExtractFileName(exe));
    return list;
}

// The program's main window once it takes input, or none (a failed check).
HWND OpenMain(const TProgram& program) {
    HWND main = WaitForWindow(program, "TQrlForm");
    Check(main != nullptr, "the main window opens");
    if (main != nullptr)
        Settle(main);
    return main;
}

// Answers a message box with OK.
void AnswerBox(HWND box) {
    // Posted rather than sent, so the driver does not block while the box's owner closes it; the
    // message mimics a click on the OK button.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

void CloseProgram(TProgram& program, HWND main) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    // Uses Wait's default 15 s; a program still running then fails the check.
    const std::optional<DWORD> code = program.Wait();
    Check(code.has_value() && *code == 0, "the program ends with exit code 0 when its window is closed");
}

// The menu index of the installed language abbr, or -1 (a failed check).
int IndexOf(const TsxLangFileList& languages, const std::string& abbr) {
    int index = -1;
    // No break: if several entries match, the last one's index is returned.
    for (int i = 0; i < languages.Count(); ++i)
        if (rtl::SameText(languages.Items(i)->LangExt, abbr))
            index = i;
    Check(index >= 0, abbr + " is installed");
    return index;
}

// Chooses an entry of the window's menu bar with the keyboard, as a user does: the bar's menu is
// opened (F10's system command), the top entry at top reached with the right arrow, its sub-menu
// opened, the entry at item reached with the down arrow and chosen.
bool ChooseFromMenuBar(const TProgram& program, HWND window, int top, int item) {
    PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    // Gives the window time to enter menu mode before the arrow keys arrive.
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < top; ++i)
        PostMessageA(window, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    // "#32768" is the system class of popup menus; its appearance shows the sub-menu opened.
    HWND menu = WaitForWindow(program, "#32768");
    if (menu == nullptr)
        return false;
    for (int i = 0; i < item; ++i)
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    // Success means every popup menu of the program has closed after Enter.
    return WaitFor([&] { return TopWindows(program.Id(), "#32768").empty(); });
}

void Capture(HWND window, const std::string& fileName) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A negative height makes the bitmap top-down, so row 0 is the window's top; 24 bits store
    // each pixel as blue, green, red.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // Makes sure the BitBlt has finished before the bits are read directly.
    GdiFlush();
    // DIB rows are padded to 4 bytes: a width of 10 gives 30 bytes, rounded up to 32.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* pixel = static_cast<const std::uint8_t*>(bits) + y * stride + x * 3;
            // Reorders each pixel from the DIB's BGR to the RGB that WritePng receives.
            rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Check(WritePng(fileName, width, height, rgb), "screenshot " + fileName);
}
