// Shaders, passes and materials drawn on both devices: each case is shader text, a material and
// the colour of the quad it draws over a blue surface; then the builder's queue, fallback,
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
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <GLES/gl.h>

namespace
{
// A "!!GLES" program: the vertex shader passes positions through, the fragment shader writes color.
std::string GlesSubProgram(const char* keywords, const char* uniforms, const char* color)
{
    return std::string("SubProgram \"gles\" { ") + keywords +
           " \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; "
           "}\n#endif\n#ifdef FRAGMENT\n" +
           uniforms + "\nvoid main() { gl_FragColor = " + color + "; }\n#endif\n\" }";
}

const char kBlendText[] = "Shader \"Test/Blend\" { SubShader { Pass { Color (1,0,0,0.5) Blend SrcAlpha OneMinusSrcAlpha } } }";
const char kTintText[] =
    "Shader \"Test/Tint\" { Properties { _Tint (\"Tint\", Color) = (0,1,0,1) } SubShader { Pass { Color [_Tint] } } }";
const char kUndeclaredTintText[] = "Shader \"Test/Undeclared\" { SubShader { Pass { Color [_Tint] } } }";
const char kCutoffText[] = "Shader \"Test/Cutoff\" { Properties { _Cutoff (\"Cutoff\", Float) = 0.5 } SubShader { Pass "
                           "{ Color (1,1,1,0.4) AlphaTest Greater [_Cutoff] } } }";
const char kConstantText[] = "Shader \"Test/Constant\" { SubShader { Pass { Color (1,1,1,1) SetTexture [_MainTex] { "
                             "constantColor (0.25,0.5,0.25,1) combine constant * primary Double } } } }";
const char kTextureText[] = "Shader \"Test/Texture\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { "
                            "Pass { Color (1,1,1,1) SetTexture [_MainTex] { combine texture * primary } } } }";
const char kSquareFallbackText[] = "Shader \"Test/SquareFallback\" { SubShader { Pass { Color (1,1,0,1) } } }";
const char kSquareText[] = "Shader \"Test/Square\" { SubShader { Pass { Color (0.5,0.5,0.5,1) Blend SrcColor Zero } } "
                           "Fallback \"Test/SquareFallback\" }";

std::string GlesTintText()
{
    return "Shader \"Test/Gles\" { Properties { _Tint (\"Tint\", Color) = (0,1,0,1) } SubShader { Pass { Program \"vp\" "
           "{ " +
           GlesSubProgram("", "uniform lowp vec4 _Tint;", "_Tint") + " " +
           GlesSubProgram("Keywords { \"LIGHTMAP_ON\" }", "", "vec4(1.0, 0.0, 0.0, 1.0)") +
           " } } } SubShader { Pass { Color [_Tint] } } }";
}

std::string OnlyGlesText()
{
    return "Shader \"OnlyGles\" { SubShader { Pass { Program \"vp\" { " +
           GlesSubProgram("", "", "vec4(1.0, 1.0, 1.0, 1.0)") + " } } } }";
}

// The table both devices draw: everything but the programs and the own-operand blend.
void ExpectCommonRows(ShaderScene& scene)
{
    Material* blend = scene.AddMaterial(scene.AddShader(kBlendText));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*blend), 128, 0, 128));

    Material* tint = scene.AddMaterial(scene.AddShader(kTintText));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*tint), 0, 255, 0));
    Material* undeclared = scene.AddMaterial(scene.AddShader(kUndeclaredTintText));
    undeclared->GetSavedProperties().m_Colors[ShaderPropertyName("_Tint")] = ColorRGBAf(0, 1, 0, 1);
    undeclared->RebuildPropertySheet();
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*undeclared), 0, 0, 0));

    Material* cutoff = scene.AddMaterial(scene.AddShader(kCutoffText));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*cutoff), 0, 0, 255));
    cutoff->SetFloat(ShaderPropertyName("_Cutoff"), 0.3f);
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*cutoff), 255, 255, 255));

    Material* constant = scene.AddMaterial(scene.AddShader(kConstantText));
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*constant), 128, 255, 128));

    Material* textured = scene.AddMaterial(scene.AddShader(kTextureText));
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

    Material* none = Material::CreateMaterial(0);
    EXPECT_TRUE(ColorNear(scene.DrawMaterial(*none), 255, 0, 255));
    DestroyEngineObject(none);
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
    void TearDown() override
    {
        m_Scene.End();
        GfxDeviceTest::TearDown();
    }
    ShaderScene m_Scene;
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
    void TearDown() override
    {
        m_Scene.End();
        GLESDeviceTest::TearDown();
    }
    ShaderScene m_Scene;
};
} // namespace

TEST_F(ShaderDrawTest, PassesDrawTheirStateCombinersAndProperties)
{
    ExpectCommonRows(m_Scene);
}

TEST_F(ShaderDrawTest, GlesProgramsDrawAndKeywordVariantsFollowTheGlobalSet)
{
    Material* material = m_Scene.AddMaterial(m_Scene.AddShader(GlesTintText()));
    material->SetColor(ShaderPropertyName("_Tint"), ColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 255, 0));
    EnableShaderKeyword("LIGHTMAP_ON");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 0, 0));
    DisableShaderKeyword("LIGHTMAP_ON");
    material->SetColor(ShaderPropertyName("_Tint"), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 0, 255, 0));
}

TEST_F(ShaderDrawTest, OwnOperandBlendingRunsHere)
{
    m_Scene.AddShader(kSquareFallbackText);
    Material* material = m_Scene.AddMaterial(m_Scene.AddShader(kSquareText));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 64, 64, 64));
}

TEST_F(ShaderDrawGLESTest, PassesDrawTheirStateCombinersAndProperties)
{
    ExpectCommonRows(m_Scene);
}

TEST_F(ShaderDrawGLESTest, GlesProgramsFallToTheirFixedFunctionSubShader)
{
    Material* material = m_Scene.AddMaterial(m_Scene.AddShader(GlesTintText()));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 0, 255, 0));
    EnableShaderKeyword("LIGHTMAP_ON");
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 0, 255, 0));
    DisableShaderKeyword("LIGHTMAP_ON");
}

TEST_F(ShaderDrawGLESTest, OwnOperandBlendingIsPrunedAndTheFallbackDraws)
{
    m_Scene.AddShader(kSquareFallbackText);
    Material* material = m_Scene.AddMaterial(m_Scene.AddShader(kSquareText));
    EXPECT_TRUE(ColorNear(m_Scene.DrawMaterial(*material), 255, 255, 0));
}

TEST_F(ShaderDrawGLESTest, AShaderOnlyOfGlesProgramsIsUnsupportedAndDrawsMagenta)
{
    ConsoleCapture console;
    Shader* shader = m_Scene.AddShader(OnlyGlesText());
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_TRUE(AnyContains(console.Take(), "Unsupported: OnlyGles"));
    Material* material = m_Scene.AddMaterial(shader);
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
            EXPECT_LT(order[i - 1], order[i]) << recorder.Describe();
    }

    recorder.Reset();
    unlit->SetPass(0);
    EXPECT_EQ(0, recorder.Count("Materialfv")) << recorder.Describe();
    EXPECT_LT(firstCall("Disable", GL_FOG), firstCall("Disable", GL_LIGHTING)) << recorder.Describe();
}
