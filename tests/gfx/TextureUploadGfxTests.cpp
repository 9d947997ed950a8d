// Texture2D's uploads on the ES 2.0 device, read back through a framebuffer: a power-of-two image
// goes up as it is; another size as a bilinearly scaled and an edge-padded power-of-two copy,
// whatever its format, mip chain or place in a pass of pending uploads.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct UploadedTextureDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using UploadedTexturePtr = std::unique_ptr<Texture2D, UploadedTextureDeleter>;

// GL level 0 of a texture as RGBA8, rows bottom first.
std::vector<uint8_t> ReadUploadedLevel(unsigned texture, int width, int height)
{
    GLESEntryPoints& gl = GetGLES();
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> texels;
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        texels.resize(static_cast<size_t>(width) * height * 4);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl.DeleteFramebuffers(1, &framebuffer);
    return texels;
}

// The largest channel difference between device texels and an image; 256 when the sizes differ.
int LargestUploadDifference(const std::vector<uint8_t>& texels, const ImageReference& image)
{
    Image expected(image.GetWidth(), image.GetHeight(), kTexFormatRGBA32);
    ImageReference::BlitImage(expected, image, kImageBlitConvert);
    const size_t size = static_cast<size_t>(expected.GetWidth()) * expected.GetHeight() * 4;
    if (texels.size() != size)
        return 256;
    int largest = 0;
    for (size_t i = 0; i < size; ++i)
        largest = std::max(largest, std::abs(texels[i] - expected.GetData()[i]));
    return largest;
}

struct UploadShape
{
    const char* name;
    int width, height;
    TextureFormat format;
    bool mipMap;
};

// A texture of the shape whose every byte of every level differs from its neighbours'.
UploadedTexturePtr MakeUploadTexture(const UploadShape& shape, unsigned seed)
{
    UploadedTexturePtr texture(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
    EXPECT_TRUE(texture->AllocateImage(shape.width, shape.height, shape.format, shape.mipMap, 1));
    for (int level = 0; level < (shape.mipMap ? texture->CountMipmaps() : 1); ++level)
    {
        ImageReference pixels;
        EXPECT_TRUE(texture->GetImageReference(pixels, 0, level));
        const size_t bytes = size_t(pixels.GetRowBytes()) * pixels.GetHeight();
        for (size_t i = 0; i < bytes; ++i)
            pixels.GetData()[i] = uint8_t((i * 131 + seed * 29 + level * 71 + (i >> 5) * 17) & 0xFF);
        if (shape.format == kTexFormatRGBA32)
            for (size_t i = 3; i < bytes; i += 4)
                pixels.GetData()[i] = 255; // read back through an opaque framebuffer
    }
    return texture;
}

// The device copies expected of chain level `level`: the level itself for a power-of-two image,
// else the bilinear and the padded copy at the power-of-two level's size.
void ExpectDeviceCopies(Texture2D& texture, const UploadShape& shape, int level, int tolerance)
{
    ImageReference source;
    ASSERT_TRUE(texture.GetImageReference(source, 0, level));
    const int glWidth = std::max(texture.GetGLWidth() >> level, 1);
    const int glHeight = std::max(texture.GetGLHeight() >> level, 1);
    if (texture.IsPowerOfTwo())
    {
        EXPECT_LE(LargestUploadDifference(ReadUploadedLevel(texture.GetTextureID(), glWidth, glHeight), source),
                  tolerance);
        EXPECT_EQ(texture.GetTextureID(), texture.GetUnscaledTextureID());
        return;
    }
    Image scaled(glWidth, glHeight, shape.format);
    ImageReference::BlitImage(scaled, source, kImageBlitBilinear);
    Image padded(glWidth, glHeight, shape.format);
    ImageReference::BlitImage(padded, source, kImageBlitConvert);
    PadImage(padded, source.GetWidth(), source.GetHeight());
    EXPECT_LE(LargestUploadDifference(ReadUploadedLevel(texture.GetTextureID(), glWidth, glHeight), scaled), tolerance);
    ASSERT_NE(texture.GetTextureID(), texture.GetUnscaledTextureID());
    EXPECT_LE(LargestUploadDifference(ReadUploadedLevel(texture.GetUnscaledTextureID(), glWidth, glHeight), padded),
              tolerance);
}

const UploadShape kUploadShapes[] = {
    {"RGB565 100 x 60", 100, 60, kTexFormatRGB565, false},
    {"RGBA32 37 x 20", 37, 20, kTexFormatRGBA32, false},
    {"RGBA32 37 x 20 with mip maps", 37, 20, kTexFormatRGBA32, true},
    {"RGB565 128 x 96 with mip maps", 128, 96, kTexFormatRGB565, true},
    {"RGBA32 64 x 32 with mip maps", 64, 32, kTexFormatRGBA32, true},
    {"RGB24 5 x 3", 5, 3, kTexFormatRGB24, false},
};

// 5-6-5 channels come back widened by GL, 8-bit ones as they are.
int UploadTolerance(const UploadShape& shape)
{
    return shape.format == kTexFormatRGB565 ? 1 : 0;
}

class TextureUploadGfxTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        RegisterEngineClassesForTests();
    }
    void TearDown() override
    {
        Texture::SetMasterTextureLimit(0);
        GfxDeviceTest::TearDown();
    }
};
} // namespace

TEST_F(TextureUploadGfxTest, EachShapeGoesUpAsItsPowerOfTwoCopies)
{
    for (const UploadShape& shape : kUploadShapes)
    {
        SCOPED_TRACE(shape.name);
        UploadedTexturePtr texture = MakeUploadTexture(shape, 1);
        texture->UploadToDevice(false);
        ExpectDeviceCopies(*texture, shape, 0, UploadTolerance(shape));
        if (shape.mipMap)
        {
            // The limit drops level 0: the chain's level 1 becomes the device's level 0.
            Texture::SetMasterTextureLimit(1);
            ExpectDeviceCopies(*texture, shape, 1, UploadTolerance(shape));
            Texture::SetMasterTextureLimit(0);
        }
    }
}

TEST_F(TextureUploadGfxTest, PassesOfPendingUploadsGiveEachTextureItsOwnPixels)
{
    // Large and small in turn, over two passes and then an empty one, so that staging kept
    // between uploads and passes is reused both larger and smaller than the texture at hand.
    const UploadShape* const kPasses[2][5] = {
        {&kUploadShapes[3], &kUploadShapes[5], &kUploadShapes[0], &kUploadShapes[1], &kUploadShapes[2]},
        {&kUploadShapes[1], &kUploadShapes[0], &kUploadShapes[3], &kUploadShapes[2], &kUploadShapes[5]}};
    std::vector<UploadedTexturePtr> textures;
    std::vector<const UploadShape*> shapes;
    unsigned seed = 0;
    for (const auto& pass : kPasses)
    {
        for (const UploadShape* shape : pass)
        {
            textures.push_back(MakeUploadTexture(*shape, ++seed));
            shapes.push_back(shape);
            textures.back()->AfterLoadOnLoaderThread();
        }
        Texture2D::UploadPendingTextures();
    }
    Texture2D::UploadPendingTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        SCOPED_TRACE(std::string(shapes[i]->name) + ", texture " + std::to_string(i));
        EXPECT_TRUE(textures[i]->IsUploaded());
        ExpectDeviceCopies(*textures[i], *shapes[i], 0, UploadTolerance(*shapes[i]));
    }
}
