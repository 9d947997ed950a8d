// Cube maps and 3D textures on both devices: a cube map goes up as six faces on ES 2.0 (clamped,
// pixels kept even when not readable) and not at all on ES 1.1; 3D uploads are refused by the
// devices and the texture lives on; a device reload sends every texture again.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
struct CubeUploadDeleter
{
    void operator()(Object* texture) const { DestroyEngineObject(texture); }
};
template <class T> using CubeUploadPtr = std::unique_ptr<T, CubeUploadDeleter>;

template <class T> CubeUploadPtr<T> NewCubeUploadTexture()
{
    RegisterEngineClassesForTests();
    return CubeUploadPtr<T>(static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault)));
}

class CubemapUploadTest : public GfxDeviceTest
{
};
class CubemapUploadES1Test : public GLESDeviceTest
{
};
} // namespace

TEST_F(CubemapUploadTest, ACubeMapGoesUpAsSixClampedFacesAndKeepsItsPixels)
{
    CubeUploadPtr<Cubemap> cube = NewCubeUploadTexture<Cubemap>();
    ASSERT_TRUE(cube->AllocateImage(16, 16, kTexFormatRGBA32, true));
    cube->GetSettings().m_WrapMode = kTexWrapRepeat;
    cube->SetIsReadable(false);
    GLCallRecorder recorder;
    LogCapture log;
    cube->UploadToDevice(false);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(6 * 5, recorder.Count("TexImage2D")) << recorder.Describe();
    EXPECT_TRUE(cube->IsUploaded());
    EXPECT_EQ(kTexWrapClamp, cube->GetSettings().m_WrapMode);
    EXPECT_NE(nullptr, cube->GetRawImageData());
    EXPECT_TRUE(Device().IsTexture(cube->GetTextureID()));
}

// A file can give a cube map any shape: faces that are not square powers of two, or fewer than
// six. The device would read six faces of the GL width squared, past the pixels: the upload
// logs and sends nothing.
TEST_F(CubemapUploadTest, ACubeMapOfAnotherShapeLogsAndSendsNothing)
{
    const struct
    {
        int width, height, images;
        const char* line;
    } shapes[] = {
        {8, 4, 6, "GetGLWidth() != GetGLHeight() || m_ImageCount != 6"},
        {6, 6, 6, nullptr},
        {8, 8, 5, "GetGLWidth() != GetGLHeight() || m_ImageCount != 6"},
    };
    for (const auto& shape : shapes)
    {
        CubeUploadPtr<Cubemap> cube = NewCubeUploadTexture<Cubemap>();
        // As the read leaves it: the texture's own allocation, without the cube map's checks.
        ASSERT_TRUE(cube->Texture2D::AllocateImage(shape.width, shape.height, kTexFormatRGBA32, false, shape.images));
        GLCallRecorder recorder;
        LogCapture log;
        cube->UploadToDevice(false);
        EXPECT_EQ(shape.line ? std::vector<std::string>{shape.line} : std::vector<std::string>(), log.Take())
            << shape.width << " x " << shape.height << " x " << shape.images;
        EXPECT_EQ(0, recorder.Count("TexImage2D")) << recorder.Describe();
        EXPECT_FALSE(cube->IsUploaded());
    }
}

TEST_F(CubemapUploadES1Test, NoCubeMapGoesUpOnES11)
{
    CubeUploadPtr<Cubemap> cube = NewCubeUploadTexture<Cubemap>();
    ASSERT_TRUE(cube->AllocateImage(64, 64, kTexFormatRGB24, false));
    GLCallRecorder recorder;
    LogCapture log;
    cube->UploadToDevice(false);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(cube->IsUploaded());
    EXPECT_NE(nullptr, cube->GetRawImageData());
}

TEST_F(CubemapUploadTest, TheDeviceRefusesA3DTextureAndTheTextureLivesOn)
{
    CubeUploadPtr<Texture3D> volume = NewCubeUploadTexture<Texture3D>();
    ASSERT_TRUE(volume->AllocateImage(16, 16, kTexFormatRGBA32, true, 4));
    LogCapture log;
    volume->UploadToDevice(false);
    EXPECT_EQ(std::vector<std::string>{"3D textures are not supported by OpenGLES!"}, log.Take());
    EXPECT_NE(nullptr, volume->GetRawImageData());
}

namespace
{
// After the context lost its resources, each device's reload sends every texture again.
void ExpectTheReloadSendsTheTextureAgain(GfxDevice& device)
{
    CubeUploadPtr<Texture2D> texture = NewCubeUploadTexture<Texture2D>();
    ASSERT_TRUE(texture->AllocateImage(8, 8, kTexFormatRGBA32, false, 1));
    texture->UploadToDevice(false);
    GLCallRecorder recorder;
    device.ReloadResources();
    EXPECT_EQ(1, recorder.Count("TexImage2D")) << recorder.Describe();
}
} // namespace

TEST_F(CubemapUploadTest, TheDeviceReloadSendsEveryTextureAgain)
{
    ExpectTheReloadSendsTheTextureAgain(Device());
}

TEST_F(CubemapUploadES1Test, TheDeviceReloadSendsEveryTextureAgain)
{
    ExpectTheReloadSendsTheTextureAgain(Device());
}
