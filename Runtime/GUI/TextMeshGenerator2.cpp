/*
 * Lays out text for the GUI, with optional wrapping, and caches each result in the GUI state. Get
 * looks up a layout by text, font, alignment, wrap width, tab size, font size and style, and on a
 * miss builds one with Generate. That fills a mesh, the bounds and a cursor slot per character
 * plus one for the end, so drawing, measuring and cursor queries share one set of positions.
 * Positions are relative to an origin that GetTextOffset places in a rect. Lookups and drawing
 * stamp a layout with the current frame, and GarbageCollect deletes those left unused.
 */
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/FindKerningPair.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

std::vector<TextMeshGenerator2*>& Cache()
{
    return GetGUIState().textLayouts;
}
} // namespace

// Without a time manager the count is 0, so layouts stamped meanwhile show no age to
// GarbageCollect.
int GetGUIRenderedFrameCount()
{
    if (GetManagerFromContext(ManagerContext::kTimeManager))
        return GetTimeManager().GetRenderedFrameCount();
    return 0;
}

Font* GetGUIDefaultFont()
{
    return GetBuiltinFontResource();
}

// Copies the text, because the layout outlives the caller's string. A layout made for any
// alignment is laid out as 0, the upper left.
TextMeshGenerator2::TextMeshGenerator2(const UTF16String& text, int fontID, int alignment, float wrapWidth,
                                       float tabSize, int fontSize, int fontStyle)
    : m_WrapWidth(wrapWidth), m_Alignment(alignment == kAnyAlignment ? 0 : alignment), m_TabSize(tabSize),
      m_FontID(fontID), m_FontSize(fontSize), m_FontStyle(fontStyle),
      m_Text(text.GetText(), text.GetText() + text.GetLength())
{
}

TextMeshGenerator2::~TextMeshGenerator2()
{
    // By instance ID: a full object clean-up at quit may have taken the mesh already.
    if (Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_MeshID))
        DestroyEngineObject(mesh);
}

// kAnyAlignment accepts a layout of whatever alignment, which saves a second layout for callers
// that do not care where lines are placed. The floats are compared exactly, so the slightest
// change of wrap width means a new layout.
bool TextMeshGenerator2::Matches(int fontID, int alignment, float wrapWidth, float tabSize, const UTF16String& text,
                                 int fontSize, int fontStyle) const
{
    // Cheap comparisons first, the text last.
    if (m_FontID != fontID || (alignment != kAnyAlignment && m_Alignment != alignment) || m_WrapWidth != wrapWidth ||
        m_TabSize != tabSize || m_FontSize != fontSize || m_FontStyle != fontStyle)
        return false;
    if (static_cast<int>(m_Text.size()) != text.GetLength())
        return false;
    // The empty case is settled first, so memcmp is not handed a null pointer.
    return m_Text.empty() || std::memcmp(m_Text.data(), text.GetText(), m_Text.size() * sizeof(uint16_t)) == 0;
}

TextMeshGenerator2& TextMeshGenerator2::Get(const UTF16String& text, Font* font, int alignment, float wrapWidth,
                                            float tabSize, int fontSize, int fontStyle)
{
    // Replaced before the key is made, so a null font and the default font passed directly share
    // one entry.
    if (!font)
        font = GetGUIDefaultFont();
    bool overridden = false;
    if (font && !font->IsDynamic())
    {
        // Fonts that are not dynamic drop the size and style, so all such requests find the same
        // entry. The flag keeps what was asked for, for the warning below.
        overridden = fontSize != 0 || fontStyle != 0;
        fontSize = 0;
        fontStyle = 0;
    }
    const int fontID = font ? font->GetInstanceID() : 0;
    std::vector<TextMeshGenerator2*>& cache = Cache();
    for (TextMeshGenerator2* generator : cache)
    {
        if (generator->Matches(fontID, alignment, wrapWidth, tabSize, text, fontSize, fontStyle))
        {
            generator->m_LastUsed = GetGUIRenderedFrameCount();
            return *generator;
        }
    }
    // Only reached on a cache miss, so a style drawn every frame does not repeat the warning while
    // its layout stays cached.
    if (overridden)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator2* generator =
        new TextMeshGenerator2(text, fontID, alignment, wrapWidth, tabSize, fontSize, fontStyle);
    generator->Generate();
    cache.push_back(generator);
    // The cache owns the layout. The reference holds only until GarbageCollect or ClearCache
    // deletes it, so callers should not keep it across frames.
    return *generator;
}

void TextMeshGenerator2::GarbageCollect()
{
    if (!IsGUIStateInitialized())
        return;
    std::vector<TextMeshGenerator2*>& cache = Cache();
    const int now = GetGUIRenderedFrameCount();
    // Runs backwards, so erasing an entry does not shift one that is still to be visited.
    for (size_t i = cache.size(); i-- > 0;)
    {
        // A layout last used in frame 10 survives a collection in frame 15 and goes in frame 16.
        if (now - cache[i]->m_LastUsed > 5)
        {
            delete cache[i];
            cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Every reference handed out by Get is invalid after this.
void TextMeshGenerator2::ClearCache()
{
    if (!IsGUIStateInitialized())
        return;
    std::vector<TextMeshGenerator2*>& cache = Cache();
    for (TextMeshGenerator2* generator : cache)
        delete generator;
    cache.clear();
}

size_t TextMeshGenerator2::GetCacheSize()
{
    return IsGUIStateInitialized() ? Cache().size() : 0;
}

Font* TextMeshGenerator2::GetFont() const
{
    // Looked up by ID on each call, so a font destroyed in the meantime is replaced by the default
    // one.
    if (Font* font = PPtr<Font>::FromInstanceID(m_FontID))
        return font;
    return GetGUIDefaultFont();
}

float TextMeshGenerator2::GetLineHeight() const
{
    Font* font = GetFont();
    return font ? RoundToPixel(font->GetLineSpacing(m_FontSize)) : 0.0f;
}

// Slot i owns vertices 4i to 4i + 3 and one cursor position. They must move together, or the
// cursor would no longer match the glyphs.
void TextMeshGenerator2::OffsetTextCharacters(std::vector<Vector3f>& vertices, float dx, float dy, int first, int count)
{
    for (int i = first; i < first + count; ++i)
    {
        for (int corner = 0; corner < 4; ++corner)
        {
            vertices[4 * i + corner].x += dx;
            vertices[4 * i + corner].y += dy;
        }
        m_CursorPositions[i].x += dx;
        m_CursorPositions[i].y += dy;
    }
}

// Lines are laid out from x = 0 and then shifted so that 0 becomes their left edge, middle or
// right edge: a 40 wide line moves by 0, -20 or -40. An empty range is left alone.
void TextMeshGenerator2::AlignLine(std::vector<Vector3f>& vertices, float width, int first, int last)
{
    const int horizontal = m_Alignment % 3;
    float offset = 0.0f;
    if (horizontal == 2)
        offset = -width;
    else if (horizontal == 1)
        offset = RoundToPixel(-width * 0.5f);
    if (offset != 0.0f && last >= first)
        OffsetTextCharacters(vertices, offset, 0.0f, first, last - first + 1);
}

// Places characters one after another from x = 0, with y growing downwards. A line is aligned only
// once it is closed, since its width is not known earlier; on a wrap the started word is moved to
// the next line.
void TextMeshGenerator2::Generate()
{
    Font* font = GetFont();
    const int length = static_cast<int>(m_Text.size());
    if (font && length > 0)
        font->CacheFontForText(m_Text.data(), length);

    // The extra slot is the cursor place after the last character. Vertex indices are 16 bits
    // wide, so 16382 characters still fit (65532 vertices) and one more cuts the layout to
    // kMaxSlots.
    int slots = length + 1;
    int laidOut = length;
    if (4 * slots > 65535)
    {
        slots = kMaxSlots;
        laidOut = kMaxSlots - 1;
    }
    if (!m_Mesh)
    {
        m_Mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        // Without a mesh the layout goes on, so measuring and cursor queries still work and only
        // drawing is left out.
        if (m_Mesh)
        {
            m_Mesh->Reset();
            m_Mesh->AfterLoad(kAfterLoadMadeByCode);
            m_Mesh->SetHideFlags(13);
            m_MeshID = m_Mesh->GetInstanceID();
        }
    }
    else
        m_Mesh->Clear();

    std::vector<Vector3f> vertices(4 * static_cast<size_t>(slots), Vector3f(0.0f, 0.0f, 0.0f));
    std::vector<Vector2f> uvs(4 * static_cast<size_t>(slots), Vector2f(0.0f, 0.0f));
    m_CursorPositions.assign(static_cast<size_t>(slots), Vector2f(0.0f, 0.0f));
    std::vector<uint16_t> indices;
    indices.reserve(6 * static_cast<size_t>(laidOut));

    const float lineHeight = font ? RoundToPixel(font->GetLineSpacing(m_FontSize)) : 0.0f;
    const bool wrap = m_WrapWidth != 0.0f;
    const std::vector<KerningValue>* kerning = font ? &font->GetKerningValues() : nullptr;

    float x = 0.0f, y = 0.0f;
    int lineStart = 0, breakIndex = 0;
    // lineWidth ends at the last glyph and leaves trailing spaces out; pendingSpace holds them
    // until a glyph follows. wordWidth counts from the last break chance. widthBeforeSpaces is the
    // line's width if it breaks there, and xAfterSpaces is where the next word starts.
    float lineWidth = 0.0f, widest = 0.0f, pendingSpace = 0.0f, wordWidth = 0.0f;
    float widthBeforeSpaces = 0.0f, xAfterSpaces = 0.0f;
    auto setQuad = [&](int i, float qx, float qy)
    {
        for (int corner = 0; corner < 4; ++corner)
            vertices[4 * i + corner] = Vector3f(qx, qy, 0.0f);
    };

    // Runs one step past the text and treats the end as a newline. That closes the last line,
    // fills the final slot and makes an empty text one line high.
    for (int i = 0; i <= laidOut; ++i)
    {
        m_CursorPositions[i] = Vector2f(x, y);
        const uint16_t c = i == laidOut ? kNewline : m_Text[i];
        if (c == kNewline)
        {
            setQuad(i, x, y);
            // Includes the newline's own slot, so a cursor at the end of the line is shifted with
            // it.
            AlignLine(vertices, lineWidth, lineStart, i);
            widest = std::max(widest, lineWidth);
            lineStart = breakIndex = i + 1;
            y += lineHeight;
            x = 0.0f;
            pendingSpace = 0.0f;
            lineWidth = 0.0f;
        }
        else if (c == kSpace)
        {
            setQuad(i, x, y);
            const float w = font ? font->GetCharacterWidth(kSpace, m_FontSize, m_FontStyle) : 0.0f;
            // Only the first space of a run records the width, so a break after several spaces
            // leaves them all out of the aligned width.
            if (pendingSpace == 0.0f)
                widthBeforeSpaces = x;
            breakIndex = i + 1;
            x += w;
            pendingSpace += w;
            xAfterSpaces = x;
            wordWidth = 0.0f;
        }
        else if (c == kTab)
        {
            const float stop = m_TabSize * (std::floor(x / m_TabSize) + 1.0f);
            if (pendingSpace == 0.0f)
                widthBeforeSpaces = x;
            // With tab size 16 and wrap width 50, a tab at x = 40 goes to 48. At x = 50 the stop
            // would be 64, so the tab moves to the next line and text goes on from its first stop,
            // 16.
            if (wrap && stop > m_WrapWidth)
            {
                AlignLine(vertices, lineWidth, lineStart, i - 1);
                widest = std::max(widest, lineWidth);
                setQuad(i, m_TabSize, y + lineHeight);
                lineWidth = m_TabSize;
                x = m_TabSize;
                y += lineHeight;
                lineStart = breakIndex = i + 1;
                pendingSpace = 0.0f;
            }
            else
            {
                setQuad(i, stop, y);
                lineWidth = stop;
                x = stop;
                pendingSpace = 0.0f;
                wordWidth = 0.0f;
                xAfterSpaces = stop;
                breakIndex = i + 1;
            }
        }
        else
        {
            Rectf vert, uv;
            bool flipped = false;
            float advance = 0.0f;
            if (font)
            {
                font->GetCharacterRenderInfo(c, m_FontSize, m_FontStyle, vert, uv, flipped);
                advance = RoundToPixel(font->GetCharacterWidth(c, m_FontSize, m_FontStyle));
            }
            const float vx = RoundToPixel(vert.x), vy = RoundToPixel(vert.y), vw = RoundToPixel(vert.width),
                        vh = RoundToPixel(vert.height);
            if (kerning && !kerning->empty() && i > 0)
                if (const float* amount = FindKerningPair(*kerning, m_Text[i - 1], c))
                    x += *amount;
            Vector3f* q = &vertices[4 * i];
            // The glyph rectangle has y pointing up and the layout has y pointing down, hence the
            // subtraction: a height of -10 puts the lower corners 10 below the upper ones.
            q[0] = Vector3f(x + vx, y - vy, 0.0f);
            q[1] = Vector3f(x + vx + vw, y - vy, 0.0f);
            q[2] = Vector3f(x + vx + vw, y - vy - vh, 0.0f);
            q[3] = Vector3f(x + vx, y - vy - vh, 0.0f);
            Vector2f* t = &uvs[4 * i];
            t[0] = Vector2f(uv.x, uv.y + uv.height);
            t[1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
            t[2] = Vector2f(uv.x + uv.width, uv.y);
            t[3] = Vector2f(uv.x, uv.y);
            if (flipped)
                std::swap(t[0], t[2]);
            const uint16_t b = static_cast<uint16_t>(4 * i);
            const uint16_t quad[6] = {static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                      static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b};
            indices.insert(indices.end(), quad, quad + 6);

            // Wraps when this glyph would end past the limit. For "aaa bbb" at width 50, with
            // glyphs of 10 and a space of 5, the second b would end at 55. The first line is
            // aligned as 30 wide, and slots 4 and 5 move by -35 and one line down, to x = 0 and
            // 10.
            if (wrap && x + advance > m_WrapWidth)
            {
                // For example, the fourth letter of "aaaa" at width 30 starts a new line by
                // itself, and the first three are aligned as 30 wide.
                if (breakIndex == lineStart)
                {
                    // No space or tab on this line yet: the word breaks before this character.
                    wordWidth = 0.0f;
                    breakIndex = i;
                    widthBeforeSpaces = x;
                    xAfterSpaces = x;
                }
                AlignLine(vertices, widthBeforeSpaces, lineStart, breakIndex - 1);
                // The quad of the current glyph is already written, so the moved range includes
                // it.
                OffsetTextCharacters(vertices, -xAfterSpaces, lineHeight, breakIndex, i - breakIndex + 1);
                widest = std::max(widest, lineWidth);
                lineStart = breakIndex;
                x -= xAfterSpaces;
                y += lineHeight;
                // The new line starts with the part of the word already placed; the current glyph
                // is added below.
                lineWidth = wordWidth;
                xAfterSpaces = 0.0f;
                pendingSpace = 0.0f;
            }
            x += advance;
            // Spaces count only now that a glyph follows them, so trailing ones never widen a
            // line.
            lineWidth += pendingSpace + advance;
            wordWidth += advance;
            pendingSpace = 0.0f;
        }
    }

    const float widestRounded = RoundToPixel(widest);
    const int horizontal = m_Alignment % 3;
    m_Bounds.y = 0.0f;
    // The closing step of the loop has already added the last line's height to y.
    m_Bounds.height = y;
    m_Bounds.width = widestRounded;
    // Matches the shift in AlignLine, so the bounds enclose the aligned lines around the same
    // origin.
    m_Bounds.x = horizontal == 0 ? 0.0f : horizontal == 1 ? -RoundToPixel(widest * 0.5f) : -widestRounded;

    if (m_Mesh)
    {
        m_Mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
        m_Mesh->SetUV(uvs.data(), static_cast<int>(uvs.size()));
        m_Mesh->SetTriangles16(indices.data(), static_cast<int>(indices.size()), 0, false);
    }
    // Has to come after the mesh is filled, because the moves empty the local vectors.
    m_Vertices = std::move(vertices);
    m_UVs = std::move(uvs);
    m_Indices = std::move(indices);
}

// Gives the place of the layout's origin in the rect: its left edge, middle or right edge across,
// and the top of the text block down. In a rect 40 high from y = 0, a block 12 high starts at 0,
// 14 or 28. The result is rounded so that glyphs stay on whole pixels.
Vector2f TextMeshGenerator2::GetTextOffset(const Rectf& r) const
{
    float x = r.x, y = r.y;
    switch (m_Alignment)
    {
    case 1:
    case 4:
        x = r.x + r.width * 0.5f;
        break;
    case 7:
        x = (r.x + (r.x + r.width)) * 0.5f;
        break;
    case 2:
    case 5:
    case 8:
        x = r.x + r.width;
        break;
    default:
        break;
    }
    if (m_Alignment >= 3 && m_Alignment <= 5)
        y = (r.y + (r.y + r.height) - m_Bounds.height) * 0.5f;
    else if (m_Alignment >= 6 && m_Alignment <= 8)
        y = r.y + r.height - m_Bounds.height;
    return Vector2f(RoundToPixel(x), RoundToPixel(y));
}

Vector2f TextMeshGenerator2::GetCursorPosition(const Rectf& rect, int index) const
{
    // Clamped to the slots laid out: a text past the 16-bit limit has fewer slots than characters.
    const int last = static_cast<int>(m_CursorPositions.size()) - 1;
    if (last < 0)
        return GetTextOffset(rect);
    index = std::max(0, std::min(index, last));
    const Vector2f offset = GetTextOffset(rect);
    return Vector2f(m_CursorPositions[index].x + offset.x, m_CursorPositions[index].y + offset.y);
}

// Tells the search where the point lies relative to slot k: -1 for later in the text, 1 for
// earlier, 0 for this slot. The line decides first, then the midpoints to both neighbours: with
// slots at 10, 20 and 30, slot 20 takes x from 15 to 25.
int TextMeshGenerator2::CompareCursorSlot(int k, Vector2f p, float lineHeight) const
{
    const int last = static_cast<int>(m_CursorPositions.size()) - 1;
    const Vector2f slot = m_CursorPositions[k];
    if (p.y - lineHeight >= slot.y)
        return -1;
    if (p.y < slot.y)
        return 1;
    const Vector2f next = m_CursorPositions[k < last ? k + 1 : k];
    // A neighbour on another line counts as very far away, so a point beyond the end of a line
    // finds that line's last slot.
    const float nextX = next.y == slot.y ? next.x : 10000.0f;
    if (p.x > (slot.x + nextX) * 0.5f)
        return -1;
    const Vector2f previous = m_CursorPositions[k > 0 ? k - 1 : 0];
    const float previousX = previous.y == slot.y ? previous.x : -10000.0f;
    if (p.x < (slot.x + previousX) * 0.5f)
        return 1;
    return 0;
}

// A binary search, which relies on the slots being ordered by line and then by x. The point is
// first made relative to the layout's origin.
int TextMeshGenerator2::GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f p(point.x - offset.x, point.y - offset.y);
    const float lineHeight = GetLineHeight();
    int lo = 0, hi = static_cast<int>(m_CursorPositions.size()) - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const int order = CompareCursorSlot(mid, p, lineHeight);
        if (order == 0)
            return mid;
        if (order == 1)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // Reached when no slot claims the point. Above or left of the first slot hi ends at -1 and
    // gives 0; past the last slot it ends at the last index.
    return std::max(hi, 0);
}

void TextMeshGenerator2::MarkUsed()
{
    m_LastUsed = GetGUIRenderedFrameCount();
}

void TextMeshGenerator2::Render(const ChannelAssigns& channels)
{
    // Drawing counts as use, so a layout that is drawn without a new lookup is not collected.
    MarkUsed();
    if (m_Mesh)
        MeshDrawing::DrawMesh(channels, *m_Mesh, 0);
}
