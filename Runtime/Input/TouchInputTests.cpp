// Touch table, acceleration events and touch-as-mouse, fed plain records as the shell does.
#include "Runtime/Input/TouchInput.h"

#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Feeds touches, samples and key presses in by hand, then checks what scripts and the GUI receive.
// T builds a record, Event hands it over, and Frame closes one player-loop frame and settles the
// next, so touch results are read after a Frame. They come back through the script queries,
// m_Input and the GUI events gathered in s_MouseEvents. Records count y down from the top of a
// 480-point portrait view while touch and mouse positions count it up from the bottom, so view y
// 30 reads back as 450.
const int kTouchTestMouse0 = 323;
const int kTouchTestMouse1 = 324;

// The sink is a plain function pointer without a context argument, so the recorded events live
// here instead of in the fixture. They outlast a test, which is why SetUp empties them.
std::vector<InputEvent> s_MouseEvents;

void RecordMouseEvent(const InputEvent& event)
{
    s_MouseEvents.push_back(event);
}

class TouchInputTest : public InputManagerSlotTest
{
protected:
    void SetUp() override
    {
        InputManagerSlotTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the screen and input are used.
        if (HasFatalFailure())
            return;
        UsePortraitTouchScreen();
        s_MouseEvents.clear();
        SetTouchMouseEventSink(&RecordMouseEvent);
        InputInit();
    }
    void TearDown() override
    {
        // The sink goes first, so nothing sent during shutdown is recorded.
        SetTouchMouseEventSink(nullptr);
        InputShutdown();
        InputManagerSlotTest::TearDown();
    }

    // One touch event; `all` lists the handles still reported (by default the changed ones).
    void Event(std::vector<PlatformTouch> changed, std::vector<uintptr_t> all = {})
    {
        // An empty list selects the default, so a test that wants a finger to go missing must name
        // the remaining handles, as the lost-finger test does with {2}. The default keeps an ended
        // touch in the list for its own event.
        if (all.empty())
        {
            for (const PlatformTouch& touch : changed)
                all.push_back(touch.m_Handle);
            for (uintptr_t handle : m_AlsoDown)
                all.push_back(handle);
        }
        ProcessTouchEvent(changed.data(), changed.size(), all.data(), all.size());
    }
    static PlatformTouch T(uintptr_t handle, int phase, float x, float y, double time = 0, int taps = 1,
                           float previousX = -1, float previousY = -1)
    {
        PlatformTouch touch;
        touch.m_Handle = handle;
        touch.m_Phase = phase;
        touch.m_Location = Vector2f(x, y);
        // Only previousX is tested for the default: a negative value makes the previous location
        // equal the current one, a touch that has not moved. A test of movement passes both
        // previous coordinates.
        touch.m_PreviousLocation = previousX < 0 ? Vector2f(x, y) : Vector2f(previousX, previousY);
        touch.m_Timestamp = time;
        touch.m_TapCount = taps;
        return touch;
    }
    // The end of one player-loop frame and the start of the next.
    void Frame()
    {
        m_Input->NextFrame();
        // Touches are settled after NextFrame so that what they press belongs to the new frame;
        // the checks after Frame() can then see GetKeyDown or GetKeyUp for exactly that frame.
        AdvanceTouchFrame();
    }
    // Index 0 is the first active slot, not finger 0: once slot 0 is free this can return finger
    // 1. A missing touch fails the test but still returns a zeroed record, which reads as finger 0
    // in phase began, so the count is usually asserted first.
    Touch First()
    {
        Touch touch = {};
        EXPECT_TRUE(GetTouch(0, touch));
        return touch;
    }

    std::vector<uintptr_t> m_AlsoDown;
};
} // namespace

TEST_F(TouchInputTest, ViewPointsTurnWithTheScreenOrientation)
{
    ScreenManagerIPhone& screen = static_cast<ScreenManagerIPhone&>(GetScreenManager());
    // View point (10, 30) on a 320 by 480 screen. Orientation 1 flips y: 480 - 30 = 450.
    // Orientation 2 flips x instead: 320 - 10 = 310. Orientation 3 swaps the axes to (30, 10), and
    // 4 swaps and flips both: (480 - 30, 320 - 10) = (450, 310).
    const struct
    {
        int m_Orientation;
        Vector2f m_Screen;
    } kCases[] = {{1, {10, 450}}, {2, {310, 30}}, {3, {30, 10}}, {4, {450, 310}}};
    for (const auto& c : kCases)
    {
        screen.SetScreenOrientation(c.m_Orientation);
        const Vector2f position = TransformTouchPosition(10, 30);
        EXPECT_EQ(c.m_Screen.x, position.x) << c.m_Orientation;
        EXPECT_EQ(c.m_Screen.y, position.y) << c.m_Orientation;
    }
}

TEST_F(TouchInputTest, OneFingerGoesThroughItsPhasesAndHoldsMouseZero)
{
    Frame();
    Event({T(7, kTouchBegan, 10, 30, 0.0)});
    Frame();
    ASSERT_EQ(1, GetActiveTouchCount());
    EXPECT_EQ(kTouchBegan, First().m_Phase);
    EXPECT_EQ(0, First().m_FingerId);
    EXPECT_EQ(Vector2f(10, 450), First().m_Position);
    EXPECT_TRUE(m_Input->GetKeyDown(kTouchTestMouse0));

    Frame();
    EXPECT_EQ(kTouchStationary, First().m_Phase);
    EXPECT_TRUE(m_Input->GetKey(kTouchTestMouse0));
    EXPECT_FALSE(m_Input->GetKeyDown(kTouchTestMouse0));

    Event({T(7, kTouchMoved, 14, 27, 0.1, 1, 10, 30)});
    Frame();
    EXPECT_EQ(kTouchMoved, First().m_Phase);
    // The finger went from (10, 30) to (14, 27) in view points. Moving up lowers view y but raises
    // screen y, so the delta is (14 - 10, 30 - 27) = (4, 3).
    EXPECT_EQ(Vector2f(4, 3), First().m_PositionDelta);
    EXPECT_FLOAT_EQ(0.1f, First().m_TimeDelta);

    Event({T(7, kTouchEnded, 14, 27, 0.2)});
    Frame();
    // An ended touch stays in the table for one frame so that scripts can see its last phase; the
    // slot empties in the frame after.
    ASSERT_EQ(1, GetActiveTouchCount());
    EXPECT_EQ(kTouchEnded, First().m_Phase);
    EXPECT_TRUE(m_Input->GetKeyUp(kTouchTestMouse0));

    Frame();
    EXPECT_EQ(0, GetActiveTouchCount());
}

TEST_F(TouchInputTest, ATapBetweenFramesIsBeganThenEndedAndItsSlotIsReused)
{
    Event({T(3, kTouchBegan, 5, 5, 0.0, 1)});
    // Both events arrive before a frame. The end must not overwrite the beginning, or scripts
    // would never see the tap start, so it is held back until the second Frame.
    Event({T(3, kTouchEnded, 5, 5, 0.05, 1)});
    Frame();
    EXPECT_EQ(kTouchBegan, First().m_Phase);
    EXPECT_EQ(1, First().m_TapCount);
    Frame();
    ASSERT_EQ(1, GetActiveTouchCount());
    EXPECT_EQ(kTouchEnded, First().m_Phase);
    Frame();
    EXPECT_EQ(0, GetActiveTouchCount());
    Event({T(4, kTouchBegan, 6, 6)});
    Frame();
    // Handle 4 is a new finger, yet it gets id 0 because ids are slot indices and the tap's slot
    // is free again.
    EXPECT_EQ(0, First().m_FingerId);
}

TEST_F(TouchInputTest, TwoFingersAreIdsZeroAndOneWithTheMouseAtTheirMidpoint)
{
    Event({T(1, kTouchBegan, 10, 80), T(2, kTouchBegan, 30, 40)});
    Frame();
    ASSERT_EQ(2, GetActiveTouchCount());
    Touch second = {};
    ASSERT_TRUE(GetTouch(1, second));
    EXPECT_EQ(0, First().m_FingerId);
    EXPECT_EQ(1, second.m_FingerId);
    // The screen positions are (10, 400) and (30, 440), with their mean at (20, 420). Measured
    // from the top that is 480 - 420 = 60, the y checked in the GUI event below.
    EXPECT_EQ(Vector2f(20, 420), m_Input->GetMousePosition());
    EXPECT_TRUE(m_Input->GetKey(kTouchTestMouse0));
    EXPECT_TRUE(m_Input->GetKey(kTouchTestMouse1));
    std::vector<int> downs;
    for (const InputEvent& event : s_MouseEvents)
    {
        if (event.m_Type == InputEvent::kMouseDown)
            downs.push_back(event.m_Button);
    }
    EXPECT_EQ((std::vector<int>{0, 1}), downs);
    // GUI events run down from the top of the screen.
    EXPECT_EQ(60.0f, s_MouseEvents.back().m_MousePosition.y);
}

// Checks both orders, since movement must survive whether the stationary record comes after it or
// before it.
TEST_F(TouchInputTest, MovedAndStationaryInOneFrameLeaveMoved)
{
    Event({T(1, kTouchBegan, 10, 10)});
    Frame();
    Event({T(1, kTouchMoved, 12, 10, 0, 1, 10, 10)});
    Event({T(1, kTouchStationary, 12, 10)});
    Frame();
    EXPECT_EQ(kTouchMoved, First().m_Phase);
    Event({T(1, kTouchStationary, 12, 10)});
    Event({T(1, kTouchMoved, 13, 10, 0, 1, 12, 10)});
    Frame();
    EXPECT_EQ(kTouchMoved, First().m_Phase);
}

TEST_F(TouchInputTest, TheSeventeenthFingerIsIgnored)
{
    std::vector<PlatformTouch> fingers;
    for (uintptr_t handle = 1; handle <= 17; ++handle)
        fingers.push_back(T(handle, kTouchBegan, static_cast<float>(handle), 10));
    Event(fingers);
    Frame();
    EXPECT_EQ(16, GetActiveTouchCount());
    Touch last = {};
    ASSERT_TRUE(GetTouch(15, last));
    // Handles 1 to 16 fill slots 0 to 15 and each touch's x equals its handle, so 16 in the last
    // slot shows that finger 17 replaced nobody.
    EXPECT_EQ(16.0f, last.m_Position.x);
    EXPECT_FALSE(GetTouch(16, last));
    EXPECT_FALSE(GetTouch(-1, last));
}

TEST_F(TouchInputTest, ALostFingerIsCancelledAtTheNextEventAndLoggedOnce)
{
    LogCapture log;
    Event({T(1, kTouchBegan, 10, 10)});
    Frame();
    Frame();
    // The platform stops reporting finger 1; the next event (finger 2) finds it missing. Scripts
    // see the lost finger end as cancelled in the coming frame, then no more.
    Event({T(2, kTouchBegan, 50, 50)}, {2});
    // Finger 1 is missing from this event too, before any frame has run. It is already cancelled,
    // so the log must still hold a single message.
    Event({T(2, kTouchMoved, 51, 50, 0, 1, 50, 50)}, {2});
    Frame();
    EXPECT_EQ((std::vector<std::string>{"Stale touch detected!"}), log.Take());
    ASSERT_EQ(2, GetActiveTouchCount());
    EXPECT_EQ(0, First().m_FingerId);
    EXPECT_EQ(kTouchCanceled, First().m_Phase);
    EXPECT_EQ(Vector2f(0, 0), First().m_PositionDelta);
    Touch second = {};
    ASSERT_TRUE(GetTouch(1, second));
    // The cancelled touch keeps slot 0 through this frame, so the new finger takes slot 1. Its
    // phase is still began although a move followed in the same frame.
    EXPECT_EQ(1, second.m_FingerId);
    EXPECT_EQ(kTouchBegan, second.m_Phase);
    EXPECT_TRUE(m_Input->GetKey(kTouchTestMouse0));
    EXPECT_FALSE(m_Input->GetKey(kTouchTestMouse1)); // one finger pressed now
    Event({T(2, kTouchMoved, 52, 50, 0, 1, 51, 50)}, {2});
    Frame();
    EXPECT_TRUE(log.Take().empty());
    ASSERT_EQ(1, GetActiveTouchCount());
    EXPECT_EQ(1, First().m_FingerId);
}

TEST_F(TouchInputTest, AccelerometerSamplesAreCollectedPerFrame)
{
    // Samples every 1/60 s, frames every 1/30 s.
    ProcessAccelerometerSample(0.1f, 0, -1, 1.0);
    Frame();
    ASSERT_EQ(1, GetAccelerationEventCount());
    AccelerationEvent event = {};
    ASSERT_TRUE(GetAccelerationEvent(0, event));
    EXPECT_EQ(0.0f, event.m_DeltaTime); // the very first sample

    ProcessAccelerometerSample(0.2f, 0, -1, 1.0 + 1.0 / 60);
    ProcessAccelerometerSample(0.3f, 0, -1, 1.0 + 2.0 / 60);
    Frame();
    ASSERT_EQ(2, GetAccelerationEventCount());
    ASSERT_TRUE(GetAccelerationEvent(0, event));
    EXPECT_NEAR(1.0 / 60, event.m_DeltaTime, 1e-6); // from the previous frame's last sample
    // The current acceleration is the latest sample, 0.3, not the mean of the frame's two samples,
    // 0.25.
    EXPECT_EQ(Vector3f(0.3f, 0, -1), GetAcceleration());
    EXPECT_FALSE(GetAccelerationEvent(2, event));

    // No sample: the previous frame's events are reported again.
    Frame();
    EXPECT_EQ(2, GetAccelerationEventCount());
}

TEST_F(TouchInputTest, ANewTouchsFirstMouseDeltaIsFromTheLastMeanPosition)
{
    Event({T(1, kTouchBegan, 10, 80)});
    Frame();
    Event({T(1, kTouchEnded, 10, 80)});
    Frame();
    Frame();
    Event({T(2, kTouchBegan, 20, 80)});
    Frame();
    // Touch 1 was last seen at screen (10, 400) and touch 2 begins at (20, 400), giving a delta of
    // 10 in x. The empty frame in between does not reset the remembered position.
    EXPECT_EQ(Vector3f(10, 0, 0), m_Input->GetMouseDelta());
}

TEST_F(TouchInputTest, KeyPressesBecomeGUIKeyEventsWithTheirCharacterAndHeldModifiers)
{
    struct Case
    {
        int keyCode;
        std::vector<int> held;
        int character, modifiers;
    } cases[] = {
        {9, {}, 9, 0},                 // tab starts the GUI's focus search by its character
        {9, {304}, 9, 1},              // shift-tab goes backwards
        {'a', {}, 'a', 0},             // a letter types itself
        {'a', {303, 306}, 'A', 1 | 2}, // upper case with shift, control held too
        {13, {308}, 10, 4},            // return types a new line; alt held
        {273, {}, 0, 64},              // up arrow: no character, a special key
        {8, {309}, 0, 8 | 64},         // backspace with command held
        {258, {}, '2', 0},             // keypad 2
        {282, {}, 0, 64},              // F1
    };
    // A resting finger places the pointer for the key events. Its began events are cleared below,
    // and later frames must add none, because each case expects exactly one event.
    Event({T(1, kTouchBegan, 30, 400)});
    Frame();
    s_MouseEvents.clear();
    for (const Case& c : cases)
    {
        for (int key : c.held)
            m_Input->SetKeyState(key, true);
        SendKeyDownEvent(c.keyCode);
        for (int key : c.held)
            m_Input->SetKeyState(key, false);
        // Without this frame the shift of the second case would still count as held for the plain
        // 'a' of the third, which expects no modifiers.
        Frame(); // a key counts as held in the frame it was pressed
        ASSERT_EQ(1u, s_MouseEvents.size()) << c.keyCode;
        const InputEvent& event = s_MouseEvents.back();
        EXPECT_EQ(InputEvent::kKeyDown, event.m_Type);
        EXPECT_EQ(c.keyCode, event.m_KeyCode);
        EXPECT_EQ(c.character, event.m_Character) << c.keyCode;
        EXPECT_EQ(c.modifiers, event.m_Modifiers) << c.keyCode;
        EXPECT_EQ(Vector2f(30, 400), event.m_MousePosition) << "at the pointer, y from the top";
        s_MouseEvents.clear();
    }

    SetTouchMouseEventSink(nullptr);
    SendKeyDownEvent(9); // no GUI yet: dropped
    EXPECT_TRUE(s_MouseEvents.empty());
}
