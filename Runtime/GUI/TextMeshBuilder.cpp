// TextMeshBuilder: line measuring, block placement and quad generation.
#include "Runtime/GUI/TextMeshBuilder.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/FindKerningPair.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UTF8.h"

#include <algorithm>
#include <cmath>

namespace
{

// Fractions of the block's width and height by anchor column and row.
float AnchorFraction(int part)
{
    // Part 0 is left or top, 1 the middle, 2 right or bottom.
    return part == 1 ? 0.5f : part == 2 ? 1.0f : 0.0f;
}

// Collapses a character's quad to one point, so that characters without a glyph still own four
// vertices.
void WriteQuadAt(TextMeshBuilderVertex* out, const Vector3f& pen)
{
    for (int k = 0; k < 4; ++k)
        out[k] = {pen, Vector2f(0.0f, 0.0f)};
}
} // namespace

void TextMeshBuilder::SetText(const std::string& text)
{
    ConvertStringToUTF16(text, m_Text);
}

Font* TextMeshBuilder::GetFont() const
{
    return m_Font != nullptr ? m_Font : GetBuiltinFontResource();
}

int TextMeshBuilder::CharacterCount() const
{
    return std::min(static_cast<int>(m_Text.size()), kMaxCharacters);
}

float TextMeshBuilder::GetLineHeight() const
{
    // m_LineSpacing is a factor on the font's own spacing, so its default of 0 puts all lines at
    // the same height.
    Font* font = GetFont();
    return font != nullptr ? m_CharacterSize * (m_LineSpacing * font->GetLineSpacing(m_FontSize)) : 0.0f;
}

float TextMeshBuilder::NextTabStop(float x) const
{
    // Strictly after x: with a tab size of 16, both 0 and 15 go to 16, and 16 goes to 32. The tab
    // size must not be 0, as it is the divisor.
    return m_TabSize * (std::floor(x / m_TabSize) + 1.0f);
}

// Walks to the newline or the end of the text and adds up advances. Spaces are held back until a
// glyph follows, so trailing ones do not count towards the width that alignment and the block use.
std::pair<float, int> TextMeshBuilder::MeasureLine(int start) const
{
    const int length = CharacterCount();
    Font* font = GetFont();
    // An empty line, a start past the end and a missing font all give width 0. The returned index
    // still lies beyond start, so a caller stepping from line to line always moves on.
    if (start >= length || m_Text[start] == kNewline || font == nullptr)
    {
        int end = start;
        while (end < length && m_Text[end] != kNewline)
            ++end;
        return std::make_pair(0.0f, (start >= length || m_Text[start] == kNewline ? start : end) + 1);
    }
    float width = 0.0f, pending = 0.0f; // pending spaces in font units, counted once a glyph follows
    int i = start;
    for (; i < length && m_Text[i] != kNewline; ++i)
    {
        const uint16_t c = m_Text[i];
        if (c == kSpace)
            pending += font->GetCharacterWidth(kSpace, m_FontSize, m_FontStyle);
        else if (c == kTab)
        {
            // The placement's stop, as pending space so that a trailing tab does not widen the line.
            const float stop = NextTabStop(width + pending * m_CharacterSize);
            // The gap is divided by the character size because pending is multiplied by it later:
            // at width 10, stop 16 and size 2, pending becomes 3 and adds 6 again. It replaces the
            // earlier pending spaces, which the stop already covers.
            pending = m_CharacterSize != 0.0f ? (stop - width) / m_CharacterSize : 0.0f;
        }
        else
        {
            width += (pending + font->GetCharacterWidth(c, m_FontSize, m_FontStyle)) * m_CharacterSize;
            pending = 0.0f;
        }
    }
    // Skips the newline. On the last line this is one past the text's length, so callers must test
    // with "less than".
    return std::make_pair(width, i + 1);
}

TextMeshBuilder::Block TextMeshBuilder::MeasureBlock(Font&) const
{
    const int length = CharacterCount();
    float widest = 0.0f;
    int lines = 0;
    // A newline at the very end adds no line: "a" plus newline counts one line, while two newlines
    // between letters count three. An empty text has no lines and height 0.
    for (int a = 0; a < length;)
    {
        const std::pair<float, int> line = MeasureLine(a);
        widest = std::max(widest, line.first);
        ++lines;
        a = line.second;
    }
    Block block;
    block.width = widest;
    block.height = GetLineHeight() * static_cast<float>(lines);
    // An anchor outside 0 to 8 falls back to the upper left.
    const int anchor = m_Anchor >= 0 && m_Anchor <= 8 ? m_Anchor : 0;
    // x0 and y0 are the block's upper left corner relative to the origin. For anchor 4 a 100 by 24
    // block starts at (-50, 12), for anchor 8 at (-100, 24).
    block.x0 = -block.width * AnchorFraction(anchor % 3);
    block.y0 = block.height * AnchorFraction(anchor / 3);
    return block;
}

void TextMeshBuilder::GetBounds(AABB& bounds) const
{
    Font* font = GetFont();
    if (font == nullptr)
    {
        bounds = AABB(Vector3f(0.0f, 0.0f, m_OffsetZ), Vector3f::zero);
        return;
    }
    const Block block = MeasureBlock(*font);
    bounds = AABB(MinMaxAABB(Vector3f(block.x0, block.y0 - block.height, m_OffsetZ),
                             Vector3f(block.x0 + block.width, block.y0, m_OffsetZ)));
}

Vector3f TextMeshBuilder::MakeVertexPosition(const Vector3f& pen, bool snap)
{
    if (!snap)
        return pen;
    // Rounds halves upwards, 2.5 to 3 and -2.5 to -2. The depth is left alone.
    return Vector3f(std::floor(pen.x + 0.5f), std::floor(pen.y + 0.5f), pen.z);
}

// Measures the whole block first, then moves a pen over the characters and writes one quad for
// each. The caller's buffers must hold 4 vertices and 6 indices per character, up to
// kMaxCharacters.
void TextMeshBuilder::Generate(TextMeshBuilderVertex* vertices, uint16_t* indices, int& vertexCount, int& indexCount,
                               AABB& bounds) const
{
    vertexCount = indexCount = 0;
    Font* font = GetFont();
    const int length = CharacterCount();
    if (static_cast<int>(m_Text.size()) > length)
        WarningString("Text mesh text is longer than " + std::to_string(kMaxCharacters) +
                      " characters; only the first ones are shown");
    if (font == nullptr)
    {
        GetBounds(bounds);
        return;
    }
    // The font gets the whole text before any width or glyph is asked for, so measuring and
    // placing work from the same prepared characters.
    font->CacheFontForText(m_Text.data(), length);
    const Block block = MeasureBlock(*font);
    bounds = AABB(MinMaxAABB(Vector3f(block.x0, block.y0 - block.height, m_OffsetZ),
                             Vector3f(block.x0 + block.width, block.y0, m_OffsetZ)));
    const bool snap = m_PixelCorrect && !font->m_GridFont;
    const float lineHeight = GetLineHeight();
    const std::vector<KerningValue>& kerning = font->GetKerningValues();
    Vector3f pen(block.x0, block.y0, m_OffsetZ);
    bool lineStart = true;
    for (int i = 0; i < length; ++i)
    {
        const uint16_t c = m_Text[i];
        if (lineStart)
        {
            // Shifts the line inside the block: a 60 wide line in a 100 wide block moves by 20
            // when centred and by 40 when right-aligned. This is done once, at the line's first
            // character.
            const float lineWidth = MeasureLine(i).first;
            if (m_Alignment == 1)
                pen.x += (block.width - lineWidth) * 0.5f;
            else if (m_Alignment == 2)
                pen.x += block.width - lineWidth;
            lineStart = false;
        }
        TextMeshBuilderVertex* quad = vertices + vertexCount;
        if (c == kSpace)
        {
            WriteQuadAt(quad, pen);
            vertexCount += 4;
            pen.x += font->GetCharacterWidth(kSpace, m_FontSize, m_FontStyle) * m_CharacterSize;
            continue;
        }
        if (c == kTab)
        {
            // Stops are counted from the block's left edge, so x0 is taken off before the lookup
            // and added back after it.
            pen.x = block.x0 + NextTabStop(pen.x - block.x0);
            WriteQuadAt(quad, pen);
            vertexCount += 4;
            continue;
        }
        if (c == kNewline)
        {
            // y points up, so the next line lies lower. The alignment shift follows with the next
            // character, once that line is measured.
            pen.y -= lineHeight;
            pen.x = block.x0;
            WriteQuadAt(quad, pen);
            vertexCount += 4;
            lineStart = true;
            continue;
        }
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterRenderInfo(c, m_FontSize, m_FontStyle, vert, uv, flipped);
        const float vx = vert.x * m_CharacterSize, vy = vert.y * m_CharacterSize;
        const float vw = vert.width * m_CharacterSize, vh = vert.height * m_CharacterSize;
        // The pair amount moves the pen itself, so this glyph and the rest of the line shift
        // together.
        if (!kerning.empty() && i > 0)
        {
            if (const float* amount = FindKerningPair(kerning, m_Text[i - 1], c))
                pen.x += m_CharacterSize * *amount;
        }
        quad[0] = {MakeVertexPosition(Vector3f(pen.x + vx, pen.y + vy, pen.z), snap), Vector2f(uv.x, uv.y + uv.height)};
        quad[1] = {MakeVertexPosition(Vector3f(pen.x + vx + vw, pen.y + vy, pen.z), snap),
                   Vector2f(uv.x + uv.width, uv.y + uv.height)};
        quad[2] = {MakeVertexPosition(Vector3f(pen.x + vx + vw, pen.y + vy + vh, pen.z), snap),
                   Vector2f(uv.x + uv.width, uv.y)};
        quad[3] = {MakeVertexPosition(Vector3f(pen.x + vx, pen.y + vy + vh, pen.z), snap), Vector2f(uv.x, uv.y)};
        // Swapping two opposite corners exchanges the texture axes, for a glyph stored turned in
        // the font texture.
        if (flipped)
            std::swap(quad[0].uv, quad[2].uv);
        // The character limit keeps this in 16 bits: 16250 quads end at vertex 64999.
        const uint16_t b = static_cast<uint16_t>(vertexCount);
        const uint16_t quadIndices[6] = {static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                         static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b};
        std::copy(quadIndices, quadIndices + 6, indices + indexCount);
        vertexCount += 4;
        indexCount += 6;
        pen.x += font->GetCharacterWidth(c, m_FontSize, m_FontStyle) * m_CharacterSize;
        // Rounding after each advance keeps the gaps even: with advances of 7.4 the pen goes 0, 7,
        // 14 and not 0, 7.4, 14.8.
        if (snap)
            pen.x = std::floor(pen.x + 0.5f);
    }
}
