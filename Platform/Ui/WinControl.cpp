/*
 * Gives each control a system window and keeps that window in step with the control. TWindowHandle
 * and TFontHandle own a window and a font and free them when replaced or destroyed. TControlWindow
 * either makes a window or adopts one, stores its client pointer in GWLP_USERDATA, and pushes
 * every control value to it; each Update call does nothing while there is no handle. It tracks the
 * name atom in name_ and the hint tool in hints_, so that both can be taken back before the window
 * goes.
 */
#include "WinControl.h"

#include "Forms.h"
#include "Hints.h"

namespace ui {

// Destroys the window held before taking the new one; Reset(nullptr), as the destructor calls it,
// only destroys.
void TWindowHandle::Reset(HWND handle) {
    if (handle_ != nullptr)
        DestroyWindow(handle_);
    handle_ = handle;
}

TFontHandle::~TFontHandle() {
    if (handle_ != nullptr)
        DeleteObject(handle_);
}

void TFontHandle::Assign(const TFont& font) {
    HDC screen = GetDC(nullptr);
    // The height is negative, so CreateFontA matches the character height rather than the cell
    // height: size 9 at 96 dpi gives -MulDiv(9, 96, 72) = -12, and at 120 dpi it gives -15.
    const int height = -MulDiv(font.Size(), GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    const TFontStyles style = font.Style();
    HFONT made = CreateFontA(
        height, 0, 0, 0, (style & FontStyle(TFontStyle::fsBold)) ? FW_BOLD : FW_NORMAL,
        (style & FontStyle(TFontStyle::fsItalic)) != 0, (style & FontStyle(TFontStyle::fsUnderline)) != 0,
        (style & FontStyle(TFontStyle::fsStrikeOut)) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, font.Name().c_str());
    if (handle_ != nullptr)
        DeleteObject(handle_);
    handle_ = made;
}

TWindowClient* ClientOf(HWND window) {
    // Zero, meaning no control, for a window that Adopt never tagged, since a window's user data
    // starts at zero.
    return reinterpret_cast<TWindowClient*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

HWND ParentWindowOf(TComponent* owner) {
    // The cast yields null for a null owner and for an owner that is not a TUiForm.
    auto* form = dynamic_cast<TUiForm*>(owner);
    return form != nullptr ? form->Handle() : nullptr;
}

THintWindow* HintWindowOf(TComponent* owner) {
    auto* form = dynamic_cast<TUiForm*>(owner);
    return form != nullptr ? &form->Hints() : nullptr;
}

namespace {
constexpr char kNameProperty[] = "QrlName";
} // namespace

// The drops run in the body, before the handle_ member destroys the window, so Remove and
// RemovePropA still get a live handle.
TControlWindow::~TControlWindow() {
    DropHint();
    DropName();
}

void TControlWindow::DropHint() {
    if (hints_ != nullptr)
        hints_->Remove(Handle());
    hints_ = nullptr;
}

// The first non-empty text adds the tool with mouseThrough_; later texts update it in hints_,
// ignoring the hints passed in; an empty text removes it.
void TControlWindow::UpdateHint(THintWindow* hints, const AnsiString& text) {
    if (Handle() == nullptr || hints == nullptr)
        return;
    if (text.empty()) {
        DropHint();
    } else if (hints_ == nullptr) {
        hints->Add(Handle(), mouseThrough_, text);
        hints_ = hints;
    } else {
        hints_->Update(Handle(), text);
    }
}

void TControlWindow::DropName() {
    // A name_ of 0 means no atom is held.
    if (name_ == 0)
        return;
    if (Handle() != nullptr)
        RemovePropA(Handle(), kNameProperty);
    // The atom is deleted even without a window, so each GlobalAddAtomA is matched by one
    // GlobalDeleteAtom.
    GlobalDeleteAtom(name_);
    name_ = 0;
}

void TControlWindow::UpdateName(const AnsiString& name) {
    // Dropping first means a rename never keeps the old atom; an empty name leaves the window
    // without the property.
    DropName();
    if (Handle() == nullptr || name.empty())
        return;
    name_ = GlobalAddAtomA(name.c_str());
    // The atom's value itself is stored as the property's HANDLE.
    SetPropA(Handle(), kNameProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(name_)));
}

void TControlWindow::Create(TControl& control, TWindowClient& client, const char* className, DWORD style,
                            DWORD exStyle, HWND parent) {
    // The window starts with zero size and no text; Apply, called from Adopt, sets both. A failed
    // creation reaches Adopt with null, which only resets.
    Adopt(control, client,
          CreateWindowExA(exStyle, className, "", style, 0, 0, 0, 0, parent, nullptr,
                          GetModuleHandleA(nullptr), nullptr));
}

void TControlWindow::Adopt(TControl& control, TWindowClient& client, HWND handle) {
    // Destroys any window held before.
    handle_.Reset(handle);
    if (handle == nullptr)
        return;
    // Set before Apply, so ClientOf finds the control for anything the window reports while its
    // values are applied.
    SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&client));
    Apply(control);
    UpdateName(control.Name());
}

void TControlWindow::Apply(const TControl& control) {
    // Visibility comes last, so a child is shown only after its text, font, place and state are
    // set.
    UpdateText(control.Caption());
    UpdateFont(*control.Font());
    UpdateBounds(control);
    UpdateEnabled(control.Enabled());
    UpdateVisible(control.Visible());
}

void TControlWindow::UpdateText(const AnsiString& text) const {
    if (Handle() != nullptr)
        SetWindowTextA(Handle(), text.c_str());
}

void TControlWindow::UpdateFont(const TFont& font) {
    if (Handle() == nullptr)
        return;
    font_.Assign(font);
    // font_ keeps the HFONT alive while the window uses it; TRUE asks for a redraw.
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

void TControlWindow::UpdateVisible(bool visible) const {
    // A form's window is shown by the form (Show), not by its Visible value at creation.
    if (Handle() != nullptr && (GetWindowLongA(Handle(), GWL_STYLE) & WS_CHILD) != 0)
        ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void TControlWindow::UpdateEnabled(bool enabled) const {
    if (Handle() != nullptr)
        EnableWindow(Handle(), enabled);
}

void TControlWindow::UpdateBounds(const TControl& control) const {
    if (Handle() == nullptr)
        return;
    MoveWindow(Handle(), control.Left(), control.Top(), control.Width(), control.Height(), TRUE);
    // A mouse-through window's tool covers its place in the form, so the tool follows the window
    // when it moves.
    if (hints_ != nullptr && mouseThrough_)
        hints_->Move(Handle());
}

} // namespace ui
