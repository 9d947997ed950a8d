// Tests of the input and layer-mask bindings through the script API: key codes and names with
// their errors, mouse buttons beyond the key table, touches and accelerometer samples of the
// touch table, and the layer names.
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/BindingsTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Input/TouchInput.h"

#include <gtest/gtest.h>

namespace
{
// Drives the bindings through script code: tests put state into the input manager or the touch
// table, call a method of the script fixture and compare the string it returns, in which an
// exception appears as its type and message. Touches and accelerometer samples are fed first and
// read after AdvanceTouchFrame. Set-up adds a portrait touch screen and input start-up to the base
// class's manager slot, and teardown shuts input down before the base class runs its own.
class InputBindingsTest : public InputManagerSlotTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test calls
        // into a missing script class.
        ASSERT_NE(GetBindingFixtureClass(), nullptr);
        InputManagerSlotTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so it has to be
        // noticed here before more is started.
        if (HasFatalFailure())
            return;
        UsePortraitTouchScreen();
        InputInit();
    }
    void TearDown() override
    {
        InputShutdown();
        InputManagerSlotTest::TearDown();
    }

    // A touch with one tap whose previous location equals its current one, so the expected delta
    // is 0,0.
    static PlatformTouch T(uintptr_t handle, int phase, float x, float y)
    {
        PlatformTouch touch = {};
        touch.m_Handle = handle;
        touch.m_Phase = phase;
        touch.m_Location = Vector2f(x, y);
        touch.m_PreviousLocation = Vector2f(x, y);
        touch.m_TapCount = 1;
        return touch;
    }
};

TEST_F(InputBindingsTest, KeyCodesAndNamesReadTheKeySetsOrRaise)
{
    // 529 is the last valid code, so the cases meet both edges of the table: 529 answers, 530 and
    // -1 raise, and 0 reads false without raising.
    m_Input->SetKeyState(529, true);
    m_Input->SetKeyState(32, true); // "space"
    struct Case
    {
        const char* method;
        int key;
        const char* expected;
    };
    const Case cases[] = {
        {"GetKeyByCode", 0, "false"},
        {"GetKeyByCode", 529, "true"},
        {"GetKeyByCode", 1, "false"},
        {"GetKeyByCode", 530, "OrvikException: Invalid KeyCode enum."},
        {"GetKeyByCode", -1, "OrvikException: Invalid KeyCode enum."},
        {"GetKeyDownByCode", 529, "true"},
        {"GetKeyUpByCode", 529, "false"},
        {"GetKeyUpByCode", 1000, "OrvikException: Invalid KeyCode enum."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CallFixtureWithInt(c.method, c.key)) << c.method << " " << c.key;

    EXPECT_EQ("true", CallFixtureWithString("GetKeyByName", "space"));
    EXPECT_EQ("false", CallFixtureWithString("GetKeyByName", "a"));
    EXPECT_EQ("OrvikException: Input Key named: nokey is unknown", CallFixtureWithString("GetKeyByName", "nokey"));

    // Released in a later frame: up this frame, no longer held.
    m_Input->NextFrame();
    m_Input->SetKeyState(529, false);
    EXPECT_EQ("false", CallFixtureWithInt("GetKeyByCode", 529));
    EXPECT_EQ("true", CallFixtureWithInt("GetKeyUpByCode", 529));
}

TEST_F(InputBindingsTest, MouseButtonsBeyondTheKeyTableReadFalse)
{
    // Button 0 is key code 323, and button 206 is 323 + 206 = 529, the last code in the table.
    m_Input->SetKeyState(323, true);
    m_Input->SetKeyState(529, true);
    EXPECT_EQ("true", CallFixtureWithInt("GetMouseButton", 0));
    EXPECT_EQ("true", CallFixtureWithInt("GetMouseButtonDown", 0));
    EXPECT_EQ("false", CallFixtureWithInt("GetMouseButton", 1));
    EXPECT_EQ("true", CallFixtureWithInt("GetMouseButton", 206)); // key code 529
    // 207 would be code 530, just past the table, and -1 and -324 would be 322 and -1. 2147483647
    // would overflow if the base were added before the range check.
    for (int button : {207, 100000, -1, -324, 2147483647})
        EXPECT_EQ("false", CallFixtureWithInt("GetMouseButton", button)) << button;
}

TEST_F(InputBindingsTest, TouchesComeInSlotOrderAndIndexesOutsideRaise)
{
    EXPECT_EQ("0: ", CallFixture("GetTouches"));
    EXPECT_EQ("OrvikException: Index out of bounds.", CallFixtureWithInt("GetTouch", 0));

    const PlatformTouch first[] = {T(11, kTouchBegan, 10, 30), T(22, kTouchBegan, 100, 80)};
    const uintptr_t all[] = {11, 22};
    ProcessTouchEvent(first, 2, all, 2);
    AdvanceTouchFrame();
    // The handles 11 and 22 come out as 0 and 1, and y is turned around against 480: 480 - 30 =
    // 450 and 480 - 80 = 400.
    EXPECT_EQ("2: 0@10,450 d0,0 Began taps1; 1@100,400 d0,0 Began taps1", CallFixture("GetTouches"));
    EXPECT_EQ("1@100,400 d0,0 Began taps1", CallFixtureWithInt("GetTouch", 1));
    EXPECT_EQ("OrvikException: Index out of bounds.", CallFixtureWithInt("GetTouch", 2));
    EXPECT_EQ("OrvikException: Index out of bounds.", CallFixtureWithInt("GetTouch", -1));

    // A finger that did not move is stationary in the next frame.
    m_Input->NextFrame();
    AdvanceTouchFrame();
    EXPECT_EQ("2: 0@10,450 d0,0 Stationary taps1; 1@100,400 d0,0 Stationary taps1", CallFixture("GetTouches"));
}

TEST_F(InputBindingsTest, AccelerationSamplesOfTheFrameInArrivalOrder)
{
    ProcessAccelerometerSample(0.5f, -1.0f, 0.25f, 10.0);
    ProcessAccelerometerSample(0.0f, 1.0f, 0.0f, 10.5);
    AdvanceTouchFrame();
    // The number after the slash is the time since the sample before: 0 for the first, then 10.5 -
    // 10.0 = 0.5.
    EXPECT_EQ("0.5,-1,0.25/0; 0,1,0/0.5", CallFixture("GetAccelerationEvents"));
    EXPECT_EQ("0.5", CallFixtureWithInt("GetAccelerationEvent", 1));
    EXPECT_EQ("OrvikException: Index out of bounds.", CallFixtureWithInt("GetAccelerationEvent", 2));
    EXPECT_EQ("OrvikException: Index out of bounds.", CallFixtureWithInt("GetAccelerationEvent", -1));
}

TEST_F(InputBindingsTest, FixedAnswersAndLayerNames)
{
    m_Input->SetMousePosition(Vector2f(12.0f, 34.0f));
    EXPECT_EQ("joysticks 0 position (0.0, 0.0, 0.0) rotation (0.0, 0.0, 0.0, 0.0) mouse (12.0, 34.0, 0.0)",
              CallFixture("Misc"));
    // Layer names come from the tag manager, so the defaults are registered before the script asks
    // for them.
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ("Default|||4|-1|256", CallFixture("Layers"));
}
} // namespace
