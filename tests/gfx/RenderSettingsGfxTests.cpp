// Render settings on the ES 2.0 device: fog values and the global fog mode, the ambient, and the
// skybox drawn as six faces or as one far quad.
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "External/shaderlang/Library/ShaderState.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Checks that render settings reach the device and the shader state, and counts the draws a skybox
// makes. SetUp opens the shader scene, then a camera scope, and registers a new settings object as
// the render settings manager; TearDown takes these down in reverse. The tests change that object
// through its setters and read the effect from the global fog mode, the built-in vector parameters
// or its getters.
class RenderSettingsGfxTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Shaders.Begin();
        m_Scope.reset(new CameraTestScope());
        m_Settings = static_cast<RenderSettings*>(
            CreateObjectFromClassId(kClassIDRenderSettings, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, m_Settings);
    }
    void TearDown() override
    {
        // The manager slot is emptied before the object is destroyed, so it does not keep a
        // pointer to a dead object.
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
        DestroyEngineObject(m_Settings);
        m_Scope.reset();
        // The fog mode is global to the shader library and would otherwise carry over into later
        // tests.
        ShaderLang::SetGlobalFogMode(0);
        m_Shaders.End();
        GfxDeviceTest::TearDown();
    }
    static std::string SkyText(const char* name, int passes)
    {
        std::string text = std::string("Shader \"") + name + "\" { SubShader {";
        for (int i = 0; i < passes; ++i)
            text += " Pass { ZWrite Off Color (1,0,0,1) }";
        return text + " } }";
    }
    int SkyboxDraws(int passes)
    {
        Material* material = m_Shaders.AddMaterial(m_Shaders.AddShader(SkyText(passes == 6 ? "Sky/Six" : "Sky/One", passes)));
        Camera* camera = m_Scope->MakeCamera("Cam");
        // Recording starts once the material and camera exist, so the count covers just the
        // drawing of the skybox.
        GLCallRecorder recorder;
        RenderSkybox(material, *camera);
        return recorder.Count("DrawElements") + recorder.Count("DrawArrays");
    }

    ShaderScene m_Shaders;
    std::unique_ptr<CameraTestScope> m_Scope;
    RenderSettings* m_Settings = nullptr;
};

TEST_F(RenderSettingsGfxTest, FogTurnsTheGlobalFogModeOnAndOffKeepingTheMode)
{
    m_Settings->SetFogMode(2);
    m_Settings->SetFogStart(10.0f);
    m_Settings->SetUseFog(true);
    EXPECT_EQ(2, ShaderLang::GetGlobalFogMode());
    int start = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("orvik_FogStart", start));
    EXPECT_EQ(10.0f, GetGfxDevice().GetBuiltinParams().GetVector(start)[3]);
    m_Settings->SetUseFog(false);
    EXPECT_EQ(0, ShaderLang::GetGlobalFogMode());
    EXPECT_EQ(2, m_Settings->GetFogMode());
}

TEST_F(RenderSettingsGfxTest, ReadValuesAreClampedAndFogFactorFollowsTheDensity)
{
    m_Settings->SetFogDensity(3.0f);
    m_Settings->SetHaloStrength(-1.0f);
    m_Settings->CheckConsistency();
    EXPECT_EQ(1.0f, m_Settings->GetFogDensity());
    EXPECT_EQ(0.0f, m_Settings->GetHaloStrength());
    // Fog has not been switched on yet, so the factor is 0 even with density 1 at distance 5.
    EXPECT_EQ(0.0f, m_Settings->CalcFogFactor(5.0f));
    m_Settings->SetUseFog(true);
    m_Settings->SetFogDensity(0.5f);
    // 0.5 * 2 is 1 and so is its square, so 1 - exp(-1), about 0.632, fits an exponent in the
    // distance as well as one in its square.
    EXPECT_NEAR(1.0f - std::exp(-1.0f), m_Settings->CalcFogFactor(2.0f), 1e-6f);
}

TEST_F(RenderSettingsGfxTest, ASixPassSkyboxDrawsSixFacesAndOtherShadersOneQuad)
{
    EXPECT_EQ(6, SkyboxDraws(6));
    EXPECT_EQ(1, SkyboxDraws(1));
}
} // namespace
