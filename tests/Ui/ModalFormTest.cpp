// A form shown modally: ShowModal returns when the form closes, with how it closed.
#include "FormLoader.h"
#include "TestForms.h"

#include <gtest/gtest.h>

namespace {

class ModalFormTest : public ::testing::Test {
protected:
    ModalFormTest() { LoadFormFromResources(about, HInstance); }

    TAboutForm about{nullptr};
};

TEST_F(ModalFormTest, AClickThatSetsTheResultEndsItWithThatResult) {
    // Another window of the program, disabled while the form is up.
    TControlsForm main(nullptr);
    main.Show();
    about.Watched = main.Handle();
    PostMessageA(ControlWindow(about, "CloseBTN"), BM_CLICK, 0, 0);
    EXPECT_EQ(about.ShowModal(), ui::mrOk);
    EXPECT_FALSE(about.WatchedEnabledOnClose);
    EXPECT_TRUE(IsWindowEnabled(main.Handle()));
    EXPECT_FALSE(IsWindowVisible(about.Handle()));
    EXPECT_EQ(about.ModalResult(), ui::mrOk);
}

TEST_F(ModalFormTest, ClosingTheWindowEndsItWithCancel) {
    PostMessageA(about.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(about.ShowModal(), ui::mrCancel);
    EXPECT_FALSE(IsWindowVisible(about.Handle()));
    // Shown again, it starts without a result.
    PostMessageA(about.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(about.ShowModal(), ui::mrCancel);
}

TEST_F(ModalFormTest, AQuitMessageEndsItAndIsPostedAgain) {
    PostQuitMessage(3);
    EXPECT_EQ(about.ShowModal(), ui::mrCancel);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

} // namespace
