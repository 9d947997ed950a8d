// Texture2D on the ES 2.0 device: power-of-two textures go up from their own buffer, others as a
// scaled and a padded copy on two device textures; dropped pixels, re-uploads, deletion, the
// global anisotropy mode and the master texture limit, seen through the recorded GL calls.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Test textures are engine objects made through the class factory, so the pointer alias below ends
// them with DestroyEngineObject rather than a plain delete. A texture lives until its pointer
// leaves the test's scope.
struct UploadTestTextureDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using UploadTestTexturePtr = std::unique_ptr<Texture2D, UploadTestTextureDeleter>;

// Returns an allocated texture that has not been uploaded. No pixel values are written, so the
// tests here judge sizes, addresses and call counts, not colours.
UploadTestTexturePtr NewUploadTestTexture(int width, int height, TextureFormat format, bool mipMap = false)
{
    RegisterEngineClassesForTests();
    UploadTestTexturePtr texture(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
    EXPECT_TRUE(texture->AllocateImage(width, height, format, mipMap, 1));
    return texture;
}

// Counting from zero, glTexImage2D takes target, level, internal format, width, height, border,
// format and type before the data pointer, hence index 8. The result is a double, so callers cast
// their buffer's address the same way before comparing.
double PixelsArgument(const RecordedGLCall& call)
{
    return call.m_Args.at(8);
}

class Texture2DUploadTest : public GfxDeviceTest
{
};
} // namespace

TEST_F(Texture2DUploadTest, PowerOfTwoTexturesUploadTheirOwnBuffer)
{
    UploadTestTexturePtr texture = NewUploadTestTexture(64, 64, kTexFormatRGBA32);
    GLCallRecorder recorder;
    texture->UploadToDevice(false);
    const std::vector<RecordedGLCall> uploads = recorder.CallsTo("TexImage2D");
    // Without mip maps a single call means one level and no second copy. The assertion is fatal
    // because uploads[0] is read next.
    ASSERT_EQ(1u, uploads.size()) << recorder.Describe();
    EXPECT_EQ(64, uploads[0].m_Args[3]);
    EXPECT_EQ(64, uploads[0].m_Args[4]);
    // Equal addresses show that GL was handed the texture's own buffer, with no staging copy in
    // between.
    EXPECT_EQ(static_cast<double>(reinterpret_cast<uintptr_t>(texture->GetRawImageData())), PixelsArgument(uploads[0]));
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_FALSE(texture->IsUnscaledUploaded());
    EXPECT_FALSE(Device().IsTexture(texture->GetUnscaledTextureIDRaw()));
    // With no padded copy, the plain getter falls back to the main texture's ID, while the raw
    // getter gives an ID that is no device texture.
    EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID());
    EXPECT_FLOAT_EQ(1.0f / 64, texture->GetTexelSizeX());
}

TEST_F(Texture2DUploadTest, OtherSizesUploadAScaledAndAPaddedCopy)
{
    // Neither side is a power of two: 100 rounds up to 128 and 60 to 64.
    UploadTestTexturePtr texture = NewUploadTestTexture(100, 60, kTexFormatRGB24);
    GLCallRecorder recorder;
    texture->UploadToDevice(false);
    const std::vector<RecordedGLCall> uploads = recorder.CallsTo("TexImage2D");
    ASSERT_EQ(2u, uploads.size()) << recorder.Describe();
    const double own = static_cast<double>(reinterpret_cast<uintptr_t>(texture->GetRawImageData()));
    for (const RecordedGLCall& upload : uploads)
    {
        EXPECT_EQ(128, upload.m_Args[3]);
        EXPECT_EQ(64, upload.m_Args[4]);
        EXPECT_NE(own, PixelsArgument(upload));
    }
    EXPECT_TRUE(texture->IsUnscaledUploaded());
    EXPECT_TRUE(Device().IsTexture(texture->GetTextureID()));
    EXPECT_TRUE(Device().IsTexture(texture->GetUnscaledTextureIDRaw()));
    EXPECT_EQ(texture->GetUnscaledTextureIDRaw(), texture->GetUnscaledTextureID());
    // Texel size follows the 128 x 64 device texture, not the 100 x 60 image.
    EXPECT_FLOAT_EQ(1.0f / 128, texture->GetTexelSizeX());
    EXPECT_FLOAT_EQ(1.0f / 64, texture->GetTexelSizeY());

    // A compressed one is scaled through RGBA32 and padded block by block.
    UploadTestTexturePtr compressed = NewUploadTestTexture(12, 8, kTexFormatDXT1);
    recorder.Reset();
    compressed->UploadToDevice(false);
    // The two copies may go up through either entry point, so only their sum is checked. Here just
    // the width, 12, is not a power of two.
    EXPECT_EQ(2, recorder.Count("TexImage2D") + recorder.Count("CompressedTexImage2D")) << recorder.Describe();
    EXPECT_TRUE(compressed->IsUnscaledUploaded());

    // Destruction deletes both device textures.
    const uint32_t scaledID = texture->GetTextureID();
    // Both IDs are taken before DestroyTexture, because the checks after it ask the device about
    // the old ones.
    const uint32_t paddedID = texture->GetUnscaledTextureIDRaw();
    texture->DestroyTexture();
    EXPECT_FALSE(Device().IsTexture(scaledID));
    EXPECT_FALSE(Device().IsTexture(paddedID));
    EXPECT_FALSE(texture->IsUnscaledUploaded());
}

TEST_F(Texture2DUploadTest, UnreadableTexturesDropTheirPixelsAndUnreloadableOnesStayAsTheyAre)
{
    UploadTestTexturePtr texture = NewUploadTestTexture(32, 32, kTexFormatRGB24);
    // Must come before the upload, which is the step that lets the pixels go; the device texture
    // stays.
    texture->SetIsReadable(false);
    texture->UploadToDevice(false);
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_EQ(0, texture->GetCompleteImageSize());
    EXPECT_TRUE(Device().IsTexture(texture->GetTextureID()));

    UploadTestTexturePtr readable = NewUploadTestTexture(32, 32, kTexFormatRGB24);
    readable->UploadToDevice(false);
    GLCallRecorder recorder;
    readable->ReuploadToDevice();
    // One upload and one deletion: the device texture is replaced, from pixels the readable
    // texture still holds.
    EXPECT_EQ(1, recorder.Count("TexImage2D"));
    EXPECT_EQ(1, recorder.Count("DeleteTextures"));

    readable->SetIsUnreloadable(true);
    recorder.Reset();
    readable->ReuploadToDevice();
    // No GL call at all may be made, so the old device texture is not deleted either.
    EXPECT_EQ(0, recorder.Total());
}

TEST_F(Texture2DUploadTest, TheGlobalAnisoModeAppliesOncePerChange)
{
    int savedMin = 0, savedMax = 0;
    // The limits are global, so they are saved here and put back at the end for later tests.
    GetAnisoLimits(savedMin, savedMax);
    UploadTestTexturePtr texture = NewUploadTestTexture(16, 16, kTexFormatRGB24);
    // The mode change needs a texture already on the device to act on.
    texture->UploadToDevice(false);
    GLCallRecorder recorder;
    Texture::SetGlobalAnisoMode(2);
    EXPECT_GT(recorder.Count("TexParameteri") + recorder.Count("TexParameterf"), 0) << recorder.Describe();
    int minAniso = 0, maxAniso = 0;
    GetAnisoLimits(minAniso, maxAniso);
    // Mode 2 sets the limits to 9 and 16.
    EXPECT_EQ(9, minAniso);
    EXPECT_EQ(16, maxAniso);
    recorder.Reset();
    Texture::SetGlobalAnisoMode(2);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    Texture::SetGlobalAnisoMode(0);
    EXPECT_EQ(0, Texture::GetGlobalAnisoMode());
    LogCapture quiet;
    SetAnisoLimits(savedMin, savedMax);
}

TEST_F(Texture2DUploadTest, TheMasterTextureLimitUploadsEveryTextureAgainWithoutItsLargestLevels)
{
    UploadTestTexturePtr texture = NewUploadTestTexture(64, 64, kTexFormatRGBA32, true);
    texture->UploadToDevice(false);
    GLCallRecorder recorder;
    Texture::SetMasterTextureLimit(1);
    std::vector<RecordedGLCall> uploads = recorder.CallsTo("TexImage2D");
    ASSERT_FALSE(uploads.empty()) << recorder.Describe();
    // Limit 1 skips the 64 level, so the first upload is 64 / 2 = 32 wide.
    EXPECT_EQ(32, uploads[0].m_Args[3]);
    recorder.Reset();
    Texture::SetMasterTextureLimit(1);
    EXPECT_EQ(0, recorder.Count("TexImage2D"));
    // Brings the 64 level back and also leaves the global limit at 0 for later tests.
    Texture::SetMasterTextureLimit(0);
    uploads = recorder.CallsTo("TexImage2D");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(64, uploads[0].m_Args[3]);
    EXPECT_EQ(0, Texture::GetMasterTextureLimit());
}
