// The ES 1.1 device's texture combiners on a real ES 1.1 context: combiner words read back from
// GL's texture environment, the per-unit word caches, the pass-reuse flag and the stage sets ES
// 1.1 cannot express.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureStage.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"

#include <GLES/gl.h>

namespace
{
using ShaderLang::CombinerWord;
using ShaderLang::TextureStage;

class CombinersGLESTest : public GLESDeviceTest
{
protected:
    TextureStage Stage(uint32_t color, uint32_t alpha, int dimension = kTexDim2D)
    {
        TextureStage stage;
        stage.m_Texture.m_TextureName =
            ShaderPropertyName(dimension == kTexDimCube ? "_CombinerCube" : "_CombinerTex").index;
        stage.m_ColorCombiner = color;
        stage.m_AlphaCombiner = alpha;
        return stage;
    }
    // Applies the stages on a fresh handle; false when the device refused them.
    bool Apply(const TextureStage* stages, int count)
    {
        TextureCombinersHandle* handle = Device().CreateTextureCombiners(count, stages, &m_Sheet, false, false);
        if (!handle)
            return false;
        Device().SetTextureCombiners(handle, &m_Sheet);
        Device().DeleteTextureCombiners(handle);
        return true;
    }
    int EnvInt(GLenum name)
    {
        GLint value = 0;
        GetGLES().GetTexEnviv(GL_TEXTURE_ENV, name, &value);
        return value;
    }
    float EnvFloat(GLenum name)
    {
        GLfloat value = 0;
        GetGLES().GetTexEnvfv(GL_TEXTURE_ENV, name, &value);
        return value;
    }
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        m_Texture = Device().NewTextureID();
        for (int dimension : {kTexDim2D, kTexDimCube})
        {
            ShaderLang::TexEnv* texEnv = m_Sheet.GetOrCreateTexEnv(
                ShaderPropertyName(dimension == kTexDimCube ? "_CombinerCube" : "_CombinerTex"));
            texEnv->SetTextureInfo(m_Texture, 1, 1);
            texEnv->SetDimensions(dimension, dimension);
        }
    }

    unsigned m_Texture = 0;
    ShaderLang::PropertySheet m_Sheet;
};

// Alpha word: texture alpha (source 1, operand 2 = one minus colour, forced to the alpha form)
// modulated by previous.
const uint32_t kModulate = CombinerWord(1, 0, 0, 1, 1, 0);
const uint32_t kAlphaWord = CombinerWord(2, 1, 2, 1, 0, 0);

TEST_F(CombinersGLESTest, CombinerWordsReachGLsTextureEnvironment)
{
    const TextureStage stage = Stage(kModulate, kAlphaWord);
    ASSERT_TRUE(Apply(&stage, 1));
    EXPECT_EQ(GL_COMBINE, EnvInt(GL_TEXTURE_ENV_MODE));
    EXPECT_EQ(GL_MODULATE, EnvInt(GL_COMBINE_RGB));
    EXPECT_EQ(GL_PREVIOUS, EnvInt(GL_SRC0_RGB));
    EXPECT_EQ(GL_TEXTURE, EnvInt(GL_SRC1_RGB));
    EXPECT_EQ(GL_SRC_COLOR, EnvInt(GL_OPERAND0_RGB));
    EXPECT_EQ(GL_SRC_COLOR, EnvInt(GL_OPERAND1_RGB));
    EXPECT_FLOAT_EQ(1.0f, EnvFloat(GL_RGB_SCALE));
    // Alpha words read alphas only.
    EXPECT_EQ(GL_MODULATE, EnvInt(GL_COMBINE_ALPHA));
    EXPECT_EQ(GL_TEXTURE, EnvInt(GL_SRC0_ALPHA));
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, EnvInt(GL_OPERAND0_ALPHA));
    EXPECT_EQ(GL_SRC_ALPHA, EnvInt(GL_OPERAND1_ALPHA));
    EXPECT_FLOAT_EQ(2.0f, EnvFloat(GL_ALPHA_SCALE));

    // Lerp of primary colour and previous by the texture (argument 2, given as a colour operand)
    // at scale 4.
    const uint32_t lerp = CombinerWord(4, 3, 0, 0x80 | (0 << 2) | 1, 0, 0);
    const TextureStage lerpStage = Stage(lerp, kAlphaWord);
    ASSERT_TRUE(Apply(&lerpStage, 1));
    EXPECT_EQ(GL_INTERPOLATE, EnvInt(GL_COMBINE_RGB));
    EXPECT_EQ(GL_PRIMARY_COLOR, EnvInt(GL_SRC0_RGB));
    EXPECT_EQ(GL_PREVIOUS, EnvInt(GL_SRC1_RGB));
    EXPECT_EQ(GL_TEXTURE, EnvInt(GL_SRC2_RGB));
    EXPECT_EQ(GL_SRC_ALPHA, EnvInt(GL_OPERAND2_RGB));
    EXPECT_FLOAT_EQ(4.0f, EnvFloat(GL_RGB_SCALE));
}

TEST_F(CombinersGLESTest, Dot3ColourLeavesTheAlphaCombinerAndTheSameStageSendsNothing)
{
    const TextureStage first = Stage(kModulate, kAlphaWord);
    ASSERT_TRUE(Apply(&first, 1));
    const uint32_t dot3 = CombinerWord(1, 0, 0, 7, 1, 0);
    const TextureStage dot = Stage(dot3, CombinerWord(1, 0, 0, 0, 0, 0));
    GLCallRecorder recorder;
    ASSERT_TRUE(Apply(&dot, 1));
    EXPECT_EQ(GL_DOT3_RGBA, EnvInt(GL_COMBINE_RGB));
    EXPECT_EQ(GL_MODULATE, EnvInt(GL_COMBINE_ALPHA));
    for (const RecordedGLCall& call : recorder.CallsTo("TexEnvi"))
        EXPECT_NE(GL_COMBINE_ALPHA, call.m_Args[1]);
    // The alpha word was recorded: the same stage again sends no texture environment.
    recorder.Reset();
    ASSERT_TRUE(Apply(&dot, 1));
    EXPECT_EQ(0, recorder.Count("TexEnvi") + recorder.Count("TexEnvf") + recorder.Count("TexEnvfv"))
        << recorder.Describe();
}

TEST_F(CombinersGLESTest, StageSetsES11CannotExpressGiveNoHandle)
{
    const TextureStage plain = Stage(kModulate, kAlphaWord);
    TextureStage three[3] = {plain, plain, plain};
    GetDeviceCaps().m_MaxTexUnits = 2;
    EXPECT_EQ(nullptr, Device().CreateTextureCombiners(3, three, &m_Sheet, false, false));
    GetDeviceCaps().m_MaxTexUnits = 8;
    EXPECT_TRUE(Apply(three, 3));
    // A three-source operation other than lerp (kind bits 13-14).
    const TextureStage otherKind = Stage(CombinerWord(1, 0, 0, 0x80 | 0x20 | 1, 1, 0), kAlphaWord);
    EXPECT_EQ(nullptr, Device().CreateTextureCombiners(1, &otherKind, &m_Sheet, false, false));
    const TextureStage cube = Stage(kModulate, kAlphaWord, kTexDimCube);
    EXPECT_EQ(nullptr, Device().CreateTextureCombiners(1, &cube, &m_Sheet, false, false));
}

TEST_F(CombinersGLESTest, TheVertexLitLoopsReuseFlagSkipsTheSameHandleAndSheet)
{
    const TextureStage stages[2] = {Stage(kModulate, kAlphaWord), Stage(kModulate, kAlphaWord)};
    TextureCombinersHandle* handle = Device().CreateTextureCombiners(2, stages, &m_Sheet, false, false);
    ASSERT_NE(nullptr, handle);
    Device().SetTextureCombiners(handle, &m_Sheet);
    // Something else moved the active unit; without the flag the pass is applied again.
    Device().ActivateTextureUnit(3);
    GLCallRecorder recorder;
    Device().SetTextureCombiners(handle, &m_Sheet);
    EXPECT_GT(recorder.Total(), 0);
    RenderLoopCombinerReuse = true;
    Device().ActivateTextureUnit(3);
    recorder.Reset();
    Device().SetTextureCombiners(handle, &m_Sheet);
    EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    Device().DeleteTextureCombiners(handle);
    EXPECT_EQ(nullptr, handle);
}
} // namespace
