/*
 * Holds the key-name table to its contract in three ways: sampled pairs must map in both
 * directions, codes and names outside the table must give the empty name and 0, and a sweep over
 * the code range must lead each name back to the code it came from. The lookups are called
 * directly, with no set-up before them.
 */
#include "Runtime/Input/KeyNames.h"

#include <gtest/gtest.h>

TEST(KeyNamesTest, NamesAndCodesMapBothWays)
{
    const struct
    {
        int m_Code;
        const char* m_Name;
    } kCases[] = {
        {8, "backspace"},
        {13, "return"},
        {32, "space"},
        {33, "!"},
        {36, "$"},
        {38, "&"},
        {48, "0"},
        {64, "@"},
        {91, "["},
        {92, "\\"},
        {96, "`"},
        {97, "a"},
        {122, "z"},
        {127, "delete"},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {265, "[9]"},
        {266, "[.]"},
        {270, "[+]"},
        {271, "enter"},
        {272, "equals"},
        {273, "up"},
        {281, "page down"},
        {282, "f1"},
        {296, "f15"},
        {300, "numlock"},
        {306, "left ctrl"},
        {310, "left cmd"},
        {313, "alt gr"},
        {316, "print screen"},
        {322, "undo"},
        {323, "mouse 0"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {517, "joystick 9 button 7"},
        {529, "joystick 9 button 19"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Code);
        EXPECT_EQ(c.m_Name, KeyCodeToName(c.m_Code));
        EXPECT_EQ(c.m_Code, KeyNameToKeyCode(c.m_Name));
    }
}

TEST(KeyNamesTest, UnnamedCodesAndUnknownNames)
{
    // -1 and 530 lie just outside the code range; the rest have no name. 65 and 90 would be the
    // capitals of "a" (97) and "z" (122), and 297 to 299 lie between "f15" and "numlock".
    for (int code : {-1, 0, 1, 7, 37, 65, 90, 123, 128, 159, 297, 298, 299, 530})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ("", KeyCodeToName(code));
    }
    // Names are case-sensitive; joystick 0 has only the short form.
    for (const char* name : {"", "Space", "SPACE", "A", "Mouse 0", "mouse 7", "f16", "world 96", "%",
                             "joystick 0 button 0", "joystick 10 button 0", "joystick button 20", " space"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, KeyNameToKeyCode(name));
    }
}

TEST(KeyNamesTest, EveryNameBelongsToExactlyOneCode)
{
    int named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        const std::string& name = KeyCodeToName(code);
        if (name.empty())
            continue;
        ++named;
        // Two codes sharing a name would fail here, since the name can lead back to only one of
        // them.
        EXPECT_EQ(code, KeyNameToKeyCode(name)) << name;
    }
    // 238 + 10 x 20 = 438 names. The loop skips nameless codes, so this count is what notices a
    // lost name.
    EXPECT_EQ(238 + kJoystickCount * kJoystickButtonCount, named);
}
