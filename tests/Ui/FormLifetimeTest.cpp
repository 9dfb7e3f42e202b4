// Freeing a form frees everything of the system that it made: its window and its controls' windows,
// the hint window, the menu bar with its sub-menus, the controls' fonts.
#include "FormLoader.h"
#include "TestForms.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct TSystemObjects {
    std::vector<HWND> Windows;
    std::vector<HMENU> Menus;
    std::set<HGDIOBJ> Fonts;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM objects) {
    auto& found = *reinterpret_cast<TSystemObjects*>(objects);
    found.Windows.push_back(window);
    if (auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)))
        found.Fonts.insert(font);
    return TRUE;
}

void CollectMenu(HMENU menu, TSystemObjects& found) {
    found.Menus.push_back(menu);
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (HMENU sub = GetSubMenu(menu, i))
            CollectMenu(sub, found);
}

TSystemObjects ObjectsOf(const TControlsForm& form) {
    TSystemObjects found;
    found.Windows = {form.Handle(), form.Hints().Handle()};
    EnumChildWindows(form.Handle(), &CollectChild, reinterpret_cast<LPARAM>(&found));
    CollectMenu(GetMenu(form.Handle()), found);
    return found;
}

int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(), [](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count), TRUE; },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(FormLifetimeTest, AFreedFormLeavesNoWindowMenuOrFont) {
    // The first form registers the window classes and the tooltip's; count from the second on.
    { TControlsForm(nullptr); }
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const int windows = ThreadWindows();
    for (int round = 0; round < 4; ++round) {
        auto form = std::make_unique<TControlsForm>(nullptr);
        LoadFormFromResources(*form, HInstance);
        form->Show();
        const TSystemObjects made = ObjectsOf(*form);
        // The form and its ten controls, the status bar's two panels, the hint window; the bar, the
        // sub-menus of File, Recent and Help; a font per control (the panels show the bar's).
        ASSERT_EQ(made.Windows.size(), 14u);
        ASSERT_EQ(made.Menus.size(), 4u);
        ASSERT_EQ(made.Fonts.size(), 10u);
        form.reset();
        for (HWND window : made.Windows)
            EXPECT_FALSE(IsWindow(window));
        for (HMENU menu : made.Menus)
            EXPECT_FALSE(IsMenu(menu));
        for (HGDIOBJ font : made.Fonts)
            EXPECT_EQ(GetObjectType(font), 0u);
    }
    EXPECT_EQ(ThreadWindows(), windows);
    // Wine counts neither (it reports 0); Windows does.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
}

} // namespace
