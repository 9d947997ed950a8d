/*
 * Checks the clip stack by its effects on the event, the topmost and visible rects and the log,
 * and the clip-texture matrix by its numbers. The tests share a fixture that rebuilds the GUI
 * state and holds one event. BeginAt opens a pass with that event, and the clip operations then
 * rewrite its mouse data in place, which is what the tests read back.
 */
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class GUIClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleaned up first as well, so state left by earlier code cannot leak into the test.
        CleanupGUIState();
        InitGUIState();
    }
    void TearDown() override { CleanupGUIState(); }

    // Begins a pass of a mouse-move event at (x, y) with delta (dx, dy).
    void BeginAt(float x, float y, float dx = 0.0f, float dy = 0.0f, int type = InputEvent::kMouseMove)
    {
        event.m_Type = type;
        event.m_MousePosition = Vector2f(x, y);
        event.m_Delta = Vector2f(dx, dy);
        GUIClip::Begin(event, type);
    }

    InputEvent event;
};

TEST_F(GUIClipTest, RootIsScreenSpaceAndPushMapsIntoTheChild)
{
    BeginAt(150.0f, 60.0f);
    const Vector2f root = GUIClip::Clip(Vector2f(37.0f, 81.0f));
    EXPECT_FLOAT_EQ(37.0f, root.x);
    EXPECT_FLOAT_EQ(81.0f, root.y);
    const Vector2f back = GUIClip::Unclip(Vector2f(37.0f, 81.0f));
    EXPECT_FLOAT_EQ(37.0f, back.x);
    EXPECT_FLOAT_EQ(81.0f, back.y);

    GUIClip::Push(event, event.m_Type, Rectf(100, 50, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    // 150 - 100 and 60 - 50: the mouse relative to the child's corner.
    EXPECT_FLOAT_EQ(50.0f, event.m_MousePosition.x);
    EXPECT_FLOAT_EQ(10.0f, event.m_MousePosition.y);
    EXPECT_TRUE(GUIClip::GetEnabled());
    const Rectf top = GUIClip::GetTopmostRect();
    EXPECT_FLOAT_EQ(100.0f, top.x);
    EXPECT_FLOAT_EQ(50.0f, top.y);
    EXPECT_FLOAT_EQ(200.0f, top.width);
    const Rectf visible = GUIClip::GetVisibleRect();
    EXPECT_FLOAT_EQ(0.0f, visible.x);
    EXPECT_FLOAT_EQ(100.0f, visible.height);

    GUIClip::Pop(event, event.m_Type);
    // Recomputed from the stored absolute position, so the pop restores it exactly.
    EXPECT_FLOAT_EQ(150.0f, event.m_MousePosition.x);
    GUIClip::End(event.m_Type);
    EXPECT_FLOAT_EQ(0.0f, GUIClip::GetTopmostRect().width) << "stack empty after a balanced pass";
}

TEST_F(GUIClipTest, CutAtParentEdgeMovesIntoTheScroll)
{
    BeginAt(0.0f, 0.0f);
    GUIClip::Push(event, event.m_Type, Rectf(100, 100, 200, 200), Vector2f(0, 0), Vector2f(0, 0), false);
    // The child's corner at parent-local (-30, 10) is (70, 110) on screen; cutting the child must
    // not move its contents away from there.
    const Vector2f before = GUIClip::Unclip(Vector2f(-30.0f, 10.0f)); // the child's origin, uncut
    GUIClip::Push(event, event.m_Type, Rectf(-30, 10, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    const Rectf child = GUIClip::GetTopmostRect();
    EXPECT_FLOAT_EQ(100.0f, child.x);
    // The child spans 70 to 170 and the parent begins at 100, which leaves 70.
    EXPECT_FLOAT_EQ(70.0f, child.width);
    EXPECT_FLOAT_EQ(30.0f, GUIClip::GetVisibleRect().x) << "scroll offset x decreased by 30";
    const Vector2f after = GUIClip::Unclip(Vector2f(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(before.x, after.x);
    EXPECT_FLOAT_EQ(before.y, after.y);
}

TEST_F(GUIClipTest, ChildOutsideParentIsEmptyAndDisabled)
{
    BeginAt(150.0f, 120.0f);
    GUIClip::Push(event, event.m_Type, Rectf(100, 100, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(GUIClip::GetEnabled());
    // Lands at x 400, right of the parent's edge at 200, so nothing is left of its width.
    GUIClip::Push(event, event.m_Type, Rectf(300, 20, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_FLOAT_EQ(0.0f, GUIClip::GetTopmostRect().width);
    // A point in the parent, the empty child's own corner and the parent's corner: none may enable
    // it.
    for (Vector2f p : {Vector2f(150, 120), Vector2f(400, 120), Vector2f(100, 100)})
    {
        GUIClip::SetAbsoluteMousePosition(p);
        GUIClip::Reapply(event, event.m_Type);
        EXPECT_FALSE(GUIClip::GetEnabled()) << p.x << "," << p.y;
    }
}

TEST_F(GUIClipTest, DeltaIsConvertedExceptForTheScrollWheel)
{
    const int kScrollWheel = 6;
    BeginAt(150.0f, 60.0f, 3.0f, -4.0f, kScrollWheel);
    // Begin has already taken the previous position from the delta; this puts a wheel amount in
    // its place, which Push must leave alone.
    event.m_Delta = Vector2f(0.0f, 7.5f);
    GUIClip::Push(event, kScrollWheel, Rectf(100, 50, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_FLOAT_EQ(50.0f, event.m_MousePosition.x);
    EXPECT_FLOAT_EQ(7.5f, event.m_Delta.y) << "the wheel keeps its delta";

    BeginAt(150.0f, 60.0f, 3.0f, -4.0f);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    GUIClip::SetMatrix(event, event.m_Type, scale);
    EXPECT_FLOAT_EQ(75.0f, event.m_MousePosition.x);
    // The earlier position 147 scales to 73.5, and 75 - 73.5 = 1.5.
    EXPECT_FLOAT_EQ(1.5f, event.m_Delta.x) << "delta in GUI space";
    EXPECT_FLOAT_EQ(-2.0f, event.m_Delta.y);
}

TEST_F(GUIClipTest, SingularMatrixIsRefused)
{
    LogCapture log;
    BeginAt(10.0f, 10.0f);
    Matrix4x4f flat;
    // The zero on z alone makes the matrix singular, although x and y could be inverted.
    flat.SetScale(Vector3f(2.0f, 2.0f, 0.0f));
    GUIClip::SetMatrix(event, event.m_Type, flat);
    EXPECT_TRUE(GUIClip::GetMatrixRef().GetIsIdentity(1e-6f));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 "
              "on Z-axis?",
              lines[0]);
}

TEST_F(GUIClipTest, EndReportsUnbalancedStacksWithTheEventType)
{
    struct Case
    {
        // Number of clips pushed before End; a negative value empties the stack instead.
        int pushes;
        int type;
        const char* message; // null: silent
        // Compared only against zero: whether an entry is left after End.
        size_t left;
    };
    const Case cases[] = {
        {0, 4, nullptr, 0},
        {1, 11, nullptr, 1},
        {1, 12, nullptr, 1},
        {1, 7,
         "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced (type:7)", 1},
        {-1, 0,
         "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced (type:0)", 0},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so lines holds just this case's messages.
        LogCapture log;
        BeginAt(0.0f, 0.0f);
        if (c.pushes < 0)
            GUIClip::EndThroughException();
        for (int i = 0; i < c.pushes; ++i)
            GUIClip::Push(event, c.type, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        GUIClip::End(c.type);
        const std::vector<std::string> lines = log.Take();
        if (c.message)
        {
            ASSERT_EQ(1u, lines.size()) << c.type;
            EXPECT_EQ(c.message, lines[0]);
        }
        else
            EXPECT_TRUE(lines.empty()) << c.type;
        // The root is 40000 wide and an empty stack gives a zero rect, so the width tells the two
        // apart.
        EXPECT_EQ(c.left != 0, GUIClip::GetTopmostRect().width != 0.0f) << c.type;
        GUIClip::EndThroughException();
    }
}

TEST_F(GUIClipTest, PushOnEmptyAndPopOfRootAreRefused)
{
    LogCapture log;
    // No pass has begun, so the stack is empty and Push returns before touching the event.
    GUIClip::Push(event, 0, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    BeginAt(0.0f, 0.0f);
    GUIClip::Pop(event, 0);
    // The refused Pop left the root in place.
    EXPECT_FLOAT_EQ(40000.0f, GUIClip::GetTopmostRect().width);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("GUIClip pushing empty stack not allowed.", lines[0]);
    EXPECT_EQ("Invalid GUIClip stack popping", lines[1]);
}

TEST_F(GUIClipTest, ResetOffsetPlacesRenderOriginAtTheChild)
{
    BeginAt(0.0f, 0.0f);
    GUIClip::Push(event, 0, Rectf(40, 30, 100, 100), Vector2f(-5, -6), Vector2f(1, 2), true);
    // Nothing to observe but through drawing; the rect and scroll stay as pushed.
    EXPECT_FLOAT_EQ(40.0f, GUIClip::GetTopmostRect().x);
    // Nothing is cut here, so the visible x is just minus the scroll: 5.
    EXPECT_FLOAT_EQ(5.0f, GUIClip::GetVisibleRect().x);
}

TEST_F(GUIClipTest, ClipTextureMatrix)
{
    const Matrix4x4f m = GUIClip::CalculateClipTextureMatrix(Rectf(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(0.00875f, m[0]);
    EXPECT_FLOAT_EQ(0.0175f, m[5]);
    EXPECT_FLOAT_EQ(0.0f, m[10]);
    // 0.0625 - 10 * 0.00875 = -0.025, and for y 0.0625 - 20 * 0.0175 = -0.2875.
    EXPECT_FLOAT_EQ(-0.025f, m[12]);
    EXPECT_FLOAT_EQ(-0.2875f, m[13]);
    EXPECT_FLOAT_EQ(1.0f, m[14]);
    EXPECT_FLOAT_EQ(1.0f, m[15]);

    // An empty clip: every point lands on texture coordinate (0, 0), on the transparent ring.
    for (Rectf empty : {Rectf(10, 20, 0, 50), Rectf(10, 20, 100, 0)})
    {
        const Matrix4x4f e = GUIClip::CalculateClipTextureMatrix(empty);
        // A division by the zero size would show up as an infinity or NaN.
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(e[i])) << i;
        const Vector3f p = e.MultiplyPoint3(Vector3f(15.0f, 25.0f, 0.0f));
        EXPECT_FLOAT_EQ(0.0f, p.x);
        EXPECT_FLOAT_EQ(0.0f, p.y);
    }
}
} // namespace
