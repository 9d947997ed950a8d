// Decoding is checked against libpng's own simplified reader and against the pixels our fixtures
// were written from; the fixtures are written here with the libraries' writers.
#include "Runtime/Graphics/ImageFiles.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace
{
// A texture's first image as the decoders see it; refuses sizes above 10000 like a texture.
class ImageFilesTestTarget : public ImageDecodeTarget
{
public:
    // An empty view until the first allocation succeeds, which is the state of a fresh texture
    // without pixels.
    ImageReference GetImageReference() override { return m_Image ? ImageReference(*m_Image) : ImageReference(); }
    bool HasMipMap() const override { return false; }
    bool CanHoldImage(int width, int height, TextureFormat) const override
    {
        // Counts the calls made by AllocateImage as well as those made by a decoder, so a count of
        // 1 with no allocation means the question came from the decoder itself. The counter is
        // mutable because the question is const.
        ++m_SizeQuestions;
        return width >= 0 && width <= 10000 && height >= 0 && height <= 10000;
    }
    bool AllocateImage(int width, int height, TextureFormat format, bool, int) override
    {
        if (!CanHoldImage(width, height, format))
            return false;
        // Replaces the image even when size and format are unchanged, so a needless reallocation
        // by a decoder shows up in m_Allocations. A test's own calls count too.
        m_Image.reset(new Image(width, height, format));
        ++m_Allocations;
        return true;
    }
    void ApplyAndRebuildMipMaps() override { ++m_Applied; }

    std::unique_ptr<Image> m_Image;
    int m_Allocations = 0;
    int m_Applied = 0;
    mutable int m_SizeQuestions = 0;
};

// libpng's write callback: the io pointer given to png_set_write_fn is the output vector, and each
// piece of the file is appended to it in the order written.
void AppendPNGFixtureBytes(png_structp png, png_bytep data, png_size_t length)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

struct PNGFixture
{
    // Used for failure messages only; the other fields shape the file.
    const char* name;
    int width, height, colorType, bitDepth, interlace;
    bool transparency;
};

// Rows of deterministic bytes, top row first, in the file's own packing.
std::vector<uint8_t> WritePNGFixture(const PNGFixture& f)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back here. The caller then gets an empty file, which
    // the reference reader cannot decode either.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendPNGFixtureBytes, nullptr);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType, f.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    png_byte alphas[256];
    // The casts wrap modulo 256, so entry 2 is (14, 253, 6) and alpha 7 is 259 - 256 = 3. Since 37
    // is odd, the 256 alphas all differ, and a mixed-up index is visible in the result.
    for (int i = 0; i < 256; ++i)
    {
        palette[i] =
            png_color{static_cast<png_byte>(i * 7), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 3)};
        alphas[i] = static_cast<png_byte>(i * 37);
    }
    // The table has as many entries as the bit depth can index (4 for 2 bits), so whatever bits
    // the row bytes below hold, they name an existing entry.
    if (f.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 1 << f.bitDepth);
    if (f.transparency)
        png_set_tRNS(png, info, alphas, 1 << f.bitDepth, nullptr);
    png_write_info(png, info);
    // The packed size of a row: 9 pixels of 2 bits are 18 bits, so 3 bytes. Filling bytes instead
    // of pixels lets one loop serve every depth and colour type.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(f.height, std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < f.height; ++y)
    {
        for (size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<png_byte>((y * 131 + i * 29 + 7) ^ (i >> 2));
        pointers.push_back(rows[y].data());
    }
    // Takes the whole table of rows because an Adam7 file needs several passes over the picture;
    // png_write_image makes those passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libpng's simplified reader as ARGB, top row first.
std::vector<uint8_t> ReadPNGReference(const std::vector<uint8_t>& file)
{
    // The simplified reader requires a zeroed structure with its version set before the first
    // call. An empty result stands for a failure in either step.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    // Alpha first, 8 bits a channel, the byte order of ARGB32. The row stride of 0 below means
    // tightly packed rows, top row first, so the result compares directly with TopRowFirst.
    image.format = PNG_FORMAT_ARGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}

std::vector<uint8_t> TopRowFirst(const ImageReference& image)
{
    std::vector<uint8_t> pixels;
    // Image row 0 is the bottom of the picture, so the walk starts at the highest row. Copying
    // width times pixel size leaves out any padding a row may have.
    for (int y = image.GetHeight() - 1; y >= 0; --y)
        pixels.insert(pixels.end(), image.GetRowPtr(y),
                      image.GetRowPtr(y) + image.GetWidth() * image.GetBytesPerPixel());
    return pixels;
}

// A JPEG of grey or RGB rows, top row first, at quality 100; progressive on request.
std::vector<uint8_t> WriteJPEGFixture(int width, int height, int components, const std::vector<uint8_t>& pixels,
                                      bool progressive = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The standard error manager ends the process on a fatal error, so this writer has no failure
    // result. The manager must live as long as the compressor that points to it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // Must be set before jpeg_set_defaults, which chooses the file's colour space and sampling
    // from it. The quality and progression calls in turn adjust what the defaults set up.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[static_cast<size_t>(info.next_scanline) * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are valid only after jpeg_finish_compress has flushed the output.
    // jpeg_mem_dest allocates with malloc and leaves the buffer to the caller, hence the copy and
    // the free.
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

void ExpectQuestionMark(const ImageFilesTestTarget& target)
{
    // A fatal assertion leaves only this helper, not the calling test, but it keeps the lines
    // below from dereferencing a null image.
    ASSERT_TRUE(target.m_Image);
    EXPECT_TRUE(IsSameFormatAndSize(*target.m_Image, 8, 8, kTexFormatRGB24));
    EXPECT_EQ(0, std::memcmp(kQuestionMarkPixels, target.m_Image->GetData(), sizeof(kQuestionMarkPixels)));
}
} // namespace

TEST(ImageFilesTest, PNGsDecodeAsLibpngReadsThemBottomRowFirst)
{
    // The rows cover the conversions to ARGB32: adding opaque alpha, palette lookup with and
    // without alpha, widening 1, 2 and 4 bit grey, spreading grey over three channels, and
    // interlacing. Odd widths leave unused bits at the end of the packed rows.
    const PNGFixture fixtures[] = {
        {"RGB", 5, 3, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false},
        {"RGBA", 4, 4, PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, false},
        {"palette with tRNS", 7, 3, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true},
        {"palette 2 bits", 9, 2, PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE, false},
        {"grey 1 bit", 11, 3, PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false},
        {"grey 2 bits", 6, 2, PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, false},
        {"grey 4 bits", 5, 5, PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_NONE, false},
        {"grey 8 bits", 3, 3, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false},
        {"grey with alpha", 3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"Adam7", 13, 11, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, false},
    };
    for (const PNGFixture& f : fixtures)
    {
        const std::vector<uint8_t> file = WritePNGFixture(f);
        const std::vector<uint8_t> reference = ReadPNGReference(file);
        // Stops a fixture that failed to write or read from being compared as an empty picture.
        ASSERT_FALSE(reference.empty()) << f.name;
        ImageFilesTestTarget target;
        EXPECT_TRUE(LoadImageIntoTexture(target, file.data(), file.size())) << f.name;
        ASSERT_TRUE(target.m_Image) << f.name;
        EXPECT_TRUE(IsSameFormatAndSize(*target.m_Image, f.width, f.height, kTexFormatARGB32)) << f.name;
        EXPECT_EQ(reference, TopRowFirst(*target.m_Image)) << f.name;
        // One apply per load, although the JPEG decoder was tried and failed before the PNG one.
        EXPECT_EQ(1, target.m_Applied);
    }

    // 16-bit channels keep their high bytes.
    const std::vector<uint8_t> wide =
        WritePNGFixture({"RGB 16", 2, 1, PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, false});
    ImageFilesTestTarget target;
    ASSERT_TRUE(DecodePNG(target, wide.data(), wide.size()));
    const uint8_t* p = target.m_Image->GetData();
    // The fixture's row bytes are 7, 36, 65, 94, 122, 153. The high byte of each big-endian
    // channel is at 0, 2 and 4, giving 7, 65, 122 after the opaque alpha.
    EXPECT_EQ(std::vector<int>({255, 7, 65, 122}), std::vector<int>({p[0], p[1], p[2], p[3]}));
}

TEST(ImageFilesTest, ATextureOfThePicturesSizeAndFormatKeepsItsBuffer)
{
    const std::vector<uint8_t> file =
        WritePNGFixture({"RGBA", 64, 64, PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, false});
    ImageFilesTestTarget target;
    target.AllocateImage(64, 64, kTexFormatARGB32, false, 1);
    const uint8_t* buffer = target.m_Image->GetData();
    ASSERT_TRUE(DecodePNG(target, file.data(), file.size()));
    // The one allocation is the test's own call above; the decoder wrote into the existing buffer,
    // as the unchanged address confirms.
    EXPECT_EQ(1, target.m_Allocations);
    EXPECT_EQ(buffer, target.m_Image->GetData());

    target.AllocateImage(64, 64, kTexFormatRGB24, false, 1);
    ASSERT_TRUE(DecodePNG(target, file.data(), file.size()));
    // Two allocations by the test and one by the decoder: the size matches, but RGB24 cannot take
    // a PNG's ARGB32 pixels.
    EXPECT_EQ(3, target.m_Allocations);
    EXPECT_EQ(kTexFormatARGB32, target.m_Image->GetFormat());
}

TEST(ImageFilesTest, UndecodableDataLeavesTheQuestionMarkAndAnswersFalse)
{
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    const std::vector<uint8_t> png = WritePNGFixture({"RGB", 5, 3, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false});
    // The picture data stops short. A PNG cut this way fails as a whole, whereas a cut JPEG is
    // accepted with the rows it has.
    const std::vector<uint8_t> cutPNG(png.begin(), png.begin() + png.size() / 2);
    // One pixel over the 10000 the test target accepts, in a file that is otherwise valid.
    const std::vector<uint8_t> tooWide =
        WritePNGFixture({"wide", 10001, 1, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false});
    for (const std::vector<uint8_t>* bytes : {&junk, &cutPNG, &tooWide})
    {
        ImageFilesTestTarget target;
        // The target starts at the placeholder's size but in another format, so the check below
        // passes only if the image was really replaced by an RGB24 one.
        target.AllocateImage(8, 8, kTexFormatARGB32, false, 1);
        EXPECT_FALSE(LoadImageIntoTexture(target, bytes->data(), bytes->size())) << bytes->size();
        ExpectQuestionMark(target);
        EXPECT_EQ(1, target.m_Applied);
    }
    // No bytes and no image: the placeholder has to be allocated from nothing.
    ImageFilesTestTarget empty;
    EXPECT_FALSE(LoadImageIntoTexture(empty, nullptr, 0));
    ExpectQuestionMark(empty);
}

TEST(ImageFilesTest, JPEGsDecodeToRGB24BottomRowFirst)
{
    // 3 x 2 grey: the top row lands in image row 1, grey fills red, green and blue.
    const std::vector<uint8_t> grey = {0, 128, 255, 60, 200, 30};
    const std::vector<uint8_t> file = WriteJPEGFixture(3, 2, 1, grey);
    ImageFilesTestTarget target;
    ASSERT_TRUE(LoadImageIntoTexture(target, file.data(), file.size()));
    ASSERT_TRUE(IsSameFormatAndSize(*target.m_Image, 3, 2, kTexFormatRGB24));
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            const uint8_t* p = target.m_Image->GetRowPtr(1 - y) + x * 3;
            EXPECT_EQ(p[0], p[1]);
            EXPECT_EQ(p[0], p[2]);
            // JPEG loses a little even at quality 100, hence the tolerance of 3.
            EXPECT_NEAR(grey[y * 3 + x], p[0], 3) << x << ", " << y;
        }
    }

    // A cut file still decodes its first rows (noise, so that the scan is most of the file).
    const int width = 32, height = 64;
    std::vector<uint8_t> rgb(width * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const std::vector<uint8_t> whole = WriteJPEGFixture(width, height, 3, rgb);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    ImageFilesTestTarget partial;
    // Succeeds because a read past the end supplies an end-of-image marker with only a warning.
    ASSERT_TRUE(DecodeJPEG(partial, cut.data(), cut.size()));
    ASSERT_TRUE(IsSameFormatAndSize(*partial.m_Image, width, height, kTexFormatRGB24));
    // Its first band of rows is what the whole file gives there.
    ImageFilesTestTarget full;
    ASSERT_TRUE(DecodeJPEG(full, whole.data(), whole.size()));
    const std::vector<uint8_t> first = TopRowFirst(*partial.m_Image), reference = TopRowFirst(*full.m_Image);
    // (Smooth chroma upsampling reads ahead into the next band, so the last rows of a band may differ.)
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + width * 8 * 3, reference.begin()))
        << std::mismatch(first.begin(), first.end(), reference.begin()).first - first.begin();
    // Guards the test itself: were the two pictures equal, the cut would have removed nothing that
    // matters.
    EXPECT_FALSE(std::equal(first.begin(), first.end(), reference.begin()));
}

// A few hundred bytes whose header names a huge picture: a progressive JPEG of 30000 x 30000
// would have libjpeg keep 2.7 GB of coefficients before the texture saw the size. The target is
// asked from the header, and nothing is decoded or allocated.
TEST(ImageFilesTest, PicturesTheTargetCannotHoldAreRefusedFromTheirHeader)
{
    const std::vector<uint8_t> pixels(16 * 16 * 3, 90);
    // Progressive, so that the frame header is marked FF C2, the pair searched for below.
    std::vector<uint8_t> jpeg = WriteJPEGFixture(16, 16, 3, pixels, true);
    const uint8_t sof2[] = {0xFF, 0xC2};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), sof2, sof2 + 2);
    ASSERT_NE(jpeg.end(), frame);
    const size_t at = static_cast<size_t>(frame - jpeg.begin());
    // Marker, length, precision, then height and width, big-endian.
    jpeg[at + 5] = jpeg[at + 7] = 30000 >> 8;
    // 30000 is 117 * 256 + 48, so the high bytes at 5 and 7 get 117 and the low bytes at 6 and 8
    // get 48.
    jpeg[at + 6] = jpeg[at + 8] = 30000 & 0xFF;

    std::vector<uint8_t> png = WritePNGFixture({"RGB", 1, 1, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false});
    // IHDR's width and height, then its CRC over type and data again.
    for (size_t i : {16u, 20u})
    {
        // The width starts at byte 16, after the 8-byte signature, the 4-byte chunk length and the
        // 4-byte type; the height follows at 20. Both are big-endian.
        png[i] = 0, png[i + 1] = 0, png[i + 2] = 30000 >> 8, png[i + 3] = 30000 & 0xFF;
    }
    // The CRC-32 that PNG uses, over bytes 12 to 28: 4 of type and 13 of data. With a stale CRC
    // libpng would reject the header as corrupt, and the target would not be asked about the size.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i)
    {
        crc ^= png[i];
        // 0 minus the low bit is all ones when that bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));

    for (const std::vector<uint8_t>* file : {&jpeg, &png})
    {
        ImageFilesTestTarget target;
        EXPECT_FALSE(DecodeJPEG(target, file->data(), file->size()));
        EXPECT_FALSE(DecodePNG(target, file->data(), file->size()));
        // Both decoders see both files, yet the count is 1: the decoder for the other format gives
        // up before it has a size to ask about.
        EXPECT_EQ(1, target.m_SizeQuestions) << file->size();
        EXPECT_EQ(0, target.m_Allocations);
    }
    // Within the limit, the same headers decode (what the data holds, the rest as the library leaves it).
    jpeg[at + 5] = jpeg[at + 7] = 0;
    jpeg[at + 6] = jpeg[at + 8] = 40;
    ImageFilesTestTarget target;
    ASSERT_TRUE(DecodeJPEG(target, jpeg.data(), jpeg.size()));
    EXPECT_TRUE(IsSameFormatAndSize(*target.m_Image, 40, 40, kTexFormatRGB24));
}

TEST(ImageFilesTest, EncodingPicksTheColourTypeAndRoundTrips)
{
    Image rgb565(3, 2, kTexFormatRGB565);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageToPNG(rgb565, file));
    // Makes reading byte 25 valid. It follows 8 bytes of signature, 8 of length and type, 8 of
    // width and height, and 1 of bit depth.
    ASSERT_GT(file.size(), 26u);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, file[25]); // IHDR's colour type

    Image argb(5, 3, kTexFormatARGB32);
    // Gives the pixels varied alphas, 0 in the first one. Its colour bytes 17, 34, 51 must survive
    // the round trip too, so nothing may be multiplied by alpha.
    for (int i = 0; i < 5 * 3 * 4; ++i)
        argb.GetData()[i] = static_cast<uint8_t>(i * 17);
    ASSERT_TRUE(EncodeImageToPNG(argb, file));
    EXPECT_EQ(PNG_COLOR_TYPE_RGBA, file[25]);
    ImageFilesTestTarget target;
    ASSERT_TRUE(DecodePNG(target, file.data(), file.size()));
    // No flip is needed: the encoder writes the top row first and the decoder puts it back in the
    // highest row.
    EXPECT_EQ(0, std::memcmp(argb.GetData(), target.m_Image->GetData(), 5 * 3 * 4));

    // A picture without pixels is refused, and the PNG left in the vector by the previous call is
    // cleared.
    EXPECT_FALSE(EncodeImageToPNG(Image(0, 3, kTexFormatRGB24), file));
    EXPECT_TRUE(file.empty());
}
