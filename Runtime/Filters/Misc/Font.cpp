// Font: transfer, the lookup tables and the queries of the text generators.
#include "Runtime/Filters/Misc/Font.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Reads and writes a font, builds lookup tables from the loaded records and answers the text
// generators' questions about presence, width and quads. A grid font computes its cells from
// column and row counts. Other fonts look up CharacterInfo records, by direct index up to 255
// without overrides and otherwise by binary search in a sorted overflow list. AfterLoad must run
// after a read and before the character queries, because it builds those tables and the sorted
// width factors of grid fonts. Dynamic fonts get no characters here: their tables are emptied and
// their texture is blanked.
ORVIK_IMPLEMENT_CLASS(Font);

// The pair table is a "map" in the file but keeps the file's order in memory.
template <> struct SerializeTraits<KerningValueTable>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction> static void Transfer(KerningValueTable& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.m_Values, kNoTransferFlags);
    }
};

namespace
{
// One (code, factor) pair of m_PerCharacterKerning as the file names it: "int" then "float".
struct PerCharacterKerningPair
{
    int first = 0;
    float second = 0.0f;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAsInt(transfer, first, "first");
        transfer.Transfer(second, "second");
    }
};

const char* const kDynamicUnsupported = "Dynamic Font Rendering is not supported on this platform!";

// Orders by index, then size, then style. RebuildCharacterTables inserts and FindCharacter
// searches with this same order, so the two must change together. Style is compared unsigned,
// which puts negative values last.
bool OverflowLess(const CharacterInfo& a, const CharacterInfo& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    return static_cast<unsigned>(a.style) < static_cast<unsigned>(b.style);
}

// Gives 0 when there is no time manager, so queries also work without one.
int CurrentFrame()
{
    GameManager* manager = GetManagerPtrFromContext(ManagerContext::kTimeManager);
    return manager != nullptr ? static_cast<TimeManager*>(manager)->GetFrameCount() : 0;
}

// Only ASCII letters change. Bytes above 127 are negative as signed char, fall outside the range
// and come back as they were.
inline signed char ToUpperChar(signed char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<signed char>(c - 'a' + 'A') : c;
}
inline signed char ToLowerChar(signed char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<signed char>(c - 'A' + 'a') : c;
}

// Stays 0 until the built-in font has been found, and returns to 0 when a lookup fails.
int s_BuiltinFontID = 0;
} // namespace

template <class TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Size, style, flipped and lastUsedFrame are not part of the file, so a read leaves them as
    // they were.
    TransferAsUnsignedInt(transfer, index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
}

// The order of the calls is the layout of the file, so moving one changes the format. The same
// body serves reading and writing, which is why members that differ in memory go through locals.
template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TransferAsInt(transfer, m_AsciiStartOffset, "m_AsciiStartOffset");
    TransferAsInt(transfer, m_FontCountX, "m_FontCountX");
    TransferAsInt(transfer, m_FontCountY, "m_FontCountY");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    {
        std::vector<PerCharacterKerningPair> pairs;
        // The pairs travel in a temporary that carries the file's type and field names. It is
        // filled before the transfer when writing and copied back after it when reading.
        if (!TransferFunction::IsReading())
        {
            for (const std::pair<int, float>& pair : m_PerCharacterKerning)
                pairs.push_back({pair.first, pair.second});
        }
        transfer.Transfer(pairs, "m_PerCharacterKerning", kMetaFlagPairTable);
        if (TransferFunction::IsReading())
        {
            m_PerCharacterKerning.clear();
            // File order and duplicates are kept here, so a later write gives back the same list.
            // AfterLoad builds the sorted copy used for lookups.
            for (const PerCharacterKerningPair& pair : pairs)
                m_PerCharacterKerning.push_back(std::make_pair(pair.first, pair.second));
        }
    }
    TransferAsInt(transfer, m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font keeps no table: read and dropped, written empty.
    if (TransferFunction::IsReading())
    {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects", kMetaFlagHidden);
        if (IsDynamic())
            m_CharacterRects.clear();
    }
    else if (IsDynamic())
    {
        // An empty local is written in place of the member, so saving does not alter the font.
        std::vector<CharacterInfo> empty;
        transfer.Transfer(empty, "m_CharacterRects", kMetaFlagHidden);
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects", kMetaFlagHidden);
    transfer.Transfer(m_Texture, "m_Texture", kMetaFlagHidden);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kMetaFlagHidden);
    transfer.Transfer(m_GridFont, "m_GridFont", kMetaFlagHidden);
    // Padding after the flag, and again after the font bytes, whose length can be any number, puts
    // the next field on an aligned position.
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaFlagHidden);
    transfer.Align();
    // The size is a float in the file but an int in memory. On reading, 13.9 becomes 13 and -2.5
    // becomes -2.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaFlagHidden);
    if (TransferFunction::IsReading())
    {
        // Truncated toward zero; values no int holds (NaN, out of range) read as 0.
        m_FontSize = fontSize > -2147483648.0f && fontSize < 2147483648.0f ? static_cast<int>(fontSize) : 0;
    }
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaFlagHidden);
    // The style passes through an unsigned copy because the file stores it that way. The copy is
    // written back in both directions, which leaves the member unchanged when writing.
    uint32_t defaultStyle = static_cast<uint32_t>(m_DefaultStyle);
    TransferAsUnsignedInt(transfer, defaultStyle, "m_DefaultStyle", kMetaFlagHidden);
    m_DefaultStyle = static_cast<int>(defaultStyle);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaFlagHidden);
}
ORVIK_IMPLEMENT_TRANSFER(Font);

// The direct table has its 256 entries from construction, so FindCharacter can index it even
// before anything is loaded.
Font::Font(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode), m_DirectTable(256) {}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_AsciiStartOffset = 0;
    m_LineSpacing = 0.1f;
    m_ConvertCase = 0;
    // A grid of 16 by 16 gives 256 cells, one for each value of a byte.
    m_FontCountX = 16;
    m_FontCountY = 16;
}

void Font::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_CharacterKerning.clear();
    for (const std::pair<int, float>& pair : m_PerCharacterKerning)
    {
        // Keys are stored with the start offset already taken off, to match what CharacterToIndex
        // returns. With an offset of 32, a pair for code 65 is stored under 33.
        const int key = pair.first - m_AsciiStartOffset;
        std::vector<std::pair<int, float>>::iterator at =
            std::lower_bound(m_CharacterKerning.begin(), m_CharacterKerning.end(), key,
                             [](const std::pair<int, float>& entry, int k) { return entry.first < k; });
        // Inserting at the lower bound keeps the list sorted for the binary search in
        // GetCharacterWidth. When two pairs share a code, the first one counts.
        if (at == m_CharacterKerning.end() || at->first != key)
            m_CharacterKerning.insert(at, std::make_pair(key, pair.second));
    }
    RebuildCharacterTables();
    // The cell arithmetic divides by the counts: such a grid shows no characters.
    if (m_GridFont && !HasValidGrid())
        ErrorStringObject("Font grid needs at least one column and one row; it shows no characters", GetInstanceID());
    // This comes after the tables are rebuilt, so that refreshed text sees the new characters. A
    // load from a file skips it.
    if (!(mode & kAfterLoadFromFile))
        RefreshAllTextMeshes();
    if (IsDynamic())
    {
        // An empty list gets one name, so a dynamic font has at least one after loading.
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        ErrorString(kDynamicUnsupported);
        ResetDynamicFont();
    }
}

// Turns a character code into a table or cell index. Conversion works on the low byte alone: in
// upper case with an offset of 32, 'a' (97) becomes 65 and then 33. A code below the offset gives
// a negative index, which the queries cast to unsigned so that it becomes very large and misses
// the direct table.
int Font::CharacterToIndex(int character) const
{
    if (m_ConvertCase == kUpperCase || m_ConvertCase == kLowerCase)
    {
        const signed char byte = static_cast<signed char>(character & 0xFF);
        const signed char converted = m_ConvertCase == kUpperCase ? ToUpperChar(byte) : ToLowerChar(byte);
        return static_cast<int>(converted) - m_AsciiStartOffset;
    }
    return character - m_AsciiStartOffset;
}

void Font::NormalizeOverride(int& size, int& style) const
{
    // Asking for the font's own size is the same as asking for no override, and 0 is the key such
    // records are stored under. With a font size of 16, a request for 16 finds the same record as
    // a request for 0.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        // Both overrides are dropped after the message, so the query goes on with the plain
        // character instead of failing.
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

// Within the direct range the result is never null: an absent character gives its blank record, so
// callers who need to know must test the width. Elsewhere null means absent. Size and style should
// have been through NormalizeOverride. The pointer refers into the tables and does not outlive a
// rebuild.
CharacterInfo* Font::FindCharacter(unsigned index, int size, int style)
{
    if (index <= 255 && size == 0 && style == 0)
        return &m_DirectTable[index];
    CharacterInfo key;
    key.index = index;
    key.size = size;
    key.style = style;
    std::vector<CharacterInfo>::iterator found =
        std::lower_bound(m_Overflow.begin(), m_Overflow.end(), key, OverflowLess);
    if (found == m_Overflow.end() || found->index != index || found->size != size || found->style != style)
        return nullptr;
    // lower_bound only finds the first entry not less than the key, hence the comparison of all
    // three fields above.
    return &*found;
}

bool Font::HasCharacter(int character, int size, int style)
{
    // A dynamic font answers false before the tables are consulted.
    return !IsDynamic() && HasCharacterInTables(character, size, style);
}

bool Font::HasCharacterInTables(int character, int size, int style)
{
    const unsigned index = static_cast<unsigned>(CharacterToIndex(character));
    // The unsigned comparison also turns away negative indices, which have wrapped to large
    // values. A grid of 16 by 16 accepts 0 to 255. The grid check comes first, so the counts are
    // positive when multiplied. Size and style play no part.
    if (m_GridFont)
        return HasValidGrid() && index < static_cast<unsigned>(m_FontCountX) * static_cast<unsigned>(m_FontCountY);
    NormalizeOverride(size, style);
    CharacterInfo* found = nullptr;
    // A width of 0 marks an unused direct entry. The second condition keeps such an entry from
    // reaching FindCharacter, which would return it as if it were present.
    if (index <= 255 && size == 0 && style == 0 && m_DirectTable[index].width != 0.0f)
        found = &m_DirectTable[index];
    else if (index > 255 || size != 0 || style != 0)
        found = FindCharacter(index, size, style);
    if (found == nullptr)
        return false;
    // The query marks the record as used in this frame, so it writes to the tables although it
    // only seems to read.
    found->lastUsedFrame = CurrentFrame();
    return true;
}

float Font::GetCharacterWidth(int character, int size, int style)
{
    const int index = CharacterToIndex(character);
    if (m_GridFont)
    {
        std::vector<std::pair<int, float>>::const_iterator found =
            std::lower_bound(m_CharacterKerning.begin(), m_CharacterKerning.end(), index,
                             [](const std::pair<int, float>& entry, int k) { return entry.first < k; });
        // A grid cell is one unit wide unless a factor is stored for it, and m_Kerning scales both
        // cases: a factor of 0.5 with a kerning of 2 gives 1.
        return found != m_CharacterKerning.end() && found->first == index ? found->second * m_Kerning : m_Kerning;
    }
    NormalizeOverride(size, style);
    const CharacterInfo* found = FindCharacter(static_cast<unsigned>(index), size, style);
    // A character missing from the overflow list has no width, so it does not advance the text.
    return found != nullptr ? found->width * m_Kerning : 0.0f;
}

float Font::GetSpaceWidth()
{
    // These are character codes, not indices, so the start offset and case conversion still apply
    // to them.
    return GetCharacterWidth(m_GridFont ? 9 : 32, 0, 0);
}

void Font::GetCharacterRenderInfo(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped)
{
    const unsigned index = static_cast<unsigned>(CharacterToIndex(character));
    // Set before the branches, so that the early returns leave it defined.
    flipped = false;
    if (m_GridFont)
    {
        // Without this test the division and remainder by the column count could divide by zero.
        if (!HasValidGrid())
        {
            vert = uv = Rectf(0, 0, 0, 0);
            return;
        }
        // The quad is one unit square and hangs down from the origin, hence the negative height.
        vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        const unsigned columns = static_cast<unsigned>(m_FontCountX);
        const int column = static_cast<int16_t>(index % columns);
        const int row = static_cast<int16_t>(index / columns);
        const float cellWidth = 1.0f / m_FontCountX;
        const float cellHeight = 1.0f / m_FontCountY;
        // Row 0 is at the top of the texture while v grows upwards, so top is counted down from 1.
        // In a 16 by 16 grid, index 33 is column 1 of row 2: left is 0.0625, top 0.875 and bottom
        // 0.8125.
        const float left = column * cellWidth;
        const float top = 1.0f - row * cellHeight;
        const float bottom = top - cellHeight;
        const float right = cellWidth + left;
        uv = Rectf(left, bottom, right - left, top - bottom);
        return;
    }
    NormalizeOverride(size, style);
    const CharacterInfo* found = FindCharacter(index, size, style);
    if (found == nullptr)
    {
        // Empty rectangles make a missing character draw nothing.
        vert = uv = Rectf(0, 0, 0, 0);
        return;
    }
    vert = found->vert;
    uv = found->uv;
    flipped = found->flipped;
}

float Font::GetLineSpacing(int size) const
{
    // Size 0 means the font's own size, which needs no scaling. Otherwise the spacing grows in
    // proportion: 18 at font size 16 becomes 36 for size 32.
    if (size == 0)
        return m_LineSpacing;
    return m_LineSpacing * static_cast<float>(size) / static_cast<float>(m_FontSize);
}

Material* Font::GetDefaultMaterial() const
{
    return m_DefaultMaterial;
}

Texture* Font::GetTexture() const
{
    return m_Texture;
}

// Gives the reciprocal of a cell's width in texels: a texture 256 wide with 16 columns has cells
// of 16, so the result is 0.0625. Fonts without a usable grid or texture get 1, which leaves sizes
// as they are.
float Font::GetGridCellScale() const
{
    if (!m_GridFont || !HasValidGrid())
        return 1.0f;
    Texture* texture = m_Texture;
    if (texture == nullptr)
    {
        Material* material = m_DefaultMaterial;
        // The font's own texture comes first, and the material's main texture is used only when
        // there is none.
        const ShaderPropertyName kMainTex("_MainTex");
        texture = material != nullptr ? material->GetTexture(kMainTex) : nullptr;
    }
    if (texture == nullptr)
    {
        ErrorStringObject("Unable to find texture for font", GetInstanceID());
        return 1.0f;
    }
    const int cell = texture->GetDataWidth() / m_FontCountX;
    return 1.0f / static_cast<float>(cell);
}

void Font::RebuildCharacterTables()
{
    // Every entry is reset, so characters of the previous record list do not linger.
    m_DirectTable.assign(256, CharacterInfo());
    m_Overflow.clear();
    for (size_t j = 0; j < m_CharacterRects.size(); ++j)
    {
        CharacterInfo& record = m_CharacterRects[j];
        // A record with all index bits set takes its position in the list as its index. The record
        // is changed in place, so m_CharacterRects holds the final index too.
        if (record.index == 0xFFFFFFFFu)
            record.index = static_cast<uint32_t>(j);
        if (record.index <= 255 && record.size == 0 && record.style == 0)
        {
            // A later record for the same direct index replaces an earlier one, whereas the
            // overflow list below keeps the first.
            m_DirectTable[record.index] = record;
            continue;
        }
        std::vector<CharacterInfo>::iterator at =
            std::lower_bound(m_Overflow.begin(), m_Overflow.end(), record, OverflowLess);
        if (at == m_Overflow.end() || OverflowLess(record, *at))
            m_Overflow.insert(at, record);
    }
}

bool Font::ResetDynamicFont()
{
    // The record list is cleared before the rebuild, which therefore leaves both tables empty.
    m_CharacterRects.clear();
    RebuildCharacterTables();
    if (m_DynamicTextureWidth > kMaxDynamicTextureSize || m_DynamicTextureHeight > kMaxDynamicTextureSize)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.");
        // The size is brought back to the limit before giving up, so the next reset does not fail
        // on the same test.
        m_DynamicTextureWidth = m_DynamicTextureHeight = kMaxDynamicTextureSize;
        return false;
    }
    Texture2D* texture = ObjectDynamicCast<Texture2D>(static_cast<Texture*>(m_Texture));
    if (texture == nullptr)
        return false;
    texture->SetIsUnreloadable(true);
    // Storage is allocated again only when the dimensions differ. A texture that already fits is
    // just blanked below.
    if (texture->GetDataWidth() != m_DynamicTextureWidth || texture->GetDataHeight() != m_DynamicTextureHeight)
    {
        if (!texture->AllocateImage(m_DynamicTextureWidth, m_DynamicTextureHeight, kTexFormatAlpha8, false, 1))
            return false;
        texture->Apply(false, false);
    }
    if (IsGfxDevice())
    {
        // One zero byte per texel suits the alpha-only format. Widening the first factor makes the
        // product a size_t, and the upload overwrites whatever the texture showed before.
        const std::vector<uint8_t> blank(static_cast<size_t>(m_DynamicTextureWidth) * m_DynamicTextureHeight, 0);
        GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), blank.data(), 0, 0, 0, m_DynamicTextureWidth,
                                              m_DynamicTextureHeight, kTexFormatAlpha8);
    }
    return true;
}

// Neither argument is used. A font that is not dynamic has nothing to prepare, and for a dynamic
// one true means only that a texture is present, not that the text's characters are.
bool Font::CacheFontForText(const uint16_t*, int)
{
    if (!IsDynamic())
        return true;
    if (static_cast<Texture*>(m_Texture) == nullptr)
        return ResetDynamicFont();
    return true;
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    // The names are replaced as a whole. The reset below then empties the character tables, so
    // nothing from the earlier names remains.
    m_FontNames = names;
    ErrorString(kDynamicUnsupported);
    ResetDynamicFont();
}

Font* GetBuiltinFontResource()
{
    // Kept by instance ID: a lookup that no longer resolves (the font was unloaded) asks again.
    if (Font* font = PPtr<Font>::FromInstanceID(s_BuiltinFontID))
        return font;
    Object* resource = GetBuiltinResourceManager().GetResource(kClassIDFont, "Arial.ttf");
    // A resource of another type becomes null here, and the ID is then stored as 0, so the next
    // call asks the resource manager again.
    Font* font = ObjectDynamicCast<Font>(resource);
    s_BuiltinFontID = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}
