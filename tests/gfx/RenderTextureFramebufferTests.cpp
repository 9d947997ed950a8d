// The render-texture framebuffer object of both GL devices on their real contexts: invalidating
// the state cache (as destroying a surface and every windowed present do) keeps the device's one
// framebuffer object instead of leaking it and making another, and render textures still draw
// after it. Counted through the recording layer.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
// Makes, draws into and destroys a render texture `cycles` times; each destruction invalidates
// the device's state. Answers the colour read back from the last target, cleared to green.
std::vector<int> CycleRenderTextures(GfxDevice& device, int cycles)
{
    std::vector<int> pixel;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        int64_t colorBytes = 0, depthBytes = 0;
        RenderSurface* color = device.CreateRenderColorSurface(device.NewTextureID(), 16, 16, kRTFormatARGB32, true,
                                                               false, false, colorBytes);
        RenderSurface* depth = device.CreateRenderDepthSurface(0, 16, 16, kDepthFormat16, true, false, depthBytes);
        EXPECT_TRUE(color && depth);
        if (!color || !depth)
            return pixel;
        EXPECT_TRUE(device.SetRenderTargets(color, depth, 0));
        device.SetViewport(0, 0, 16, 16);
        const float green[4] = {0, 1, 0, 1};
        device.Clear(kClearColor | kClearDepth, green, 1.0f, 0);
        uint8_t rgba[4] = {};
        device.ReadPixels(8, 8, 1, 1, rgba);
        pixel.assign(rgba, rgba + 4);
        device.SetRenderTargets(nullptr, nullptr, 0);
        device.DestroyRenderSurface(color, colorBytes);
        device.DestroyRenderSurface(depth, depthBytes);
        device.InvalidateState();
    }
    return pixel;
}

// Through the recording layer: one framebuffer object made for all cycles, none deleted, and the
// device still holds it.
void ExpectTheOneFramebufferKept(GfxDeviceGLESBase& device)
{
    GLCallRecorder recorder;
    EXPECT_EQ(std::vector<int>({0, 255, 0, 255}), CycleRenderTextures(device, 3));
    EXPECT_EQ(1, recorder.Count("GenFramebuffers")) << recorder.Describe();
    EXPECT_EQ(0, recorder.Count("DeleteFramebuffers"));
    EXPECT_NE(0u, device.GetRenderTextureFramebuffer());
}

using RenderTextureFramebufferGLESTest = GLESDeviceTest;
using RenderTextureFramebufferGLES20Test = GfxDeviceTest;

TEST_F(RenderTextureFramebufferGLESTest, InvalidationKeepsTheOneFramebufferObject)
{
    ExpectTheOneFramebufferKept(Device());
}

TEST_F(RenderTextureFramebufferGLES20Test, InvalidationKeepsTheOneFramebufferObject)
{
    ExpectTheOneFramebufferKept(Device());
}
} // namespace
