/*
 * Reads back, through Win32 messages and menu calls, what windows, tooltips and menus show,
 * copying each text into a std::string. Texts of unknown length take two steps: ask for the
 * length, make room for it plus the terminator, fetch, then shrink to the count actually copied.
 * Tooltip and menu texts go into fixed, zeroed buffers, so a failed call gives an empty string.
 * The helpers keep no state and need no order of calls.
 */
#include "ScreenTexts.h"

#include "RtlStrings.h"

#include <commctrl.h>

namespace {

// List boxes and combo boxes answer the same three questions under different message numbers (item
// count, length of item i, text of item i), so one loop serves both; a negative count reply gives
// no lines.
std::vector<std::string> Lines(HWND window, UINT count, UINT length, UINT text) {
    std::vector<std::string> lines;
    const auto total = static_cast<int>(SendMessageA(window, count, 0, 0));
    for (int i = 0; i < total; ++i) {
        std::string line(
            static_cast<std::size_t>(SendMessageA(window, length, static_cast<WPARAM>(i), 0)) + 1, '\0');
        // Drops the slot kept for the terminator: a 5-character item gets a buffer of 6 and ends
        // at size 5.
        line.resize(static_cast<std::size_t>(
            SendMessageA(window, text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(line);
    }
    return lines;
}

// The item is addressed by position (TRUE); the zeroed structure gives zeros in the asked field
// when the call fails.
MENUITEMINFOA MenuInfo(HMENU menu, int position, UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info;
}

} // namespace

std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::string> ListBoxLines(HWND window) {
    return Lines(window, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> ComboBoxLines(HWND window) {
    return Lines(window, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

std::vector<HWND> HintTools(HWND tooltip) {
    std::vector<HWND> tools;
    const auto count = static_cast<int>(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        if (SendMessageA(tooltip, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)))
            tools.push_back(reinterpret_cast<HWND>(tool.uId));
    }
    return tools;
}

std::string HintText(HWND tooltip, HWND form, HWND control) {
    // The common controls copy up to this many characters, whatever the buffer.
    char text[1024] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

std::string MenuText(HMENU menu, int position) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

UINT MenuCommand(HMENU menu, int position) {
    return MenuInfo(menu, position, MIIM_ID).wID;
}

UINT MenuType(HMENU menu, int position) {
    return MenuInfo(menu, position, MIIM_FTYPE).fType;
}

UINT MenuState(HMENU menu, int position) {
    return MenuInfo(menu, position, MIIM_STATE).fState;
}

std::string Ansi(const char* utf8) {
    return rtl::WideToAnsi(rtl::Utf8ToWide(utf8));
}
