// The built-in font baked by the data build: "Arial.ttf" in the default resources at the
// built-in table's IDs, glyph records that match FreeType's own metrics, the same bytes on every
// build, and a build that fails without the font file.
#include "Runtime/Graphics/TextureFormat.h"
#include "tests/TestPaths.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/FontContent.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The first test opens this file with FreeType and compares its metrics with the baked ones
// exactly, so the default resources must be baked from the same font. The last test uses it as a
// readable file, which leaves the other arguments as the reason for a refusal.
const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Returns the first object with this path ID, or null. The pointer goes into view.m_Objects, so it
// is usable only while the view lives and that list is unchanged.
const ReaderView::Object* FindFontTestObject(const ReaderView& view, int pathID)
{
    for (const ReaderView::Object& object : view.m_Objects)
        if (object.m_PathID == pathID)
            return &object;
    return nullptr;
}

void WriteFontContent(const ScratchFolder& folder)
{
    folder.Write("content/build.json", R"({"settings": ["settings.json"],
        "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": []}],
        "defaultResources": ["resources/builtin.json", "resources/Arial.json"]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager"}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}]})");
    // The font's material names the built-in text shader: the built-ins come along.
    const std::string resources = std::string(ORVIK_SOURCE_DIR) + "/content/resources";
    std::vector<std::string> files = {"Arial.json", "builtin.json"};
    // The iterator gives no fixed order, which does no harm here: each file is written under its
    // own name.
    for (const auto& entry : std::filesystem::directory_iterator(resources + "/shaders"))
        files.push_back("shaders/" + entry.path().filename().string());
    for (const std::string& file : files)
    {
        const std::vector<uint8_t> bytes = ReadFileBytes(resources + "/" + file);
        folder.Write("content/resources/" + file, std::string(bytes.begin(), bytes.end()));
    }
}
} // namespace

TEST(DataBuildFont, DefaultResourcesHoldTheBakedFontAtItsBuiltinIDs)
{
    // No build runs here: the test reads the file already lying in ORVIK_DATA_DIR, so a changed
    // font generator shows only once that data is built again.
    ReaderView view;
    ASSERT_TRUE(view.Read(std::string(ORVIK_DATA_DIR) + "/orvik default resources"));
    const ReaderView::Object* font = FindFontTestObject(view, 10102);
    const ReaderView::Object* texture = FindFontTestObject(view, 10103);
    const ReaderView::Object* material = FindFontTestObject(view, 10100);
    // Stops the test before a missing object's null pointer is used below.
    ASSERT_TRUE(font && texture && material);
    EXPECT_EQ(kClassIDFont, font->m_ClassID);
    EXPECT_EQ(kClassIDTexture2D, texture->m_ClassID);
    EXPECT_EQ(kClassIDMaterial, material->m_ClassID);
    EXPECT_EQ(kTexFormatAlpha8, texture->m_Fields["m_TextureFormat"].get<int>());
    const nlohmann::ordered_json& fields = font->m_Fields;
    EXPECT_EQ(10103, fields["m_Texture"]["pathID"].get<int>());
    EXPECT_EQ(10100, fields["m_DefaultMaterial"]["pathID"].get<int>());
    EXPECT_FALSE(fields["m_GridFont"].get<bool>());
    const int size = static_cast<int>(fields["m_FontSize"].get<float>());

    // The reference: FreeType's own metrics of the same file and size.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    ASSERT_EQ(0, FT_New_Face(library, kLiberationSans, 0, &face));
    // A width of 0 means the same as the height. The size must be set before the metrics are read,
    // since face->size holds the values for the chosen size.
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)));
    // FreeType gives these metrics in 1/64 pixel, so 960 would be 15.0. Dividing by a power of two
    // keeps the float exact, which lets the checks compare for equality.
    const float ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    EXPECT_EQ(ascent, fields["m_Ascent"].get<float>());
    EXPECT_EQ(static_cast<float>(face->size->metrics.height) / 64.0f, fields["m_LineSpacing"].get<float>());
    const nlohmann::ordered_json& characters = fields["m_CharacterRects"];
    // 0x20 to 0x7E gives 95 codes and 0xA0 to 0xFF gives 96, together 191.
    ASSERT_EQ(95u + 96u, characters.size()); // printable ASCII and Latin-1
    uint32_t previous = 0;
    for (const nlohmann::ordered_json& character : characters)
    {
        const uint32_t code = character["index"].get<uint32_t>();
        SCOPED_TRACE(code);
        // Strictly rising codes rule out duplicates as well as wrong order; starting from 0 also
        // rules out code 0.
        EXPECT_LT(previous, code);
        previous = code;
        // Each load overwrites face->glyph, so the checks below must finish with one character
        // before the next is loaded.
        ASSERT_EQ(0, FT_Load_Char(face, code, FT_LOAD_RENDER));
        EXPECT_EQ(static_cast<float>(face->glyph->advance.x) / 64.0f, character["width"].get<float>());
        const nlohmann::ordered_json& vert = character["vert"];
        EXPECT_EQ(static_cast<float>(face->glyph->bitmap_left), vert["x"].get<float>());
        // bitmap_top counts up from the baseline, and subtracting the ascent moves the origin to
        // the top of the line. With an ascent of 15, a top of 12 gives y = -3; 12 rows give height
        // -12, so the glyph ends at -15, on the baseline.
        EXPECT_EQ(static_cast<float>(face->glyph->bitmap_top) - ascent, vert["y"].get<float>());
        EXPECT_EQ(static_cast<float>(face->glyph->bitmap.width), vert["width"].get<float>());
        EXPECT_EQ(-static_cast<float>(face->glyph->bitmap.rows), vert["height"].get<float>());
    }
    // The face goes first, because closing the library also frees the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const nlohmann::ordered_json& kerning = fields["m_KerningValues"];
    // Starting at 1 keeps i - 1 from wrapping below zero; a table with no pairs or one pair
    // passes.
    for (size_t i = 1; i < kerning.size(); ++i)
    {
        const auto key = [&](size_t k)
        { return std::make_pair(kerning[k]["first"]["first"].get<int>(), kerning[k]["first"]["second"].get<int>()); };
        // Pairs compare by first character, then by second: (65, 86) comes before (65, 87), and
        // both before (66, 0). An equal neighbour fails too.
        EXPECT_LT(key(i - 1), key(i));
    }
}

TEST(DataBuildFont, TwoBuildsAreByteIdentical)
{
    ScratchFolder folder;
    WriteFontContent(folder);
    std::string error;
    DataBuild first, second;
    ASSERT_TRUE(first.Build(folder.Path("content"), error)) << error;
    ASSERT_TRUE(second.Build(folder.Path("content"), error)) << error;
    // Equal counts are required first, as the loop uses the index of one list in the other.
    ASSERT_EQ(first.GetFiles().size(), second.GetFiles().size());
    for (size_t i = 0; i < first.GetFiles().size(); ++i)
        EXPECT_EQ(first.GetFiles()[i].m_Bytes, second.GetFiles()[i].m_Bytes) << first.GetFiles()[i].m_Name;
}

TEST(DataBuildFont, AMissingFontFileFailsTheBuild)
{
    nlohmann::ordered_json fields;
    std::string error;
    EXPECT_FALSE(GenerateFontGlyphs({{"file", "/nonexistent/Font.ttf"}, {"size", 16}}, fields, error));
    EXPECT_EQ("cannot read the font file \"/nonexistent/Font.ttf\"", error);
    // The font file is readable in these two calls, so the refusal must come from the size of 0
    // and from "all" as the characters.
    EXPECT_FALSE(GenerateFontAtlas({{"file", kLiberationSans}, {"size", 0}}, fields, error));
    EXPECT_FALSE(GenerateFontAtlas({{"file", kLiberationSans}, {"size", 16}, {"characters", "all"}}, fields, error));

    ScratchFolder folder;
    WriteFontContent(folder);
    // Must follow WriteFontContent, which copies the real Arial.json to this path. build.json
    // still lists the file, so the build itself reaches the unreadable font.
    folder.Write("content/resources/Arial.json", R"({"objects": [{"class": "Font", "name": "Arial", "pathID": 10102,
        "generator": "FontGlyphs", "arguments": {"file": "/nonexistent/Font.ttf", "size": 16}}]})");
    DataBuild build;
    EXPECT_FALSE(build.Build(folder.Path("content"), error));
    EXPECT_NE(std::string::npos, error.find("cannot read the font file")) << error;
}
