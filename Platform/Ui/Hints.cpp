#include "Hints.h"

#include <commctrl.h>

namespace ui {

namespace {

// Wide enough for a sentence; a longer hint, or one with line breaks, takes several lines.
constexpr int kMaxTipWidth = 400;

// The record that names the control's tool. Version 2's size, which every version of the common
// controls takes.
TTTOOLINFOA Tool(HWND form, HWND control) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}

// The control's place in the form's client area.
RECT PlaceIn(HWND form, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

HWND CreateTooltip(HWND form) {
    static const bool initialised = [] {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)initialised;
    HWND tooltip = CreateWindowExA(
        WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (tooltip != nullptr)
        SendMessageA(tooltip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    return tooltip;
}

} // namespace

void THintWindow::Add(HWND control, bool mouseThrough, const AnsiString& text) {
    if (handle_.Get() == nullptr)
        handle_.Reset(CreateTooltip(form_));
    TTTOOLINFOA tool = Tool(form_, control);
    tool.uFlags = TTF_SUBCLASS | (mouseThrough ? 0 : TTF_IDISHWND);
    if (mouseThrough)
        tool.rect = PlaceIn(form_, control);
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(handle_.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void THintWindow::Update(HWND control, const AnsiString& text) const {
    TTTOOLINFOA tool = Tool(form_, control);
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(handle_.Get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void THintWindow::Move(HWND control) const {
    TTTOOLINFOA tool = Tool(form_, control);
    tool.rect = PlaceIn(form_, control);
    SendMessageA(handle_.Get(), TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void THintWindow::Remove(HWND control) const {
    TTTOOLINFOA tool = Tool(form_, control);
    SendMessageA(handle_.Get(), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace ui
