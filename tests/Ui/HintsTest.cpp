// The hints of a form's controls: one tooltip window of the form with a tool per control that has a
// hint, made, changed and taken away with the controls' Hint and the controls themselves.
#include "FormLoader.h"
#include "ScreenTexts.h"
#include "StdCtrls.h"
#include "TestForms.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

class HintsTest : public ::testing::Test {
protected:
    HintsTest() { LoadFormFromResources(form, HInstance); }

    // The form's one tooltip window, null when the form has none.
    HWND Tooltip() const { return form.Hints().Handle(); }
    std::vector<HWND> Tools() const {
        // The tools are sorted, and so are the expected windows below, so their order does not
        // matter in the comparison.
        std::vector<HWND> tools = HintTools(Tooltip());
        std::sort(tools.begin(), tools.end());
        return tools;
    }
    std::vector<HWND> Windows(std::initializer_list<const char*> names) const {
        std::vector<HWND> windows;
        for (const char* name : names)
            windows.push_back(form.Window(name));
        std::sort(windows.begin(), windows.end());
        return windows;
    }
    // Asks the tooltip for the tool registered under the form's window with the control's window
    // as its id; the check fails, naming the control, when no such tool exists.
    TTTOOLINFOA ToolOf(const char* control) const {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = form.Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(form.Window(control));
        EXPECT_TRUE(SendMessageA(Tooltip(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) << control;
        return tool;
    }
    RECT PlaceOf(const char* control) const {
        RECT place;
        GetWindowRect(form.Window(control), &place);
        // Maps the control's screen rectangle to the form's client coordinates, its two corners
        // treated as two points.
        MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    TControlsForm form{nullptr};
};

TEST_F(HintsTest, EveryControlWithAHintIsAToolOfTheFormsTooltip) {
    ASSERT_NE(Tooltip(), nullptr);
    EXPECT_EQ(GetWindow(Tooltip(), GW_OWNER), form.Handle());
    // Only the five controls whose compiled hint is not empty have tools.
    EXPECT_EQ(Tools(), Windows({"OptionsGB", "AutoSaveCB", "NameLBL", "NameEdit", "SizeCB"}));
}

TEST_F(HintsTest, AHintGivenChangedAndTakenAwayShowsInTheTools) {
    auto& button = form.Child<ui::TButton>("OkBTN");
    // A hint set through the published property makes a tool as well.
    SetStrProp(button, "Hint", "Press");
    EXPECT_EQ(HintText(Tooltip(), form.Handle(), button.Handle()), "Press");
    button.SetHint("Press me");
    EXPECT_EQ(HintText(Tooltip(), form.Handle(), button.Handle()), "Press me");
    EXPECT_EQ(Tools(), Windows({"OptionsGB", "AutoSaveCB", "NameLBL", "NameEdit", "SizeCB", "OkBTN"}));

    form.Child<ui::TEdit>("NameEdit").SetHint("");
    button.SetHint("");
    // An empty hint takes the control's tool away.
    EXPECT_EQ(Tools(), Windows({"OptionsGB", "AutoSaveCB", "NameLBL", "SizeCB"}));
    // Given again after it was taken away.
    button.SetHint("Again");
    EXPECT_EQ(HintText(Tooltip(), form.Handle(), button.Handle()), "Again");
}

TEST_F(HintsTest, AControlThatGoesTakesItsToolAlong) {
    // Deleting a control removes its tool from the form's tooltip.
    delete &form.Child<ui::TEdit>("NameEdit");
    delete &form.Child<ui::TLabel>("NameLBL");
    EXPECT_EQ(Tools(), Windows({"OptionsGB", "AutoSaveCB", "SizeCB"}));
}

TEST_F(HintsTest, ALabelOrFrameIsAPlaceOfTheFormWhichFollowsItsControl) {
    // The label and the frame let the mouse through to the form: their tools are their places
    // there. The others are watched through their own windows.
    for (const char* name : {"NameLBL", "OptionsGB"}) {
        const TTTOOLINFOA tool = ToolOf(name);
        const RECT place = PlaceOf(name);
        // Without TTF_IDISHWND the tool is a rectangle of the form, equal to the control's place
        // there.
        EXPECT_EQ(tool.uFlags & TTF_IDISHWND, 0u) << name;
        EXPECT_TRUE(EqualRect(&tool.rect, &place)) << name;
    }
    for (const char* name : {"AutoSaveCB", "NameEdit", "SizeCB"})
        EXPECT_NE(ToolOf(name).uFlags & TTF_IDISHWND, 0u) << name;

    auto& label = form.Child<ui::TLabel>("NameLBL");
    label.SetBounds(20, 240, 150, 30);
    const TTTOOLINFOA moved = ToolOf("NameLBL");
    // SetBounds takes left, top, width and height, so the rectangle ends at 20+150 and 240+30.
    const RECT expected{20, 240, 170, 270};
    EXPECT_TRUE(EqualRect(&moved.rect, &expected));
}

TEST(FormHintsTest, AFormWithoutHintsHasNoTooltip) {
    TAboutForm about(nullptr);
    LoadFormFromResources(about, HInstance);
    // None of the about form's controls gives a hint, so it has no tooltip window.
    EXPECT_EQ(about.Hints().Handle(), nullptr);
}

} // namespace
