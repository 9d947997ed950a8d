#include "Runtime/Input/InputManager.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/TimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An input manager with a time manager in its slot; frames are 0.02 s of game time.
class InputManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_Input = ObjectDynamicCast<InputManager>(
            CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
        m_Time = ObjectDynamicCast<TimeManager>(
            CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
        ASSERT_TRUE(m_Input && m_Time);
        m_Time->SetCaptureFramerate(50);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    }
    void TearDown() override
    {
        DestroyEngineObject(m_Input);
        DestroyEngineObject(m_Time);
    }

    // The input part of one player-loop frame.
    void Frame()
    {
        m_Time->Update();
        m_Input->ProcessInput();
    }
    InputAxis& Axis(int index) { return m_Input->GetAxes()[index]; }

    InputManager* m_Input = nullptr;
    TimeManager* m_Time = nullptr;
};

const int kMouse0 = 323;
} // namespace

TEST_F(InputManagerTest, TheDefaultAxesAreTheSeventeenInOrder)
{
    const struct
    {
        const char* m_Name;
        int m_Type;
        const char* m_Keys[4];
        float m_Gravity, m_Sensitivity, m_Dead;
        int m_Axis;
        bool m_Snap, m_Invert;
    } kRows[] = {
        {"Horizontal", 0, {"right", "left", "d", "a"}, 3, 3, 0.001f, 0, true, false},
        {"Vertical", 0, {"up", "down", "w", "s"}, 3, 3, 0.001f, 0, true, false},
        {"Fire1", 0, {"left ctrl", "", "mouse 0", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Fire2", 0, {"left alt", "", "mouse 1", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Fire3", 0, {"left cmd", "", "mouse 2", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Jump", 0, {"space", "", "", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Mouse X", 1, {"", "", "", ""}, 0, 0.1f, 0, 0, false, false},
        {"Mouse Y", 1, {"", "", "", ""}, 0, 0.1f, 0, 1, false, false},
        {"Mouse ScrollWheel", 1, {"", "", "", ""}, 0, 0.1f, 0, 2, false, false},
        {"Window Shake X", 3, {"", "", "", ""}, 0, 0.1f, 0, 0, false, false},
        {"Window Shake Y", 3, {"", "", "", ""}, 0, 0.1f, 0, 1, false, false},
        {"Horizontal", 2, {"", "", "", ""}, 0, 1, 0.19f, 0, false, false},
        {"Vertical", 2, {"", "", "", ""}, 0, 1, 0.19f, 1, false, true},
        {"Fire1", 0, {"joystick button 0", "", "", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Fire2", 0, {"joystick button 1", "", "", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Fire3", 0, {"joystick button 2", "", "", ""}, 1000, 1000, 0.001f, 0, false, false},
        {"Jump", 0, {"joystick button 3", "", "", ""}, 1000, 1000, 0.001f, 0, false, false},
    };
    const std::vector<InputAxis>& axes = m_Input->GetAxes();
    ASSERT_EQ(17u, axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const InputAxis& axis = axes[i];
        EXPECT_EQ(kRows[i].m_Name, axis.m_Name);
        EXPECT_EQ(kRows[i].m_Type, axis.type);
        EXPECT_EQ(kRows[i].m_Keys[0], KeyCodeToName(axis.m_PositiveKey));
        EXPECT_EQ(kRows[i].m_Keys[1], KeyCodeToName(axis.m_NegativeKey));
        EXPECT_EQ(kRows[i].m_Keys[2], KeyCodeToName(axis.m_AltPositiveKey));
        EXPECT_EQ(kRows[i].m_Keys[3], KeyCodeToName(axis.m_AltNegativeKey));
        EXPECT_EQ(kRows[i].m_Gravity, axis.gravity);
        EXPECT_EQ(kRows[i].m_Sensitivity, axis.sensitivity);
        EXPECT_EQ(kRows[i].m_Dead, axis.dead);
        EXPECT_EQ(kRows[i].m_Axis, axis.axis);
        EXPECT_EQ(kRows[i].m_Snap, axis.snap);
        EXPECT_EQ(kRows[i].m_Invert, axis.invert);
        EXPECT_EQ(0, axis.joyNum);
        EXPECT_TRUE(axis.descriptiveName.empty() && axis.descriptiveNegativeName.empty());
    }

    // Reset brings them back and drops the composition string.
    m_Input->GetAxes().clear();
    m_Input->SetCompositionString("ka");
    m_Input->Reset();
    EXPECT_EQ(17u, m_Input->GetAxes().size());
    EXPECT_EQ("", m_Input->GetCompositionString());
}

TEST_F(InputManagerTest, KeyStatesTrackPressesAndReleasesPerFrame)
{
    m_Input->SetKeyState(kMouse0, true);
    m_Input->SetKeyState(kMouse0, false); // pressed and released within one frame
    EXPECT_TRUE(m_Input->GetKey(kMouse0));
    EXPECT_TRUE(m_Input->GetKeyDown(kMouse0));
    EXPECT_TRUE(m_Input->GetKeyUp(kMouse0));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_TRUE(m_Input->GetAnyKeyDown());

    m_Input->NextFrame();
    EXPECT_FALSE(m_Input->GetKey(kMouse0));
    EXPECT_FALSE(m_Input->GetKeyUp(kMouse0));
    EXPECT_FALSE(m_Input->GetAnyKey());

    m_Input->SetKeyState(529, true);
    m_Input->NextFrame();
    m_Input->SetKeyState(529, true); // still held: no new press
    EXPECT_TRUE(m_Input->GetKey(529));
    EXPECT_FALSE(m_Input->GetKeyDown(529));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_FALSE(m_Input->GetAnyKeyDown());

    // 0 is no key, and codes outside the table are never pressed.
    for (int code : {0, -1, 530, 100000})
    {
        SCOPED_TRACE(code);
        m_Input->SetKeyState(code, true);
        EXPECT_FALSE(m_Input->GetKey(code));
        EXPECT_FALSE(m_Input->GetKeyDown(code));
    }
    EXPECT_FALSE(m_Input->GetButton("Mouse X")); // an axis without keys
}

TEST_F(InputManagerTest, AHeldMouseButtonDrivesFire1)
{
    Frame();
    m_Input->SetKeyState(kMouse0, true);
    Frame();
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    EXPECT_TRUE(m_Input->GetButtonDown("Fire1"));
    EXPECT_EQ(1.0f, m_Input->GetAxis("Fire1"));
    EXPECT_EQ(1.0f, m_Input->GetAxisRaw("Fire1"));
    m_Input->NextFrame();

    Frame();
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    EXPECT_FALSE(m_Input->GetButtonDown("Fire1"));
    m_Input->SetKeyState(kMouse0, false);
    Frame();
    EXPECT_TRUE(m_Input->GetButtonUp("Fire1"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Fire1")); // gravity 1000 brings it straight back
    EXPECT_FALSE(m_Input->GetButton("Nope"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Nope"));
}

TEST_F(InputManagerTest, ButtonDownAndUpLookOnlyAtKeyAxes)
{
    // Give the joystick "Horizontal" axis a key: only GetButton sees it.
    Axis(11).m_PositiveKey = KeyNameToKeyCode("joystick button 5");
    m_Input->SetKeyState(Axis(11).m_PositiveKey, true);
    EXPECT_TRUE(m_Input->GetButton("Horizontal"));
    EXPECT_FALSE(m_Input->GetButtonDown("Horizontal"));
    m_Input->SetKeyState(Axis(11).m_PositiveKey, false);
    EXPECT_FALSE(m_Input->GetButtonUp("Horizontal"));

    m_Input->SetKeyState(KeyNameToKeyCode("a"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Horizontal"));
}

TEST(InputAxisTest, KeyAxesMoveBySensitivityFallByGravityAndSnap)
{
    RegisterEngineClassesForTests();
    InputManager* input = ObjectDynamicCast<InputManager>(
        CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    const int kPositive = KeyNameToKeyCode("d"), kNegative = KeyNameToKeyCode("a");
    const struct
    {
        const char* m_What;
        float m_Start;
        bool m_Positive, m_Negative, m_Snap, m_Invert;
        float m_Gravity, m_Sensitivity;
        float m_Value, m_Raw; // after one update of 0.1 s
    } kCases[] = {
        {"neither: falls toward 0", 0.5f, false, false, false, false, 3, 3, 0.2f, 0},
        {"neither: stops at 0", 0.1f, false, false, false, false, 3, 3, 0.0f, 0},
        {"neither: from below", -0.1f, false, false, false, false, 3, 3, 0.0f, 0},
        {"neither, no gravity: stays", 0.5f, false, false, false, false, 0, 3, 0.5f, 0},
        {"both: freezes", 0.5f, true, true, true, false, 3, 3, 0.5f, 0},
        {"positive: rises", 0.5f, true, false, false, false, 3, 1, 0.6f, 1},
        {"positive: capped", 0.95f, true, false, false, false, 3, 3, 1.0f, 1},
        {"positive from below: gravity helps", -0.5f, true, false, false, false, 3, 1, -0.1f, 1},
        {"positive from below, snap", -0.5f, true, false, true, false, 3, 1, 0.0f, 1},
        {"negative: falls", -0.5f, false, true, false, false, 3, 1, -0.6f, -1},
        {"negative: floored", -0.95f, false, true, false, false, 3, 3, -1.0f, -1},
        {"negative from above: gravity helps", 0.5f, false, true, false, false, 3, 1, 0.1f, -1},
        {"negative from above, snap", 0.5f, false, true, true, false, 3, 3, 0.0f, -1},
        {"inverted: stored negated", -0.5f, true, false, false, true, 3, 1, -0.6f, -1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_What);
        InputAxis axis("Test");
        axis.m_PositiveKey = kPositive;
        axis.m_AltNegativeKey = kNegative;
        axis.m_Value = c.m_Start;
        axis.snap = c.m_Snap;
        axis.invert = c.m_Invert;
        axis.gravity = c.m_Gravity;
        axis.sensitivity = c.m_Sensitivity;
        input->SetKeyState(kPositive, c.m_Positive);
        input->SetKeyState(kNegative, c.m_Negative);
        input->NextFrame(); // held keys only
        axis.Update(*input, 0.1f);
        EXPECT_NEAR(c.m_Value, axis.GetValue(), 1e-6);
        EXPECT_EQ(c.m_Raw, axis.GetRawValue());
    }

    // A snapped axis starts moving the other way only in the next frame.
    InputAxis axis("Test");
    axis.m_NegativeKey = kNegative;
    axis.snap = true;
    axis.sensitivity = 3;
    axis.m_Value = 0.5f;
    input->SetKeyState(kPositive, false);
    input->SetKeyState(kNegative, true);
    input->NextFrame();
    axis.Update(*input, 0.1f);
    EXPECT_EQ(0.0f, axis.GetValue());
    axis.Update(*input, 0.1f);
    EXPECT_NEAR(-0.3f, axis.GetValue(), 1e-6);
    DestroyEngineObject(input);
}

TEST_F(InputManagerTest, JoystickAxesApplyTheDeadZoneAndInversion)
{
    const struct
    {
        float m_Position;
        float m_Horizontal;
    } kCases[] = {{0.0f, 0.0f}, {0.1f, 0.0f},   {0.19f, 0.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f},
                  {1.0f, 1.0f}, {-1.0f, -1.0f}, {2.5f, 1.0f},  {-0.19f, 0.0f}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Position);
        m_Input->SetJoystickPosition(0, 0, c.m_Position);
        m_Input->SetJoystickPosition(0, 1, c.m_Position);
        Frame();
        EXPECT_NEAR(c.m_Horizontal, Axis(11).GetValue(), 1e-6);
        EXPECT_EQ(c.m_Position, Axis(11).GetRawValue());
        // "Vertical" is inverted: value and raw value negated.
        EXPECT_NEAR(-c.m_Horizontal, Axis(12).GetValue(), 1e-6);
        EXPECT_EQ(-c.m_Position, Axis(12).GetRawValue());
    }
    // The joystick "Horizontal" outweighs the idle key axis of the same name.
    m_Input->SetJoystickPosition(0, 0, 0.595f);
    Frame();
    EXPECT_NEAR(0.5f, m_Input->GetAxis("Horizontal"), 1e-6);
    EXPECT_NEAR(0.5f, m_Input->GetAxisRaw("Horizontal"), 1e-6); // value, not raw, for non-key axes

    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(10, 0));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(0, 20));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(-1, 0));
    m_Input->SetJoystickPosition(9, 19, 0.25f);
    EXPECT_EQ(0.25f, m_Input->GetJoystickPosition(9, 19));
}

TEST_F(InputManagerTest, MouseAndWindowAxesScaleTheirMovement)
{
    m_Input->SetMouseDelta(Vector3f(2.0f, -3.0f, 5.0f));
    m_Input->SetWindowDelta(Vector2f(4.0f, 6.0f));
    Frame();
    const struct
    {
        const char* m_Name;
        float m_Value;
    } kCases[] = {{"Mouse X", 0.2f},
                  {"Mouse Y", -0.3f},
                  {"Mouse ScrollWheel", 0.5f},
                  {"Window Shake X", 0.4f},
                  {"Window Shake Y", 0.6f}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_FLOAT_EQ(c.m_Value, m_Input->GetAxis(c.m_Name));
        EXPECT_FLOAT_EQ(c.m_Value, m_Input->GetAxisRaw(c.m_Name));
    }
    EXPECT_FLOAT_EQ(2.0f, Axis(6).GetRawValue());

    m_Input->NextFrame(); // movement is per frame
    Frame();
    EXPECT_EQ(0.0f, m_Input->GetAxis("Mouse X"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Window Shake Y"));
}

TEST_F(InputManagerTest, AxesOfOneNameYieldTheLargestMagnitudeFirstAmongEquals)
{
    const struct
    {
        float m_First, m_Second, m_Result;
    } kCases[] = {
        {0.3f, -0.7f, -0.7f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}};
    std::vector<InputAxis>& axes = m_Input->GetAxes();
    axes.clear();
    axes.push_back(InputAxis("Test"));
    axes.push_back(InputAxis("Other"));
    axes.push_back(InputAxis("Test"));
    axes[1].m_Value = 1.0f;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_First);
        axes[0].m_Value = c.m_First;
        axes[2].m_Value = c.m_Second;
        EXPECT_EQ(c.m_Result, m_Input->GetAxis("Test"));
    }
    // Raw values of key axes.
    axes[0].m_RawValue = -1.0f;
    axes[2].m_RawValue = 1.0f;
    EXPECT_EQ(-1.0f, m_Input->GetAxisRaw("Test"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Missing"));
}

TEST_F(InputManagerTest, NextFrameAndResetInputAxesClearWhatTheySay)
{
    m_Input->SetKeyState(kMouse0, true);
    m_Input->SetJoystickPosition(1, 2, 0.75f);
    m_Input->SetMouseDelta(Vector3f(1.0f, 1.0f, 1.0f));
    m_Input->SetWindowDelta(Vector2f(1.0f, 1.0f));
    m_Input->SetMousePosition(Vector2f(10.0f, 20.0f));
    m_Input->SetInputString("abc");
    m_Input->SetCompositionString("ka");
    Frame();
    ASSERT_EQ(1.0f, m_Input->GetAxis("Fire1"));

    m_Input->NextFrame();
    EXPECT_TRUE(m_Input->GetKey(kMouse0)); // still held
    EXPECT_FALSE(m_Input->GetKeyDown(kMouse0));
    EXPECT_EQ(0.0f, m_Input->GetMouseDelta().x);
    EXPECT_EQ(0.0f, m_Input->GetWindowDelta().y);
    EXPECT_EQ("", m_Input->GetInputString());
    EXPECT_EQ(0.75f, m_Input->GetJoystickPosition(1, 2));
    EXPECT_EQ(1.0f, m_Input->GetAxis("Fire1"));

    m_Input->SetMouseDelta(Vector3f(1.0f, 1.0f, 1.0f));
    m_Input->CheckConsistency(); // resets the axes
    EXPECT_FALSE(m_Input->GetKey(kMouse0));
    EXPECT_FALSE(m_Input->GetAnyKey());
    EXPECT_EQ(0.0f, m_Input->GetAxis("Fire1"));
    EXPECT_EQ(0.0f, Axis(2).GetRawValue());
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(1, 2));
    EXPECT_EQ(0.0f, m_Input->GetMouseDelta().z);
    EXPECT_EQ(10.0f, m_Input->GetMousePosition().x); // the position is not movement
    EXPECT_EQ("ka", m_Input->GetCompositionString());
}
