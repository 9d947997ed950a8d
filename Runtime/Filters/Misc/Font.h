// Font: a bitmap font asset. A grid font has no character table: its texture is a grid of equal
// cells and a character's index is its cell. A table font carries one CharacterInfo per glyph
// (glyph rectangle in the texture, quad in font units, advance). A dynamic font
// (m_ConvertCase -2) names system fonts; this platform rasterizes none, so it shows no characters.
// The lookups answer the text generators (TextMeshBuilder, the GUI text layout).
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Material;
class Texture;

// One glyph. Only index, uv, vert and width are serialized.
struct CharacterInfo
{
    uint32_t index = 0xFFFFFFFFu;   // all bits set: the record's position in the table is its index
    Rectf uv = Rectf(0, 0, 0, 0);   // glyph rectangle in the texture, normalized
    Rectf vert = Rectf(0, 0, 0, 0); // quad to draw, in font units (y up, height negative)
    float width = 0.0f;             // advance before kerning
    int size = 0;                   // dynamic glyphs only; 0 = the font's own size
    int style = 0;
    int lastUsedFrame = 0;
    bool flipped = false; // stored rotated in the texture

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Characters text layout treats specially.
constexpr uint16_t kNewline = 10;
constexpr uint16_t kTab = 9;
constexpr uint16_t kSpace = 32;

// The pair-kerning table: ((left, right), amount), kept in file order (stored sorted by pair).
typedef std::pair<std::pair<uint16_t, uint16_t>, float> KerningValue;
struct KerningValueTable
{
    std::vector<KerningValue> m_Values;
};

class Font : public NamedObject
{
    ORVIK_DECLARE_OBJECT(Font, NamedObject)

public:
    int m_AsciiStartOffset = 0;
    int m_FontCountX = 16;
    int m_FontCountY = 16;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    std::vector<std::pair<int, float>> m_PerCharacterKerning; // grid fonts: (code, width factor)
    int m_ConvertCase = 0;                                    // 1 upper, 2 lower, -2 dynamic
    PPtr<Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    KerningValueTable m_KerningValues;
    bool m_GridFont = true;
    std::vector<char> m_FontData;
    int m_FontSize = 0; // a float in the file, truncated on read
    float m_Ascent = 0.0f;
    int m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    ORVIK_DECLARE_TRANSFER(Font)

public:
    enum
    {
        kUpperCase = 1,
        kLowerCase = 2,
        kDynamicFont = -2,
    };
    static constexpr int kMaxDynamicTextureSize = 4096;

    Font(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    // The table index of a character code: case conversion, then the start offset.
    int CharacterToIndex(int character) const;
    bool HasCharacter(int character, int size = 0, int style = 0);
    bool HasCharacterInTables(int character, int size, int style);
    float GetCharacterWidth(int character, int size = 0, int style = 0);
    // The advance of a tab (grid fonts) or a space (others), at the font's own size.
    float GetSpaceWidth();
    void GetCharacterRenderInfo(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped);
    float GetLineSpacing(int size = 0) const;
    // Texture pixels to grid cells: 1 for a table font.
    float GetGridCellScale() const;
    const std::vector<KerningValue>& GetKerningValues() const { return m_KerningValues.m_Values; }

    bool CacheFontForText(const uint16_t* text, int length);
    void SetFontNames(const std::vector<std::string>& names);
    bool ResetDynamicFont();
    void RebuildCharacterTables();

    Material* GetDefaultMaterial() const;
    Texture* GetTexture() const;

protected:
    ~Font() override {}

private:
    // Applies the size and style rules of table fonts; false when the request is invalid.
    void NormalizeOverride(int& size, int& style) const;
    // The direct entry (index < 256, no size or style) or the overflow entry; null when absent.
    CharacterInfo* FindCharacter(unsigned index, int size, int style);
    bool HasValidGrid() const { return m_FontCountX >= 1 && m_FontCountY >= 1; }

    std::vector<CharacterInfo> m_DirectTable;              // 256 records by index
    std::vector<CharacterInfo> m_Overflow;                 // sorted by (index unsigned, size signed, style unsigned)
    std::vector<std::pair<int, float>> m_CharacterKerning; // sorted by index
    int m_DynamicTextureWidth = 256;
    int m_DynamicTextureHeight = 256;
};

// Rebuilds every live TextMesh (a font changed at run time). Defined with TextMesh, which sits
// above the font.
void RefreshAllTextMeshes();
// The built-in font "Arial.ttf", looked up once and remembered; null when it cannot be loaded.
Font* GetBuiltinFontResource();
