// Texture2D without a device: allocation and its refusals, the transfer and the checks of the
// pixel read, extraction (scaled and padded), mip counts, texture users and deviceless IDs.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ETC1Decompression.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Texture2DDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using Texture2DPtr = std::unique_ptr<Texture2D, Texture2DDeleter>;

Texture2DPtr NewTexture2D()
{
    RegisterEngineClassesForTests();
    return Texture2DPtr(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
}

// Byte offsets of fields in a written Texture2D with an empty name.
enum Texture2DFieldOffset
{
    kWidthOffset = 4,
    kHeightOffset = 8,
    kCompleteImageSizeOffset = 12,
    kFormatOffset = 16,
    kImageCountOffset = 24,
    kDimensionOffset = 28,
    kImageDataCountOffset = 52,
    kImageDataOffset = 56,
};

void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// A texture that, while it is uploaded, has another thread try the queue's lock.
class LockProbeTexture : public Texture2D
{
public:
    typedef Texture2D Super;
    static constexpr int kClassID = 172;
    int GetInstanceClassID() const override { return kClassID; }
    LockProbeTexture(BaseAllocator* allocator, ObjectCreationMode mode) : Texture2D(allocator, mode) {}

    void UploadToDevice(bool reupload) override
    {
        Thread prober;
        prober.Run(&TryLock, this);
        prober.WaitForExit(false);
        ++m_Uploads;
        Super::UploadToDevice(reupload);
    }
    bool m_LockGranted = false;
    int m_Uploads = 0;

private:
    static void* TryLock(void* self)
    {
        Mutex& mutex = Texture2D::GetPendingTexturesMutex();
        const bool granted = mutex.TryLock();
        if (granted)
            mutex.Unlock();
        static_cast<LockProbeTexture*>(self)->m_LockGranted = granted;
        return nullptr;
    }
};

struct LockProbeTextureDeleter
{
    void operator()(LockProbeTexture* texture) const { DestroyEngineObject(texture); }
};

std::unique_ptr<LockProbeTexture, LockProbeTextureDeleter> NewLockProbeTexture(int width, int height)
{
    RegisterTestClass<LockProbeTexture>("LockProbeTexture");
    std::unique_ptr<LockProbeTexture, LockProbeTextureDeleter> texture(static_cast<LockProbeTexture*>(
        CreateObjectFromClassId(LockProbeTexture::kClassID, 0, nullptr, kCreateObjectDefault)));
    EXPECT_TRUE(texture->AllocateImage(width, height, kTexFormatRGBA32, false, 1));
    return texture;
}

class RecordingTextureUser : public TextureUser
{
public:
    void SetMipBias(float bias) override { m_Biases.push_back(bias); }
    void OnTextureDestroyed(Texture&) override { ++m_Destroyed; }
    std::vector<float> m_Biases;
    int m_Destroyed = 0;
};
} // namespace

TEST(Texture2D, AllocationRefusesBadShapesWithOneLineAndKeepsThePixels)
{
    ASSERT_FALSE(IsGfxDevice());
    Texture2DPtr texture = NewTexture2D();
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGB24, false, 1));
    uint8_t* const pixels = texture->GetRawImageData();
    ASSERT_NE(nullptr, pixels);
    pixels[0] = 77;

    const struct
    {
        int m_Width, m_Height, m_Format;
        bool m_MipMap;
        int m_ImageCount;
        const char* m_Line;
    } refused[] = {
        {10001, 4, kTexFormatRGB24, false, 1, "Texture has out of range widht / height"},
        {4, -1, kTexFormatRGB24, false, 1, "Texture has out of range widht / height"},
        {-1, 4, kTexFormatRGB24, false, 1, "Texture has out of range widht / height"}, // width tested unsigned
        {4, 4, 13, false, 1, "TextureFormat is invalid!"},
        {4, 4, kTexFormatRGB24, false, 0, "Texture image count 0 is below 1"},
        // 6 x 533 MB: over 32 bits, found before the old pixels go.
        {10000, 10000, kTexFormatRGBAFloat, false, 6, "Texture of 10000 x 10000 x 6 images is too large"},
        // 1 GB fits, but its upload copies at 16384 x 16384 are 4 GiB each.
        {8193, 8193, kTexFormatRGBAFloat, false, 1, "Texture of 8193 x 8193 x 1 images is too large"},
        {10000, 9000, kTexFormatRGBAFloat, true, 1, "Texture of 10000 x 9000 x 1 images is too large"},
    };
    for (const auto& c : refused)
    {
        LogCapture log;
        EXPECT_FALSE(texture->AllocateImage(c.m_Width, c.m_Height, static_cast<TextureFormat>(c.m_Format), c.m_MipMap,
                                            c.m_ImageCount));
        EXPECT_EQ(std::vector<std::string>{c.m_Line}, log.Take()) << c.m_Width << " x " << c.m_Height;
        EXPECT_EQ(pixels, texture->GetRawImageData());
        EXPECT_EQ(4, texture->GetDataWidth());
        EXPECT_EQ(77, pixels[0]);
    }

    // The largest side passes; sizes, GL sizes, texel size and the spare pixel follow the shape.
    LogCapture log;
    ASSERT_TRUE(texture->AllocateImage(10000, 16, kTexFormatAlpha8, false, 1));
    ASSERT_TRUE(texture->AllocateImage(8193, 4, kTexFormatRGBAFloat, true, 1));
    ASSERT_TRUE(texture->AllocateImage(100, 60, kTexFormatRGB24, true, 2));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(CalculateImageMipMapSize(100, 60, kTexFormatRGB24), texture->GetCompleteImageSize());
    EXPECT_EQ(128, texture->GetGLWidth());
    EXPECT_EQ(64, texture->GetGLHeight());
    EXPECT_FALSE(texture->IsPowerOfTwo());
    EXPECT_FLOAT_EQ(1.0f / 128, texture->GetTexelSizeX());
    EXPECT_FLOAT_EQ(1.0f / 64, texture->GetTexelSizeY());
    EXPECT_EQ(7, texture->CountMipmaps());
    EXPECT_EQ(8, texture->CountGLMipmaps());
    ASSERT_TRUE(texture->AllocateImage(0, 0, kTexFormatRGB24, false, 1));
    EXPECT_TRUE(texture->IsPowerOfTwo());
}

TEST(Texture2D, TheTransferRoundTripsFieldsAndPixels)
{
    Texture2DPtr written = NewTexture2D();
    ASSERT_TRUE(written->AllocateImage(5, 3, kTexFormatRGB24, false, 1));
    for (int i = 0; i < 5 * 3 * 3; ++i)
        written->GetRawImageData()[i] = static_cast<uint8_t>(i * 5);
    written->SetLightmapFormat(3);
    written->SetIsReadable(false);
    written->GetSettings().m_WrapMode = kTexWrapClamp;
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*written, bytes);
    ASSERT_EQ(static_cast<size_t>(kImageDataOffset + 45 + 3), bytes.size()); // 45 bytes, then aligned
    EXPECT_EQ(45, bytes[kImageDataCountOffset]);

    Texture2DPtr read = NewTexture2D();
    ReadObjectFromBuffer(*read, bytes);
    EXPECT_EQ(5, read->GetDataWidth());
    EXPECT_EQ(3, read->GetDataHeight());
    EXPECT_EQ(kTexFormatRGB24, read->GetTextureFormat());
    EXPECT_EQ(3, read->GetLightmapFormat());
    EXPECT_FALSE(read->IsReadable());
    EXPECT_EQ(kTexWrapClamp, read->GetSettings().m_WrapMode);
    EXPECT_EQ(8, read->GetGLWidth());
    EXPECT_FALSE(read->IsPowerOfTwo());
    ASSERT_NE(nullptr, read->GetRawImageData());
    EXPECT_EQ(0, std::memcmp(written->GetRawImageData(), read->GetRawImageData(), 45));
    std::vector<uint8_t> again;
    WriteObjectToBuffer(*read, again);
    EXPECT_EQ(bytes, again);

    // A stored dimension of 1 reads as 2.
    PutInt(bytes, kDimensionOffset, 1);
    ReadObjectFromBuffer(*read, bytes);
    EXPECT_EQ(kTexDim2D, read->GetDimension());
}

// "image data" is sized by the fields before it: fields that do not describe the bytes are
// refused with one line before anything is allocated, and the texture reads as empty.
TEST(Texture2D, ThePixelReadRefusesFieldsThatDoNotMatchTheBytes)
{
    Texture2DPtr written = NewTexture2D();
    ASSERT_TRUE(written->AllocateImage(4, 4, kTexFormatRGBA32, false, 1));
    std::vector<uint8_t> good;
    WriteObjectToBuffer(*written, good);

    const struct
    {
        size_t m_Offset;
        int32_t m_Value;
        const char* m_Line;
    } cases[] = {
        {kWidthOffset, 10001, "Texture has out of range widht / height"},
        {kWidthOffset, -4, "Texture has out of range widht / height"},
        {kHeightOffset, -1, "Texture has out of range widht / height"},
        {kFormatOffset, 13, "TextureFormat is invalid!"},
        {kImageCountOffset, 0, "Texture image count 0 is below 1"},
        {kImageCountOffset, 2, "Texture image data has 64 bytes where its size and format give 128"},
        {kWidthOffset, 8, "Texture image size 64 is not the 128 bytes of its size and format"},
        {kCompleteImageSizeOffset, 1 << 30, "Texture image size 1073741824 is not the 64 bytes of its size and format"},
        {kFormatOffset, kTexFormatRGB24, "Texture image size 64 is not the 48 bytes of its size and format"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        PutInt(bytes, c.m_Offset, c.m_Value);
        Texture2DPtr read = NewTexture2D();
        LogCapture log;
        ReadObjectFromBuffer(*read, bytes);
        EXPECT_EQ(std::vector<std::string>{c.m_Line}, log.Take()) << c.m_Offset << " = " << c.m_Value;
        EXPECT_EQ(nullptr, read->GetRawImageData());
        EXPECT_EQ(0, read->GetDataWidth());
        EXPECT_EQ(0, read->GetCompleteImageSize());
    }
}

// A texture without pixels (written after its upload dropped them) still answers its shape and
// sizes its upload copies by it: the shape is checked whatever the data size.
TEST(Texture2D, TheReadChecksTheShapeOfATextureWithoutPixels)
{
    Texture2DPtr written = NewTexture2D();
    ASSERT_TRUE(written->AllocateImage(6, 4, kTexFormatRGBA32, false, 1));
    written->DestroyTexture();
    std::vector<uint8_t> empty;
    WriteObjectToBuffer(*written, empty);
    ASSERT_EQ(0, empty[kImageDataCountOffset]);
    {
        // As written: the shape stays, with no pixels and no line.
        Texture2DPtr read = NewTexture2D();
        LogCapture log;
        ReadObjectFromBuffer(*read, empty);
        EXPECT_TRUE(log.Take().empty());
        EXPECT_EQ(6, read->GetDataWidth());
        EXPECT_EQ(8, read->GetGLWidth());
        EXPECT_EQ(nullptr, read->GetRawImageData());
    }

    const struct
    {
        size_t m_Offset;
        int32_t m_Value;
        const char* m_Line;
    } cases[] = {
        {kWidthOffset, INT32_MIN, "Texture has out of range widht / height"},
        {kHeightOffset, INT32_MIN, "Texture has out of range widht / height"},
        {kHeightOffset, 1 << 30, "Texture has out of range widht / height"},
        {kFormatOffset, -7, "TextureFormat is invalid!"},
        {kImageCountOffset, INT32_MIN, "Texture image count -2147483648 is below 1"},
        {kCompleteImageSizeOffset, -5, "Texture image size -5 is not the 96 bytes of its size and format"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = empty;
        PutInt(bytes, c.m_Offset, c.m_Value);
        Texture2DPtr read = NewTexture2D();
        LogCapture log;
        ReadObjectFromBuffer(*read, bytes);
        EXPECT_EQ(std::vector<std::string>{c.m_Line}, log.Take()) << c.m_Offset << " = " << c.m_Value;
        EXPECT_EQ(0, read->GetDataWidth());
        EXPECT_EQ(0, read->GetDataHeight());
        EXPECT_EQ(1, read->GetImageCount());
    }

    // A shape within the side limit whose upload copies do not fit 32 bits.
    std::vector<uint8_t> bytes = empty;
    PutInt(bytes, kWidthOffset, 8193);
    PutInt(bytes, kHeightOffset, 8193);
    PutInt(bytes, kFormatOffset, kTexFormatRGBAFloat);
    Texture2DPtr read = NewTexture2D();
    LogCapture log;
    ReadObjectFromBuffer(*read, bytes);
    EXPECT_EQ(std::vector<std::string>{"Texture of 8193 x 8193 x 1 images is too large"}, log.Take());
    EXPECT_EQ(0, read->GetDataWidth());
}

// Compressed images are sized in whole blocks, as the decoders read them: a 5 x 5 ETC texture
// made by a script holds 2 x 2 blocks, and one from a file that stores fewer bytes is refused.
TEST(Texture2D, CompressedImagesHoldWholeBlocks)
{
    Texture2DPtr texture = NewTexture2D();
    ASSERT_TRUE(texture->AllocateImage(5, 5, kTexFormatETC_RGB4, false, 1));
    ASSERT_EQ(32, texture->GetCompleteImageSize());
    uint8_t blocks[32];
    for (int i = 0; i < 32; ++i)
        blocks[i] = static_cast<uint8_t>(i * 37 + 11);
    std::memcpy(texture->GetRawImageData(), blocks, sizeof(blocks));
    Image reference(8, 8, kTexFormatRGBA32);
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 5, 5, blocks, 8, 8, reference.GetData()));
    Image padded(5, 5, kTexFormatRGBA32);
    ASSERT_TRUE(texture->ExtractImage(padded, 0, false));
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(0, std::memcmp(reference.GetRowPtr(y), padded.GetRowPtr(y), 5 * 4)) << "row " << y;

    // The same texture as an older writer stored it: 13 bytes for 5 x 5.
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*texture, bytes);
    ASSERT_EQ(32, bytes[kImageDataCountOffset]);
    bytes.resize(kImageDataOffset + 13 + 3, 0);
    PutInt(bytes, kCompleteImageSizeOffset, 13);
    PutInt(bytes, kImageDataCountOffset, 13);
    Texture2DPtr read = NewTexture2D();
    LogCapture log;
    ReadObjectFromBuffer(*read, bytes);
    EXPECT_EQ(std::vector<std::string>{"Texture image size 13 is not the 32 bytes of its size and format"}, log.Take());
    EXPECT_EQ(nullptr, read->GetRawImageData());
}

TEST(Texture2D, ExtractionScalesOrCopiesAndPadsTheBestLevel)
{
    // 3 x 2 RGB24: red values 10 * (x + 1) + 100 * y.
    Texture2DPtr texture = NewTexture2D();
    ASSERT_TRUE(texture->AllocateImage(3, 2, kTexFormatRGB24, false, 1));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            texture->GetRawImageData()[(y * 3 + x) * 3] = static_cast<uint8_t>(10 * (x + 1) + 100 * y);

    // Padded: the pixels at the bottom left, the last column repeated right, the last row up.
    Image padded(4, 4, kTexFormatRGB24);
    ASSERT_TRUE(texture->ExtractImage(padded, 0, false));
    const int expected[4][4] = {{10, 20, 30, 30}, {110, 120, 130, 130}, {110, 120, 130, 130}, {110, 120, 130, 130}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(expected[y][x], padded.GetRowPtr(y)[x * 3]) << x << ", " << y;

    // Scaled: a bilinear copy into another format, corners kept.
    Image scaled(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture->ExtractImage(scaled, 0));
    EXPECT_NEAR(10, scaled.GetRowPtr(0)[0], 1);
    EXPECT_NEAR(130, scaled.GetRowPtr(3)[3 * 4], 1);
    EXPECT_EQ(255, scaled.GetRowPtr(0)[3]);

    // A mip chain gives the level that fits the destination: 2 x 1 of a 4 x 2 chain.
    ASSERT_TRUE(texture->AllocateImage(4, 2, kTexFormatAlpha8, true, 1));
    ImageReference level1;
    ASSERT_TRUE(texture->GetImageReference(level1, 0, 1));
    EXPECT_EQ(2, level1.GetWidth());
    EXPECT_EQ(1, level1.GetHeight());
    level1.GetData()[0] = 40;
    level1.GetData()[1] = 80;
    Image small(2, 1, kTexFormatAlpha8);
    ASSERT_TRUE(texture->ExtractImage(small, 0, false));
    EXPECT_EQ(40, small.GetData()[0]);
    EXPECT_EQ(80, small.GetData()[1]);

    // A DXT1 texture decodes its blocks for the copy: an all-white block (both endpoints white).
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatDXT1, false, 1));
    std::memset(texture->GetRawImageData(), 0xFF, 4);
    std::memset(texture->GetRawImageData() + 4, 0, 4);
    Image decoded(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture->ExtractImage(decoded, 0));
    EXPECT_EQ(255, decoded.GetRowPtr(2)[4]);
    EXPECT_FALSE(texture->GetImageReference(level1, 0, 0)); // compressed: no view

    LogCapture log;
    texture->RebuildMipMaps(); // no chain: nothing
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatDXT1, true, 1));
    texture->RebuildMipMaps();
    texture->DestroyTexture();
    EXPECT_FALSE(texture->ExtractImage(decoded, 0));
    texture->UploadToDevice(false);
    EXPECT_EQ((std::vector<std::string>{"Rebuilding mipmaps of compressed textures is not supported",
                                        "Texture is not accessible.", "No Texture memory available to upload"}),
              log.Take());
}

TEST(Texture2D, MipMapsRebuildFromTheFirstLevel)
{
    Texture2DPtr texture = NewTexture2D();
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatAlpha8, true, 2));
    for (int image = 0; image < 2; ++image)
        std::memset(texture->GetRawImageData() + image * texture->GetCompleteImageSize(), 60 * (image + 1), 16);
    texture->RebuildMipMaps();
    for (int image = 0; image < 2; ++image)
        for (int level = 1; level < 3; ++level)
        {
            ImageReference view;
            ASSERT_TRUE(texture->GetImageReference(view, image, level));
            EXPECT_EQ(60 * (image + 1), view.GetData()[0]) << image << " " << level;
        }
}

TEST(Texture2D, SettingsReachTheUsersAndDestructionLetsThemGo)
{
    RecordingTextureUser user;
    Texture2DPtr texture = NewTexture2D();
    texture->AddUser(user);
    texture->AddUser(user);
    EXPECT_EQ(1, texture->GetUserCount());
    texture->SetFilterMode(kTexFilterBilinear); // unchanged: not applied
    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetMipMapBias(0.5f);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f}), user.m_Biases);
    texture.reset();
    EXPECT_EQ(1, user.m_Destroyed);

    // Without a device, IDs still differ; nothing is uploaded.
    Texture2DPtr first = NewTexture2D();
    Texture2DPtr second = NewTexture2D();
    EXPECT_NE(0u, first->GetTextureID());
    EXPECT_NE(first->GetTextureID(), second->GetTextureID());
    EXPECT_NE(first->GetTextureID(), first->GetUnscaledTextureIDRaw());
    ASSERT_TRUE(first->AllocateImage(3, 3, kTexFormatRGB24, false, 1));
    first->UploadToDevice(false);
    EXPECT_FALSE(first->IsUploaded());
    EXPECT_EQ(first->GetTextureID(), first->GetUnscaledTextureID());
}

// Textures queued by the loading thread go up on the main thread; a pass of more than 512 KiB
// keeps the queue locked through its uploads.
TEST(Texture2D, PendingUploadsHoldTheQueueLockOnlyThroughLargePasses)
{
    const struct
    {
        int m_Width, m_Height; // RGBA32
        bool m_Granted;
    } cases[] = {{500, 300, false}, {500, 250, true}}; // 600000 and 500000 bytes
    for (const auto& c : cases)
    {
        auto texture = NewLockProbeTexture(c.m_Width, c.m_Height);
        Thread loader;
        loader.Run(
            [](void* texture) -> void*
            {
                static_cast<Texture2D*>(texture)->AfterLoadOnLoaderThread();
                return nullptr;
            },
            texture.get());
        loader.WaitForExit(false);
        Texture2D::UploadPendingTextures();
        EXPECT_EQ(1, texture->m_Uploads);
        EXPECT_EQ(c.m_Granted, texture->m_LockGranted) << c.m_Width * c.m_Height * 4 << " bytes";
        Texture2D::UploadPendingTextures(); // taken once
        EXPECT_EQ(1, texture->m_Uploads);
    }

    // A texture destroyed while queued leaves the queue.
    auto destroyed = NewLockProbeTexture(4, 4);
    destroyed->AfterLoadOnLoaderThread();
    destroyed.reset();
    Texture2D::UploadPendingTextures();
}
