// The ES 2.0 device's textures on a real context: uploads sampled back through "!!GLES" programs
// into ARGB32 render surfaces (8-bit values survive there, unlike on the RGB565 back buffer),
// render textures drawn and then sampled, read-back into images, the sampling settings as GL
// holds them, and the extension query.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/GLESExtensions.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Samples _MainTex (unit 0) across a clip-space quad: u, v run 0..1 over the whole viewport.
const char* const kSampleProgram =
    "!!GLES\n"
    "varying mediump vec2 uv;\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesVertex.xy * 0.5 + 0.5; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n"
    "#endif\n";

// Widens the four bytes to ints, so that a pixel compares directly with a braced list and a
// mismatch prints numbers instead of characters.
std::vector<int> Pixel(const unsigned char rgba[4])
{
    return std::vector<int>(rgba, rgba + 4);
}

// Shared fixture: MakeTarget creates and activates a surface pair, DrawSampled draws a texture
// over it and ReadAt fetches a pixel of the result. Surfaces listed in m_Surfaces and the sampling
// program are released in TearDown. Plain textures made by a test are not tracked here, so the
// tests delete those themselves.
class TexturesGLES20Test : public GfxDeviceTest
{
protected:
    // The order matters: the programs are unset before the reference is dropped, and the targets
    // are unset before the surfaces go, because destroying the active colour surface logs a
    // warning and switches targets by itself. The base class finishes last, since the device is
    // still needed until then.
    void TearDown() override
    {
        GfxDevice& device = Device();
        device.SetGpuPrograms(nullptr, nullptr);
        if (m_Program)
            ReleaseGpuProgramReference(m_Program);
        device.SetRenderTargets(nullptr, nullptr, 0);
        // Taken by reference to the stored pointer because DestroyRenderSurface sets its argument
        // to null.
        for (RenderSurface*& surface : m_Surfaces)
            device.DestroyRenderSurface(surface, 0);
        GfxDeviceTest::TearDown();
    }

    // An ARGB32 colour surface (with a texture) and a depth surface, made active.
    RenderSurface* MakeTarget(int width, int height, int depthFormat = kDepthFormatNone)
    {
        GfxDevice& device = Device();
        // Both create calls write their size here. The helper has no use for it; tests that check
        // sizes create their surfaces directly.
        int64_t bytes = 0;
        RenderSurface* color = device.CreateRenderColorSurface(device.NewTextureID(), width, height, kRTFormatARGB32,
                                                               false, false, false, bytes);
        // Texture name 0 asks for depth storage that cannot be sampled. A depth surface is made
        // even for kDepthFormatNone, because the targets are set as a pair.
        RenderSurface* depth = device.CreateRenderDepthSurface(0, width, height, depthFormat, false, false, bytes);
        EXPECT_TRUE(color && depth);
        if (!color || !depth)
            return nullptr;
        m_Surfaces.push_back(color);
        m_Surfaces.push_back(depth);
        // True means that the targets really changed, which holds here because the pair has just
        // been created. Setting the pair that is already active answers false.
        EXPECT_TRUE(device.SetRenderTargets(color, depth, 0));
        // The viewport has to match the new target: otherwise the full clip-space quad would not
        // cover it and the pixel positions the tests read would not line up with u and v.
        device.SetViewport(0, 0, width, height);
        return color;
    }

    // Draws the whole viewport sampling texture with nearest filtering.
    void DrawSampled(unsigned texture, bool hasMipMap = false)
    {
        GfxDevice& device = Device();
        // Built on the first draw and kept for the rest of the test, so a test that draws several
        // times compiles it once.
        if (!m_Program)
            m_Program = CreateGpuProgram(kSampleProgram, nullptr);
        // A fatal assertion in a helper leaves just the helper. The calling test goes on and then
        // fails at its pixel checks.
        ASSERT_TRUE(m_Program);
        TextureSettings settings;
        // A mipmapped texture gets bilinear filtering and passes hasMipMap on to Apply, so its
        // result depends on the whole level chain. Without mipmaps, nearest filtering returns
        // exact texel values with no blending between neighbours.
        settings.m_FilterMode = hasMipMap ? kTexFilterBilinear : kTexFilterNearest;
        // Clamping is also what core ES 2.0 demands of textures whose size is not a power of two,
        // such as the 6 x 6 one in the ETC1 test; with repeat they would count as incomplete.
        settings.m_WrapMode = kTexWrapClamp;
        settings.Apply(texture, kTexDim2D, hasMipMap);
        device.SetTexture(0, texture, kTexDim2D);
        device.SetGpuPrograms(m_Program, nullptr);
        DrawQuad(-1, -1, 1, 1);
    }

    std::vector<int> ReadAt(int x, int y)
    {
        // Starts with values that no test expects, so a read that writes nothing cannot pass for a
        // black or transparent pixel.
        unsigned char rgba[4] = {1, 2, 3, 4};
        ReadPixel(x, y, rgba);
        return Pixel(rgba);
    }

    GpuProgram* m_Program = nullptr;
    std::vector<RenderSurface*> m_Surfaces;
};

TEST_F(TexturesGLES20Test, ARGB4444TexelsAreRotatedIntoGLsOrder)
{
    GfxDevice& device = Device();
    const unsigned texture = device.NewTextureID();
    const uint8_t texel[2] = {0x42, 0xF8}; // 0xF842: A 15, R 8, G 4, B 2
    device.UploadTexture2D(texture, kTexDim2D, texel, 1, 1, kTexFormatARGB4444, 1, 0, 0, 0);
    ASSERT_TRUE(MakeTarget(8, 8));
    DrawSampled(texture);
    // GL's 4444 layout has red in the top nibble and alpha in the lowest, so 0xF842 has to become
    // 0x842F. A 4-bit value n widens to n x 17: 8 gives 136, 4 gives 68, 2 gives 34 and 15 gives
    // 255.
    EXPECT_EQ(std::vector<int>({136, 68, 34, 255}), ReadAt(4, 4));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), GetGLES().GetError());
    device.DeleteTexture(texture);
}

TEST_F(TexturesGLES20Test, ARenderTextureIsDrawnThenSampled)
{
    GfxDevice& device = Device();
    // The byte counter is compared with this starting value, so surfaces that already exist do not
    // disturb the check.
    const int64_t memoryBefore = device.GetFrameStats().GetRenderTextureBytes();
    int64_t colorBytes = 0, depthBytes = 0;
    const unsigned texture = device.NewTextureID();
    RenderSurface* color =
        device.CreateRenderColorSurface(texture, 64, 64, kRTFormatARGB32, true, false, false, colorBytes);
    RenderSurface* depth = device.CreateRenderDepthSurface(0, 64, 64, kDepthFormat16, true, false, depthBytes);
    ASSERT_TRUE(color && depth);
    m_Surfaces.push_back(color);
    m_Surfaces.push_back(depth);
    // ARGB32 takes 4 bytes a pixel and 16-bit depth takes 2: 16384 + 8192 = 24576 bytes are added
    // to the counter for the pair.
    EXPECT_EQ(64 * 64 * 4, colorBytes);
    EXPECT_EQ(64 * 64 * 2, depthBytes);
    EXPECT_EQ(memoryBefore + colorBytes + depthBytes, device.GetFrameStats().GetRenderTextureBytes());

    // Into the texture: cleared blue, the right half drawn green.
    const int switches = device.GetFrameStats().GetChanges().m_RenderTargets;
    ASSERT_TRUE(device.SetRenderTargets(color, depth, 0));
    // Setting the same pair again is no change: it answers false and leaves the counter alone,
    // which is why the next check expects exactly one switch.
    EXPECT_FALSE(device.SetRenderTargets(color, depth, 0));
    EXPECT_EQ(switches + 1, device.GetFrameStats().GetChanges().m_RenderTargets);
    // The default format follows the active target. It goes back to RGB565 once the back buffer is
    // current again, as the end of this test checks.
    EXPECT_EQ(kRTFormatARGB32, device.GetDefaultRenderTextureFormat());
    device.SetViewport(0, 0, 64, 64);
    const float blue[4] = {0, 0, 1, 1};
    device.Clear(kClearColor | kClearDepth, blue, 1.0f, 0);
    GpuProgram* green = CreateGpuProgram(SolidColorProgramText("vec4(0.0, 1.0, 0.0, 1.0)"), nullptr);
    ASSERT_TRUE(green);
    device.SetGpuPrograms(green, nullptr);
    // Clip x from 0 to 1 covers columns 32 to 63 of the 64, leaving the blue clear visible in
    // columns 0 to 31.
    DrawQuad(0, -1, 1, 1);
    device.SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(green);

    // Then sampled into another target.
    ASSERT_TRUE(MakeTarget(8, 8));
    DrawSampled(texture);
    // Pixel 1 of 8 has its centre at u = 1.5 / 8 = 0.1875, which is texel 12 of 64 and blue. Pixel
    // 6 is at 0.8125, texel 52, in the green half.
    EXPECT_EQ(std::vector<int>({0, 0, 255, 255}), ReadAt(1, 4));
    EXPECT_EQ(std::vector<int>({0, 255, 0, 255}), ReadAt(6, 4));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), GetGLES().GetError());

    // Destroying the active target returns to the back buffer with a warning.
    LogCapture log;
    // A local copy of the pointer. DestroyRenderSurface nulls this copy and not the entry in
    // m_Surfaces.
    RenderSurface* active = device.GetActiveRenderColorSurface();
    // The entry has to leave the list first, or TearDown would destroy the same surface a second
    // time through a dangling pointer. The depth surface of the pair stays listed and is destroyed
    // there.
    m_Surfaces.erase(std::find(m_Surfaces.begin(), m_Surfaces.end(), active));
    device.DestroyRenderSurface(active, 8 * 8 * 4);
    EXPECT_EQ(nullptr, active);
    EXPECT_EQ(std::vector<std::string>({"RenderTexture warning: Destroying active render texture. Switching to "
                                        "main context."}),
              log.Take());
    // A null active colour surface stands for the back buffer, so the default format is RGB565
    // again.
    EXPECT_EQ(nullptr, device.GetActiveRenderColorSurface());
    EXPECT_EQ(kRTFormatRGB565, device.GetDefaultRenderTextureFormat());
}

TEST_F(TexturesGLES20Test, GrabsAndSubRectanglesReachTheTexture)
{
    GfxDevice& device = Device();
    // A grab copies the current target's pixels into another render texture.
    int64_t bytes = 0;
    RenderSurface* grabbed =
        device.CreateRenderColorSurface(device.NewTextureID(), 8, 8, kRTFormatARGB32, true, false, false, bytes);
    ASSERT_TRUE(grabbed);
    // Listed before MakeTarget runs, so TearDown destroys it even if a later assertion ends the
    // test.
    m_Surfaces.push_back(grabbed);
    ASSERT_TRUE(MakeTarget(8, 8));
    // Writing the green value as 128 / 255 makes the clear store exactly 128 in an 8-bit channel.
    const float orange[4] = {1, 128 / 255.0f, 0, 1};
    device.Clear(kClearColor, orange, 1.0f, 0);
    GLCallRecorder recorder;
    device.GrabIntoRenderTexture(grabbed, nullptr, 0, 0, 8, 8);
    // The copy has to go from the framebuffer into the texture's existing storage in a single GL
    // call.
    EXPECT_EQ(1, recorder.Count("CopyTexSubImage2D"));
    const float black[4] = {0, 0, 0, 1};
    // The target is wiped after the grab, so orange can reappear only by sampling the grabbed
    // texture.
    device.Clear(kClearColor, black, 1.0f, 0);
    DrawSampled(grabbed->m_TextureID);
    EXPECT_EQ(std::vector<int>({255, 128, 0, 255}), ReadAt(4, 4));

    // ARGB32 data (which GL takes as RGBA32) into the left half of an ARGB32 texture.
    const unsigned texture = device.NewTextureID();
    // A white base makes the untouched right half easy to tell from the part that is replaced.
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    device.UploadTexture2D(texture, kTexDim2D, white.data(), 8, 8, kTexFormatARGB32, 1, 0, 0, 0);
    std::vector<uint8_t> argb(4 * 8 * 4, 0);
    // The bytes of a texel are in the order A, R, G, B: 255, 0, 100, 200. If they reached GL
    // without reordering, red would read 255 rather than 0.
    for (size_t i = 0; i < argb.size(); i += 4)
        argb[i] = 255, argb[i + 2] = 100, argb[i + 3] = 200;
    // Level 0, offset (0, 0), 4 x 8 texels, which is the 128 bytes that argb holds.
    device.UploadTextureSubData2D(texture, argb.data(), 0, 0, 0, 4, 8, kTexFormatARGB32);
    DrawSampled(texture);
    // With 8 texels over 8 pixels, pixel 1 shows texel column 1, inside the replaced columns 0 to
    // 3, while pixel 6 shows column 6, which must still be white.
    EXPECT_EQ(std::vector<int>({0, 100, 200, 255}), ReadAt(1, 4));
    EXPECT_EQ(std::vector<int>({255, 255, 255, 255}), ReadAt(6, 4));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), GetGLES().GetError());
    device.DeleteTexture(texture);
}

TEST_F(TexturesGLES20Test, ReadbackCopiesAScreenRectangleIntoAnRGB24Image)
{
    GfxDevice& device = Device();
    ASSERT_TRUE(MakeTarget(8, 8));
    // Multiples of 1 / 255 survive the 8-bit target unchanged, so the read-back can be compared
    // exactly.
    const float a[4] = {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1};
    const float b[4] = {200 / 255.0f, 150 / 255.0f, 100 / 255.0f, 1};
    device.Clear(kClearColor, a, 1.0f, 0);
    // The scissor limits the second clear to columns 4 to 7 and rows 2 to 7; everything else keeps
    // colour a. It is turned off again straight after.
    device.SetScissorRect(4, 2, 4, 6);
    device.SetScissorEnabled(true);
    device.Clear(kClearColor, b, 1.0f, 0);
    device.SetScissorEnabled(false);

    // Screen (2..4, 1..2) into the image at (1, 1); (4, 2) is the one pixel of b.
    Image image(6, 4, kTexFormatRGB24);
    ASSERT_TRUE(device.ReadbackImage(image, 2, 1, 3, 2, 1, 1));
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            // Rows are tightly packed: 6 pixels x 3 bytes = 18 bytes a row, with no padding at the
            // end.
            const unsigned char* p = image.GetData() + (y * 6 + x) * 3;
            // Pixels outside the copied rectangle must still be zero, which would expose a row
            // written too wide or at the wrong offset.
            std::vector<int> expected = {0, 0, 0};
            // Source (x, y) lands at (x - 1, y), because the rectangle starts at (2, 1) on the
            // screen and at (1, 1) in the image. So screen pixel (4, 2) becomes image pixel (3,
            // 2).
            if (x >= 1 && x <= 3 && y >= 1 && y <= 2)
                expected = (x == 3 && y == 2) ? std::vector<int>({200, 150, 100}) : std::vector<int>({10, 20, 30});
            EXPECT_EQ(expected, std::vector<int>(p, p + 3)) << x << ", " << y;
        }
    }

    // A whole-width RGBA32 image reads straight; rectangles outside the image are refused.
    Image rgba(3, 1, kTexFormatRGBA32);
    ASSERT_TRUE(device.ReadbackImage(rgba, 3, 2, 3, 1, 0, 0));
    // Row 2 from column 3: column 3 lies left of the scissored area and has colour a, while
    // columns 4 and 5 have colour b. Alpha is kept in this format.
    EXPECT_EQ(std::vector<int>({10, 20, 30, 255, 200, 150, 100, 255, 200, 150, 100, 255}),
              std::vector<int>(rgba.GetData(), rgba.GetData() + 12));
    // Six columns starting at image column 1 would end at 7, past the width of 6. The next call
    // has a negative image column.
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 6, 4, 1, 0));
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 2, 2, -1, 0));
}

TEST_F(TexturesGLES20Test, AnisotropyReachesGLThroughTheModeLimits)
{
    GfxDevice& device = Device();
    const unsigned texture = device.NewTextureID();
    const uint8_t white[4] = {255, 255, 255, 255};
    device.UploadTexture2D(texture, kTexDim2D, white, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    int savedMin = 0, savedMax = 0;
    // The limits are shared by the whole process, so they are remembered here and put back after
    // the loops.
    GetAnisoLimits(savedMin, savedMax);
    // Pairs of lowest and highest allowed anisotropy. The request of 4 is cut to 1 by {1, 1},
    // passes {1, 16} unchanged and is raised to 9 by {9, 16}.
    const int kModeLimits[3][2] = {{1, 1}, {1, 16}, {9, 16}};
    const int kExpected[3] = {1, 4, 9};
    for (int filter : {kTexFilterBilinear, kTexFilterNearest})
    {
        for (int mode = 0; mode < 3; ++mode)
        {
            SetAnisoLimits(kModeLimits[mode][0], kModeLimits[mode][1]);
            TextureSettings settings;
            settings.m_Aniso = 4;
            settings.m_FilterMode = filter;
            settings.Apply(texture, kTexDim2D, false);
            // GetTexParameteriv answers for the texture bound to the active unit, so the texture
            // has to be bound before the query.
            device.SetTexture(0, texture, kTexDim2D);
            // Zero is no legal anisotropy, so a query that writes nothing fails the check.
            GLint aniso = 0;
            GetGLES().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
            // Nearest filtering expects 1 whatever the limits are, even where the lower limit is
            // 9.
            EXPECT_EQ(filter == kTexFilterNearest ? 1 : kExpected[mode], aniso) << "mode " << mode;
        }
    }
    {
        LogCapture quiet;
        SetAnisoLimits(savedMin, savedMax);
    }
    // A name that is no texture is left alone.
    GLCallRecorder recorder;
    // A fresh name becomes a texture object only once it is bound, and this one never has been.
    // The recorder shows that no parameter was sent for it.
    TextureSettings().Apply(device.NewTextureID(), kTexDim2D, false);
    EXPECT_EQ(0, recorder.Count("TexParameteri") + recorder.Count("TexParameterf"));
    device.DeleteTexture(texture);
}

TEST_F(TexturesGLES20Test, LevelsAboveTheSizeLimitAreSkippedAndTheRestStartAtLevelZero)
{
    GfxDevice& device = Device();
    // Lowering the limit lets a 1024-wide upload exceed it on any real context, without depending
    // on the driver's own maximum.
    GetDeviceCaps().m_MaxTextureSize = 512;
    const int chainBytes = CalculateImageMipMapSize(1024, 1024, kTexFormatRGBA32);
    std::vector<uint8_t> white(static_cast<size_t>(chainBytes), 255);
    const unsigned texture = device.NewTextureID();
    {
        GLCallRecorder recorder;
        device.UploadTexture2D(texture, kTexDim2D, white.data(), 1024, 1024, kTexFormatRGBA32, 11, 0, 0, 0);
        const std::vector<RecordedGLCall> uploads = recorder.CallsTo("TexImage2D");
        // A 1024 chain has 11 levels, from 1024 down to 1. Dropping the first leaves 10, from 512
        // down to 1. The assertion is fatal because the loop indexes the list.
        ASSERT_EQ(10u, uploads.size());
        for (int level = 0; level < 10; ++level)
        {
            // Arguments follow glTexImage2D: 1 is the level and 3 is the width. Level 0 is 512
            // wide and level 9 is 512 >> 9 = 1.
            EXPECT_EQ(level, uploads[level].m_Args[1]);
            EXPECT_EQ(512 >> level, uploads[level].m_Args[3]);
        }
    }
    // A complete mipmapped texture samples white; an incomplete one would sample black.
    ASSERT_TRUE(MakeTarget(8, 8));
    DrawSampled(texture, true);
    EXPECT_EQ(std::vector<int>({255, 255, 255, 255}), ReadAt(4, 4));

    // Skipping two of three levels uploads the third as level 0.
    GLCallRecorder recorder;
    device.UploadTexture2D(texture, kTexDim2D, white.data(), 16, 16, kTexFormatRGBA32, 3, 0, 2, 0);
    const std::vector<RecordedGLCall> uploads = recorder.CallsTo("TexImage2D");
    // Widths run 16, 8, 4, and skipping two leaves the 4-wide level, which must be sent as level
    // 0.
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(0, uploads[0].m_Args[1]);
    EXPECT_EQ(4, uploads[0].m_Args[3]);
    device.DeleteTexture(texture);
}

TEST_F(TexturesGLES20Test, CompressedDataWithoutADecoderUploadsBlackWithTheWarning)
{
    GfxDevice& device = Device();
    const struct
    {
        int format;
        const char* warning;
    } kCases[] = {
        {kTexFormatDXT1, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGB4, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
    };
    // Switched off so that the upload takes the decompression path even where the context can
    // handle DXT1 itself.
    GetDeviceCaps().m_SupportsTextureFormat[kTexFormatDXT1] = false;
    // Nonzero filler: if the input bytes were passed on as texels, the pixel check would not read
    // zero.
    const std::vector<uint8_t> garbage(64, 0xA5);
    ASSERT_TRUE(MakeTarget(8, 8));
    for (const auto& c : kCases)
    {
        const unsigned texture = device.NewTextureID();
        ConsoleCapture console;
        device.UploadTexture2D(texture, kTexDim2D, garbage.data(), 2, 2, c.format, 1, 0, 0, 0);
        EXPECT_EQ(std::vector<std::string>({c.warning}), console.Take()) << c.format;
        // Red behind the draw proves that the zeros come from the texture and not from a target
        // that was empty already.
        const float red[4] = {1, 0, 0, 1};
        device.Clear(kClearColor, red, 1.0f, 0);
        DrawSampled(texture);
        // Alpha is zero as well, so the expected result is a fully zeroed level rather than opaque
        // black.
        EXPECT_EQ(std::vector<int>({0, 0, 0, 0}), ReadAt(4, 4)) << c.format;
        device.DeleteTexture(texture);
    }
}

TEST_F(TexturesGLES20Test, ETC1DataIsDecodedInWholeBlocks)
{
    GfxDevice& device = Device();
    ASSERT_TRUE(MakeTarget(8, 8));
    // Zero blocks decode to (2, 2, 2); a 6 x 6 level holds 2 x 2 blocks, decoded 8 columns wide.
    const std::vector<uint8_t> blocks(4 * 8, 0);
    for (int size : {2, 6})
    {
        const unsigned texture = device.NewTextureID();
        ConsoleCapture console;
        // For size 2 a single block covers more than the level; for size 6 the four blocks of 8
        // bytes, 32 in total, are used.
        device.UploadTexture2D(texture, kTexDim2D, blocks.data(), size, size, kTexFormatETC_RGB4, 1, 0, 0, 0);
        EXPECT_EQ(std::vector<std::string>({"WARNING: ETC texture format is not supported, decompressing texture\n"}),
                  console.Take());
        DrawSampled(texture);
        EXPECT_EQ(std::vector<int>({2, 2, 2, 255}), ReadAt(4, 4)) << size;
        device.DeleteTexture(texture);
    }
}

TEST_F(TexturesGLES20Test, DepthTexturesAreMadeWithTypesGLAcceptsAndRefusalsCountNothing)
{
    GfxDevice& device = Device();
    DeviceCapabilities& caps = GetDeviceCaps();
    const struct
    {
        bool packed;
        bool depth24;
        int format;
        // Expected size: 24-bit depth counts 4 bytes a pixel, packed with stencil or not. Without
        // 24-bit support the request falls back to the 2 bytes of 16-bit depth, as the third case
        // shows.
        int64_t bytes;
    } kCases[] = {{true, true, kDepthFormat24, 64 * 64 * 4},
                  {false, true, kDepthFormat24, 64 * 64 * 4},
                  {false, false, kDepthFormat24, 64 * 64 * 2},
                  {false, false, kDepthFormat16, 64 * 64 * 2}};
    for (const auto& c : kCases)
    {
        // The capability flags are overwritten for each case, so one context can walk through the
        // different storage choices.
        caps.m_HasPackedDepthStencil = c.packed;
        caps.m_HasDepth24 = c.depth24;
        const int64_t before = device.GetFrameStats().GetRenderTextureBytes();
        // Starts at -1, a value no creation should report, to show that the call writes the size.
        int64_t bytes = -1;
        RenderSurface* depth =
            device.CreateRenderDepthSurface(device.NewTextureID(), 64, 64, c.format, true, true, bytes);
        ASSERT_TRUE(depth) << c.packed << c.depth24;
        m_Surfaces.push_back(depth);
        EXPECT_EQ(c.bytes, bytes);
        EXPECT_EQ(before + c.bytes, device.GetFrameStats().GetRenderTextureBytes());
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), GetGLES().GetError());
    }

    // Storage GL refuses (larger than any texture) answers null and counts nothing.
    const int64_t before = device.GetFrameStats().GetRenderTextureBytes();
    int64_t bytes = -1;
    // Twice the largest size makes GL refuse the storage, and the small height keeps the request
    // itself modest.
    const int tooLarge = caps.m_MaxTextureSize * 2;
    EXPECT_EQ(nullptr,
              device.CreateRenderDepthSurface(device.NewTextureID(), tooLarge, 4, kDepthFormat16, true, true, bytes));
    // The size is set to 0 on failure, so a caller that adds it to a total adds nothing.
    EXPECT_EQ(0, bytes);
    EXPECT_EQ(nullptr, device.CreateRenderColorSurface(device.NewTextureID(), tooLarge, 4, kRTFormatARGB32, true, false,
                                                       false, bytes));
    EXPECT_EQ(0, bytes);
    EXPECT_EQ(before, device.GetFrameStats().GetRenderTextureBytes());
}

TEST_F(TexturesGLES20Test, ExtensionsMatchWholeWordsOnly)
{
    // Longer names come before the shorter ones they begin with. A search for GL_EXT_b first hits
    // GL_EXT_b_srgb and has to carry on to the real entry, while GL_OES_depth24 occurs solely as
    // the start of a longer name.
    const char* const kList = "GL_OES_depth24_extended GL_EXT_a GL_EXT_b_srgb GL_EXT_b";
    const struct
    {
        const char* name;
        bool listed;
    } kCases[] = {{"GL_OES_depth24", false}, {"GL_EXT_a", true}, {"GL_EXT_b", true},           {"GL_EXT_b_srgb", true},
                  {"GL_EXT_", false},        {"EXT_a", false},   {"GL_EXT_a GL_EXT_b", false}, {"", false}};
    // A name containing a space is not listed even though its text occurs in the list, since it is
    // no single word.
    for (const auto& c : kCases)
        EXPECT_EQ(c.listed, IsExtensionInList(kList, c.name)) << c.name;
    EXPECT_FALSE(IsExtensionInList(kList, nullptr));

    // Mesa lists the sRGB variant beside the plain one.
    EXPECT_TRUE(HasGLExtension("GL_EXT_texture_compression_s3tc"));
    EXPECT_TRUE(HasGLExtension("GL_OES_depth24"));
    // This is the beginning of the s3tc name accepted above, so the whole-word rule is checked on
    // the context's own list too.
    EXPECT_FALSE(HasGLExtension("GL_EXT_texture_compression"));
    EXPECT_FALSE(HasGLExtension("GL_IMG_texture_compression_pvrtc"));

    // The 16-bit colour formats pass the framebuffer probe; half-float and shadow maps are off.
    const DeviceCapabilities& caps = GetDeviceCaps();
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatARGB4444]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatARGB1555]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatARGB32]);
    EXPECT_TRUE(caps.m_SupportsRenderTextureFormat[kRTFormatDepth]);
    EXPECT_FALSE(caps.m_SupportsRenderTextureFormat[kRTFormatARGBHalf]);
    EXPECT_FALSE(caps.m_SupportsRenderTextureFormat[kRTFormatShadowMap]);
}
} // namespace
