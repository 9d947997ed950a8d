// The review outputs: captured pages on one labelled sheet, every sound in one WAV file.
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/ContactSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// A flat page of one colour.
std::string WritePage(const ScratchFolder& folder, const std::string& name, int width, int height, const uint8_t rgb[3])
{
    // RGB24 takes three bytes a pixel, hence x * 3 below; going through GetRowPtr keeps the fill
    // right if rows are padded.
    Image image(width, height, kTexFormatRGB24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(image.GetRowPtr(y) + x * 3, rgb, 3);
    const std::string path = folder.Path(name + ".png");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // helper must return the path.
    EXPECT_TRUE(EncodeImageToPNGFile(image, path));
    return path;
}

// Receives the decoded sheet: AllocateImage makes the image in the format it is asked for, and
// GetImageReference then hands out a view of it, or an empty reference while nothing is allocated.
class SheetTarget : public ImageDecodeTarget
{
public:
    ImageReference GetImageReference() override
    {
        return m_Image ? static_cast<ImageReference&>(*m_Image) : ImageReference();
    }
    bool HasMipMap() const override { return false; }
    bool CanHoldImage(int, int, TextureFormat) const override { return true; }
    bool AllocateImage(int width, int height, TextureFormat format, bool, int) override
    {
        // The format is the caller's choice. FindColour and the label check read four bytes a
        // pixel with the colour in bytes 1 to 3, so they hold for an ARGB32 result.
        m_Image.reset(new Image(width, height, format));
        return true;
    }
    void ApplyAndRebuildMipMaps() override {}
    std::unique_ptr<Image> m_Image;
};

// The top-left corner (rows from the top) of the pixels of exactly this colour, and their count.
struct Found
{
    // Stays at -1 when no pixel matches, with count at 0.
    int x = -1, y = -1;
    long count = 0;
};
Found FindColour(const Image& image, const uint8_t rgb[3])
{
    Found found;
    const int height = image.GetHeight();
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // ARGB32, rows bottom first.
            const uint8_t* p = image.GetRowPtr(height - 1 - row) + x * 4;
            if (p[1] == rgb[0] && p[2] == rgb[1] && p[3] == rgb[2])
            {
                // Rows are scanned from the top and left to right, so the first match is the
                // top-left corner of a solid rectangle. Later matches add to the count alone.
                if (found.count++ == 0)
                    found.x = x, found.y = row;
            }
        }
    return found;
}
} // namespace

TEST(DataBuildSheet, PagesSitInOrderUnderTheirLabels)
{
    ScratchFolder folder;
    // Two channels of both colours are 10, so page pixels cannot pass the label check, which wants
    // all three above 150.
    const uint8_t red[3] = {250, 10, 10}, blue[3] = {10, 10, 250};
    const std::string first = WritePage(folder, "first", 40, 30, red);
    const std::string second = WritePage(folder, "second", 40, 30, blue);
    std::string error;
    ASSERT_TRUE(ComposeSheet(folder.Path("sheet.png"), {first, second}, error)) << error;

    const std::vector<uint8_t> bytes = ReadFileBytes(folder.Path("sheet.png"));
    SheetTarget sheet;
    // The image pointer is tested too, since the lines below dereference it.
    ASSERT_TRUE(DecodePNG(sheet, bytes.data(), bytes.size()) && sheet.m_Image);
    const Found a = FindColour(*sheet.m_Image, red), b = FindColour(*sheet.m_Image, blue);
    // Each page whole and unscaled; the second beside the first, on the same row.
    EXPECT_EQ(40 * 30, a.count);
    EXPECT_EQ(40 * 30, b.count);
    EXPECT_EQ(a.y, b.y);
    // Strictly greater: the first page covers a.x to a.x + 39, so at least one column separates
    // the two.
    EXPECT_GT(b.x, a.x + 40);
    // A label above each page: light text pixels in the rows just above it.
    for (const Found& page : {a, b})
    {
        int light = 0;
        // The band is at most 22 rows and stops at the sheet's top edge: a page at row 10 gives
        // rows 0 to 9. A page that was not found has y at -1, which leaves the loop empty and the
        // count at 0.
        for (int row = std::max(0, page.y - 22); row < page.y; ++row)
            for (int x = page.x; x < page.x + 40; ++x)
            {
                const uint8_t* p = sheet.m_Image->GetRowPtr(sheet.m_Image->GetHeight() - 1 - row) + x * 4;
                light += p[1] > 150 && p[2] > 150 && p[3] > 150;
            }
        EXPECT_GT(light, 10) << "no label above the page at " << page.x;
    }
}

TEST(DataBuildSheet, APageThatIsNotAPictureFailsNamingIt)
{
    ScratchFolder folder;
    folder.Write("broken.png", "not a picture");
    std::string error;
    EXPECT_FALSE(ComposeSheet(folder.Path("sheet.png"), {folder.Path("broken.png")}, error));
    EXPECT_NE(std::string::npos, error.find("broken.png")) << error;
    // The error string is reused, so finding the second name shows that this call reported its own
    // failure.
    EXPECT_FALSE(ComposeSheet(folder.Path("sheet.png"), {folder.Path("missing.png")}, error));
    EXPECT_NE(std::string::npos, error.find("missing.png")) << error;
}

// Sounds half a second apart, silence between, their offsets listed; a loop twice over, starting
// from silence.
TEST(DataBuildSheet, SoundsFollowEachOtherHalfASecondApart)
{
    ScratchFolder folder;
    folder.Write("Sounds.json", R"({"objects": [
        {"class": "AudioClip", "name": "Beep", "generator": "Synth", "arguments": {"seconds": 0.1, "seed": 1,
         "layers": [{"tone": 440}]}},
        {"class": "Texture2D", "name": "NotASound"},
        {"class": "AudioClip", "name": "Hiss", "generator": "Synth", "arguments": {"seconds": 0.2, "seed": 2,
         "layers": [{"noise": "white"}]}},
        {"class": "AudioClip", "name": "Hum", "generator": "Synth", "arguments": {"seconds": 0.1, "seed": 3,
         "loop": true, "layers": [{"tone": 220}]}}
    ]})");
    std::string error;
    ASSERT_TRUE(ComposeSoundSheet(folder.Path("s.wav"), folder.Path("s.txt"), {folder.Path("Sounds.json")}, error))
        << error;
    // Start times add up length and gap: Beep 0.0 + 0.1 + 0.5 = 0.6 for Hiss, then 0.6 + 0.2 + 0.5
    // = 1.3 for Hum, whose 0.1 seconds count twice. The Texture2D gets no line.
    EXPECT_EQ("0.000 0.100 Beep\n0.600 0.200 Hiss\n1.300 0.200 Hum (loop, twice)\n",
              std::string(reinterpret_cast<const char*>(ReadFileBytes(folder.Path("s.txt")).data()),
                          ReadFileBytes(folder.Path("s.txt")).size()));
    const std::vector<uint8_t> wav = ReadFileBytes(folder.Path("s.wav"));
    // At 22050 samples a second, 0.1 seconds are 2205 samples, the half-second gap 11025 and 0.2
    // seconds 4410. Hum's two rounds also make 4410, and the sum is 33075.
    const size_t samples = 2205 + 11025 + 4410 + 11025 + 4410;
    // A 44-byte header, then two bytes a sample: 44 + 66150 = 66194. An ASSERT, because the checks
    // below index into these bytes.
    ASSERT_EQ(44 + 2 * samples, wav.size());
    EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
    EXPECT_EQ(0, std::memcmp(wav.data() + 8, "WAVEfmt ", 8));
    for (size_t i = 2205; i < 2205 + 11025; ++i)
        ASSERT_EQ(0, wav[44 + 2 * i] | wav[44 + 2 * i + 1]) << "sample " << i << " of the gap";
    // Hum's first sample is number 28665, at byte 44 + 57330 = 57374.
    const size_t hum = 2205 + 11025 + 4410 + 11025;
    EXPECT_EQ(0, wav[44 + 2 * hum] | wav[44 + 2 * hum + 1]) << "the loop starts from silence";

    EXPECT_FALSE(ComposeSoundSheet(folder.Path("s.wav"), folder.Path("s.txt"), {folder.Path("none.json")}, error));
    EXPECT_NE(std::string::npos, error.find("none.json")) << error;
}
