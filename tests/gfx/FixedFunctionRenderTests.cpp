// Fixed-function drawing on ES 2.0 checked against the shared CPU reference of the same formulas
// (tests/gfx/FixedFunctionSceneSupport.h). Rendered into an ARGB32 render texture and read back
// at listed pixels.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "tests/gfx/FixedFunctionSceneSupport.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
// Draws each shared scene on the ES 2.0 device into an off-screen target and compares listed
// pixels with values computed on the CPU. SetUp creates and binds the colour and depth surfaces
// and uploads the texture, and the target stays bound so that a test can draw into it and read it
// back. Each test passes one scene to ExpectMatchesReference, which does both steps.
class FixedFunctionRenderTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses the device.
        if (HasFatalFailure())
            return;
        GfxDeviceGLES20& device = Device();
        int64_t bytes = 0;
        m_Color = device.CreateRenderColorSurface(device.NewTextureID(), kSceneSize, kSceneSize, kRTFormatARGB32, true,
                                                  false, false, bytes);
        m_Depth = device.CreateRenderDepthSurface(0, kSceneSize, kSceneSize, kDepthFormat16, true, false, bytes);
        ASSERT_TRUE(m_Color && m_Depth);
        ASSERT_TRUE(device.SetRenderTargets(m_Color, m_Depth, 0));
        device.SetViewport(0, 0, kSceneSize, kSceneSize);
        m_Texture = UploadSceneTexture(device);
    }
    void TearDown() override
    {
        GfxDeviceGLES20& device = Device();
        // The surfaces are unbound first, so that neither is destroyed while it is still the
        // current target.
        device.SetRenderTargets(nullptr, nullptr, 0);
        device.DestroyRenderSurface(m_Color, 0);
        device.DestroyRenderSurface(m_Depth, 0);
        GfxDeviceTest::TearDown();
    }

    void ExpectMatchesReference(const FixedFunctionScene& scene)
    {
        GfxDeviceGLES20& device = Device();
        DrawFixedFunctionScene(device, scene, m_Texture,
                               [&device]()
                               {
                                   const float white[4] = {1, 1, 1, 1};
                                   // Colour and alpha get the same word because the reference
                                   // multiplies all four channels of the texel by the vertex
                                   // result.
                                   device.SetTextureUnitCombiners(0, 0x01010100u, 0x01010100u, white);
                               });
        ExpectSceneMatchesReference(scene, SceneProbes(),
                                    [this](int x, int y, unsigned char rgba[4]) { ReadPixel(x, y, rgba); });
    }

    RenderSurface* m_Color = nullptr;
    RenderSurface* m_Depth = nullptr;
    unsigned m_Texture = 0;
};
} // namespace

TEST_F(FixedFunctionRenderTest, LitTexturedFoggedQuadMatchesReference)
{
    ExpectMatchesReference(LitTexturedFoggedScene());
}

TEST_F(FixedFunctionRenderTest, SphereMapQuadMatchesReference)
{
    ExpectMatchesReference(SphereMapScene());
}

TEST_F(FixedFunctionRenderTest, EyeLinearQuadMatchesReference)
{
    ExpectMatchesReference(EyeLinearScene());
}
