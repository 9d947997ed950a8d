/*
 * Checks the font lookups and the kerning pair search against small hand-built tables. A font test
 * creates engine objects through the fixture, fills the public fields, runs AfterLoad and then
 * queries the font, so the glyph records and grid layout have to be in place before that call.
 * Values read at query time, such as the font size or case conversion, may be changed afterwards.
 * Log messages are part of the expected result: taking them also empties the capture, so each
 * check sees just the messages since the last one.
 */
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/FindKerningPair.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class FontTest : public testing::Test
{
protected:
    void SetUp() override { RegisterEngineClassesForTests(); }
    void TearDown() override
    {
        // The fixture owns what Make created, so tests hold plain references and must not destroy
        // the objects themselves.
        for (Object* object : m_Objects)
            DestroyEngineObject(object);
    }
    // Creates the object by class id, resets it to defaults and records it for TearDown. The cast
    // relies on T::kClassID naming T itself.
    template <class T> T& Make()
    {
        T* object = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
        object->Reset();
        m_Objects.push_back(object);
        return *object;
    }
    // AfterLoad comes last because it builds the lookup tables from m_CharacterRects; records
    // assigned after it would not be found.
    Font& TableFont(const std::vector<CharacterInfo>& characters)
    {
        Font& font = Make<Font>();
        font.m_GridFont = false;
        font.m_CharacterRects = characters;
        font.AfterLoad(kAfterLoadFromFile);
        return font;
    }
    // The x argument marks a record, so a test can tell from the returned uv which of several
    // duplicates was chosen.
    static CharacterInfo Glyph(uint32_t index, float width, float x = 0.0f)
    {
        CharacterInfo info;
        info.index = index;
        info.width = width;
        info.uv = Rectf(x, 0, 0.1f, 0.1f);
        return info;
    }

    LogCapture m_Log;
    std::vector<Object*> m_Objects;
};

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}
} // namespace

TEST_F(FontTest, GridFontCellsCountFromTheTopLeft)
{
    Font& font = Make<Font>();
    font.m_AsciiStartOffset = 32;
    font.AfterLoad(kAfterLoadFromFile);
    EXPECT_TRUE(font.HasCharacter(32));
    EXPECT_TRUE(font.HasCharacter(32 + 255));
    // 16 by 16 cells give indices 0 to 255, so 256 is the first one outside the grid.
    EXPECT_FALSE(font.HasCharacter(32 + 256));
    EXPECT_FALSE(font.HasCharacter(31)); // index -1 is a large unsigned value
    Rectf vert, uv;
    // Starts as true so that the later check proves the call writes the flag.
    bool flipped = true;
    font.GetCharacterRenderInfo(32, 0, 0, vert, uv, flipped);
    // A cell is 1/16 = 0.0625 wide and high. Texture v grows upwards, so the top row starts at 1 -
    // 0.0625 = 0.9375.
    ExpectRect(Rectf(0, 0.9375f, 0.0625f, 0.0625f), uv);
    ExpectRect(Rectf(0, 0, 1, -1), vert);
    EXPECT_FALSE(flipped);
    // Index 17 is 1 * 16 + 1, and the second row from the top starts at 1 - 2 * 0.0625 = 0.875.
    font.GetCharacterRenderInfo(32 + 17, 0, 0, vert, uv, flipped); // column 1, row 1
    ExpectRect(Rectf(0.0625f, 0.875f, 0.0625f, 0.0625f), uv);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(FontTest, GridFontWidthsComeFromThePerCharacterTable)
{
    Font& font = Make<Font>();
    font.m_Kerning = 2.0f;
    font.m_AsciiStartOffset = 32;
    font.m_PerCharacterKerning = {{65, 0.5f}, {65, 0.25f}}; // the first value of a code stays
    font.AfterLoad(kAfterLoadFromFile);
    // The factor scales m_Kerning: 0.5 * 2.0 = 1.0, where the second entry would give 0.5. The
    // entry is keyed by character code 65, although the start offset makes the index 33. Code 66
    // has no entry and gets the full 2.0.
    EXPECT_FLOAT_EQ(1.0f, font.GetCharacterWidth(65));
    EXPECT_FLOAT_EQ(2.0f, font.GetCharacterWidth(66));
    EXPECT_FLOAT_EQ(2.0f, font.GetSpaceWidth()); // a grid font's tab unit
}

TEST_F(FontTest, TableRecordsFillTheDirectAndOverflowTables)
{
    // Indices below 256 go to the direct table and larger ones to the overflow table. The
    // duplicates of 65 and 300 show that the two resolve repeats in opposite ways.
    std::vector<CharacterInfo> characters = {Glyph(65, 1, 0.1f),  Glyph(65, 2, 0.2f),   Glyph(300, 3, 0.3f),
                                             Glyph(300, 4, 0.4f), Glyph(66, 0),         Glyph(67, 5),
                                             Glyph(68, 6),        Glyph(0xFFFFFFFFu, 7)};
    Font& font = TableFont(characters);
    EXPECT_FLOAT_EQ(2.0f, font.GetCharacterWidth(65));  // a later direct record wins
    EXPECT_FLOAT_EQ(3.0f, font.GetCharacterWidth(300)); // an earlier overflow record wins
    // The record with all bits set sits at position 7, and AfterLoad writes that position back
    // into the record as its index.
    EXPECT_EQ(7u, font.m_CharacterRects[7].index);
    EXPECT_TRUE(font.HasCharacter(7));
    EXPECT_FLOAT_EQ(7.0f, font.GetCharacterWidth(7));
    EXPECT_FALSE(font.HasCharacter(66)); // a zero-width direct entry is no glyph
    EXPECT_FALSE(font.HasCharacter(301));
    EXPECT_FLOAT_EQ(0.0f, font.GetCharacterWidth(301));
    Rectf vert, uv;
    bool flipped;
    font.GetCharacterRenderInfo(300, 0, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(0.3f, uv.x);
    // A missing glyph overwrites the rectangle left by the previous call with zeros, so callers do
    // not draw a stale one.
    font.GetCharacterRenderInfo(301, 0, 0, vert, uv, flipped);
    ExpectRect(Rectf(0, 0, 0, 0), uv);
}

TEST_F(FontTest, SizeAndStyleOverridesNeedADynamicFont)
{
    Font& font = TableFont({Glyph(65, 1)});
    font.m_FontSize = 12;
    // Asking for the font's own size is no override, so nothing is logged.
    EXPECT_TRUE(font.HasCharacter(65, 12, 0));
    EXPECT_TRUE(m_Log.Take().empty());
    // A real override on a table font logs an error, but the lookup still answers with the plain
    // glyph.
    EXPECT_FLOAT_EQ(1.0f, font.GetCharacterWidth(65, 14, 0));
    EXPECT_TRUE(font.HasCharacter(65, 0, 1));
    EXPECT_EQ((std::vector<std::string>{"Font size and style overrides are only supported for dynamic fonts.",
                                        "Font size and style overrides are only supported for dynamic fonts."}),
              m_Log.Take());
    EXPECT_FLOAT_EQ(0.1f, font.GetLineSpacing(0));
    font.m_FontSize = 16;
    // Spacing scales with the requested size: 0.1 * 32 / 16 = 0.2. Size 0 means unscaled.
    EXPECT_FLOAT_EQ(0.2f, font.GetLineSpacing(32));
}

TEST_F(FontTest, CaseConversionWorksOnSignedBytes)
{
    Font& font = TableFont({Glyph(65, 1)});
    font.m_ConvertCase = Font::kUpperCase;
    EXPECT_EQ(65, font.CharacterToIndex(97));
    EXPECT_TRUE(font.HasCharacter(97));
    // 200 does not fit a signed byte and becomes 200 - 256 = -56.
    EXPECT_EQ(-56, font.CharacterToIndex(200)); // cut to a negative byte: never found
    EXPECT_FALSE(font.HasCharacter(200));
    font.m_ConvertCase = Font::kLowerCase;
    EXPECT_EQ(97, font.CharacterToIndex(65));
}

TEST_F(FontTest, DynamicFontsShowNoCharacters)
{
    Font& font = Make<Font>();
    font.m_ConvertCase = Font::kDynamicFont;
    font.m_GridFont = false;
    // The glyph for 65 is there to show that a dynamic font ignores its records.
    font.m_CharacterRects = {Glyph(65, 1)};
    font.AfterLoad(kAfterLoadFromFile);
    EXPECT_EQ((std::vector<std::string>{"Font does not contain font names!",
                                        "Dynamic Font Rendering is not supported on this platform!"}),
              m_Log.Take());
    // An empty name list is replaced by one default name during AfterLoad.
    EXPECT_EQ(std::vector<std::string>{"Arial"}, font.m_FontNames);
    EXPECT_FALSE(font.HasCharacter(65));
    EXPECT_FALSE(font.CacheFontForText(nullptr, 0)); // no texture to reset
    font.SetFontNames({"Helvetica"});
    EXPECT_EQ(std::vector<std::string>{"Dynamic Font Rendering is not supported on this platform!"}, m_Log.Take());
    Font& table = TableFont({});
    // A table font refuses the names and keeps its list unchanged.
    table.SetFontNames({"Helvetica"});
    EXPECT_EQ(std::vector<std::string>{"Font.names can only be set for dynamic fonts."}, m_Log.Take());
    EXPECT_TRUE(table.m_FontNames.empty());
}

TEST_F(FontTest, DynamicFontsReadAndWriteNoTable)
{
    Font& source = Make<Font>();
    source.m_GridFont = false;
    source.m_CharacterRects = {Glyph(65, 1), Glyph(66, 2)};
    source.m_FontSize = 13;
    // The pairs are deliberately out of order, so sorting on read or write would put 65 first and
    // fail the check below.
    source.m_KerningValues.m_Values = {{{66, 65}, -1.0f}, {{65, 86}, -2.0f}}; // file order kept
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(source, bytes);
    Font& copy = Make<Font>();
    ReadObjectFromBuffer(copy, bytes);
    ASSERT_EQ(2u, copy.m_CharacterRects.size());
    EXPECT_EQ(13, copy.m_FontSize);
    ASSERT_EQ(2u, copy.m_KerningValues.m_Values.size());
    EXPECT_EQ(66, copy.m_KerningValues.m_Values[0].first.first);

    Font& dynamic = Make<Font>();
    ReadObjectFromBuffer(dynamic, bytes);
    // Switched after reading, so the object still holds two records and the write itself has to
    // leave them out.
    dynamic.m_ConvertCase = Font::kDynamicFont;
    std::vector<uint8_t> dynamicBytes;
    WriteObjectToBuffer(dynamic, dynamicBytes);
    Font& read = Make<Font>();
    ReadObjectFromBuffer(read, dynamicBytes);
    EXPECT_TRUE(read.m_CharacterRects.empty());
    // A record takes 4 bytes of index, 16 of uv, 16 of vert and 4 of width, 40 in all. The dynamic
    // stream is shorter by exactly 80 bytes, so nothing but the two records is dropped.
    EXPECT_EQ(bytes.size() - 2 * (4 + 16 + 16 + 4), dynamicBytes.size());
}

TEST_F(FontTest, GridCellScaleComesFromTheTexture)
{
    Font& font = Make<Font>();
    font.AfterLoad(kAfterLoadFromFile);
    EXPECT_FLOAT_EQ(1.0f, font.GetGridCellScale());
    EXPECT_EQ(std::vector<std::string>{"Unable to find texture for font"}, m_Log.Take());
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.AllocateImage(256, 16, kTexFormatAlpha8, false, 1));
    font.m_Texture = PPtr<Texture>(&texture);
    // 256 pixels across 16 columns make cells 16 pixels wide, hence 1/16.
    EXPECT_FLOAT_EQ(1.0f / 16.0f, font.GetGridCellScale());
    EXPECT_FLOAT_EQ(1.0f, TableFont({}).GetGridCellScale());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(FontTest, AGridWithoutCellsShowsNothing)
{
    Font& font = Make<Font>();
    font.m_FontCountX = 0;
    font.AfterLoad(kAfterLoadFromFile);
    EXPECT_EQ(1u, m_Log.Take().size());
    EXPECT_FALSE(font.HasCharacter(0));
    Rectf vert, uv;
    bool flipped;
    font.GetCharacterRenderInfo(0, 0, 0, vert, uv, flipped);
    ExpectRect(Rectf(0, 0, 0, 0), vert);
    // No missing-texture error follows here, so a grid without cells returns 1 before the texture
    // is looked at.
    EXPECT_FLOAT_EQ(1.0f, font.GetGridCellScale());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST(FindKerningPairTest, LooksUpTheLowBytesOfSortedPairs)
{
    const std::vector<KerningValue> table = {{{32, 65}, -1.0f}, {{65, 86}, -2.0f}, {{86, 65}, -1.5f}};
    const float* found = FindKerningPair(table, 65, 86);
    ASSERT_NE(nullptr, found);
    EXPECT_FLOAT_EQ(-2.0f, *found);
    // Just the low byte of each code counts: 342 is 0x100 + 86 and 577 is 0x200 + 65, so this
    // finds the pair (86, 65).
    ASSERT_NE(nullptr, FindKerningPair(table, 0x100 + 86, 0x200 + 65));
    EXPECT_FLOAT_EQ(-1.5f, *FindKerningPair(table, 0x100 + 86, 0x200 + 65));
    EXPECT_EQ(nullptr, FindKerningPair(table, 86, 86));
    EXPECT_EQ(nullptr, FindKerningPair({}, 65, 86));
}
