// TextMeshBuilder: turns a string into textured quads for GUIText and TextMesh. A caller fills
// a builder on the stack, then asks for the block's bounds or for vertices and indices written
// straight into its own buffers (4 vertices and 6 indices per character). No word wrapping and
// nothing kept between calls. y is up: lines go downwards; the anchor places the block around
// the origin and the alignment places each line inside the block.
//
// Threads: main thread only (fonts are main-thread objects).
#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Font;

// The output vertex: position then texture coordinate.
struct TextMeshBuilderVertex
{
    Vector3f position;
    Vector2f uv;
};
static_assert(sizeof(TextMeshBuilderVertex) == 20, "three position floats and two uv floats");

class TextMeshBuilder
{
public:
    // Longer texts would run past 16-bit vertex indices: the rest is left out, with a warning.
    static constexpr int kMaxCharacters = 16250;

    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0; // 0 left, 1 centre, 2 right
    int16_t m_Anchor = 0;    // 0..8, row-major from the upper left
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 0.0f;
    float m_TabSize = 0.0f; // in output units
    bool m_PixelCorrect = false;
    int m_FontSize = 0;
    int m_FontStyle = 0;

    // The UTF-16 conversion of a UTF-8 text (an ill-formed one gives no characters).
    void SetText(const std::string& text);
    const std::vector<uint16_t>& GetText() const { return m_Text; }
    // Null selects the built-in default font.
    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const;

    float GetLineHeight() const;
    float NextTabStop(float x) const;
    // (width of the line starting at `start`, index after its newline).
    std::pair<float, int> MeasureLine(int start) const;
    void GetBounds(AABB& bounds) const;
    // Characters count up to kMaxCharacters; spaces, tabs and newlines get vertices (uv 0, 0)
    // but no indices, so vertex i / 4 is character i.
    void Generate(TextMeshBuilderVertex* vertices, uint16_t* indices, int& vertexCount, int& indexCount,
                  AABB& bounds) const;
    static Vector3f MakeVertexPosition(const Vector3f& pen, bool snap);

private:
    struct Block
    {
        float width, height, x0, y0;
    };
    Block MeasureBlock(Font& font) const;
    int CharacterCount() const;

    std::vector<uint16_t> m_Text;
    Font* m_Font = nullptr;
};
