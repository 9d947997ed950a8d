/*
 * Checks GUIStyle's measuring, appearance choice, content layout, cursor geometry and pixel
 * snapping through its public methods, without drawing. The expected numbers follow from the table
 * font: 10 pixels per glyph, 5 per space and 12 per line, so ten letters are 100 wide. The GUI
 * state, which holds the cached text layouts, is rebuilt before each test and cleaned up after it,
 * so tests do not share layouts.
 */
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/GUITestFont.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const float kStyleLine = GUITestFont::kLineHeight;

class GUIStyleTest : public ::testing::Test
{
protected:
    // The style refers to the font by instance ID, so the font object has to stay alive for the
    // whole test; as a fixture member it is destroyed only after TearDown.
    void SetUp() override
    {
        CleanupGUIState();
        InitGUIState();
        style.font = m_Font.Get().GetInstanceID();
    }
    void TearDown() override
    {
        CleanupGUIState();
        for (Texture2D* texture : m_Textures)
            DestroyEngineObject(texture);
    }

    // Widens each char to one UTF-16 unit, which suits ASCII only. The units stay in m_Strings
    // until the fixture goes, so a string pointing at them stays valid: growing the outer vector
    // moves the inner ones but leaves their heap buffers in place.
    UTF16String Text(const std::string& text)
    {
        m_Strings.emplace_back(text.begin(), text.end());
        const std::vector<uint16_t>& units = m_Strings.back();
        return UTF16String(units.data(), static_cast<int>(units.size()));
    }
    // The fixture owns the texture and destroys it in TearDown; tests must not destroy it
    // themselves.
    Texture2D* Image(int width, int height)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->AllocateImage(width, height, kTexFormatRGBA32, false, 1));
        m_Textures.push_back(texture);
        return texture;
    }
    static void SetPadding(GUIEdgeInsets& insets, int all) { insets.left = insets.right = insets.top = insets.bottom = all; }

    GUITestFont m_Font;
    GUIStyle style;
    std::vector<std::vector<uint16_t>> m_Strings;
    std::vector<Texture2D*> m_Textures;
};

TEST_F(GUIStyleTest, CalcSize)
{
    SetPadding(style.padding, 4);
    style.imagePosition = GUIStyle::kTextOnly;
    // An empty text still takes one line: 0 + 8 wide and 12 + 8 high with 4 pixels of padding on
    // each side.
    Vector2f size = style.CalcSize(Text(""), nullptr);
    EXPECT_FLOAT_EQ(8.0f, size.x);
    EXPECT_FLOAT_EQ(kStyleLine + 8.0f, size.y);

    style.imagePosition = GUIStyle::kImageAbove;
    // Stacked, the wider part sets the width (100 against 64) and the heights add up: 32 + 12 + 8
    // = 52.
    size = style.CalcSize(Text("aaaaaaaaaa"), Image(64, 32));
    EXPECT_FLOAT_EQ(100.0f + 8.0f, size.x);
    EXPECT_FLOAT_EQ(32.0f + kStyleLine + 8.0f, size.y);

    style.imagePosition = GUIStyle::kImageLeft;
    // Side by side, the widths add up (64 + 100) and the taller part sets the height (32 against
    // 12).
    size = style.CalcSize(Text("aaaaaaaaaa"), Image(64, 32));
    EXPECT_FLOAT_EQ(164.0f + 8.0f, size.x);
    EXPECT_FLOAT_EQ(32.0f + 8.0f, size.y);
}

TEST_F(GUIStyleTest, MinMaxWidthAndHeight)
{
    SetPadding(style.padding, 3);
    style.wordWrap = true;
    float minWidth = 0.0f, maxWidth = 0.0f;
    // Twenty letters without a space are 200 wide, which gives the maximum. The minimum stays at
    // 32 plus padding, because a long word can be broken when wrapping.
    style.CalcMinMaxWidth(Text(std::string(20, 'a')), nullptr, minWidth, maxWidth);
    EXPECT_FLOAT_EQ(32.0f + 6.0f, minWidth);
    EXPECT_FLOAT_EQ(200.0f + 6.0f, maxWidth);

    // Wrapped at 50 (56 minus padding): "aaa bbb" takes two lines.
    EXPECT_FLOAT_EQ(2 * kStyleLine + 6.0f, style.CalcHeight(Text("aaa bbb"), nullptr, 56.0f));
    // The line height leaves out the padding.
    EXPECT_FLOAT_EQ(kStyleLine, style.GetLineHeight());
}

TEST_F(GUIStyleTest, FixedWidthWinsEverywhere)
{
    style.fixedWidth = 120.0f;
    SetPadding(style.padding, 7);
    // Neither an empty text nor one 400 wide, nor the 300 wide image or the padding, may change
    // the fixed 120.
    for (const std::string& text : {std::string(""), std::string(40, 'a')})
    {
        EXPECT_FLOAT_EQ(120.0f, style.CalcSize(Text(text), Image(300, 10)).x) << text;
        float minWidth = 0.0f, maxWidth = 0.0f;
        style.CalcMinMaxWidth(Text(text), nullptr, minWidth, maxWidth);
        EXPECT_FLOAT_EQ(120.0f, minWidth);
        EXPECT_FLOAT_EQ(120.0f, maxWidth);
    }
}

TEST_F(GUIStyleTest, AppearanceNeedsABackground)
{
    Texture2D* background = Image(4, 4);
    style.appearances[GUIStyle::kNormal].background = background->GetInstanceID();
    EXPECT_EQ(GUIStyle::kNormal, style.SelectAppearance(true, false, false, false)) << "hover without background";
    style.appearances[GUIStyle::kHover].background = background->GetInstanceID();
    style.appearances[GUIStyle::kActive].background = background->GetInstanceID();
    EXPECT_EQ(GUIStyle::kHover, style.SelectAppearance(true, false, false, false));
    EXPECT_EQ(GUIStyle::kActive, style.SelectAppearance(true, true, false, false));
    EXPECT_EQ(GUIStyle::kHover, style.SelectAppearance(false, false, false, true)) << "focus falls back to hover";
    EXPECT_EQ(GUIStyle::kNormal, style.SelectAppearance(false, false, true, false)) << "no on-normal background";
    style.appearances[GUIStyle::kOnNormal].background = background->GetInstanceID();
    // Hover is set too, but the on-hover slot has no background, so the choice falls back to
    // on-normal.
    EXPECT_EQ(GUIStyle::kOnNormal, style.SelectAppearance(true, false, true, false));

    // Set last, because nothing later in this test turns it back on. Disabled controls ignore
    // hover, active and focus, and only the on flag still matters.
    GUI::GetDrawState().enabled = false;
    EXPECT_EQ(GUIStyle::kNormal, style.SelectAppearance(true, true, false, true)) << "disabled: the normal slot";
    EXPECT_EQ(GUIStyle::kOnNormal, style.SelectAppearance(true, true, true, true));
}

TEST_F(GUIStyleTest, ContentLayoutClipsOnlyOverflowingContent)
{
    style.textClipping = 1;
    style.imagePosition = GUIStyle::kImageLeft;
    // 30 pixels of text fit into 200, so no clip is asked for although clipping is enabled.
    GUIContentLayout fits = style.CalculateContentLayout(Rectf(0, 0, 200, 40), Text("aaa"), nullptr);
    EXPECT_FALSE(fits.clip);
    EXPECT_FLOAT_EQ(30.0f, fits.textRect.width);

    // A text that fills the width scales the image to nothing.
    GUIContentLayout full = style.CalculateContentLayout(Rectf(0, 0, 100, 40), Text(std::string(10, 'a')), Image(16, 16));
    EXPECT_FLOAT_EQ(0.0f, full.imageRect.width);
    EXPECT_FLOAT_EQ(0.0f, full.textRect.x);
    EXPECT_FALSE(full.clip);

    // 100 pixels of text in a 50 wide rect overflow, and the clip is the control's own rect, since
    // there is no padding.
    GUIContentLayout over = style.CalculateContentLayout(Rectf(5, 6, 50, 40), Text(std::string(10, 'a')), nullptr);
    EXPECT_TRUE(over.clip);
    EXPECT_FLOAT_EQ(5.0f, over.clipRect.x);
    EXPECT_FLOAT_EQ(50.0f, over.clipRect.width);
}

TEST_F(GUIStyleTest, CursorAndSelectionQuads)
{
    style.wordWrap = true;
    // Right edge reached: the end cursor moves one pixel left.
    std::vector<Rectf> cursor = style.CalculateCursorOrSelectionRects(Rectf(0, 0, 30, 40), Text("aaa"), nullptr, 3, 3);
    ASSERT_EQ(1u, cursor.size());
    EXPECT_FLOAT_EQ(29.0f, cursor[0].x);
    EXPECT_FLOAT_EQ(kStyleLine, cursor[0].height);
    cursor = style.CalculateCursorOrSelectionRects(Rectf(0, 0, 30, 40), Text("aaa"), nullptr, 1, 1);
    EXPECT_FLOAT_EQ(10.0f, cursor[0].x);

    // "aa aa aa" at width 30 wraps into three lines starting at 0, 3 and 6.
    const UTF16String text = Text("aa aa aa");
    EXPECT_EQ(3u, style.CalculateCursorOrSelectionRects(Rectf(0, 0, 30, 100), text, nullptr, 1, 7).size());
    EXPECT_EQ(2u, style.CalculateCursorOrSelectionRects(Rectf(0, 0, 30, 100), text, nullptr, 1, 6).size())
        << "ending at a line start";
    // The range is given backwards and must still work. The two letters cover 20 pixels and the
    // quad is one wider.
    const std::vector<Rectf> oneLine = style.CalculateCursorOrSelectionRects(Rectf(0, 0, 30, 100), text, nullptr, 2, 0);
    ASSERT_EQ(1u, oneLine.size());
    EXPECT_FLOAT_EQ(21.0f, oneLine[0].width);
}

TEST_F(GUIStyleTest, CursorQueriesRoundTrip)
{
    SetPadding(style.padding, 2);
    style.contentOffset = Vector2f(3.0f, 0.0f);
    const Rectf rect(10, 20, 200, 40);
    const UTF16String text = Text("abcdef");
    // The text starts at 10 + 2 + 3 = 15. A point 24 into it lies before 25, the midpoint of slots
    // 2 (at 20) and 3 (at 30), so slot 2 is the nearest.
    const int index = style.GetCursorStringIndex(rect, text, nullptr, Vector2f(10 + 2 + 3 + 24.0f, 25.0f));
    EXPECT_EQ(2, index);
    const Vector2f p = style.GetCursorPixelPosition(rect, text, nullptr, index);
    // The way back gives the slot's exact place, 20 into the text, and not the point asked for.
    EXPECT_FLOAT_EQ(10 + 2 + 3 + 20.0f, p.x);
    EXPECT_FLOAT_EQ(22.0f, p.y);
}

TEST_F(GUIStyleTest, SnappingByEdgesAndByFields)
{
    const Rectf r(10.4f, 0.6f, 20.4f, 10.0f);
    const Rectf edges = GUIStyle::SnapByEdges(r);
    EXPECT_FLOAT_EQ(10.0f, edges.x);
    EXPECT_FLOAT_EQ(21.0f, edges.width) << "right edge 30.8 rounds to 31";
    // Rounding each field on its own turns the width 20.4 into 20, one less than by edges, so the
    // right edge lands on 30 instead of 31.
    const Rectf fields = GUIStyle::RoundFields(r);
    EXPECT_FLOAT_EQ(20.0f, fields.width);
    EXPECT_FLOAT_EQ(1.0f, fields.y);
}
} // namespace
