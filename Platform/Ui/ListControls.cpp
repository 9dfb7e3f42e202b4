/*
 * Keeps the lines of a list box or drop-down list in a string list and mirrors each change into
 * the window, using the message set its kind was built with. TListControlItems overrides insert,
 * delete, clear and put, so each sends the matching message before the list in memory changes;
 * without a window, only memory changes. TListControl owns the items and reads or writes the
 * chosen line through the window when there is one, and through a remembered value otherwise.
 */
#include "ListControls.h"

#include "ComponentStrings.h"

namespace ui {

namespace {

// The items and the control hold these message sets by reference, so the sets must outlive every
// control, as these namespace-scope constants do.
constexpr TListMessages kListBoxMessages{LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCURSEL,
                                         LB_SETCURSEL};
constexpr TListMessages kComboBoxMessages{CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCURSEL,
                                          CB_SETCURSEL};

constexpr TPropInfo ListControlProps[] = {
    ObjectProp<&TListControl::Items, &TListControl::SetItems>("Items"),
    IntProp<&TListControl::ItemIndex, &TListControl::SetItemIndex>("ItemIndex"),
};

// The window messages take the line as a pointer to its characters, which stays valid through each
// SendMessageA call, since that call returns only when the window has handled the message.
LPARAM LineParam(const AnsiString& line) {
    return reinterpret_cast<LPARAM>(line.c_str());
}

} // namespace

constinit const TClassInfo TListControl::ClassInfo{
    "TListControl", &TControl::ClassInfo, nullptr, ListControlProps, {}};
constinit const TClassInfo TListBox::ClassInfo{
    "TListBox", &TListControl::ClassInfo, &ConstructObject<TListBox>, {}, {}};
constinit const TClassInfo TComboBox::ClassInfo{
    "TComboBox", &TListControl::ClassInfo, &ConstructObject<TComboBox>, {}, {}};

// ---- TListControlItems ----
//
// The window changes first, so that whoever hears of the change finds the window up to date.

void TListControlItems::InsertObject(int index, const AnsiString& line, TObject* object) {
    CheckInsertIndex(index);
    if (HWND window = window_.Handle())
        SendMessageA(window, messages_.Insert, static_cast<WPARAM>(index), LineParam(line));
    TStringList::InsertObject(index, line, object);
}

void TListControlItems::Delete(int index) {
    CheckIndex(index);
    if (HWND window = window_.Handle())
        SendMessageA(window, messages_.Delete, static_cast<WPARAM>(index), 0);
    TStringList::Delete(index);
}

void TListControlItems::Clear() {
    if (HWND window = window_.Handle())
        SendMessageA(window, messages_.Reset, 0, 0);
    TStringList::Clear();
}

void TListControlItems::Put(int index, const AnsiString& value) {
    if (HWND window = window_.Handle()) {
        // A list window cannot replace a line's text: the line goes and comes back, chosen again if
        // it was.
        const LRESULT chosen = SendMessageA(window, messages_.GetSelection, 0, 0);
        SendMessageA(window, messages_.Delete, static_cast<WPARAM>(index), 0);
        SendMessageA(window, messages_.Insert, static_cast<WPARAM>(index), LineParam(value));
        // With no line chosen, GetSelection gives -1, which matches no index, so nothing is chosen
        // afterwards.
        if (chosen == index)
            SendMessageA(window, messages_.SetSelection, static_cast<WPARAM>(index), 0);
    }
    TStringList::Put(index, value);
}

// ---- TListControl ----

TListControl::TListControl(TComponent* owner, const char* className, DWORD style,
                           const TListMessages& messages)
    : TWindowed<TControl>(owner, className, style | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
      messages_(messages), items_(std::make_unique<TListControlItems>(window_, messages)) {}

// The items object itself is never replaced, because it is bound to this control's window and
// messages; only the lines of value are copied into it.
void TListControl::SetItems(TStrings* value) {
    if (value == nullptr)
        throw EConvertError(SAssignError, {"nil", items_->ClassName()});
    items_->Assign(*value);
}

std::int32_t TListControl::ItemIndex() const {
    // With a window, the chosen line is the window's, so a choice the user makes shows here;
    // itemIndex_ answers only while there is no window.
    if (Handle() == nullptr)
        return itemIndex_;
    return static_cast<std::int32_t>(SendMessageA(Handle(), messages_.GetSelection, 0, 0));
}

void TListControl::SetItemIndex(std::int32_t value) {
    // The value is kept even when a window exists and is sent to that window as well.
    itemIndex_ = value;
    if (Handle() != nullptr)
        SendMessageA(Handle(), messages_.SetSelection, static_cast<WPARAM>(value), 0);
}

// LBS_NOINTEGRALHEIGHT keeps the box at the height it is given, instead of cutting it to whole
// lines.
TListBox::TListBox(TComponent* owner)
    : TListControl(owner, "LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kListBoxMessages) {}

TComboBox::TComboBox(TComponent* owner)
    : TListControl(owner, "COMBOBOX", CBS_DROPDOWNLIST, kComboBoxMessages) {}

} // namespace ui
