/*
 * Checks how an input manager turns key, mouse, window and joystick state into named axes and
 * button queries, and how its axis list survives serialization. State given through the Set calls
 * becomes axis values in Frame and is partly cleared by NextFrame, so where those two calls stand
 * between a set and a check decides what a test sees. Several tests address the default axes by
 * index and depend on their order. The serialization tests write the manager to bytes, in places
 * alter them by offset, and read them into a second manager that the test destroys itself.
 */
#include "Runtime/Input/InputManager.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "tests/LogCapture.h"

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
        // Registration comes first because the objects below are created by class ID, not by
        // constructor.
        RegisterEngineClassesForTests();
        m_Input = ObjectDynamicCast<InputManager>(
            CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
        m_Time = ObjectDynamicCast<TimeManager>(
            CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
        // Fatal on purpose: it ends SetUp before m_Time is dereferenced, and gtest then skips the
        // test body.
        ASSERT_TRUE(m_Input && m_Time);
        // 50 captured frames per second fix the step at 1/50 s however long the test really takes,
        // so axis results are repeatable.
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
        // The clock moves first so that ProcessInput steps the axes by this frame's time.
        // NextFrame is left to the tests, because it drops the press and release edges and the
        // movement they still want to read.
        m_Time->Update();
        m_Input->ProcessInput();
    }
    // Indices follow the default order checked below: 2 is the key axis "Fire1", 6 is "Mouse X",
    // 11 and 12 are the joystick "Horizontal" and "Vertical". The reference is into a vector, so
    // it must not be kept across a change of the list's size.
    InputAxis& Axis(int index) { return m_Input->GetAxes()[index]; }

    InputManager* m_Input = nullptr;
    TimeManager* m_Time = nullptr;
};

// The code of "mouse 0", which the default "Fire1" has as its alternative positive key.
const int kMouse0 = 323;
} // namespace

TEST_F(InputManagerTest, TheDefaultAxesAreTheSeventeenInOrder)
{
    // One row per axis, in list order. Names repeat: the first "Horizontal" is moved by keys, the
    // later one by a joystick, so an axis is identified here by position and not by name.
    const struct
    {
        const char* m_Name;
        // 0 is a key axis, 1 mouse movement, 2 a joystick axis and 3 window movement, as the tests
        // that drive these rows show.
        int m_Type;
        // Positive, negative, alternative positive, alternative negative. This is not the order in
        // which the keys are serialized, where each negative key precedes its positive one.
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
    // Fatal, since the loop below uses the axis index to read kRows and a longer list would run
    // past its end.
    ASSERT_EQ(17u, axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const InputAxis& axis = axes[i];
        EXPECT_EQ(kRows[i].m_Name, axis.m_Name);
        EXPECT_EQ(kRows[i].m_Type, axis.type);
        // Axes hold key codes; comparing through KeyCodeToName checks the binding and lets the
        // table use readable names.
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

// A key has a held state plus separate down and up edges for the current frame. A quick tap
// therefore still answers true to all three queries until NextFrame, so code that polls once a
// frame does not miss it.
TEST_F(InputManagerTest, KeyStatesTrackPressesAndReleasesPerFrame)
{
    m_Input->SetKeyState(kMouse0, true);
    m_Input->SetKeyState(kMouse0, false); // pressed and released within one frame
    EXPECT_TRUE(m_Input->GetKey(kMouse0));
    EXPECT_TRUE(m_Input->GetKeyDown(kMouse0));
    EXPECT_TRUE(m_Input->GetKeyUp(kMouse0));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_TRUE(m_Input->GetAnyKeyDown());

    // Drops the edges. The button was already released, so nothing keeps it down any longer.
    m_Input->NextFrame();
    EXPECT_FALSE(m_Input->GetKey(kMouse0));
    EXPECT_FALSE(m_Input->GetKeyUp(kMouse0));
    EXPECT_FALSE(m_Input->GetAnyKey());

    // 529 is the highest code accepted, "joystick 9 button 19"; 530 is tried below as the first
    // one past the table.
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
    // Sensitivity 1000 over 0.02 s would move the axis by 20, so it reaches the cap of 1 in a
    // single frame.
    EXPECT_EQ(1.0f, m_Input->GetAxis("Fire1"));
    EXPECT_EQ(1.0f, m_Input->GetAxisRaw("Fire1"));
    m_Input->NextFrame();

    // The press edge went with NextFrame while the key stays held, so the button is on but no
    // longer newly pressed.
    Frame();
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    EXPECT_FALSE(m_Input->GetButtonDown("Fire1"));
    m_Input->SetKeyState(kMouse0, false);
    Frame();
    EXPECT_TRUE(m_Input->GetButtonUp("Fire1"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Fire1")); // gravity 1000 brings it straight back
    // An unknown name is not an error for the queries: buttons answer false and axes answer 0.
    EXPECT_FALSE(m_Input->GetButton("Nope"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Nope"));
}

// GetButton looks at the keys of an axis whatever its type, while the down and up queries skip an
// axis that is not of the key type. The joystick axis here stays a joystick axis even though it
// has been given a key.
TEST_F(InputManagerTest, ButtonDownAndUpLookOnlyAtKeyAxes)
{
    // Give the joystick "Horizontal" axis a key: only GetButton sees it.
    Axis(11).m_PositiveKey = KeyNameToKeyCode("joystick button 5");
    m_Input->SetKeyState(Axis(11).m_PositiveKey, true);
    EXPECT_TRUE(m_Input->GetButton("Horizontal"));
    EXPECT_FALSE(m_Input->GetButtonDown("Horizontal"));
    m_Input->SetKeyState(Axis(11).m_PositiveKey, false);
    EXPECT_FALSE(m_Input->GetButtonUp("Horizontal"));

    // "a" is the alternative negative key of the first "Horizontal", so a negative key counts as a
    // press of the button too.
    m_Input->SetKeyState(KeyNameToKeyCode("a"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Horizontal"));
}

// Calls InputAxis::Update directly with a step of 0.1 s, so no time manager is needed and the
// arithmetic can be followed by hand. The manager serves just as the source of key states.
TEST(InputAxisTest, KeyAxesMoveBySensitivityFallByGravityAndSnap)
{
    RegisterEngineClassesForTests();
    InputManager* input = ObjectDynamicCast<InputManager>(
        CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    const int kPositive = KeyNameToKeyCode("d"), kNegative = KeyNameToKeyCode("a");
    const struct
    {
        // With gravity 3 and a step of 0.1 s, 0.5 falls to 0.5 - 0.3 = 0.2, while 0.1 stops at 0
        // instead of crossing it. Moving back through zero adds gravity to sensitivity: -0.5 + (1
        // + 3) * 0.1 = -0.1. Snap replaces that step with a jump to 0.
        const char* m_What;
        float m_Start;
        bool m_Positive, m_Negative, m_Snap, m_Invert;
        float m_Gravity, m_Sensitivity;
        // For an inverted axis the stored value is negated before and after the step: -0.5 counts
        // as 0.5, rises by 0.1 to 0.6 and is stored as -0.6. The raw value is the key direction,
        // 1, negated to -1.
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
        // A new axis for each case, so no value carries over; the shared manager's two keys are
        // both set again below.
        InputAxis axis("Test");
        axis.m_PositiveKey = kPositive;
        // The negative key goes into the alternative slot, so the table covers that slot as well
        // as a main one.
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
    // This update is spent on the jump from 0.5 to 0. The next one moves by sensitivity, 3 * 0.1,
    // to -0.3.
    axis.Update(*input, 0.1f);
    EXPECT_EQ(0.0f, axis.GetValue());
    axis.Update(*input, 0.1f);
    EXPECT_NEAR(-0.3f, axis.GetValue(), 1e-6);
    // There is no fixture here to destroy the manager.
    DestroyEngineObject(input);
}

// The dead zone of 0.19 is cut off and the rest stretched back to the full range: 0.595 gives
// (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5. A position exactly at the edge still gives 0,
// and the sign is kept.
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
        // The raw value skips the dead zone and the cap: a position of 0.1 stays 0.1 although the
        // value is 0, and 2.5 stays 2.5 although the value is 1.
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

    // Positions form a table of 10 joysticks by 20 axes. Reading outside it gives 0, and 9 with 19
    // below is its last entry.
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(10, 0));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(0, 20));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(-1, 0));
    m_Input->SetJoystickPosition(9, 19, 0.25f);
    EXPECT_EQ(0.25f, m_Input->GetJoystickPosition(9, 19));
}

// Movement is multiplied by the sensitivity of 0.1 and not by the frame time: a mouse delta of 2
// gives 0.2, not 0.2 * 0.02. The scroll wheel is the third component of the mouse delta.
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
    // The axis itself keeps the unscaled movement as its raw value, 2, while GetAxisRaw by name
    // returned the scaled 0.2 above, because this is not a key axis.
    EXPECT_FLOAT_EQ(2.0f, Axis(6).GetRawValue());

    m_Input->NextFrame(); // movement is per frame
    // NextFrame clears the deltas but leaves axis values alone, so another Frame is needed before
    // the axes drop to 0.
    Frame();
    EXPECT_EQ(0.0f, m_Input->GetAxis("Mouse X"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Window Shake Y"));
}

// Sets the stored values directly and never calls Frame, so just the lookup by name is under test.
TEST_F(InputManagerTest, AxesOfOneNameYieldTheLargestMagnitudeFirstAmongEquals)
{
    const struct
    {
        // Magnitudes are compared without sign and a later axis must be strictly larger to win:
        // 0.3 loses to -0.7, but 0.5 keeps its place against -0.5. In the last row the two zeros
        // compare equal, so the sign of zero is not checked.
        float m_First, m_Second, m_Result;
    } kCases[] = {
        {0.3f, -0.7f, -0.7f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}};
    std::vector<InputAxis>& axes = m_Input->GetAxes();
    axes.clear();
    axes.push_back(InputAxis("Test"));
    axes.push_back(InputAxis("Other"));
    axes.push_back(InputAxis("Test"));
    // Larger than every value in the cases, so it would show up if the lookup failed to compare
    // names.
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
    // The raw lookup has the same rule: -1 and 1 are equally large, so the first is returned.
    EXPECT_EQ(-1.0f, m_Input->GetAxisRaw("Test"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Missing"));
}

// Fills each kind of state, then clears in two stages. NextFrame ends one frame's events and keeps
// what is still held or positioned; the axis reset goes further and zeroes keys, axes and
// joysticks, yet keeps the mouse position and the composition string.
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
    // Axis values are recomputed by Frame, so the value from the last one is still there.
    EXPECT_EQ(1.0f, m_Input->GetAxis("Fire1"));

    // NextFrame has already zeroed the movement, so it is set again to give the reset something to
    // clear.
    m_Input->SetMouseDelta(Vector3f(1.0f, 1.0f, 1.0f));
    m_Input->CheckConsistency(); // resets the axes
    EXPECT_FALSE(m_Input->GetKey(kMouse0));
    EXPECT_FALSE(m_Input->GetAnyKey());
    EXPECT_EQ(0.0f, m_Input->GetAxis("Fire1"));
    EXPECT_EQ(0.0f, Axis(2).GetRawValue());
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(1, 2));
    EXPECT_EQ(0.0f, m_Input->GetMouseDelta().z);
    EXPECT_EQ(10.0f, m_Input->GetMousePosition().x); // the position is not movement
    // Unlike Reset, which drops this string, resetting the axes leaves it.
    EXPECT_EQ("ka", m_Input->GetCompositionString());
}

// Pins the serialized layout of an axis: field names, types, order and flags. Keys appear as
// strings called "positiveButton" and the like, although the axis holds integer codes.
TEST_F(InputManagerTest, TypeTreeOfTheAxesNamesTheButtonsAsStrings)
{
    TypeTree tree;
    GenerateTypeTree(*m_Input, tree, 0);
    const TypeTree* axes = FindTypeTreeChildByPath(tree, "m_Axes");
    ASSERT_NE(nullptr, axes);
    EXPECT_EQ("vector", axes->m_Type);
    EXPECT_EQ(0x800u | kMetaFlagChildAligns.GetBits(), axes->m_MetaFlag.GetBits());
    const TypeTree* element = FindTypeTreeChildByPath(tree, "m_Axes.Array.data");
    ASSERT_NE(nullptr, element);
    EXPECT_EQ("InputAxis", element->m_Type);

    // The element's own flags, without the list's.
    InputAxis axis;
    TypeTree axisTree;
    TypeTreeTransfer transfer(axisTree, 0, nullptr, 0);
    transfer.Transfer(axis, "data");
    EXPECT_EQ(kMetaFlagChildAligns, axisTree.m_MetaFlag);
    // The order here is the order in the stored bytes; the offsets used by the later tests follow
    // from it.
    const struct
    {
        const char* m_Type;
        const char* m_Name;
        uint32_t m_MetaFlags;
    } kFields[] = {
        {"string", "m_Name", 0},
        {"string", "descriptiveName", 0},
        {"string", "descriptiveNegativeName", 0},
        {"string", "negativeButton", 0x800},
        {"string", "positiveButton", 0x800},
        {"string", "altNegativeButton", 0},
        {"string", "altPositiveButton", 0},
        {"float", "gravity", 0},
        {"float", "dead", 0},
        {"float", "sensitivity", 0x800},
        {"bool", "snap", 0},
        {"bool", "invert", kMetaFlagAlignAfter.GetBits()},
        {"int", "type", 0x800},
        {"int", "axis", 0},
        {"int", "joyNum", 0},
    };
    // Equal counts keep kFields[i] in range below.
    ASSERT_EQ(sizeof(kFields) / sizeof(kFields[0]), axisTree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& field : axisTree.m_Children)
    {
        EXPECT_EQ(kFields[i].m_Type, field.m_Type) << i;
        EXPECT_EQ(kFields[i].m_Name, field.m_Name) << i;
        EXPECT_EQ(kFields[i].m_MetaFlags, (field.m_MetaFlag & ~kMetaFlagChildAligns).GetBits())
            << i; // strings align themselves
        ++i;
    }
}

TEST_F(InputManagerTest, AxesRoundTripWithTheirKeysStoredByName)
{
    // Gives values to fields the default axes leave empty or zero, such as the descriptive names
    // and the joystick number, so that losing one of them in the round trip would be noticed.
    InputAxis extra("Custom");
    extra.descriptiveName = "go";
    extra.descriptiveNegativeName = "back";
    extra.m_PositiveKey = KeyNameToKeyCode("joystick 9 button 19");
    extra.m_NegativeKey = KeyNameToKeyCode("[+]");
    extra.type = InputAxis::JoystickAxis;
    extra.axis = 19;
    extra.joyNum = 9;
    extra.snap = true;
    m_Input->GetAxes().push_back(extra);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*m_Input, bytes);
    const std::string text(bytes.begin(), bytes.end());
    // Finding the names in the raw bytes shows that keys are stored as text; a round trip of plain
    // codes would pass the comparisons below as well.
    EXPECT_NE(std::string::npos, text.find("left ctrl"));
    EXPECT_NE(std::string::npos, text.find("joystick 9 button 19"));

    InputManager* copy = ObjectDynamicCast<InputManager>(
        CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    // Three stale entries show that reading replaces the list instead of adding to it.
    copy->GetAxes().assign(3, InputAxis("stale"));
    LogCapture log;
    ReadObjectFromBuffer(*copy, bytes);
    // A name that the key table did not know would have been logged here.
    EXPECT_TRUE(log.Take().empty());
    const std::vector<InputAxis>& original = m_Input->GetAxes();
    const std::vector<InputAxis>& read = copy->GetAxes();
    ASSERT_EQ(original.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(original[i].m_Name, read[i].m_Name);
        EXPECT_EQ(original[i].descriptiveName, read[i].descriptiveName);
        EXPECT_EQ(original[i].descriptiveNegativeName, read[i].descriptiveNegativeName);
        EXPECT_EQ(original[i].m_PositiveKey, read[i].m_PositiveKey);
        EXPECT_EQ(original[i].m_NegativeKey, read[i].m_NegativeKey);
        EXPECT_EQ(original[i].m_AltPositiveKey, read[i].m_AltPositiveKey);
        EXPECT_EQ(original[i].m_AltNegativeKey, read[i].m_AltNegativeKey);
        EXPECT_EQ(original[i].gravity, read[i].gravity);
        EXPECT_EQ(original[i].dead, read[i].dead);
        EXPECT_EQ(original[i].sensitivity, read[i].sensitivity);
        EXPECT_EQ(original[i].snap, read[i].snap);
        EXPECT_EQ(original[i].invert, read[i].invert);
        EXPECT_EQ(original[i].type, read[i].type);
        EXPECT_EQ(original[i].axis, read[i].axis);
        EXPECT_EQ(original[i].joyNum, read[i].joyNum);
    }
    EXPECT_EQ(529, read.back().m_PositiveKey);
    std::vector<uint8_t> again;
    WriteObjectToBuffer(*copy, again);
    // Writing the copy again compares whole buffers, which also covers anything the field
    // comparisons leave out.
    EXPECT_EQ(bytes, again);
    DestroyEngineObject(copy);
}

TEST_F(InputManagerTest, KeysWithoutANameReadAsNoKeyAndUnknownNamesAreReported)
{
    // One axis with every string empty: count 4, seven empty strings 28, three floats 12, then
    // snap at 44, invert at 45, padding, type at 48.
    m_Input->GetAxes().assign(1, InputAxis());
    InputAxis& axis = Axis(0);
    // Neither 37 nor 297 is in the key table, so both are written as empty names; the size of 60
    // checked below depends on that.
    axis.m_NegativeKey = 37; // a code without a name
    axis.m_AltPositiveKey = 297;
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*m_Input, bytes);
    // Type, axis and joystick number fill bytes 48 to 59. Fatal because fixed offsets are written
    // next.
    ASSERT_EQ(60u, bytes.size());
    bytes[44] = 2; // flags written by something else: any nonzero byte is set
    bytes[45] = 0xFF;

    InputManager* copy = ObjectDynamicCast<InputManager>(
        CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    LogCapture log;
    ReadObjectFromBuffer(*copy, bytes);
    // A key stored without a name becomes code 0 silently; a message is kept for a name that is
    // present but unknown.
    EXPECT_TRUE(log.Take().empty());
    ASSERT_EQ(1u, copy->GetAxes().size());
    EXPECT_EQ(0, copy->GetAxes()[0].m_NegativeKey);
    EXPECT_EQ(0, copy->GetAxes()[0].m_AltPositiveKey);
    EXPECT_TRUE(copy->GetAxes()[0].snap);
    EXPECT_TRUE(copy->GetAxes()[0].invert);
    std::vector<uint8_t> again;
    WriteObjectToBuffer(*copy, again);
    // The bools were normalized on reading, so 2 and 0xFF are written back as 1.
    EXPECT_EQ(1, again[44]);
    EXPECT_EQ(1, again[45]);

    // Names are case-sensitive: "Space" is no key.
    axis = InputAxis("Jump");
    axis.m_PositiveKey = KeyNameToKeyCode("space");
    WriteObjectToBuffer(*m_Input, bytes);
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("space");
    ASSERT_NE(std::string::npos, at);
    // Changing one letter in place keeps the string's length, so the fields after it stay where
    // they were.
    bytes[at] = 'S';
    ReadObjectFromBuffer(*copy, bytes);
    // The bad name costs just this one key, and the message gives the axis, the name and the
    // field.
    EXPECT_EQ(0, copy->GetAxes()[0].m_PositiveKey);
    EXPECT_EQ(std::vector<std::string>{"Input axis 'Jump': 'Space' is not a key name; positiveButton is left without "
                                       "a key"},
              log.Take());
    DestroyEngineObject(copy);
}

TEST_F(InputManagerTest, AnAxisCountTheBytesCannotHoldReadsAsNoAxes)
{
    m_Input->GetAxes().assign(1, InputAxis());
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*m_Input, bytes);
    ASSERT_EQ(60u, bytes.size());
    // The count is stored low byte first, so this turns 1 into 50. At no less than 56 bytes each,
    // 50 axes would need 2800.
    bytes[0] = 50; // 50 axes claimed in the 56 bytes of one

    InputManager* copy = ObjectDynamicCast<InputManager>(
        CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    LogCapture log;
    ReadObjectFromBuffer(*copy, bytes);
    EXPECT_TRUE(copy->GetAxes().empty());
    const std::vector<std::string> lines = log.Take();
    // Fatal so that lines[0] exists; later messages, if there are any, are not checked.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("The file 'MemoryStream' is corrupted! Remove it and launch orvik again!\n[Position out of bounds!]",
              lines[0]);
    DestroyEngineObject(copy);
}

namespace
{
// Counts the references offered for remapping and returns a different ID for each, so a visited
// reference would show both in the count and in the bytes written afterwards.
class CountingFunctor : public GenerateIDFunctor
{
public:
    int GenerateInstanceID(int instanceID, TransferMetaFlags) override
    {
        ++m_Calls;
        return instanceID + 2;
    }
    int m_Calls = 0;
};
} // namespace

// An axis holds strings, numbers and flags but no references to other objects, so a remap must
// neither call the functor nor change the serialized form.
TEST_F(InputManagerTest, RemappingTouchesNoField)
{
    std::vector<uint8_t> before;
    WriteObjectToBuffer(*m_Input, before);
    CountingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    m_Input->TransferPPtrRemap(transfer);
    EXPECT_EQ(0, functor.m_Calls);
    std::vector<uint8_t> after;
    WriteObjectToBuffer(*m_Input, after);
    EXPECT_EQ(before, after);
}
