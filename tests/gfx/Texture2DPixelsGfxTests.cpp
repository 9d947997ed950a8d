// Texture2D pixel operations on the ES 2.0 device: screen read-back clipped on every side and
// counted from the window's origin, and an apply for good that drops the pixels and is never undone.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
struct ReadbackTextureDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using ReadbackTexturePtr = std::unique_ptr<Texture2D, ReadbackTextureDeleter>;

ReadbackTexturePtr NewReadbackTexture(int width, int height, TextureFormat format, bool mipMap = false)
{
    RegisterEngineClassesForTests();
    ReadbackTexturePtr texture(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
    EXPECT_TRUE(texture->AllocateImage(width, height, format, mipMap, 1));
    return texture;
}

class Texture2DPixelsGfxTest : public GfxDeviceTest
{
protected:
    // Screen columns 0..31 green, the rest red.
    void DrawGreenLeftColumns()
    {
        const float red[4] = {1, 0, 0, 1};
        Device().Clear(kClearColor | kClearDepth, red, 1, 0);
        Matrix4x4f identity;
        identity.SetIdentity();
        Device().SetViewMatrix(identity);
        Device().SetProjectionMatrix(identity);
        GpuProgram* program = CreateGpuProgram(SolidColorProgramText("vec4(0.0, 1.0, 0.0, 1.0)"), nullptr);
        Device().SetGpuPrograms(program, nullptr);
        DrawQuad(-1.0f, -1.0f, -0.8f, 1.0f); // 320 wide: -0.8 is column 32
        Device().SetGpuPrograms(nullptr, nullptr);
        ReleaseGpuProgramReference(program);
    }
    // 'g' green, 'r' red, '.' untouched, one character per column of row 0.
    static std::string Row(const Texture2D& texture)
    {
        std::string row;
        for (int x = 0; x < texture.GetDataWidth(); ++x)
        {
            const ColorRGBAf c = texture.GetPixel(0, x, 0);
            row += c.a == 0.0f ? '.' : c.g > 0.9f && c.r < 0.1f ? 'g' : c.r > 0.9f && c.g < 0.1f ? 'r' : '?';
        }
        return row;
    }
};
} // namespace

TEST_F(Texture2DPixelsGfxTest, ReadPixelsClipsTheRectangleOnEverySide)
{
    DrawGreenLeftColumns();
    ReadbackTexturePtr texture = NewReadbackTexture(64, 4, kTexFormatARGB32);
    LogCapture log;
    // From x -10: the screen's columns from 0, as many as fit in the image.
    texture->ReadPixels(0, -10, 0, 100, 4, 0, 0, false, false);
    EXPECT_EQ(std::string(32, 'g') + std::string(32, 'r'), Row(*texture));

    // A destination left of the image: its first columns fall away with their screen columns.
    ReadbackTexturePtr second = NewReadbackTexture(16, 4, kTexFormatRGB24);
    second->ReadPixels(0, 0, 0, 40, 4, -30, 0, false, false);
    const ColorRGBAf first = second->GetPixel(0, 1, 0), third = second->GetPixel(0, 2, 0);
    EXPECT_GT(first.g, 0.9f); // screen column 31
    EXPECT_GT(third.r, 0.9f); // screen column 32
    EXPECT_EQ(0.0f, second->GetPixel(0, 10, 0).r); // only 10 columns were left to write
    EXPECT_TRUE(log.Take().empty());

    texture->ReadPixels(-1, 0, 0, 4, 4, 0, 0, false, false);
    texture->ReadPixels(1, 0, 0, 4, 4, 0, 0, false, false);
    ReadbackTexturePtr alpha = NewReadbackTexture(4, 4, kTexFormatAlpha8);
    alpha->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ((std::vector<std::string>{"ReadPixels called on undefined image -1 (valid values are 0 - 0",
                                        "ReadPixels called on undefined image 1 (valid values are 0 - 0",
                                        "Unsupported image format - the texture needs to be ARGB32 or RGB24"}),
              log.Take());
}

TEST_F(Texture2DPixelsGfxTest, ScreenReadsCountFromTheWindowOriginUnlessARenderTextureIsActive)
{
    DrawGreenLeftColumns();
    CameraTestScope scope;
    scope.m_RenderManager->SetWindowRect(Rectf(20.7f, 0.0f, 300.0f, 480.0f));
    ReadbackTexturePtr texture = NewReadbackTexture(32, 4, kTexFormatARGB32);
    texture->ReadPixels(0, 0, 0, 32, 4, 0, 0, false, false);
    EXPECT_EQ(std::string(12, 'g') + std::string(20, 'r'), Row(*texture)); // from screen column 20

    // A render texture reads from its own origin: its 8 columns all green.
    RenderTexture* target =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    target->SetWidth(8);
    target->SetHeight(4);
    target->AfterLoad(kAfterLoadMadeByCode);
    ASSERT_TRUE(RenderTexture::SetActive(target));
    const float green[4] = {0, 1, 0, 1};
    Device().Clear(kClearColor, green, 1, 0);
    ReadbackTexturePtr fromTarget = NewReadbackTexture(8, 4, kTexFormatARGB32);
    fromTarget->ReadPixels(0, 0, 0, 8, 4, 0, 0, false, false);
    RenderTexture::SetActive(nullptr);
    DestroyEngineObject(target);
    EXPECT_EQ(std::string(8, 'g'), Row(*fromTarget));
}

TEST_F(Texture2DPixelsGfxTest, ApplyForGoodDropsThePixelsAndNothingReloadsThem)
{
    ReadbackTexturePtr texture = NewReadbackTexture(16, 16, kTexFormatRGB24, true);
    GLCallRecorder recorder;
    texture->Apply(true, true);
    EXPECT_GT(recorder.Count("TexImage2D"), 0);
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_FALSE(texture->IsReadable());
    recorder.Reset();
    texture->ReuploadToDevice();
    Texture::ReloadAll();
    EXPECT_EQ(0, recorder.Count("TexImage2D"));
    EXPECT_EQ(nullptr, texture->GetRawImageData());
}
