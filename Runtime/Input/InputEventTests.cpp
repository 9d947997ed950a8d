/*
 * Checks the starting state of an event record and the ownership of its command name through copy
 * construction and assignment. A helper builds a filled record with a name on the heap, and the
 * tests compare pointers to show that the storage is separate and text to show that the content is
 * the same. The records free their names as they go out of scope, so each test also runs the
 * destructor on every name it made.
 */
#include "Runtime/Input/InputEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace
{
InputEvent MakeCommand(const char* name)
{
    InputEvent event;
    event.m_Type = InputEvent::kMouseDown;
    event.m_MousePosition = Vector2f(3.0f, 4.0f);
    event.m_Button = 1;
    event.m_Pressure = 1.0f;
    event.m_ClickCount = 2;
    event.m_Character = 9;
    event.m_KeyCode = 323;
    // The array must come from new[], since the event takes ownership and frees it with delete[].
    event.m_CommandName = new char[std::strlen(name) + 1];
    std::strcpy(event.m_CommandName, name);
    return event;
}
} // namespace

TEST(InputEventTest, ANewRecordIsIgnoredAndEmpty)
{
    const InputEvent event;
    EXPECT_EQ(InputEvent::kIgnore, event.m_Type);
    EXPECT_EQ(0.0f, event.m_MousePosition.x);
    EXPECT_EQ(0.0f, event.m_Delta.y);
    EXPECT_EQ(0, event.m_Button + event.m_Modifiers + event.m_ClickCount);
    EXPECT_EQ(0.0f, event.m_Pressure);
    EXPECT_EQ(0, event.m_Character + event.m_KeyCode);
    EXPECT_EQ(nullptr, event.m_CommandName);
}

TEST(InputEventTest, CopiesOwnTheirCommandNames)
{
    const InputEvent original = MakeCommand("Copy");
    InputEvent copy(original);
    ASSERT_NE(nullptr, copy.m_CommandName);
    EXPECT_NE(original.m_CommandName, copy.m_CommandName);
    EXPECT_STREQ("Copy", copy.m_CommandName);
    EXPECT_EQ(InputEvent::kMouseDown, copy.m_Type);
    EXPECT_EQ(4.0f, copy.m_MousePosition.y);
    EXPECT_EQ(2, copy.m_ClickCount);
    EXPECT_EQ(323, copy.m_KeyCode);

    InputEvent assigned = MakeCommand("Paste");
    // The target already holds a name, so this covers replacing one, which copy construction
    // cannot.
    assigned = original;
    EXPECT_NE(original.m_CommandName, assigned.m_CommandName);
    EXPECT_STREQ("Copy", assigned.m_CommandName);

    // Self-assignment keeps everything, the name included.
    InputEvent& self = assigned;
    assigned = self;
    EXPECT_STREQ("Copy", assigned.m_CommandName);
    EXPECT_EQ(1, assigned.m_Button);

    // Assigning an event without a name releases the old one.
    assigned = InputEvent();
    EXPECT_EQ(nullptr, assigned.m_CommandName);
    EXPECT_EQ(InputEvent::kIgnore, assigned.m_Type);
    // A missing name has to be copied as null and must not reach strlen.
    const InputEvent noName;
    const InputEvent copyOfNoName(noName);
    EXPECT_EQ(nullptr, copyOfNoName.m_CommandName);
}
