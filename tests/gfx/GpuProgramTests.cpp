// GPU programs on the ES 2.0 device: classification of program texts, the shared cache, the
// parameters a program records, GLSL building (sections, attributes, tangents), fog variants
// read back from GL, and the alias table.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tests/ConsoleCapture.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using GpuProgramTest = GfxDeviceTest;

// Counts entries, not occurrences: each match adds a bool as 0 or 1, so a text found twice in one
// entry counts once.
int CountContaining(ConsoleCapture& console, const char* text)
{
    int count = 0;
    for (const ConsoleCapture::Entry& entry : console.TakeEntries())
        count += entry.text.find(text) != std::string::npos;
    return count;
}

TEST_F(GpuProgramTest, ProgramTextsAreClassifiedByPrefixInOrder)
{
    // The near misses matter most. "!!GLSL" must not pass for "!!GLES", a marker may follow a
    // version as in "3.0-!!ARBfp1.0", and "!!GLE" is one letter short. Unrecognized and empty
    // texts count as supported here; it is CreateGpuProgram that turns them down, with an error of
    // its own.
    const struct
    {
        const char* text;
        GpuProgramTextKind kind;
        bool supported;
    } cases[] = {
        {"!!ARBvp1.0 MOV", kProgramTextDesktop, false},   {"3.0-!!ARBfp1.0 x", kProgramTextDesktop, false},
        {"!!GLSL void main", kProgramTextDesktop, false}, {"!!GLES whatever", kProgramTextGLES, true},
        {"!!ATIfs1.0", kProgramTextATIfs, false},         {"vs_2_0 dcl", kProgramTextOtherPlatform, false},
        {"sce_fp_rsx", kProgramTextOtherPlatform, false}, {"!!error", kProgramTextError, false},
        {"!!GLE", kProgramTextUnrecognized, true},        {"", kProgramTextUnrecognized, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.kind, ClassifyProgramText(c.text)) << c.text;
        EXPECT_EQ(c.supported, IsProgramTextSupported(c.text)) << c.text;
    }
}

TEST_F(GpuProgramTest, UnusableTextsGiveNoProgramAndAreReportedOnce)
{
    // The cache lives as long as the process: texts no earlier run has seen.
    static int s_Run = 0;
    // When the tests are repeated in one process the counter gives texts ending in 1, 2 and so on,
    // so each run meets a text that the cache does not hold yet.
    const std::string suffix = std::to_string(++s_Run);
    const std::string unrecognized = "abcdefghijklmnopqrstuvwxyz" + suffix;
    std::vector<GpuProgramError> errors;
    EXPECT_EQ(nullptr, CreateGpuProgram(unrecognized, &errors));
    // The second request finds the failure remembered: it returns null again but adds no error,
    // which leaves exactly one in the list.
    EXPECT_EQ(nullptr, CreateGpuProgram(unrecognized, &errors));
    ASSERT_EQ(1u, errors.size());
    // The message quotes just the first ten characters, so the run's suffix at the end of the text
    // does not show in it.
    EXPECT_EQ("Unrecognized program string: abcdefghij ...", errors[0].m_Message);
    EXPECT_EQ(-1, errors[0].m_Line);

    // The empty text is reported by whichever request meets it first in the process.
    errors.clear();
    // The empty text cannot be made unique with a suffix. An unchanged cache size after the
    // requests means that it was cached before this test, so no error is due; a larger size means
    // that this test was the first to ask and must get the one error.
    const int size = GetGpuProgramCacheSize();
    EXPECT_EQ(nullptr, CreateGpuProgram("", &errors));
    EXPECT_EQ(nullptr, CreateGpuProgram("", &errors));
    if (GetGpuProgramCacheSize() == size)
        EXPECT_TRUE(errors.empty());
    else
    {
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("Empty program string", errors[0].m_Message);
    }

    ConsoleCapture console;
    const std::string failed = "!!error " + suffix;
    // An "!!error" text is reported on the console, so the call needs no error list. Two requests
    // still give one message.
    EXPECT_EQ(nullptr, CreateGpuProgram(failed, nullptr));
    EXPECT_EQ(nullptr, CreateGpuProgram(failed, nullptr));
    EXPECT_EQ(1, CountContaining(console, "Shader had programs with errors, disabling subshader"));
}

TEST_F(GpuProgramTest, OneTextIsOneProgramWithAReferencePerRequest)
{
    const std::string text = SolidColorProgramText("vec4(0.0, 1.0, 0.0, 1.0)");
    // The counters cover the whole process and other tests move them, so the checks compare
    // against these starting values instead of fixed numbers.
    const int created = GetGpuProgramsCreated();
    const int size = GetGpuProgramCacheSize();
    GpuProgram* first = CreateGpuProgram(text, nullptr);
    GpuProgram* second = CreateGpuProgram(text, nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    // Each CreateGpuProgram call adds a reference, even when it returns an existing program, and
    // so each needs its own release.
    EXPECT_EQ(2, first->GetRefCount());
    EXPECT_EQ(created + 1, GetGpuProgramsCreated());
    EXPECT_EQ(kGpuProgramGLSL, first->GetType());
    EXPECT_TRUE(IsGpuProgramSupported(first));
    ReleaseGpuProgramReference(first);
    // One reference is left after the first release, so the program stays in the cache. The second
    // release takes it out.
    EXPECT_EQ(size + 1, GetGpuProgramCacheSize());
    ReleaseGpuProgramReference(second);
    EXPECT_EQ(size, GetGpuProgramCacheSize());
}

TEST_F(GpuProgramTest, ScaleOffsetVectorsAreRecordedForDimensionFourAndAtMostEight)
{
    GpuProgramParameters params;
    // Only the first of the three counts as a scale-offset vector. "_BumpMap_ST" has dimension 3,
    // and "_ST" has no texture name in front of the suffix. All three are still recorded as
    // ordinary vectors.
    params.AddVectorParam(3, 4, "_MainTex_ST");
    params.AddVectorParam(4, 3, "_BumpMap_ST");
    params.AddVectorParam(5, 4, "_ST");
    ASSERT_EQ(1u, params.GetScaleOffsetParams().size());
    EXPECT_EQ(3, params.GetScaleOffsetParams()[0].m_Index);
    EXPECT_EQ(3u, params.GetVectorParams().size());
    // Each vector takes four floats whatever its dimension: 3 x 16 = 48 bytes, where tight packing
    // of 4 + 3 + 4 floats would give 44.
    EXPECT_EQ(48, params.GetValuesSize());

    GpuProgramParameters many;
    // Nine vectors are registered for eight places. The first eight are kept in order, so place 7
    // holds "_Tex7_ST", and the ninth is dropped.
    for (int i = 0; i < 9; ++i)
        many.AddVectorParam(i, 4, ("_Tex" + std::to_string(i) + "_ST").c_str());
    GfxDevice& device = Device();
    device.ClearTextureScaleOffsets();
    many.RegisterTextureScaleOffsets(kGpuProgramGLSL);
    EXPECT_EQ(8, device.GetTextureScaleOffsetCount());
    EXPECT_EQ(7, device.GetTextureScaleOffset(7).m_ValueIndex);
}

TEST_F(GpuProgramTest, UniformsTakeTheirValuesFromTheSheetTheProgramIsDrawnWith)
{
    // The shader adds _MainTex_ST.x to alpha so that the uniform is really used: a GLSL linker may
    // drop an unused one, and then the program would have no scale-offset vector to record. Alpha
    // is not checked below.
    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                             "void main() { gl_Position = _glesVertex; }\n#endif\n"
                             "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nuniform lowp float _Blue;\n"
                             "uniform lowp vec4 _MainTex_ST;\n"
                             "void main() { gl_FragColor = _Color + vec4(0.0, 0.0, _Blue, _MainTex_ST.x); }\n"
                             "#endif\n";
    GpuProgram* program = CreateGpuProgram(text, nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    const GpuProgramParameters& params = *program->GetParams();
    ASSERT_EQ(1u, params.GetScaleOffsetParams().size());
    // The vector is tied to its texture by name: the property is "_MainTex", the uniform's name
    // without "_ST".
    EXPECT_EQ(ShaderPropertyName("_MainTex").index, params.GetScaleOffsetParams()[0].m_TexturePropertyID);

    ShaderLang::PropertySheet sheet;
    sheet.SetVector(ShaderPropertyName("_Color"), 0, 1, 0, 1);
    sheet.SetFloat(ShaderPropertyName("_Blue"), 1.0f);
    Device().SetGpuPrograms(program, &sheet);
    DrawQuad(-1, -1, 1, 1);
    unsigned char pixel[4];
    // The quad fills the clip square, so the middle of the 320 x 480 back buffer is covered.
    // _Color (0, 1, 0, 1) plus _Blue in the third channel gives 0, 255, 255.
    ReadPixel(160, 240, pixel);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    EXPECT_EQ(255, pixel[2]);
    // The program registered its scale-offset vector for the draw.
    ASSERT_EQ(1, Device().GetTextureScaleOffsetCount());
    EXPECT_EQ(ShaderPropertyName("_MainTex").index, Device().GetTextureScaleOffset(0).m_TexturePropertyID);
    // The sheet is local to this test and the program is about to be released, so the device must
    // let go of both first.
    Device().SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(program);
}

TEST_F(GpuProgramTest, BuiltinMatricesGoToTheBindingTableAndOthersToTheList)
{
    BuiltinMatrixBindings bindings;
    GpuProgramParameters params;
    // The table has to be set before the matrices are added, since AddMatrixParam writes a
    // built-in's location straight into it.
    params.SetBuiltinMatrixBindings(&bindings);
    params.AddMatrixParam(7, "glstate_matrix_mvp", 4, 4);
    params.AddMatrixParam(8, "_MyMatrix", 4, 4);
    // The built-in matrix leaves just its location, 7, in the table and does not appear in the
    // list. "_MyMatrix" is no built-in, so it becomes the list's single entry.
    EXPECT_EQ(7, bindings.m_Matrices[kGLSLMatrixMVP].m_Location);
    ASSERT_EQ(1u, params.GetMatrixParams().size());
    EXPECT_EQ(8, params.GetMatrixParams()[0].m_Index);
}

TEST_F(GpuProgramTest, AFragmentShaderWithoutItsSectionIsBuiltFromTheCommonCode)
{
    // The common main serves both stages; an empty fragment shader would not link.
    const std::string text = "!!GLES\n"
                             "uniform lowp vec4 _Tint;\n"
                             "void main() {}\n"
                             "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "#endif\n";
    GpuProgram* program = CreateGpuProgram(text, nullptr);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(IsGpuProgramSupported(program));
    ReleaseGpuProgramReference(program);

    ConsoleCapture console;
    // Here main exists in the vertex section alone, so the common code left for the fragment
    // shader has none. Unlike an unrecognized text, a program that does not build is still
    // returned as an object: callers must ask IsGpuProgramSupported and must release it.
    GpuProgram* noMain = CreateGpuProgram("!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n", nullptr);
    ASSERT_NE(nullptr, noMain);
    EXPECT_FALSE(IsGpuProgramSupported(noMain));
    ReleaseGpuProgramReference(noMain);
}

TEST_F(GpuProgramTest, NestedConditionalsStayInsideTheirSection)
{
    const std::string text = "A\n#ifdef VERTEX\nv1\n#if X\nv2\n#endif\nv3\n#endif\nB\n";
    std::string remainder;
    // The inner "#if X" has its own "#endif", so the section runs on to the second one. The result
    // starts with the newline that followed the section's name, and both outer directives vanish
    // from the remainder.
    EXPECT_EQ("\nv1\n#if X\nv2\n#endif\nv3\n", ExtractShaderSection(text, "VERTEX", remainder));
    EXPECT_EQ("A\n\nB\n", remainder);
    // A section that is never closed counts as absent: the result is empty and the remainder is
    // the whole text, unchanged.
    EXPECT_EQ("", ExtractShaderSection("#ifdef VERTEX\nno end\n", "VERTEX", remainder));
    EXPECT_EQ("#ifdef VERTEX\nno end\n", remainder);
}

TEST_F(GpuProgramTest, TooManyVertexAttributesFailTheProgram)
{
    // Must be lowered before the program is created, as the limit is checked while it is built.
    // The text declares just two attributes, so it is not their number that breaks the limit of 8:
    // naming texture coordinate 7 is enough.
    GetDeviceCaps().m_MaxVertexAttributes = 8;
    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord7;\n"
                             "void main() { gl_Position = _glesVertex + _glesMultiTexCoord7; }\n#endif\n"
                             "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    ConsoleCapture console;
    GpuProgram* program = CreateGpuProgram(text, nullptr);
    ASSERT_NE(nullptr, program);
    EXPECT_FALSE(IsGpuProgramSupported(program));
    EXPECT_EQ(1, CountContaining(console, "Shader uses too many vertex attributes for this platform"));
    ReleaseGpuProgramReference(program);
}

TEST_F(GpuProgramTest, ATangentGoesToTheFirstFreeTextureCoordinateLocation)
{
    // The attribute is declared through a macro, so GL knows it by the expanded name _glesTANGENT,
    // which is the name looked up below. Both inputs feed the varying, since GL reports location
    // -1 for an attribute that the linked program does not use.
    const std::string text = "!!GLES\n#ifdef VERTEX\n#define TANGENT _glesTANGENT\n"
                             "attribute vec4 _glesVertex;\nattribute vec4 TANGENT;\n"
                             "attribute vec4 _glesMultiTexCoord0;\nvarying lowp vec4 c;\n"
                             "void main() { c = TANGENT + _glesMultiTexCoord0; gl_Position = _glesVertex; }\n#endif\n"
                             "#ifdef FRAGMENT\nvarying lowp vec4 c;\nvoid main() { gl_FragColor = c; }\n#endif\n";
    GpuProgram* program = CreateGpuProgram(text, nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    GlslGpuProgramGLES20* glsl = static_cast<GlslGpuProgramGLES20*>(program);
    EXPECT_EQ(5, GetGLES().GetAttribLocation(glsl->GetGLProgram(0), "_glesTANGENT"));
    EXPECT_EQ(3, GetGLES().GetAttribLocation(glsl->GetGLProgram(0), "_glesMultiTexCoord0"));
    const ChannelAssigns& channels = *program->GetChannels();
    // For these two attributes the channel target is the GL location plus two: the tangent at
    // location 5 is target 7, and texture coordinate 0 at location 3 is target 5.
    EXPECT_EQ(kChannelTangent, channels.GetSourceForTarget(7));
    EXPECT_EQ(kChannelTexCoord0, channels.GetSourceForTarget(5));
    EXPECT_EQ(kChannelVertex, channels.GetSourceForTarget(1));
    ReleaseGpuProgramReference(program);
}

// Solid red with no fog code of its own, so any fog in the drawn program was patched in. The
// position and colour assignments are the statements that the patch follows.
const char* const kFogProgram =
    "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n}\n#endif\n"
    "#ifdef FRAGMENT\nvoid main() {\n  gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n}\n#endif\n";

TEST_F(GpuProgramTest, LinearFogParametersReachTheFogVariant)
{
    GfxDeviceGLES20& device = Device();
    GpuProgram* program = CreateGpuProgram(kFogProgram, nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    GlslGpuProgramGLES20* glsl = static_cast<GlslGpuProgramGLES20*>(program);
    const float density = 0.25f;
    // Start 10 and end 110 give round numbers for the linear terms. The density plays no part in
    // linear fog, yet its two terms are filled in and checked too.
    FogParams fog = {kFogLinear, ColorRGBAf(0, 0, 1, 1), 10.0f, 110.0f, density};
    device.EnableFog(fog);
    device.SetGpuPrograms(program, nullptr);
    DrawQuad(-1, -1, 1, 1);
    // Asked after the draw, by which time the fogged variant must exist and be the current GL
    // program. Zero would mean that there is none.
    const GLuint variant = glsl->GetGLProgram(kFogLinear);
    ASSERT_NE(0u, variant);
    EXPECT_EQ(static_cast<int>(variant), GetCurrentGLProgramGLES20());
    const GLint location = GetGLES().GetUniformLocation(variant, "_orvik_FogParams");
    ASSERT_GE(location, 0);
    float params[4] = {};
    GetGLES().GetUniformfv(variant, location, params);
    EXPECT_FLOAT_EQ(density * 1.2011224f, params[0]);
    EXPECT_FLOAT_EQ(density * 1.442695f, params[1]);
    // The factor falls from 1 at the start to 0 at the end: its slope is -1 / (110 - 10) = -0.01
    // and its offset 110 / (110 - 10) = 1.1.
    EXPECT_FLOAT_EQ(-0.01f, params[2]);
    EXPECT_FLOAT_EQ(1.1f, params[3]);
    // z = 0 lies at fog factor 1.1 (clamped to 1): the quad stays red.
    unsigned char pixel[4];
    ReadPixel(160, 240, pixel);
    EXPECT_EQ(255, pixel[0]);
    device.SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(program);
}

TEST_F(GpuProgramTest, AVariantWithoutAFragmentOutputFailsAndTheProgramDrawsUnfogged)
{
    GfxDeviceGLES20& device = Device();
    // The fragment shader links as it stands but never assigns gl_FragColor, so the patch has no
    // statement to put the fog after.
    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                             "void main() { gl_Position = _glesVertex; }\n#endif\n"
                             "#ifdef FRAGMENT\nvoid main() { discard; }\n#endif\n";
    GpuProgram* program = CreateGpuProgram(text, nullptr);
    ASSERT_TRUE(IsGpuProgramSupported(program));
    GlslGpuProgramGLES20* glsl = static_cast<GlslGpuProgramGLES20*>(program);
    FogParams fog = {kFogExp2, ColorRGBAf(0, 0, 1, 1), 0.0f, 1.0f, 1.0f};
    device.EnableFog(fog);
    device.SetGpuPrograms(program, nullptr);
    DrawQuad(-1, -1, 1, 1);
    // A variant that cannot be built is marked as failed and does not spoil the program: the draw
    // goes through with variant 0, the unfogged one.
    EXPECT_TRUE(glsl->IsVariantFailed(kFogExp2));
    EXPECT_EQ(static_cast<int>(glsl->GetGLProgram(0)), GetCurrentGLProgramGLES20());
    device.SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(program);
}

TEST_F(GpuProgramTest, FogIsPatchedAfterThePositionAndTheColourStatements)
{
    // The patch works on text alone, so p, x and c need no declarations. The extra statement after
    // gl_Position shows that the fog goes in directly behind the position and not at the end of
    // main.
    std::string vertex = "void main() {\n  gl_Position = p;\n  x = 1.0;\n}\n";
    std::string fragment = "void main() {\n  gl_FragColor = c;\n}\n";
    ASSERT_TRUE(PatchFogIntoShaders(vertex, fragment, kFogLinear));
    EXPECT_NE(std::string::npos,
              vertex.find("  gl_Position = p;\n  _orvik_FogVar = clamp (_orvik_FogParams.z * gl_Position.z + "
                          "_orvik_FogParams.w, 0.0, 1.0);\n  x = 1.0;"));
    EXPECT_NE(std::string::npos,
              fragment.find("gl_FragColor = c;\n  gl_FragColor.rgb = mix (_orvik_FogColor.rgb, gl_FragColor.rgb, "
                            "_orvik_FogVar);\n}"));
    // Without a gl_Position statement there is no depth to work the fog out from, so the patch
    // reports failure even though the fragment text has a colour statement.
    std::string noPosition = "void main() {}\n";
    std::string anyFragment = fragment;
    EXPECT_FALSE(PatchFogIntoShaders(noPosition, anyFragment, kFogExp));
}

// A plain TEST without the fixture, as the lookups need no device or context.
TEST(GpuProgramTables, TheAliasTableMapsNamesOntoBuiltins)
{
    EXPECT_STREQ("_glesTextureEnvColor7", GetBuiltinUniformAlias(kBuiltinUniformAliasCount - 1).m_Alias);
    const BuiltinUniformAlias* mvp = FindBuiltinUniformAlias("gl_ModelViewProjectionMatrix");
    ASSERT_NE(nullptr, mvp);
    EXPECT_EQ(2, mvp->m_Row);
    EXPECT_EQ(kGLSLMatrixMVP, mvp->m_BuiltinIndex);
    // The index in brackets is part of the alias: light 2 has a row of its own, which leads to the
    // built-in with the 2 inside its name.
    const BuiltinUniformAlias* light = FindBuiltinUniformAlias("_glesLightSource[2].atten");
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(29, light->m_Row);
    EXPECT_STREQ("glstate_light2_attenuation", light->m_BuiltinName);
    EXPECT_EQ(14, light->m_BuiltinIndex);
    const BuiltinUniformAlias* shininess = FindBuiltinUniformAlias("_glesFrontMaterial.shininess");
    ASSERT_NE(nullptr, shininess);
    EXPECT_EQ(36, shininess->m_Row);
    EXPECT_EQ(kBuiltinUniformFloat, shininess->m_Kind);
    // A shader's own property has no alias. The null result is how callers tell it from a
    // built-in.
    EXPECT_EQ(nullptr, FindBuiltinUniformAlias("_Color"));
}
} // namespace
