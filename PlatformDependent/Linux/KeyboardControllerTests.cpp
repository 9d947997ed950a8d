// The on-screen keyboard's states as the player meets them: opening, the show between frames with
// the input line kept or hidden, typing and Done, closing by the program, and the autorotation
// answers.
#include "PlatformDependent/Linux/KeyboardController.h"

#include <gtest/gtest.h>

namespace
{
KeyboardParameters Options(int type, bool multiline = false)
{
    KeyboardParameters parameters;
    parameters.m_KeyboardType = type;
    parameters.m_Multiline = multiline;
    return parameters;
}

std::string Describe(const Rectf& r)
{
    return testing::PrintToString(std::vector<float>{r.x, r.y, r.width, r.height});
}

const int kPortrait = 1;
const int kLandscapeLeft = 3;
const int kNumberPad = 4;

TEST(KeyboardControllerTest, HideInputHidesTheLineOnlyWhereTheKeyboardHasADoneKey)
{
    struct Case
    {
        int type;
        bool multiline;
        bool viewHidden;
        int returnKey;
    };
    const Case cases[] = {
        {0, false, true, KeyboardController::kReturnKeyDone},
        {kNumberPad, false, false, KeyboardController::kReturnKeyDefault},
        {5, false, false, KeyboardController::kReturnKeyDefault},
        {6, false, false, KeyboardController::kReturnKeyDefault},
        {7, false, true, KeyboardController::kReturnKeyDone},
        {0, true, false, KeyboardController::kReturnKeyDefault}, // the multi-line view stays
        // Types past the table open the default keyboard.
        {8, false, true, KeyboardController::kReturnKeyDone},
        {-1, false, true, KeyboardController::kReturnKeyDone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.multiline ? " multi-line" : ""));
        KeyboardController keyboard;
        keyboard.SetHideInput(true);
        keyboard.Show(Options(c.type, c.multiline));
        EXPECT_TRUE(keyboard.IsActive());
        EXPECT_FALSE(keyboard.IsVisible()); // shown only between frames
        EXPECT_TRUE(keyboard.IsInputViewHidden());
        keyboard.DeliverDidShow(kPortrait);
        EXPECT_TRUE(keyboard.IsVisible());
        EXPECT_EQ(c.viewHidden, keyboard.IsInputViewHidden());
        if (!c.multiline)
        {
            EXPECT_EQ(c.returnKey, keyboard.GetReturnKeyType());
        }
        EXPECT_GE(keyboard.GetKeyboardType(), 0);
        EXPECT_LE(keyboard.GetKeyboardType(), 7);
    }

    // Without hide input the line shows and the return key is the default one.
    KeyboardController keyboard;
    keyboard.Show(Options(0));
    keyboard.DeliverDidShow(kPortrait);
    EXPECT_FALSE(keyboard.IsInputViewHidden());
    EXPECT_EQ(KeyboardController::kReturnKeyDefault, keyboard.GetReturnKeyType());
}

TEST(KeyboardControllerTest, DoneClosesTheKeyboardAndKeepsTheTypedText)
{
    KeyboardController keyboard;
    keyboard.SetText(false, "Ann");
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.TypeText("ignored")); // nothing open yet
    keyboard.Show(Options(0));
    keyboard.DeliverDidShow(kPortrait);
    EXPECT_EQ(Describe(Rectf(0, 264, 320, 216)), Describe(keyboard.GetArea()));
    EXPECT_TRUE(keyboard.TypeText("e Kr\xC3\xA9"));
    EXPECT_TRUE(keyboard.DeleteBackward()); // one character, both bytes
    EXPECT_TRUE(keyboard.TypeText("ol"));
    EXPECT_EQ("Anne Krol", keyboard.GetText(false));

    EXPECT_TRUE(keyboard.PressDone());
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.IsVisible());
    EXPECT_EQ(Describe(Rectf()), Describe(keyboard.GetArea()));
    EXPECT_EQ("Anne Krol", keyboard.GetText(false));
    EXPECT_FALSE(keyboard.PressDone());
    EXPECT_FALSE(keyboard.TypeText("late"));

    // The next opening starts from that text; the return key finishes a one-line input and
    // breaks the line in a multi-line one.
    keyboard.Show(Options(0));
    EXPECT_FALSE(keyboard.IsDone());
    keyboard.TypeText("!");
    EXPECT_TRUE(keyboard.PressReturn());
    EXPECT_EQ("Anne Krol!", keyboard.GetText(false));
    keyboard.Show(Options(0, true));
    keyboard.PressReturn();
    keyboard.TypeText("x");
    keyboard.PressDone();
    EXPECT_EQ("Anne Krol!\nx", keyboard.GetText(true));
}

TEST(KeyboardControllerTest, ClosingByTheProgramAndReopening)
{
    KeyboardController keyboard;
    keyboard.HideIfCreated(); // never opened: nothing happens
    EXPECT_FALSE(keyboard.IsDone());

    keyboard.Show(Options(0));
    keyboard.SetText(false, "draft");
    keyboard.HideIfCreated(); // a level load, before the keyboard was shown
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.IsActive());
    keyboard.DeliverDidShow(kPortrait); // the show that was pending never comes
    EXPECT_FALSE(keyboard.IsVisible());

    // Text set while closed is what the next opening shows; opening while open closes first.
    keyboard.SetText(false, "final");
    keyboard.Show(Options(0));
    keyboard.DeliverDidShow(kLandscapeLeft);
    EXPECT_EQ(Describe(Rectf(0, 158, 480, 162)), Describe(keyboard.GetArea()));
    keyboard.TypeText("!");
    keyboard.Show(Options(kNumberPad));
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.IsVisible());
    EXPECT_EQ("final", keyboard.GetText(false)); // typing without Done is not kept
    keyboard.Hide();
    EXPECT_TRUE(keyboard.IsDone());
}

TEST(KeyboardControllerTest, AutorotationFlags)
{
    KeyboardController keyboard;
    for (int orientation = 0; orientation <= 5; ++orientation)
        EXPECT_TRUE(keyboard.ShouldAutorotate(orientation)) << orientation;
    keyboard.SetAutorotation(3, false);
    EXPECT_FALSE(keyboard.ShouldAutorotate(3));
    EXPECT_FALSE(keyboard.GetAutorotation(3));
    EXPECT_TRUE(keyboard.ShouldAutorotate(4));
    // Values outside 1 to 4 are answered with flag 0, which no script call changes.
    keyboard.SetAutorotation(0, false);
    keyboard.SetAutorotation(7, false);
    EXPECT_TRUE(keyboard.ShouldAutorotate(7));
    EXPECT_TRUE(keyboard.ShouldAutorotate(0));
}
} // namespace
