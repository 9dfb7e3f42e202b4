/*
 * Implements the standard controls on top of TWindowed<TControl>. Each control names a system
 * window class and style and keeps a value of its own while it has no window, reading the window's
 * state once there is one. Button presses arrive as notification codes through Command. A
 * drop-down button opens its popup menu below itself, a memo rewrites its window's text whenever
 * its lines change, radio buttons of one owner clear each other, and a group box swaps in its own
 * window procedure to paint its inside.
 */
#include "StdCtrls.h"

namespace ui {

namespace {

constexpr TPropInfo ButtonProps[] = {EventProp<&TButton::OnClick, &TButton::SetOnClick>("OnClick")};
constexpr TPropInfo DropDownButtonProps[] = {
    ComponentRefProp<&TDropDownButton::DropDownMenu, &TDropDownButton::SetDropDownMenu>("DropDownMenu")};
constexpr TPropInfo MemoProps[] = {ObjectProp<&TMemo::Lines, &TMemo::SetLines>("Lines")};
constexpr TPropInfo CheckButtonProps[] = {
    BoolProp<&TCheckButton::Checked, &TCheckButton::SetChecked>("Checked")};
constexpr TPropInfo EditProps[] = {StrProp<&TEdit::Text, &TEdit::SetText>("Text")};

} // namespace

constinit const TClassInfo TLabel::ClassInfo{
    "TLabel", &TControl::ClassInfo, &ConstructObject<TLabel>, {}, {}};
constinit const TClassInfo TButton::ClassInfo{
    "TButton", &TControl::ClassInfo, &ConstructObject<TButton>, ButtonProps, {}};
constinit const TClassInfo TDropDownButton::ClassInfo{
    "TDropDownButton", &TButton::ClassInfo, &ConstructObject<TDropDownButton>, DropDownButtonProps, {}};
constinit const TClassInfo TMemo::ClassInfo{
    "TMemo", &TControl::ClassInfo, &ConstructObject<TMemo>, MemoProps, {}};
constinit const TClassInfo TCheckButton::ClassInfo{
    "TCheckButton", &TControl::ClassInfo, nullptr, CheckButtonProps, {}};
constinit const TClassInfo TCheckBox::ClassInfo{
    "TCheckBox", &TCheckButton::ClassInfo, &ConstructObject<TCheckBox>, {}, {}};
constinit const TClassInfo TRadioButton::ClassInfo{
    "TRadioButton", &TCheckButton::ClassInfo, &ConstructObject<TRadioButton>, {}, {}};
constinit const TClassInfo TGroupBox::ClassInfo{
    "TGroupBox", &TControl::ClassInfo, &ConstructObject<TGroupBox>, {}, {}};
constinit const TClassInfo TEdit::ClassInfo{
    "TEdit", &TControl::ClassInfo, &ConstructObject<TEdit>, EditProps, {}};

// SS_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
TLabel::TLabel(TComponent* owner) : TWindowed<TControl>(owner, "STATIC", SS_LEFT | SS_NOPREFIX) {
    window_.LetMouseThrough();
}

TButton::TButton(TComponent* owner) : TWindowed<TControl>(owner, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP) {}

void TButton::Command(WORD code) {
    // Only BN_CLICKED counts as a press; other notification codes are ignored.
    if (code == BN_CLICKED)
        Click();
}

void TDropDownButton::Click() {
    // Without a menu, or without a window to place the menu below, the click does nothing.
    if (dropDownMenu_ == nullptr || Handle() == nullptr)
        return;
    RECT bounds;
    GetWindowRect(Handle(), &bounds);
    // The menu opens at the button's bottom-left corner, in the screen coordinates that
    // GetWindowRect gives, with the button's parent window as its owner.
    dropDownMenu_->Popup(bounds.left, bounds.bottom, GetParent(Handle()));
}

void TDropDownButton::Notification(TComponent* component, TOperation operation) {
    TButton::Notification(component, operation);
    // The reference is cleared when that menu is removed, so Click does not reach a menu that is
    // being destroyed.
    if (operation == TOperation::opRemove && component == dropDownMenu_)
        dropDownMenu_ = nullptr;
}

void TMemoLines::Changed() {
    // The list does its own change handling first; then the memo takes the whole text.
    TStringList::Changed();
    memo_.LinesChanged();
}

TMemo::TMemo(TComponent* owner)
    : TWindowed<TControl>(owner, "EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL,
                          WS_EX_CLIENTEDGE) {}

void TMemo::LinesChanged() const {
    AnsiString text = lines_->Text();
    // The last line's break would show as an empty line.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    window_.UpdateText(text);
}

// ---- Check boxes and radio buttons ----

TCheckButton::TCheckButton(TComponent* owner, DWORD style)
    : TWindowed<TControl>(owner, "BUTTON", style | WS_TABSTOP) {}

bool TCheckButton::Checked() const {
    // With a window, the mark is whatever the user left; checked_ answers only while there is no
    // window.
    if (Handle() == nullptr)
        return checked_;
    return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckButton::SetChecked(bool value) {
    // The value is kept even when a window exists, as ItemIndex does for lists.
    checked_ = value;
    if (Handle() != nullptr)
        SendMessageA(Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

TCheckBox::TCheckBox(TComponent* owner) : TCheckButton(owner, BS_AUTOCHECKBOX) {}

TRadioButton::TRadioButton(TComponent* owner) : TCheckButton(owner, BS_AUTORADIOBUTTON) {}

void TRadioButton::SetChecked(bool value) {
    TCheckButton::SetChecked(value);
    // Clearing the mark touches no other button. Setting it clears the mark of every other radio
    // button with the same owner, whatever frame they stand in.
    if (!value || Owner() == nullptr)
        return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TRadioButton*>(Owner()->Components(i));
        if (other != nullptr && other != this)
            other->TCheckButton::SetChecked(false);
    }
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TComponent* owner) : TWindowed<TControl>(owner, "BUTTON", BS_GROUPBOX) {
    // The frame lets the mouse through, so the controls laid over it receive the mouse.
    window_.LetMouseThrough();
    // Replaces the window's procedure and keeps the button's own, so FrameProc can hand other
    // messages back to it and the destructor can restore it.
    if (Handle() != nullptr)
        buttonProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
}

TGroupBox::~TGroupBox() {
    // Only a window whose procedure was replaced gets its own procedure back.
    if (buttonProc_ != nullptr)
        SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProc_));
}

// A form clips its controls out of what it paints, and a group box of the system paints only its
// edge and caption: the inside would keep whatever the screen held. The frame paints it with the
// form's background, but for where the form's other controls lie (they are its siblings, and the frame
// may stand above them).
LRESULT CALLBACK TGroupBox::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto& frame = static_cast<const TGroupBox&>(*ClientOf(window));
    // Every message except WM_ERASEBKGND goes to the button's own procedure unchanged.
    if (message != WM_ERASEBKGND)
        return CallWindowProcA(frame.buttonProc_, window, message, wParam, lParam);
    const auto dc = reinterpret_cast<HDC>(wParam);
    // RestoreDC at the end undoes the clip changes, so the button's later painting on dc covers
    // its whole area.
    const int saved = SaveDC(dc);
    // Walks every sibling window, cutting the rectangle of each visible one out of the clip; the
    // frame itself is skipped.
    for (HWND other = GetWindow(window, GW_HWNDFIRST); other != nullptr;
         other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == window || !IsWindowVisible(other))
            continue;
        RECT place;
        GetWindowRect(other, &place);
        // The screen rectangle is mapped into the frame's client coordinates, in which dc draws.
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
        ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
    }
    RECT inside;
    GetClientRect(window, &inside);
    // Uses the brush the form gives static controls through WM_CTLCOLORSTATIC, so the inside
    // matches the form's background; the system button face is the fallback.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(window), WM_CTLCOLORSTATIC, wParam, reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &inside, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
    // A nonzero result tells the system that the background has been erased.
    return 1;
}

// ---- TEdit ----

TEdit::TEdit(TComponent* owner)
    : TWindowed<TControl>(owner, "EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE) {}

AnsiString TEdit::Text() const {
    if (Handle() == nullptr)
        return text_;
    // Makes room for the length the window reports, then cuts the string to the count that
    // GetWindowTextA actually copied.
    AnsiString text(static_cast<std::size_t>(GetWindowTextLengthA(Handle())), '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(Handle(), text.data(), static_cast<int>(text.size() + 1))));
    return text;
}

void TEdit::SetText(const AnsiString& value) {
    // text_ is kept even when a window exists, and the value also goes to the window through
    // UpdateText.
    text_ = value;
    window_.UpdateText(value);
}

} // namespace ui
