// TextMeshGenerator2: one string laid out in one font for the GUI styles: one quad per character,
// lines broken at newlines and (with a wrap width) at word boundaries, each line aligned, and the
// pen position of every cursor slot so text fields can place the caret and map clicks back.
// Immediate-mode GUI code asks for the same text every pass, so finished layouts are cached by
// everything that affects them and swept once they go unused for 6 rendered frames.
// Main thread only.
#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/UTF8.h"

#include <vector>

class ChannelAssigns;
class Font;
class Mesh;

class TextMeshGenerator2
{
public:
    static constexpr int kAnyAlignment = 9;
    // 4 vertices per slot must fit 16-bit indices.
    static constexpr int kMaxSlots = 16383;

    // The cached layout of these arguments, or a new one. A null font is the default font.
    static TextMeshGenerator2& Get(const UTF16String& text, Font* font, int alignment, float wrapWidth, float tabSize,
                                   int fontSize, int fontStyle);
    static void GarbageCollect(); // drops layouts unused for more than 5 rendered frames
    static void ClearCache();
    static size_t GetCacheSize();

    void Generate();
    Font* GetFont() const; // the default font when the reference is gone
    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const;
    // Draws the mesh with the pass the caller set; marks the layout used this frame.
    void Render(const ChannelAssigns& channels);
    // Marks the layout used this frame, for callers that draw its quads themselves.
    void MarkUsed();
    // The mesh's data: glyph quad corners (font grid units), their uv and the triangles' indices.
    const std::vector<Vector3f>& GetVertices() const { return m_Vertices; }
    const std::vector<Vector2f>& GetUVs() const { return m_UVs; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }

    const Rectf& GetBounds() const { return m_Bounds; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    Mesh* GetMesh() const { return m_Mesh; }
    int GetLastUsed() const { return m_LastUsed; }
    float GetLineHeight() const;

    ~TextMeshGenerator2();

private:
    TextMeshGenerator2(const UTF16String& text, int fontID, int alignment, float wrapWidth, float tabSize, int fontSize,
                       int fontStyle);
    bool Matches(int fontID, int alignment, float wrapWidth, float tabSize, const UTF16String& text, int fontSize,
                 int fontStyle) const;
    void AlignLine(std::vector<Vector3f>& vertices, float width, int first, int last);
    void OffsetTextCharacters(std::vector<Vector3f>& vertices, float dx, float dy, int first, int count);
    int CompareCursorSlot(int slot, Vector2f p, float lineHeight) const;

    float m_WrapWidth;
    int m_Alignment;
    float m_TabSize;
    int m_FontID;
    int m_FontSize;
    int m_FontStyle;
    Rectf m_Bounds;
    std::vector<uint16_t> m_Text;
    Mesh* m_Mesh = nullptr;
    int m_MeshID = 0;
    std::vector<Vector3f> m_Vertices;
    std::vector<Vector2f> m_UVs;
    std::vector<uint16_t> m_Indices;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsed = 0;
};

// The rendered-frame count the cache ages layouts by (0 without a time manager).
int GetGUIRenderedFrameCount();
// The default GUI font: the built-in "Arial.ttf" (null when missing).
Font* GetGUIDefaultFont();
