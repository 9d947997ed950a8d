// FontContent: rasterizes the glyphs once per generator call and lays them out in an atlas.
#include "tools/databuild/FontContent.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Image.h"
#include "tools/databuild/TextureContent.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using json = nlohmann::ordered_json;

namespace
{
// Renders a font's characters with FreeType and produces two sets of fields from them: an Alpha8
// atlas texture, and the font's glyph rectangles, metrics and kerning. BakeFont does the shared
// work: it checks the arguments, renders the glyphs, packs them into rows and collects the kerning
// pairs. GenerateFontAtlas and GenerateFontGlyphs each run it anew and share no state, so texture
// and rectangles fit together only when both are given the same arguments and font file.
constexpr int kAtlasWidth = 256;
constexpr int kMaxSize = 256;
// Blank pixels kept between glyphs and along the atlas border, so that filtered sampling at a
// glyph's edge does not pick up its neighbour.
constexpr int kPadding = 1;

// The y member changes meaning while baking: during packing it is the glyph's top row counted from
// the top of the atlas, and after the flip its bottom row counted from the bottom. The pixels are
// tightly packed, one byte each, width times height in all.
struct BakedGlyph
{
    int code;
    float advance; // pixels
    int bearingX, top, width, height;
    int x, y;                    // bottom-left corner in the atlas (row 0 at the bottom)
    std::vector<uint8_t> pixels; // rows top first
};

struct BakedFont
{
    float lineSpacing = 0.0f;
    float ascent = 0.0f;
    int atlasHeight = 0;
    std::vector<BakedGlyph> glyphs;                             // in code order
    std::vector<std::pair<std::pair<int, int>, float>> kerning; // sorted by pair
};

// Closes the library and the face on every path out.
struct FreeTypeSession
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeSession()
    {
        // The face goes first, because FT_Done_FreeType also destroys the faces of its library and
        // would leave this pointer dangling. The null checks cover a start or a font load that
        // failed.
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// Fills codes in ascending order without duplicates, which the packing and the kerning order rely
// on. Without a "characters" argument it gives 32 to 126 and 160 to 255, 191 codes that leave out
// the control characters.
bool ReadCharacters(const json& arguments, std::vector<int>& codes, std::string& error)
{
    if (!arguments.contains("characters"))
    {
        for (int c = 32; c <= 126; ++c)
            codes.push_back(c);
        for (int c = 160; c <= 255; ++c)
            codes.push_back(c);
        return true;
    }
    const json& ranges = arguments["characters"];
    if (!ranges.is_array())
    {
        error = "\"characters\" must be a list of [first, last] ranges";
        return false;
    }
    for (const json& range : ranges)
    {
        // The type tests come first so that the get calls cannot throw. The bounds are compared as
        // 64-bit values, so a huge number is refused instead of wrapping into range when it is
        // read as int below.
        if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() || !range[1].is_number_integer() ||
            range[0].get<int64_t>() < 0 || range[0].get<int64_t>() > range[1].get<int64_t>() ||
            range[1].get<int64_t>() > 0xFFFF)
        {
            error = "\"characters\" must be a list of [first, last] ranges of 16-bit codes";
            return false;
        }
        for (int c = range[0].get<int>(); c <= range[1].get<int>(); ++c)
            codes.push_back(c);
    }
    // Ranges may overlap: [65, 70] and [68, 72] give 65 to 72 once each. The sort must come first,
    // because std::unique only drops neighbouring duplicates.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return true;
}

// On failure the baked font may be partly filled, and both callers discard it.
bool BakeFont(const json& arguments, BakedFont& baked, std::string& error)
{
    const char* const kUsage = "expected the arguments {\"file\": font file, \"size\": pixels, \"characters\": "
                               "[[first, last], ...]}";
    if (!arguments.is_object() || !arguments.value("file", json()).is_string() ||
        !arguments.value("size", json()).is_number_integer())
    {
        error = kUsage;
        return false;
    }
    // Unknown keys are refused, so a misspelt "characters" gives an error instead of silently
    // baking the default set.
    for (json::const_iterator it = arguments.begin(); it != arguments.end(); ++it)
    {
        if (it.key() != "file" && it.key() != "size" && it.key() != "characters")
        {
            error = kUsage;
            return false;
        }
    }
    const std::string file = arguments["file"].get<std::string>();
    const int64_t size = arguments["size"].get<int64_t>();
    if (size < 1 || size > kMaxSize)
    {
        error = "the font size must be 1 to " + std::to_string(kMaxSize) + " pixels";
        return false;
    }
    std::vector<int> codes;
    if (!ReadCharacters(arguments, codes, error))
        return false;

    FreeTypeSession session;
    if (FT_Init_FreeType(&session.library) != 0)
    {
        error = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(session.library, file.c_str(), 0, &session.face) != 0)
    {
        error = "cannot read the font file \"" + file + "\"";
        return false;
    }
    FT_Face face = session.face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
    {
        error = "the font file \"" + file + "\" has no " + std::to_string(size) + "-pixel size";
        return false;
    }
    // FreeType gives these metrics in 1/64 pixel, so a height of 1216 is 19 pixels. The glyph
    // advances and kerning below are in the same unit.
    baked.lineSpacing = static_cast<float>(face->size->metrics.height) / 64.0f;
    baked.ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;

    for (int code : codes)
    {
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        // Index 0 is the font's missing glyph. Other characters the font lacks are skipped and get
        // no entry, while the space goes on with glyph 0.
        if (glyphIndex == 0 && code != 32)
            continue; // not in the font
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER) != 0)
        {
            error = "FreeType could not render character " + std::to_string(code) + " of \"" + file + "\"";
            return false;
        }
        // The slot belongs to the face and is overwritten by the next FT_Load_Glyph, so everything
        // needed is copied out in this pass.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        BakedGlyph glyph;
        glyph.code = code;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.bearingX = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.x = glyph.y = 0;
        glyph.pixels.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int row = 0; row < glyph.height; ++row)
        {
            // The pitch is the distance in bytes between rows and may differ from the width, hence
            // the copy row by row.
            const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            std::copy(source, source + glyph.width, glyph.pixels.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
        }
        // The widest glyph that fits is 254 pixels. The row packing relies on this, since starting
        // a new row does not help a glyph wider than that.
        if (glyph.width + 2 * kPadding > kAtlasWidth)
        {
            error = "character " + std::to_string(code) + " is wider than the atlas at this size";
            return false;
        }
        baked.glyphs.push_back(std::move(glyph));
    }

    // Rows from the top of the atlas down, in code order; y is turned bottom-up afterwards.
    int penX = kPadding, rowTop = kPadding, rowHeight = 0;
    for (BakedGlyph& glyph : baked.glyphs)
    {
        // With penX at 240, a glyph 20 wide would need 261 columns and so starts a new row. The
        // new row begins below the tallest glyph of the one before.
        if (penX + glyph.width + kPadding > kAtlasWidth)
        {
            penX = kPadding;
            rowTop += rowHeight + kPadding;
            rowHeight = 0;
        }
        glyph.x = penX;
        glyph.y = rowTop; // top row for now
        penX += glyph.width + kPadding;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    const int used = rowTop + rowHeight + kPadding;
    int height = 1;
    // Rounds up to a power of two: 300 used rows give an atlas 512 high. With no glyphs at all,
    // used is 2 and so is the height.
    while (height < used)
        height *= 2;
    if (height > 4096)
    {
        error = "the glyphs do not fit a 256 x 4096 atlas at this size";
        return false;
    }
    baked.atlasHeight = height;
    // In an atlas 256 high, a glyph 20 high whose top row is 1 gets y = 256 - 1 - 20 = 235. It
    // fills rows 235 to 254 and leaves row 255 as the border.
    for (BakedGlyph& glyph : baked.glyphs)
        glyph.y = height - glyph.y - glyph.height;

    if (FT_HAS_KERNING(face))
    {
        // Tries every ordered pair, as kerning for "AV" and "VA" can differ; 191 glyphs make 36481
        // lookups. Both loops run in code order, which leaves the list sorted by pair without a
        // sort.
        for (const BakedGlyph& left : baked.glyphs)
        {
            const FT_UInt leftIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(left.code));
            for (const BakedGlyph& right : baked.glyphs)
            {
                FT_Vector delta;
                const FT_UInt rightIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(right.code));
                // Pairs without an adjustment are left out of the list.
                if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) == 0 && delta.x != 0)
                    baked.kerning.push_back(
                        std::make_pair(std::make_pair(left.code, right.code), static_cast<float>(delta.x) / 64.0f));
            }
        }
    }
    return true;
}

json Rect(float x, float y, float width, float height)
{
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}
} // namespace

bool GenerateFontAtlas(const json& arguments, json& fields, std::string& error)
{
    BakedFont baked;
    if (!BakeFont(arguments, baked, error))
        return false;
    Image atlas(kAtlasWidth, baked.atlasHeight, kTexFormatAlpha8);
    // Cleared first because the glyph copies below never write the padding or the unused ends of
    // rows.
    std::fill(atlas.GetData(), atlas.GetData() + static_cast<size_t>(atlas.GetRowBytes()) * baked.atlasHeight, 0);
    for (const BakedGlyph& glyph : baked.glyphs)
    {
        for (int row = 0; row < glyph.height; ++row)
        {
            // Glyph rows are stored top first while atlas row 0 is the bottom, so rows are written
            // in reverse. For y = 235 and height 20, glyph row 0 goes to atlas row 254 and row 19
            // to row 235.
            uint8_t* target = atlas.GetRowPtr(glyph.y + glyph.height - 1 - row) + glyph.x;
            std::copy(glyph.pixels.begin() + static_cast<ptrdiff_t>(row) * glyph.width,
                      glyph.pixels.begin() + static_cast<ptrdiff_t>(row + 1) * glyph.width, target);
        }
    }
    std::vector<const Image*> pictures(1, &atlas);
    return MakeTextureFields(kClassIDTexture2D, pictures, "Alpha8", false, fields, error);
}

bool GenerateFontGlyphs(const json& arguments, json& fields, std::string& error)
{
    BakedFont baked;
    if (!BakeFont(arguments, baked, error))
        return false;
    const float width = static_cast<float>(kAtlasWidth), height = static_cast<float>(baked.atlasHeight);
    json characters = json::array();
    for (const BakedGlyph& glyph : baked.glyphs)
    {
        // The uv rectangle is a fraction of the atlas, so x = 64 gives 0.25. The vert rectangle
        // starts at the glyph's top edge measured from the ascent line and runs down with a
        // negative height: a top of 12 under an ascent of 15 gives y = -3. An empty glyph gets a
        // plain 0 instead of a negative zero.
        characters.push_back(
            {{"index", glyph.code},
             {"uv", Rect(glyph.x / width, glyph.y / height, glyph.width / width, glyph.height / height)},
             {"vert",
              Rect(static_cast<float>(glyph.bearingX), static_cast<float>(glyph.top) - baked.ascent,
                   static_cast<float>(glyph.width), glyph.height == 0 ? 0.0f : -static_cast<float>(glyph.height))},
             {"width", glyph.advance}});
    }
    json kerning = json::array();
    for (const auto& pair : baked.kerning)
        kerning.push_back(
            {{"first", {{"first", pair.first.first}, {"second", pair.first.second}}}, {"second", pair.second}});
    // Reading "size" as int again is fine here, because BakeFont has already refused anything but
    // an integer from 1 to 256.
    fields = {{"m_AsciiStartOffset", 0},
              {"m_Kerning", 1.0},
              {"m_LineSpacing", baked.lineSpacing},
              {"m_ConvertCase", 0},
              {"m_CharacterRects", characters},
              {"m_KerningValues", kerning},
              {"m_GridFont", false},
              {"m_FontSize", static_cast<float>(arguments["size"].get<int>())},
              {"m_Ascent", baked.ascent}};
    return true;
}
