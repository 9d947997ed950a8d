// The ES 1.1 device's textures and render textures on a real ES 1.1 context: uploads sampled back
// through an ARGB32 render texture, decompression warnings, refused uploads and surfaces, and the
// switching between render textures and the shell's back buffer.
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace
{
// Fixture with at most one target pair, held in members together with the byte sizes reported at
// creation. MakeTarget fills them, tests draw and read back, and TearDown hands the sizes back
// when it destroys the surfaces.
class TexturesGLESTest : public GLESDeviceTest
{
protected:
    void TearDown() override
    {
        // Either surface is reason enough to clean up: a test may have destroyed the colour
        // surface already, which nulls m_Color but leaves the depth surface behind.
        if (m_Color || m_Depth)
        {
            // The back buffer is restored first, because destroying an active colour surface would
            // log a warning.
            Device().SetRenderTargets(nullptr, nullptr, 0);
            Device().DestroyRenderSurface(m_Color, m_ColorBytes);
            Device().DestroyRenderSurface(m_Depth, m_DepthBytes);
        }
        GLESDeviceTest::TearDown();
    }
    // An ARGB32 colour texture with a 16-bit depth renderbuffer, made the render target.
    bool MakeTarget(int width, int height)
    {
        GfxDeviceGLES& device = Device();
        // Kept in a member so that a test can sample the colour surface later, once it is no
        // longer the target.
        m_ColorTexture = device.NewTextureID();
        m_Color = device.CreateRenderColorSurface(m_ColorTexture, width, height, kRTFormatARGB32, true, false, false,
                                                  m_ColorBytes);
        // Texture name 0 selects a renderbuffer. This device refuses depth surfaces that carry a
        // texture when depth textures are missing.
        m_Depth = device.CreateRenderDepthSurface(0, width, height, kDepthFormat16, true, false, m_DepthBytes);
        // The null checks come first, so SetRenderTargets is reached only with a full pair.
        // Surfaces that were made stay in the members for TearDown even when this returns false.
        if (!m_Color || !m_Depth || !device.SetRenderTargets(m_Color, m_Depth, 0))
            return false;
        device.SetViewport(0, 0, width, height);
        // Creation can succeed and the combination still be unusable, so GL is asked whether the
        // framebuffer is complete.
        return GetGLES().CheckFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    }
    // A quad over the whole target sampling texture on unit 0 (modulated by white).
    void DrawSampled(unsigned texture)
    {
        GfxDeviceGLES& device = Device();
        // Nearest filtering without mipmaps keeps texel values exact, and anisotropy 1 adds no
        // further samples.
        device.SetTextureSampling(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
        // The fixed-function pipeline multiplies the texel by the current colour, so white leaves
        // it as it is and a colour left over from earlier drawing cannot tint the result.
        device.SetColor(ColorRGBAf(1, 1, 1, 1));
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& corner : corners)
        {
            // The coordinate has to be set before its vertex, which is emitted with the current
            // attributes. Clip -1 maps to 0 and clip 1 to 1, so the texture spans the quad once.
            device.ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            device.ImmediateVertex(corner[0], corner[1], 0);
        }
        device.ImmediateEnd();
        // Leaves unit 0 off, so that a later untextured draw does not pick up this texture.
        device.DisableTextureUnit(0);
    }

    unsigned m_ColorTexture = 0;
    RenderSurface* m_Color = nullptr;
    RenderSurface* m_Depth = nullptr;
    int64_t m_ColorBytes = 0;
    int64_t m_DepthBytes = 0;
};

TEST_F(TexturesGLESTest, ARGB4444MovesAlphaToTheLowNibbleForGL)
{
    GfxDeviceGLES& device = Device();
    ASSERT_TRUE(MakeTarget(8, 8));
    const unsigned texture = device.NewTextureID();
    const uint16_t texel = 0xF842; // alpha F, red 8, green 4, blue 2
    // The value is handed over as its bytes in memory, so the device sees the same 16-bit number
    // the host wrote.
    device.UploadTexture2D(texture, kTexDim2D, reinterpret_cast<const uint8_t*>(&texel), 1, 1, kTexFormatARGB4444, 1, 0,
                           0, 0);
    DrawSampled(texture);
    // 0xF842 goes to GL as 0x842F, and each nibble widens by 17: 8 to 136, 4 to 68, 2 to 34, F to
    // 255.
    EXPECT_EQ(std::vector<int>({136, 68, 34, 255}), ReadAt(4, 4));
}

TEST_F(TexturesGLESTest, UndecodableAndUnsupportedFormatsWarnAndUploadRGBA32)
{
    GfxDeviceGLES& device = Device();
    ASSERT_TRUE(MakeTarget(8, 8));
    const struct
    {
        int format;
        // The complete console output in order. DXT5 prints a second line for the channel swap
        // that follows the decompression step.
        std::vector<std::string> lines;
    } kCases[] = {
        {kTexFormatETC_RGB4, {"WARNING: ETC texture format is not supported, decompressing texture\n"}},
        // No DXT5 decoder here: the level is zeroed, not taken from uninitialised memory.
        {kTexFormatDXT5,
         {"WARNING: DXT texture format is not supported, decompressing texture\n", "swapping DXT channels\n"}},
    };
    // More than the single 4 x 4 block either format needs, and nonzero, so input bytes copied
    // through would show.
    const std::vector<uint8_t> data(64, 0xA5);
    for (const auto& c : kCases)
    {
        const unsigned texture = device.NewTextureID();
        ConsoleCapture console;
        GLCallRecorder recorder;
        device.UploadTexture2D(texture, kTexDim2D, data.data(), 4, 4, c.format, 1, 0, 0, 0);
        EXPECT_EQ(c.lines, console.Take()) << c.format;
        // Fatal, because the next line takes element 0 of the recorded calls.
        ASSERT_EQ(1, recorder.Count("TexImage2D")) << c.format;
        const RecordedGLCall upload = recorder.CallsTo("TexImage2D")[0];
        // Arguments 6 and 7 of glTexImage2D are the pixel format and type: the level goes up as
        // plain RGBA bytes, and the check below confirms that no compressed upload was tried.
        EXPECT_EQ(GL_RGBA, upload.m_Args[6]);
        EXPECT_EQ(GL_UNSIGNED_BYTE, upload.m_Args[7]);
        EXPECT_EQ(0, recorder.Count("CompressedTexImage2D"));
        // Just the zeroed DXT5 level has a colour worth stating; for ETC the format and the
        // warning are checked, not the texels.
        if (c.format == kTexFormatDXT5)
        {
            DrawSampled(texture);
            EXPECT_EQ(std::vector<int>({0, 0, 0, 0}), ReadAt(4, 4));
        }
    }
}

TEST_F(TexturesGLESTest, RefusedUploadsLogAndSendNothing)
{
    GfxDeviceGLES& device = Device();
    // Six faces of 2 x 2 RGBA32 are 16 bytes each, so the data is sufficient and the refusal is
    // due to the kind of texture alone.
    const std::vector<uint8_t> data(6 * 16, 0);
    ConsoleCapture console;
    GLCallRecorder recorder;
    device.UploadTextureCube(device.NewTextureID(), data.data(), 16, 2, 1, kTexFormatRGBA32);
    EXPECT_TRUE(AnyContains(console.Take(), "Cube textures are not supported by OpenGLES!"));
    // The 2D upload is given the cube dimension on purpose; the message names the value it
    // received.
    device.UploadTexture2D(device.NewTextureID(), kTexDimCube, data.data(), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_TRUE(AnyContains(console.Take(), "Incorrect texture dimension! (dimension = 4)"));
    EXPECT_EQ(0, recorder.Count("TexImage2D"));
}

TEST_F(TexturesGLESTest, RenderTextureDrawnThenSampledFromTheRestoredBackBuffer)
{
    GfxDeviceGLES& device = Device();
    GLint shellFramebuffer = 0;
    // The framebuffer in use at the start is asked for rather than taken to be 0, because the
    // shell may draw into a framebuffer object of its own. Returning to the back buffer has to
    // bind this same name.
    GetGLES().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &shellFramebuffer);
    // The headless back buffer is the shell's RGB565 surface.
    EXPECT_EQ(kRTFormatRGB565, device.GetDefaultRenderTextureFormat());
    ASSERT_TRUE(MakeTarget(64, 64));
    EXPECT_EQ(kRTFormatARGB32, device.GetDefaultRenderTextureFormat());
    EXPECT_EQ(64 * 64 * 4, m_ColorBytes);
    const float blue[4] = {0, 0, 1, 1};
    device.Clear(kClearColor | kClearDepth, blue, 1.0f, 0);
    // Geometry, not only a clear: a red quad over the target's left half. Making the surface bound
    // its texture on unit 0; an untextured pass turns the unit off, as the render loops do.
    device.DisableTextureUnit(0);
    device.ImmediateBegin(kPrimitiveQuads);
    // Set once before the vertices: the current colour applies to the four corners that follow.
    device.ImmediateColor(1, 0, 0, 1);
    const float half[4][2] = {{-1, -1}, {-1, 1}, {0, 1}, {0, -1}};
    for (const auto& corner : half)
        device.ImmediateVertex(corner[0], corner[1], 0);
    device.ImmediateEnd();

    // The same targets again: nothing changes and nothing is counted.
    device.GetFrameStats().ResetCounters();
    // Created after the drawing, so it sees the repeated switch alone. A total of 0 means that not
    // even a redundant bind reached GL.
    GLCallRecorder recorder;
    EXPECT_FALSE(device.SetRenderTargets(m_Color, m_Depth, 0));
    EXPECT_EQ(0, recorder.Total());
    EXPECT_EQ(0, device.GetFrameStats().GetChanges().m_RenderTargets);

    ASSERT_TRUE(device.SetRenderTargets(nullptr, nullptr, 0));
    // No framebuffer name reads as -1, so a query that writes nothing fails the comparison.
    GLint bound = -1;
    GetGLES().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(shellFramebuffer, bound);
    const WindowSurface& surface = GetWindowSurface();
    // Switching targets does not stand in for setting the viewport; without this the 64 x 64 one
    // could still apply to the window.
    device.SetViewport(0, 0, surface.width, surface.height);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kClearColor, black, 1.0f, 0);
    DrawSampled(m_ColorTexture);
    // A quarter of the width falls at u of about 0.25, in the red half, and three quarters at
    // about 0.75, in the blue one. Channels of 0 and 255 come through the RGB565 back buffer
    // exactly, so full equality can be asked for.
    EXPECT_EQ(std::vector<int>({255, 0, 0, 255}), ReadAt(surface.width / 4, surface.height / 2));
    EXPECT_EQ(std::vector<int>({0, 0, 255, 255}), ReadAt(surface.width * 3 / 4, surface.height / 2));
}

TEST_F(TexturesGLESTest, DestroyingTheActiveColourSurfaceReturnsToTheBackBuffer)
{
    GfxDeviceGLES& device = Device();
    GLint shellFramebuffer = 0;
    GetGLES().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &shellFramebuffer);
    ASSERT_TRUE(MakeTarget(16, 16));
    ConsoleCapture console;
    // The member itself is passed, so it becomes null and TearDown does not meet a dangling
    // pointer.
    device.DestroyRenderSurface(m_Color, m_ColorBytes);
    EXPECT_TRUE(AnyContains(console.Take(),
                            "RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(nullptr, m_Color);
    EXPECT_EQ(nullptr, device.GetActiveRenderColorSurface());
    GLint bound = -1;
    GetGLES().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(shellFramebuffer, bound);
}

TEST_F(TexturesGLESTest, DepthSurfacesWithATextureAreRefusedWithoutDepthTextures)
{
    GfxDeviceGLES& device = Device();
    // Preset to a value that creation should not report, to show that a refusal writes 0.
    int64_t bytes = -1;
    const int64_t before = device.GetFrameStats().GetRenderTextureBytes();
    RenderSurface* surface =
        device.CreateRenderDepthSurface(device.NewTextureID(), 16, 16, kDepthFormat16, true, false, bytes);
    EXPECT_EQ(nullptr, surface);
    EXPECT_EQ(0, bytes);
    EXPECT_EQ(before, device.GetFrameStats().GetRenderTextureBytes());
    // Renderbuffer depth surfaces are made and counted.
    surface = device.CreateRenderDepthSurface(0, 16, 16, kDepthFormat24, true, false, bytes);
    ASSERT_NE(nullptr, surface);
    // 24-bit depth is counted at 4 bytes a pixel: 16 x 16 x 4 = 1024.
    EXPECT_EQ(16 * 16 * 4, bytes);
    // The same size is given back on destruction, which brings the total down to where it started.
    device.DestroyRenderSurface(surface, bytes);
    EXPECT_EQ(before, device.GetFrameStats().GetRenderTextureBytes());
}
} // namespace
