// The shared fixed-function scenes drawn by the ES 1.1 device must meet the probes the ES 2.0
// generator meets (tests/gfx/FixedFunctionSceneSupport.h), within the same tolerance.
//
// Left out, because ES 1.1 fixed-function GL differs in principle from the generated programs:
// spot lights (cutoff and exponent here, a smooth cone there), emission colour material (ES 1.1
// tracks ambient and diffuse only), specular with separate specular off (ES 1.1 has no switch
// for it), cube texgen (no cube textures here), more than four lights (the generator groups
// lights by four) and fog away from the view axis: GL fogs by the eye-plane depth where the
// generator takes the radial eye distance, so the fogged scenes are checked against the
// reference fogging by depth.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureStage.h"
#include "tests/gfx/FixedFunctionSceneSupport.h"
#include "tests/gfx/GLESDeviceTestSupport.h"

namespace
{
class FixedFunctionRenderGLESTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        GfxDeviceGLES& device = Device();
        m_Color = device.CreateRenderColorSurface(device.NewTextureID(), kSceneSize, kSceneSize, kRTFormatARGB32, true,
                                                  false, false, m_ColorBytes);
        m_Depth = device.CreateRenderDepthSurface(0, kSceneSize, kSceneSize, kDepthFormat16, true, false, m_DepthBytes);
        ASSERT_TRUE(m_Color && m_Depth);
        ASSERT_TRUE(device.SetRenderTargets(m_Color, m_Depth, 0));
        device.SetViewport(0, 0, kSceneSize, kSceneSize);
        m_Texture = UploadSceneTexture(device);
    }
    void TearDown() override
    {
        GfxDeviceGLES& device = Device();
        device.SetRenderTargets(nullptr, nullptr, 0);
        device.DestroyRenderSurface(m_Color, m_ColorBytes);
        device.DestroyRenderSurface(m_Depth, m_DepthBytes);
        GLESDeviceTest::TearDown();
    }

    void ExpectMatchesReference(FixedFunctionScene scene)
    {
        scene.m_FogByEyeDepth = true;
        GfxDeviceGLES& device = Device();
        // The scenes' normals are not unit length; the generator normalises them for lighting.
        device.SetNormalizeAndFlip(1, false);
        DrawFixedFunctionScene(device, scene, m_Texture,
                               [this, &device]()
                               {
                                   // Texture times the previous (primary) colour, colour and alpha.
                                   const uint32_t modulate = ShaderLang::CombinerWord(1, 0, 0, 1, 1, 0);
                                   ShaderLang::PropertySheet sheet;
                                   const ShaderPropertyName name("_SceneTex");
                                   ShaderLang::TexEnv* texEnv = sheet.GetOrCreateTexEnv(name);
                                   texEnv->SetTextureInfo(m_Texture, 1, 1);
                                   texEnv->SetDimensions(kTexDim2D, kTexDim2D);
                                   ShaderLang::TextureStage stage;
                                   stage.m_Texture.m_TextureName = name.index;
                                   stage.m_ColorCombiner = modulate;
                                   stage.m_AlphaCombiner = modulate;
                                   TextureCombinersHandle* handle =
                                       device.CreateTextureCombiners(1, &stage, &sheet, false, false);
                                   ASSERT_NE(nullptr, handle);
                                   device.SetTextureCombiners(handle, &sheet);
                                   device.DeleteTextureCombiners(handle);
                               });
        ExpectSceneMatchesReference(scene, SceneProbes(),
                                    [this](int x, int y, unsigned char rgba[4])
                                    {
                                        const std::vector<int> read = ReadAt(x, y);
                                        for (int k = 0; k < 4; ++k)
                                            rgba[k] = static_cast<unsigned char>(read[k]);
                                    });
    }

    RenderSurface* m_Color = nullptr;
    RenderSurface* m_Depth = nullptr;
    int64_t m_ColorBytes = 0;
    int64_t m_DepthBytes = 0;
    unsigned m_Texture = 0;
};
} // namespace

TEST_F(FixedFunctionRenderGLESTest, LitTexturedFoggedQuadMatchesReference)
{
    ExpectMatchesReference(LitTexturedFoggedScene());
}

TEST_F(FixedFunctionRenderGLESTest, SphereMapQuadMatchesReference)
{
    ExpectMatchesReference(SphereMapScene());
}

TEST_F(FixedFunctionRenderGLESTest, EyeLinearQuadMatchesReference)
{
    ExpectMatchesReference(EyeLinearScene());
}
