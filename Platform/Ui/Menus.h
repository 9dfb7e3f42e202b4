// Menus whose entries are components: each entry (TMenuItem) has a caption, a tag, a check mark, a
// click handler and entries of its own, which open as its sub-menu. An entry's caption "-" makes it a
// separator line. Entries belong to their owner (normally the form); a menu and an entry only refer
// to the entries under them, in order. A deleted entry leaves the entry or menu it stands in; the
// entries under it stay with their owner, in no menu.
//
// Form data places an entry whose record is nested in a menu's record at the end of that menu, and
// one nested in an entry's record at the end of that entry's sub-menu.
//
// A popup menu (TPopupMenu) is built anew each time it opens. A main menu (TMainMenu) is the menu bar
// of the form whose Menu it is: built when the form takes it, built again when entries come or go,
// and brought up to date entry by entry when a caption or a check mark changes, so that a language
// file's texts show at once.
#pragma once

#include "Classes.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace ui {

class TMenu;

class TMenuItem : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
    // Leaves the entry or menu it stands in; the entries under it are left in none.
    ~TMenuItem() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    TNotifyEvent OnClick;
    void SetOnClick(TNotifyEvent value) { OnClick = value; }

    // The entries under this one.
    int Count() const { return static_cast<int>(items_.size()); }
    // The entry at index; outside 0 to Count() - 1 raises EListError "List index out of bounds (%d)".
    TMenuItem* Items(int index) const;
    // Appends an entry, which leaves the entry or menu it stood in first. An entry cannot stand under
    // itself (an internal fault).
    void Add(TMenuItem* item);
    // Removes and deletes every entry under this one, with the entries under those.
    void Clear();
    // The position among the entries of the entry or menu it stands in; -1 in none.
    int MenuIndex() const;

    // The entry this one stands under; none at the top of a menu or in no menu.
    TMenuItem* Parent() const;
    // The menu this entry stands in, directly or under other entries; none.
    TMenu* Menu() const;

    // What choosing the entry does: OnClick with the entry as the sender.
    void Click() { OnClick(this); }

    // An entry's record inside a menu's record joins the menu, inside an entry's record that entry.
    void SetParentComponent(TComponent* parent) override;

private:
    friend class TMenu;
    void Remove(TMenuItem* item);
    // The entry's caption or check mark has changed.
    void Changed();
    // Entries under it, or under an entry below it, have come or gone.
    void ItemsChanged() const;

    AnsiString caption_;
    bool checked_ = false;
    TMenuItem* parent_ = nullptr;
    // Set on a menu's own root entry, whose entries are the menu's.
    TMenu* menu_ = nullptr;
    std::vector<TMenuItem*> items_;
};

// A window menu handle that is destroyed with its holder, with every sub-menu in it.
class TMenuHandle {
public:
    TMenuHandle() = default;
    TMenuHandle(const TMenuHandle&) = delete;
    TMenuHandle& operator=(const TMenuHandle&) = delete;
    ~TMenuHandle() { Reset(); }

    HMENU Get() const { return handle_; }
    void Reset(HMENU handle = nullptr);

private:
    HMENU handle_ = nullptr;
};

// What a popup menu and a main menu share: the entries at the top, under a root entry of the menu's
// own. Abstract.
class TMenu : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TMenu(TComponent* owner);
    // The entries stay with their owner.
    ~TMenu() override;

    int Count() const { return root_->Count(); }
    // The entry at the top at index; outside 0 to Count() - 1 raises EListError
    // "List index out of bounds (%d)".
    TMenuItem* Items(int index) const { return root_->Items(index); }
    // Appends an entry at the top; one that stands in another menu or entry leaves it first.
    void Add(TMenuItem* item) { root_->Add(item); }
    // Removes and deletes every entry, with the entries under them.
    void Clear() { root_->Clear(); }

protected:
    // The entries as a window menu in menu: each entry numbered as a command from 1 on, depth first,
    // its entries in a sub-menu of its own.
    void Build(HMENU menu) const;
    // The entry that Build numbers command; none.
    TMenuItem* FindCommand(UINT command) const;

    // The menu shows what has changed: an entry's caption or check mark, or which entries there are.
    virtual void ItemChanged(const TMenuItem& /*item*/) {}
    virtual void ItemsChanged() {}

private:
    friend class TMenuItem;
    std::unique_ptr<TMenuItem> root_;
};

// Published: nothing beyond TComponent's; the entries come from the records nested in its own.
class TPopupMenu : public TMenu {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using TMenu::TMenu;

    // Shows the menu at a point of the screen, for the window owner, and runs the chosen entry's
    // click when the user chooses one.
    void Popup(int x, int y, HWND owner);
};

// The menu bar of a form (the form's Menu), of one form at a time. Published: nothing beyond
// TComponent's; the entries come from the records nested in its own.
class TMainMenu : public TMenu {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using TMenu::TMenu;
    // Leaves the window whose bar it is.
    ~TMainMenu() override;

    // The window whose menu bar this is, and the bar; none while no form shows it.
    HWND Window() const { return window_; }
    HMENU Handle() const { return bar_.Get(); }
    // Becomes the menu bar of window, leaving the window it was the bar of; none leaves the bar.
    void ShowIn(HWND window);
    // A command chosen in the bar (WM_COMMAND from the menu): the click of the entry of that number.
    void Command(UINT command) const;

protected:
    void ItemChanged(const TMenuItem& item) override;
    void ItemsChanged() override;

private:
    void Rebuild();

    HWND window_ = nullptr;
    TMenuHandle bar_;
};

} // namespace ui
