/*
 * Builds window menus from a tree of entries and maps chosen commands back to those entries. Each
 * entry keeps its parent and its list of entries. A menu holds a root entry whose menu_ points
 * back to the menu, so any entry finds its menu by climbing to the top. Build numbers the entries
 * from 1, depth first, as it appends them, and FindCommand repeats the same walk to turn a number
 * back into an entry, so the two must keep the same order. Caption and check changes go to
 * ItemChanged, and entries coming or going go to ItemsChanged, where the main menu patches or
 * rebuilds its bar.
 */
#include "Menus.h"

#include "Assert.h"
#include "RuntimeStrings.h"

#include <algorithm>

namespace ui {

namespace {

constexpr TPropInfo MenuItemProps[] = {
    StrProp<&TMenuItem::Caption, &TMenuItem::SetCaption>("Caption"),
    BoolProp<&TMenuItem::Checked, &TMenuItem::SetChecked>("Checked"),
    EventProp<&TMenuItem::OnClick, &TMenuItem::SetOnClick>("OnClick"),
};

constexpr char kSeparator[] = "-";

// What a window menu shows of an entry: its kind, check mark and text. The record points into the
// entry's caption.
MENUITEMINFOA Appearance(const TMenuItem& item) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.fType = item.Caption() == kSeparator ? MFT_SEPARATOR : MFT_STRING;
    info.fState = item.Checked() ? MFS_CHECKED : MFS_UNCHECKED;
    info.dwTypeData = const_cast<char*>(item.Caption().c_str());
    info.cch = static_cast<UINT>(item.Caption().size());
    return info;
}

// Gives each entry the next number before its own entries. With top entries A (holding A1 and A2)
// and B, the numbers are A 1, A1 2, A2 3 and B 4. Entries that have a sub-menu get a number too.
void Append(HMENU menu, const TMenuItem& parent, UINT& command) {
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        MENUITEMINFOA info = Appearance(item);
        info.fMask |= MIIM_ID;
        info.wID = command++;
        if (item.Count() > 0) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = CreatePopupMenu();
            Append(info.hSubMenu, item, command);
        }
        // TRUE makes i a position, and entries are appended in order, so the window's positions
        // match MenuIndex.
        InsertMenuItemA(menu, static_cast<UINT>(i), TRUE, &info);
    }
}

// The entry numbered command in the walk that Append makes, counting from next; none.
TMenuItem* Find(const TMenuItem& parent, UINT command, UINT& next) {
    // Counts in Append's order: an entry takes its number before the entries under it. Looking for
    // 3 in Append's example, A takes 1, A1 takes 2, and A2 takes 3 and is returned.
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (next++ == command)
            return item;
        if (TMenuItem* found = Find(*item, command, next))
            return found;
    }
    return nullptr;
}

} // namespace

constinit const TClassInfo TMenuItem::ClassInfo{
    "TMenuItem", &TComponent::ClassInfo, &ConstructObject<TMenuItem>, MenuItemProps, {}};
constinit const TClassInfo TMenu::ClassInfo{"TMenu", &TComponent::ClassInfo, nullptr, {}, {}};
constinit const TClassInfo TPopupMenu::ClassInfo{
    "TPopupMenu", &TMenu::ClassInfo, &ConstructObject<TPopupMenu>, {}, {}};
constinit const TClassInfo TMainMenu::ClassInfo{
    "TMainMenu", &TMenu::ClassInfo, &ConstructObject<TMainMenu>, {}, {}};

// ---- TMenuItem ----

TMenuItem::~TMenuItem() {
    // The entries under this one live on with their owner, so they must not keep pointing at this
    // entry once it is gone.
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
    // Leaving the parent's list also reports the change, so a main menu rebuilds its bar.
    if (parent_ != nullptr)
        parent_->Remove(this);
}

void TMenuItem::SetCaption(const AnsiString& value) {
    // An unchanged value returns early, so the menu is not redrawn for nothing.
    if (value == caption_)
        return;
    caption_ = value;
    Changed();
}

void TMenuItem::SetChecked(bool value) {
    if (value == checked_)
        return;
    checked_ = value;
    Changed();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(SListIndexError, {index});
    return items_[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    // Climbs from this entry to the top of its tree; adding this entry or any entry above it would
    // make a cycle.
    for (const TMenuItem* above = this; above != nullptr; above = above->parent_)
        rtl::Assert(above != item, "menu entry under itself");
    // An entry stands in one place at a time.
    if (item->parent_ != nullptr)
        item->parent_->Remove(item);
    items_.push_back(item);
    item->parent_ = this;
    ItemsChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
    std::erase(items_, item);
    item->parent_ = nullptr;
    ItemsChanged();
}

void TMenuItem::Clear() {
    // Each pass deletes the last entry, whose destructor takes it out of items_, so the loop ends
    // when the list is empty. The recursive Clear deletes that entry's own entries first.
    while (!items_.empty()) {
        TMenuItem* item = items_.back();
        item->Clear();
        delete item;
    }
}

int TMenuItem::MenuIndex() const {
    // Without a parent the result is -1; otherwise it is the position found by searching the
    // parent's list.
    if (parent_ == nullptr)
        return -1;
    const auto& siblings = parent_->items_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TMenuItem* TMenuItem::Parent() const {
    // A menu's root stays hidden: an entry at the top of a menu reports no parent, although its
    // parent_ is the root.
    return parent_ != nullptr && parent_->menu_ == nullptr ? parent_ : nullptr;
}

TMenu* TMenuItem::Menu() const {
    // Only a menu's root has menu_ set, so an entry whose top entry is not a root is in no menu
    // and gets null.
    const TMenuItem* top = this;
    while (top->parent_ != nullptr)
        top = top->parent_;
    return top->menu_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // A parent that is neither an entry nor a menu leaves the entry where it is.
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Add(this);
}

void TMenuItem::Changed() {
    if (TMenu* menu = Menu())
        menu->ItemChanged(*this);
}

void TMenuItem::ItemsChanged() const {
    if (TMenu* menu = Menu())
        menu->ItemsChanged();
}

// ---- TMenuHandle ----

void TMenuHandle::Reset(HMENU handle) {
    if (handle_ != nullptr)
        DestroyMenu(handle_);
    handle_ = handle;
}

// ---- TMenu ----

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(std::make_unique<TMenuItem>(nullptr)) {
    // This back pointer is what Menu() finds at the top of the tree.
    root_->menu_ = this;
}

TMenu::~TMenu() {
    // The entries, left in no menu, must not report to this one while it goes.
    root_->menu_ = nullptr;
}

void TMenu::Build(HMENU menu) const {
    // Numbers start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is
    // chosen.
    UINT command = 1;
    Append(menu, *root_, command);
}

TMenuItem* TMenu::FindCommand(UINT command) const {
    UINT next = 1;
    return Find(*root_, command, next);
}

// ---- TPopupMenu ----

void TPopupMenu::Popup(int x, int y, HWND owner) {
    // The holder destroys the menu, with its sub-menus, when Popup returns or Click throws.
    TMenuHandle menu;
    menu.Reset(CreatePopupMenu());
    Build(menu.Get());
    // TPM_RETURNCMD makes the call return the chosen number instead of posting WM_COMMAND to
    // owner, so the click runs here.
    const int chosen = TrackPopupMenu(
        menu.Get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, 0, owner, nullptr);
    if (TMenuItem* item = chosen > 0 ? FindCommand(static_cast<UINT>(chosen)) : nullptr)
        item->Click();
}

// ---- TMainMenu ----

TMainMenu::~TMainMenu() {
    // Detaches from the form and destroys the bar, so the form is not left showing a destroyed
    // bar.
    ShowIn(nullptr);
}

void TMainMenu::ShowIn(HWND window) {
    // Showing in the same window does nothing, which spares a rebuild.
    if (window == window_)
        return;
    if (window_ != nullptr) {
        // The old window gives up the bar before Rebuild destroys it.
        SetMenu(window_, nullptr);
        DrawMenuBar(window_);
    }
    window_ = window;
    Rebuild();
}

void TMainMenu::Rebuild() {
    // With no window, the bar is only destroyed.
    if (window_ == nullptr) {
        bar_.Reset();
        return;
    }
    HMENU bar = CreateMenu();
    Build(bar);
    SetMenu(window_, bar);
    // The bar shown before is no longer the window's, so it goes by itself.
    bar_.Reset(bar);
    DrawMenuBar(window_);
}

void TMainMenu::Command(UINT command) const {
    TMenuItem* item = FindCommand(command);
    // An entry with entries under it only opens its sub-menu, so its number does not count as a
    // click.
    if (item != nullptr && item->Count() == 0)
        item->Click();
}

void TMainMenu::ItemChanged(const TMenuItem& item) {
    if (window_ == nullptr)
        return;
    // The sub-menu that holds the entry, found from the bar down through the entries above it.
    std::vector<const TMenuItem*> above;
    // Parent() stops below the root, so above lists the entries from the direct parent up to one
    // at the menu's top.
    for (const TMenuItem* parent = item.Parent(); parent != nullptr; parent = parent->Parent())
        above.push_back(parent);
    HMENU menu = bar_.Get();
    // Walks down from the bar, taking at each level the sub-menu at that entry's position. For A2
    // under A, above is {A}, and menu becomes the sub-menu at A's position.
    for (auto it = above.rbegin(); it != above.rend() && menu != nullptr; ++it)
        menu = GetSubMenu(menu, (*it)->MenuIndex());
    MENUITEMINFOA info = Appearance(item);
    // The mask from Appearance covers only the kind, state and text, so the entry's number and
    // sub-menu stay as they are.
    SetMenuItemInfoA(menu, static_cast<UINT>(item.MenuIndex()), TRUE, &info);
    DrawMenuBar(window_);
}

void TMainMenu::ItemsChanged() {
    Rebuild();
}

} // namespace ui
