/*
 * Checks line breaking, alignment, caret lookup, caching and mesh size through a font that is
 * expected to advance 10 units per character, so slot n of an unbroken left-aligned line sits at x
 * = 10n. Tests get layouts from the fixture's Layout helper, which goes through the static cache,
 * then read slots, bounds or mesh. Because that cache outlives a single test, the fixture resets
 * the GUI state around each one, and the expected cache counts hold only from an empty start.
 */
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GUI/GUITestFont.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const float kLayoutLine = GUITestFont::kLineHeight;

class TextMeshGenerator2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupGUIState();
        InitGUIState();
    }
    // Runs before the fixture's members are destroyed, so m_Font still exists while the GUI state
    // is torn down.
    void TearDown() override { CleanupGUIState(); }

    // Widens each byte to one UTF-16 unit, so the text must be ASCII. The cache owns the result:
    // the reference is good only until a sweep or ClearCache drops the layout.
    TextMeshGenerator2& Layout(const std::string& text, int alignment = 0, float wrap = 0.0f, int size = 0)
    {
        m_Units.assign(text.begin(), text.end());
        return TextMeshGenerator2::Get(UTF16String(m_Units.data(), static_cast<int>(m_Units.size())), &m_Font.Get(),
                                       alignment, wrap, 16.0f, size, 0);
    }
    static void ExpectSlot(const TextMeshGenerator2& layout, int index, float x, float y)
    {
        // A failed ASSERT leaves only this helper, so a missing slot is reported without being
        // read and the calling test carries on.
        ASSERT_LT(static_cast<size_t>(index), layout.GetCursorPositions().size());
        EXPECT_FLOAT_EQ(x, layout.GetCursorPositions()[index].x) << "slot " << index;
        EXPECT_FLOAT_EQ(y, layout.GetCursorPositions()[index].y) << "slot " << index;
    }

    GUITestFont m_Font;
    std::vector<uint16_t> m_Units;
};

TEST_F(TextMeshGenerator2Test, EmptyTextAndNewlines)
{
    TextMeshGenerator2& empty = Layout("");
    EXPECT_EQ(1u, empty.GetCursorPositions().size());
    ExpectSlot(empty, 0, 0, 0);
    EXPECT_FLOAT_EQ(0.0f, empty.GetBounds().width);
    EXPECT_FLOAT_EQ(kLayoutLine, empty.GetBounds().height);

    TextMeshGenerator2& lines = Layout("a\nb");
    // Three characters give four slots: the newline holds slot 1 at the end of line one, and slot
    // 2 opens line two.
    ExpectSlot(lines, 0, 0, 0);
    ExpectSlot(lines, 1, 10, 0);
    ExpectSlot(lines, 2, 0, kLayoutLine);
    ExpectSlot(lines, 3, 10, kLayoutLine);
    EXPECT_FLOAT_EQ(2 * kLayoutLine, lines.GetBounds().height);
    EXPECT_FLOAT_EQ(10.0f, lines.GetBounds().width);
}

TEST_F(TextMeshGenerator2Test, WordWrapMovesTheWordAndBreaksLongWords)
{
    // "aaa " takes 40 units and the second word would reach 70, over the limit of 50, so all of
    // "bbb" moves down and slot 4 restarts at x = 0.
    TextMeshGenerator2& left = Layout("aaa bbb", 0, 50.0f);
    ExpectSlot(left, 4, 0, kLayoutLine);
    ExpectSlot(left, 5, 10, kLayoutLine);
    ExpectSlot(left, 7, 30, kLayoutLine);
    EXPECT_FLOAT_EQ(2 * kLayoutLine, left.GetBounds().height);
    // Right-aligned, line one moves by its width without the trailing space.
    TextMeshGenerator2& right = Layout("aaa bbb", 2, 50.0f);
    ExpectSlot(right, 0, -30, 0);
    ExpectSlot(right, 4, -30, kLayoutLine);

    // With no space to break at, three glyphs (30) fit in 35 and a fourth (40) does not.
    TextMeshGenerator2& word = Layout("abcdef", 0, 35.0f);
    ExpectSlot(word, 2, 20, 0);
    ExpectSlot(word, 3, 0, kLayoutLine); // broken before the fourth glyph
    ExpectSlot(word, 6, 30, kLayoutLine);
}

TEST_F(TextMeshGenerator2Test, UpperRightBlockEndsAtTheRectsRightEdge)
{
    TextMeshGenerator2& layout = Layout("abc", 2);
    EXPECT_FLOAT_EQ(-30.0f, layout.GetBounds().x);
    EXPECT_FLOAT_EQ(30.0f, layout.GetBounds().width);
    const Rectf rect(100, 50, 200, 40);
    const Vector2f end = layout.GetCursorPosition(rect, 3);
    // Right alignment puts the line's end at local x = 0, which lands on the rect's right edge:
    // 100 + 200.
    EXPECT_FLOAT_EQ(300.0f, end.x);
    EXPECT_FLOAT_EQ(50.0f, end.y);
}

TEST_F(TextMeshGenerator2Test, CursorIndexAtPosition)
{
    TextMeshGenerator2& layout = Layout("ab\ncd");
    const Rectf rect(0, 0, 100, 100);
    EXPECT_EQ(3, layout.GetCursorIndexAtPosition(rect, Vector2f(-5.0f, kLayoutLine + 1.0f))) << "left of line two";
    EXPECT_EQ(5, layout.GetCursorIndexAtPosition(rect, Vector2f(90.0f, kLayoutLine + 1.0f))) << "right of its end";
    // x = 12 is inside the second glyph and also nearest to slot 1, at x = 10.
    EXPECT_EQ(1, layout.GetCursorIndexAtPosition(rect, Vector2f(12.0f, 3.0f)));
    EXPECT_EQ(0, layout.GetCursorIndexAtPosition(rect, Vector2f(-50.0f, -50.0f)));
}

TEST_F(TextMeshGenerator2Test, CacheKeysAndOverridesOnAStaticFont)
{
    LogCapture log;
    TextMeshGenerator2& first = Layout("abc", 0, 0.0f, 12);
    TextMeshGenerator2& second = Layout("abc", 0, 0.0f, 20);
    EXPECT_EQ(&first, &second) << "sizes are ignored on a non-dynamic font";
    EXPECT_EQ((std::vector<std::string>{"Font size and style overrides are only supported for dynamic fonts."}),
              log.Take());
    EXPECT_EQ(1u, TextMeshGenerator2::GetCacheSize());

    EXPECT_NE(&first, &Layout("abd"));
    EXPECT_NE(&first, &Layout("abc", 1));
    EXPECT_NE(&first, &Layout("abc", 0, 40.0f));
    // The wildcard alignment finds an existing entry instead of adding one, so the count below is
    // "abc" plus three variants.
    EXPECT_EQ(&first, &Layout("abc", TextMeshGenerator2::kAnyAlignment));
    EXPECT_EQ(4u, TextMeshGenerator2::GetCacheSize());
    TextMeshGenerator2::ClearCache();
    EXPECT_EQ(0u, TextMeshGenerator2::GetCacheSize());
}

TEST_F(TextMeshGenerator2Test, LongTextsStopAtTheSixteenBitLimit)
{
    TextMeshGenerator2& layout = Layout(std::string(20000, 'a'));
    // The limit includes the end slot, so 16382 characters are laid out; 16383 * 4 = 65532
    // vertices still fit 16-bit indices.
    ASSERT_EQ(16383u, layout.GetCursorPositions().size());
    ExpectSlot(layout, 16382, 163820.0f, 0.0f);
    const Vector2f last = layout.GetCursorPosition(Rectf(0, 0, 10, 10), 20000);
    EXPECT_FLOAT_EQ(163820.0f, last.x) << "clamped to the laid-out slots";
    EXPECT_FLOAT_EQ(0.0f, layout.GetCursorPosition(Rectf(0, 0, 10, 10), -3).x);
}

TEST_F(TextMeshGenerator2Test, SweepDropsLayoutsUnusedForSixRenderedFrames)
{
    ManagerContext& context = GetManagerContext();
    GameManager* saved = context.GetManager(ManagerContext::kTimeManager);
    TimeManager* time = ObjectDynamicCast<TimeManager>(
        CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
    ASSERT_NE(nullptr, time);
    context.SetManager(ManagerContext::kTimeManager, time);
    const int start = time->GetRenderedFrameCount();

    Layout("kept");
    Layout("dropped");
    for (int frame = 1; frame <= 5; ++frame)
    {
        time->Update();
        Layout("kept"); // a hit marks it used this frame
        TextMeshGenerator2::GarbageCollect();
    }
    EXPECT_EQ(start + 5, time->GetRenderedFrameCount());
    EXPECT_EQ(2u, TextMeshGenerator2::GetCacheSize()) << "created at 0: kept while the count is 5 or less";
    time->Update();
    // At the sixth frame "dropped" has age 6 and goes, while "kept", last hit at frame 5, has age
    // 1.
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(1u, TextMeshGenerator2::GetCacheSize());
    EXPECT_EQ(time->GetRenderedFrameCount() - 1, Layout("kept").GetLastUsed() - 1);

    // Restored before the destroy, so the context never points at a deleted time manager.
    context.SetManager(ManagerContext::kTimeManager, saved);
    DestroyEngineObject(time);
}

TEST_F(TextMeshGenerator2Test, MeshHasOneQuadPerGlyph)
{
    TextMeshGenerator2& layout = Layout("a b");
    ASSERT_NE(nullptr, layout.GetMesh());
    // Three characters and the end slot make 4 * 4 vertices; the space adds no indices, leaving 2
    // * 6.
    EXPECT_EQ(16, layout.GetMesh()->GetVertexCount()) << "4 per slot, the end slot included";
    EXPECT_EQ(12, layout.GetMesh()->GetIndexCount()) << "indices for the two glyphs only";
}
} // namespace
