// Shaders, passes and materials drawn on both devices: each case is a material of the shader test
// Data folder (tests/gfx/shaders/content, through the data build) and the colour of the quad it
// draws over a blue surface; then the builder's queue, fallback,
// use-pass, render-path and LOD rules, pass light modes, channel bindings, program variants, the
// script mapper and material property rules.
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/Library/ProgramList.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <GLES/gl.h>

namespace
{
// The table both devices draw, from the materials of the shader test Data folder (shaders and
// saved values through the data build): everything but the programs and the own-operand blend.
void ExpectCommonRows(ShaderScene& scene)
{
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("Blend")), 128, 0, 128));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("Tint")), 0, 255, 0));
    // Saved but not declared: the pass reads the sheet, which only has what the shader declares.
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("Undeclared")), 0, 0, 0));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("Cutoff")), 0, 0, 255));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("CutoffLow")), 255, 255, 255));
    Material* cutoff = scene.Loaded("Cutoff");
    cutoff->SetFloat(ShaderPropertyName("_Cutoff"), 0.3f);
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*cutoff), 255, 255, 255));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("Constant")), 128, 255, 128));

    Material* textured = scene.Loaded("Texture");
    const std::array<std::array<int, 4>, 4> texels = {
        {{{255, 0, 0, 255}}, {{0, 255, 0, 255}}, {{0, 0, 255, 255}}, {{255, 255, 0, 255}}}};
    textured->SetTexture(ShaderPropertyName("_MainTex"), scene.AddTexture(texels));
    scene.Clear();
    scene.DrawQuad(textured->SetPass(0));
    const int low = 1, high = ShaderScene::kSize - 2;
    EXPECT_TRUE(ColorNear(scene.Pixel(low, low), 255, 0, 0));
    EXPECT_TRUE(ColorNear(scene.Pixel(high, low), 0, 255, 0));
    EXPECT_TRUE(ColorNear(scene.Pixel(low, high), 0, 0, 255));
    EXPECT_TRUE(ColorNear(scene.Pixel(high, high), 255, 255, 0));

    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*scene.Loaded("NoShader")), 255, 0, 255));
}

// A pass that binds the mesh's coordinates to the generic target samples its texture across the
// quad: the texture is set on the material without being declared, as built-in and global
// textures are.
void ExpectGenericTexCoordsFeedUnitZero(ShaderScene& scene)
{
    Material* material = scene.AddMaterial(scene.AddShader(
        "Shader \"GenericCoords\" { SubShader { Pass { BindChannels { Bind \"Vertex\", vertex Bind \"TexCoord\", "
        "texcoord } SetTexture [_Undeclared] { combine texture } } } }"));
    const std::array<std::array<int, 4>, 4> texels = {
        {{{255, 0, 0, 255}}, {{0, 255, 0, 255}}, {{0, 0, 255, 255}}, {{255, 255, 0, 255}}}};
    material->SetTexture(ShaderPropertyName("_Undeclared"), scene.AddTexture(texels));
    scene.Clear();
    scene.DrawQuad(material->SetPass(0));
    const int low = 1, high = ShaderScene::kSize - 2;
    EXPECT_TRUE(ColorNear(scene.Pixel(low, low), 255, 0, 0));
    EXPECT_TRUE(ColorNear(scene.Pixel(high, low), 0, 255, 0));
    EXPECT_TRUE(ColorNear(scene.Pixel(low, high), 0, 0, 255));
    EXPECT_TRUE(ColorNear(scene.Pixel(high, high), 255, 255, 0));
}

class ShaderDrawTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Scene.Begin();
    }
    void LoadShaderData()
    {
        ConsoleCapture console;
        m_Scene.LoadData(ORVIK_SHADERS_DATA_DIR);
        m_Loading = console.Take();
    }
    void TearDown() override
    {
        m_Scene.End();
        GfxDeviceTest::TearDown();
    }
    ShaderScene m_Scene;
    std::vector<std::string> m_Loading; // what loading the Data folder printed
};

class ShaderDrawGLESTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Scene.Begin();
    }
    void LoadShaderData()
    {
        ConsoleCapture console;
        m_Scene.LoadData(ORVIK_SHADERS_DATA_DIR);
        m_Loading = console.Take();
    }
    void TearDown() override
    {
        m_Scene.End();
        GLESDeviceTest::TearDown();
    }
    ShaderScene m_Scene;
    std::vector<std::string> m_Loading; // what loading the Data folder printed
};
} // namespace

TEST_F(ShaderDrawTest, PassesDrawTheirStateCombinersAndProperties)
{
    LoadShaderData();
    ExpectCommonRows(m_Scene);
}

TEST_F(ShaderDrawTest, GenericTextureCoordinatesFeedTheFirstUnit)
{
    ExpectGenericTexCoordsFeedUnitZero(m_Scene);
}

TEST_F(ShaderDrawTest, GlesProgramsDrawAndKeywordVariantsFollowTheGlobalSet)
{
    LoadShaderData();
    Material* material = m_Scene.Loaded("Gles");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 255, 0));
    EnableShaderKeyword("LIGHTMAP_ON");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 0, 0));
    DisableShaderKeyword("LIGHTMAP_ON");
    material->SetColor(ShaderPropertyName("_Tint"), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 0, 255, 0));
}

TEST_F(ShaderDrawTest, OwnOperandBlendingRunsHere)
{
    LoadShaderData();
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*m_Scene.Loaded("Square")), 64, 64, 64));
}

TEST_F(ShaderDrawGLESTest, PassesDrawTheirStateCombinersAndProperties)
{
    LoadShaderData();
    ExpectCommonRows(m_Scene);
}

TEST_F(ShaderDrawGLESTest, GenericTextureCoordinatesFeedTheFirstUnit)
{
    ExpectGenericTexCoordsFeedUnitZero(m_Scene);
}

TEST_F(ShaderDrawGLESTest, GlesProgramsFallToTheirFixedFunctionSubShader)
{
    LoadShaderData();
    Material* material = m_Scene.Loaded("Gles");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 255, 0));
    EnableShaderKeyword("LIGHTMAP_ON");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 255, 0));
    DisableShaderKeyword("LIGHTMAP_ON");
}

TEST_F(ShaderDrawGLESTest, OwnOperandBlendingIsPrunedAndTheFallbackDraws)
{
    LoadShaderData();
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*m_Scene.Loaded("Square")), 255, 255, 0));
}

TEST_F(ShaderDrawGLESTest, AShaderOnlyOfGlesProgramsIsUnsupportedAndDrawsMagenta)
{
    LoadShaderData();
    // The shader loads with the material's first use of it.
    ConsoleCapture console;
    Material* material = m_Scene.Loaded("OnlyGles");
    EXPECT_FALSE(material->GetShader()->IsSupported());
    std::vector<std::string> printed = console.Take();
    printed.insert(printed.end(), m_Loading.begin(), m_Loading.end());
    EXPECT_TRUE(AnyContains(printed, "Unsupported: OnlyGles"));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 0, 255));
}

// A pass sets its state in one order: fog, programs, lighting, the material (only when lit or
// with a vertex program), colour, blend, depth, raster. The ES 1.1 device shows it in its calls.
TEST_F(ShaderDrawGLESTest, APassAppliesItsStateInOrder)
{
    Material* lit = m_Scene.AddMaterial(m_Scene.AddShader(
        "Shader \"Test/Order\" { SubShader { Pass { Fog { Mode Linear } Lighting On Material { Diffuse "
        "(0.5,0.5,0.5,1) } Color (0.25,0.5,0.75,1) Blend SrcAlpha OneMinusSrcAlpha ZTest Greater ZWrite Off Cull "
        "Front } } }"));
    Material* unlit = m_Scene.AddMaterial(m_Scene.AddShader(
        "Shader \"Test/Unlit\" { SubShader { Pass { Fog { Mode Off } Lighting Off Material { Diffuse (1,0,0,1) } "
        "Color (1,1,1,1) } } }"));
    GLCallRecorder recorder;
    lit->SetPass(0);
    const std::vector<RecordedGLCall>& calls = recorder.Calls();
    auto firstCall = [&](const char* name, double firstArgument) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].m_Name == std::string(name) &&
                (firstArgument < 0 || (!calls[i].m_Args.empty() && calls[i].m_Args[0] == firstArgument)))
                return static_cast<int>(i);
        return -1;
    };
    const int order[] = {firstCall("Fogf", GL_FOG_MODE),   firstCall("Enable", GL_LIGHTING),
                         firstCall("Materialfv", -1),      firstCall("Color4f", -1),
                         firstCall("BlendFunc", -1),       firstCall("DepthFunc", -1),
                         firstCall("DepthMask", -1),       firstCall("CullFace", -1)};
    for (size_t i = 0; i < sizeof(order) / sizeof(order[0]); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_GE(order[i], 0) << recorder.Describe();
        if (i > 0)
        {
            EXPECT_LT(order[i - 1], order[i]) << recorder.Describe();
        }
    }

    recorder.Reset();
    unlit->SetPass(0);
    EXPECT_EQ(0, recorder.Count("Materialfv")) << recorder.Describe();
    EXPECT_LT(firstCall("Disable", GL_FOG), firstCall("Disable", GL_LIGHTING)) << recorder.Describe();
}
