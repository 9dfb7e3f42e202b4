// The menu bar of a form: built from the menu's records and the entries nested in them, kept up to
// date with every change of its entries, and running an entry's click when the user chooses it.
#include "Assert.h"
#include "FormLoader.h"
#include "Menus.h"
#include "ScreenTexts.h"
#include "TestForms.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() { LoadFormFromResources(form, HInstance); }

    ui::TMenuItem& Item(const char* name) const { return form.Child<ui::TMenuItem>(name); }
    ui::TMainMenu& Menu() const { return form.Child<ui::TMainMenu>("MainMenu"); }
    HMENU Bar() const { return GetMenu(form.Handle()); }
    HMENU FileMenu() const { return GetSubMenu(Bar(), 0); }
    // What the user's choice of the entry at position of menu sends the form.
    void Choose(HMENU menu, int position) const {
        SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(MenuCommand(menu, position), 0), 0);
    }

    TControlsForm form{nullptr};
};

TEST_F(MainMenuTest, TheFormShowsTheEntriesNestedInItsMenusRecord) {
    EXPECT_EQ(form.Menu(), &Menu());
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar(), Menu().Handle());
    EXPECT_EQ(GetMenuItemCount(Bar()), 2);
    EXPECT_EQ(GetMenuItemCount(FileMenu()), 4);
    HMENU recent = GetSubMenu(FileMenu(), 1);
    EXPECT_EQ(GetMenuItemCount(recent), 2);
    EXPECT_NE(MenuState(recent, 0) & MFS_CHECKED, 0u);
    EXPECT_EQ(MenuState(recent, 1) & MFS_CHECKED, 0u);
    EXPECT_NE(MenuType(FileMenu(), 2) & MFT_SEPARATOR, 0u);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(Bar(), 1)), 1);

    // The model: every entry is the form's, under the entry or menu whose record holds its own.
    EXPECT_EQ(Menu().Count(), 2);
    EXPECT_EQ(Menu().Items(0), &Item("FileMI"));
    EXPECT_EQ(Item("FileMI").Parent(), nullptr);
    EXPECT_EQ(Item("FileMI").Count(), 4);
    EXPECT_EQ(Item("Recent2MI").Parent(), &Item("RecentMI"));
    EXPECT_EQ(Item("Recent2MI").MenuIndex(), 1);
    EXPECT_EQ(Item("Recent2MI").Menu(), &Menu());
    EXPECT_EQ(Item("Recent2MI").Owner(), &form);
    // A popup menu's record takes its entries in the same way.
    const auto& popup = form.Child<ui::TPopupMenu>("ContextPM");
    ASSERT_EQ(popup.Count(), 2);
    EXPECT_EQ(popup.Items(1), &Item("PasteMI"));
    EXPECT_EQ(Item("PasteMI").Menu(), &popup);
}

TEST_F(MainMenuTest, ChoosingAnEntryRunsItsClick) {
    Choose(FileMenu(), 0);
    Choose(FileMenu(), 3);
    EXPECT_EQ(form.Clicks, (std::vector<TObject*>{&Item("OpenMI"), &Item("ExitMI")}));
    // An entry that opens a sub-menu, and a number that is no entry's, do nothing.
    Choose(FileMenu(), 1);
    SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(999, 0), 0);
    EXPECT_EQ(form.Clicks.size(), 2u);
}

TEST_F(MainMenuTest, ChangesOfEntriesShowAtOnce) {
    HMENU recent = GetSubMenu(FileMenu(), 1);
    Item("Recent1MI").SetChecked(false);
    Item("Recent2MI").SetCaption("June");
    EXPECT_EQ(MenuState(recent, 0) & MFS_CHECKED, 0u);
    EXPECT_EQ(MenuText(recent, 1), "June");
    Item("FileSepMI").SetCaption("Print");
    EXPECT_EQ(MenuType(FileMenu(), 2) & MFT_SEPARATOR, 0u);
    EXPECT_EQ(MenuText(FileMenu(), 2), "Print");

    // A new entry under an entry without any makes it open a sub-menu; choosing it runs its click.
    auto* added = new ui::TMenuItem(&form);
    added->SetCaption("Contents");
    added->OnClick = MethodByName(form, "OpenMIClick");
    Item("AboutMI").Add(added);
    HMENU about = GetSubMenu(GetSubMenu(Bar(), 1), 0);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(MenuText(about, 0), "Contents");
    Choose(about, 0);
    EXPECT_EQ(form.Clicks, std::vector<TObject*>{added});

    // An entry that goes takes the entries under it out of the menu; they stay the form's.
    delete &Item("RecentMI");
    EXPECT_EQ(GetMenuItemCount(FileMenu()), 3);
    EXPECT_EQ(MenuText(FileMenu(), 1), "Print");
    ui::TMenuItem& orphan = Item("Recent1MI");
    EXPECT_EQ(orphan.Parent(), nullptr);
    EXPECT_EQ(orphan.Menu(), nullptr);
    orphan.SetCaption("nowhere");
    EXPECT_EQ(GetMenuItemCount(FileMenu()), 3);

    // Clear deletes the entries with those under them: File with three, Help with About and the new
    // one.
    const int components = form.ComponentCount();
    Menu().Clear();
    EXPECT_EQ(GetMenuItemCount(Bar()), 0);
    EXPECT_EQ(form.ComponentCount(), components - 7);
    EXPECT_EQ(form.FindComponent("OpenMI"), nullptr);
    EXPECT_NE(form.FindComponent("Recent1MI"), nullptr);
}

TEST_F(MainMenuTest, AnEntryCannotStandUnderItself) {
    EXPECT_THROW(Item("FileMI").Add(&Item("FileMI")), EAssertionFailed);
    EXPECT_THROW(Item("Recent1MI").Add(&Item("FileMI")), EAssertionFailed);
    EXPECT_EQ(Item("FileMI").Parent(), nullptr);
    EXPECT_EQ(GetMenuItemCount(Bar()), 2);
}

TEST_F(MainMenuTest, TheBarGoesWithTheFormsMenu) {
    form.SetMenu(nullptr);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(Menu().Window(), nullptr);
    SetObjectProp(form, FindPropInfo(form, "Menu"), &Menu());
    EXPECT_EQ(Bar(), Menu().Handle());
    EXPECT_EQ(GetMenuItemCount(Bar()), 2);

    // A menu that a second form takes leaves the first one's window.
    TAboutForm other(nullptr);
    other.SetMenu(&Menu());
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(GetMenu(other.Handle()), Menu().Handle());
    other.SetMenu(nullptr);

    form.SetMenu(&Menu());
    delete &Menu();
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(form.Menu(), nullptr);
}

TEST_F(MainMenuTest, AnEntryOpensAModalForm) {
    form.Show();
    HWND closeButton = nullptr;
    form.BeforeAbout = [&](TAboutForm& about) {
        closeButton = ControlWindow(about, "CloseBTN");
        PostMessageA(closeButton, BM_CLICK, 0, 0);
    };
    Choose(GetSubMenu(Bar(), 1), 0);
    EXPECT_NE(closeButton, nullptr);
    EXPECT_EQ(form.AboutResult, ui::mrOk);
    // The form was disabled while the other was up, and is enabled again.
    EXPECT_FALSE(form.MainEnabledInAbout);
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));
}

} // namespace
