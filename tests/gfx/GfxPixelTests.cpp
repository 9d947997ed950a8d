// What the ES 2.0 device draws, read back: the projection turned for the screen orientation on
// the back buffer and unturned in a render texture.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Misc/ScreenManager.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
using GfxPixelTest = GfxDeviceTest;

// One flag per quarter of the target. The tests compare the flags one by one, so a failed check
// names the quarter and the orientation.
struct Corners
{
    bool upperLeft, upperRight, lowerLeft, lowerRight;
};

// Which quarters of a width x height target the red quad covers.
Corners ReadCorners(int width, int height)
{
    // Samples a single pixel. The loose limits of 200 and 50 leave room for rounding in a back
    // buffer with few bits per channel, and the black clear colour fails the first of them.
    auto red = [](int x, int y)
    {
        unsigned char pixel[4];
        GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
        GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return pixel[0] > 200 && pixel[1] < 50;
    };
    // GL counts rows from the bottom, so height * 3 / 4 lies in the upper half. On a 320 x 480
    // target the upper right sample is (240, 360).
    return Corners{red(width / 4, height * 3 / 4), red(width * 3 / 4, height * 3 / 4), red(width / 4, height / 4),
                   red(width * 3 / 4, height / 4)};
}

// Prepares the draw: clears to opaque black, then sets identity matrices and the program. The quad
// itself comes from the caller's DrawQuad call straight after.
void DrawUpperRightQuad(GfxDeviceTest& test, GfxDevice& device, GpuProgram* program)
{
    const float black[4] = {0, 0, 0, 1};
    // Without the clear, the red quarter of the previous orientation would still be read in the
    // next case.
    device.Clear(kClearColor | kClearDepth, black, 1, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    device.SetProjectionMatrix(identity);
    device.SetGpuPrograms(program, nullptr);
}

TEST_F(GfxPixelTest, TheProjectionIsTurnedForTheOrientationOnlyOnTheBackBuffer)
{
    GfxDeviceGLES20& device = Device();
    GpuProgram* program = CreateGpuProgram(SolidColorProgramText("vec4(1.0, 0.0, 0.0, 1.0)"), nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    // The same upper right quad ends up upper right for orientation 1, a quarter turn
    // counterclockwise for 4, a quarter turn clockwise for 3 and half a turn away for 2.
    const struct
    {
        int orientation;
        Corners expected;
    } cases[] = {{1, {false, true, false, false}},
                 {4, {true, false, false, false}},
                 {3, {false, false, false, true}},
                 {2, {false, false, true, false}}};
    for (const auto& c : cases)
    {
        // Set before the projection and the draw, so both see the new orientation.
        GetScreenManager().SetScreenOrientation(c.orientation);
        DrawUpperRightQuad(*this, device, program);
        // Clip coordinates 0.2 to 0.8 cover x 192 to 288 and y 288 to 432 of the 320 x 480 back
        // buffer when unturned, with the sample at (240, 360) in the middle.
        DrawQuad(0.2f, 0.2f, 0.8f, 0.8f);
        const Corners seen = ReadCorners(320, 480);
        EXPECT_EQ(c.expected.upperLeft, seen.upperLeft) << "orientation " << c.orientation;
        EXPECT_EQ(c.expected.upperRight, seen.upperRight) << "orientation " << c.orientation;
        EXPECT_EQ(c.expected.lowerLeft, seen.lowerLeft) << "orientation " << c.orientation;
        EXPECT_EQ(c.expected.lowerRight, seen.lowerRight) << "orientation " << c.orientation;
        Matrix4x4f identity;
        identity.SetIdentity();
        // The turn must stay hidden from callers: the getter gives back the matrix that was set,
        // in each orientation.
        EXPECT_TRUE(CompareApproximately(identity, device.GetProjectionMatrix(), 1e-6f));
    }

    // Into a render texture the same quad stays where it was drawn.
    GetScreenManager().SetScreenOrientation(4);
    int64_t colorBytes = 0, depthBytes = 0;
    RenderSurface* color =
        device.CreateRenderColorSurface(device.NewTextureID(), 64, 64, kRTFormatARGB32, true, false, false, colorBytes);
    RenderSurface* depth = device.CreateRenderDepthSurface(0, 64, 64, kDepthFormat16, true, false, depthBytes);
    ASSERT_NE(nullptr, color);
    ASSERT_NE(nullptr, depth);
    // Orientation 4 is still in force here. On the back buffer it moved the quad to the upper
    // left, so red at the upper right shows that no turn was applied.
    ASSERT_TRUE(device.SetRenderTargets(color, depth, 0));
    device.SetViewport(0, 0, 64, 64);
    DrawUpperRightQuad(*this, device, program);
    DrawQuad(0.2f, 0.2f, 0.8f, 0.8f);
    const Corners seen = ReadCorners(64, 64);
    EXPECT_TRUE(seen.upperRight);
    EXPECT_FALSE(seen.upperLeft);
    EXPECT_FALSE(seen.lowerLeft || seen.lowerRight);
    EXPECT_EQ(kRTFormatARGB32, device.GetDefaultRenderTextureFormat());

    // The surfaces are unbound before they are destroyed, and the program before its reference is
    // released, so the device keeps neither in use.
    device.SetRenderTargets(nullptr, nullptr, 0);
    device.DestroyRenderSurface(color, colorBytes);
    device.DestroyRenderSurface(depth, depthBytes);
    device.SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(program);
}
} // namespace
