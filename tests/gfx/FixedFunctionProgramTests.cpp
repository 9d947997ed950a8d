// Generated fixed-function programs: the three caches (counted on the real driver), uniform
// discovery, and the device's fixed-function draw path.
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "tests/ConsoleCapture.h"
#include "tests/gfx/FixedFunctionTestKeys.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <set>
#include <string>

namespace
{
// Checks how many GL objects the fixed-function program caches create, reuse and delete, and what
// the resulting programs expose and draw. Most checks build a state key or draw a quad while a
// GLCallRecorder counts driver calls, then compare the counts with the cache sizes. The caches and
// the device capabilities outlive a single lookup, so tests that need a cold start empty the
// caches first. Recorders are made or reset just before the step they measure, which keeps setup
// calls out of the counts.
int CountShaders(const GLCallRecorder& recorder, unsigned kind)
{
    int count = 0;
    // The first argument of glCreateShader is the shader type, so m_Args[0] tells vertex shaders
    // from fragment shaders.
    for (const RecordedGLCall& call : recorder.CallsTo("CreateShader"))
        count += static_cast<unsigned>(call.m_Args[0]) == kind ? 1 : 0;
    return count;
}

// The smallest textured key: default state with unit 0 enabled. Each call returns an equal key,
// which lets a test look up the same program twice from separate objects.
FixedFunctionStateGLES20 TexturedKey()
{
    FixedFunctionStateGLES20 key;
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary);
    return key;
}
} // namespace

using FixedFunctionProgramTest = GfxDeviceTest;

// The base key makes one shader of each kind. The changed key should then compile just the stage
// whose fields differ, yet link a program of its own. Changing the alpha function, for example,
// gives 0 vertex shaders, 1 fragment shader and 1 program; turning lighting on gives 1, 0 and 1.
TEST_F(FixedFunctionProgramTest, CachesShareShadersByTheFieldsTheyCompare)
{
    struct Case
    {
        const char* name;
        void (*change)(FixedFunctionStateGLES20&);
        int vertexShaders, fragmentShaders; // made for the changed key
    };
    const Case cases[] = {
        {"alpha function", [](FixedFunctionStateGLES20& k) { k.m_AlphaFunc = kFuncGreater; }, 0, 1},
        {"combiners", [](FixedFunctionStateGLES20& k) { k.m_ColorCombiner[0] = 0x01010000u; }, 0, 1},
        {"lighting",
         [](FixedFunctionStateGLES20& k)
         {
             k.m_Lighting = 1;
             k.m_LightCount = 1;
             k.m_AllLightsDirectional = 1;
         },
         1, 0},
    };
    for (const Case& c : cases)
    {
        // Without this, shaders left by an earlier case would be reused and the base key's counts
        // of 1 would fail.
        DeleteFixedFunctionPrograms();
        const FixedFunctionStateGLES20 base = TexturedKey();
        FixedFunctionStateGLES20 changed = base;
        c.change(changed);
        GLCallRecorder recorder;
        const FixedFunctionProgramGLES20& first = GetFixedFunctionProgram(base);
        EXPECT_EQ(CountShaders(recorder, GL_VERTEX_SHADER), 1);
        EXPECT_EQ(CountShaders(recorder, GL_FRAGMENT_SHADER), 1);
        recorder.Reset();
        // The reference first is read again below, so adding this second entry must not move or
        // destroy the one before it.
        const FixedFunctionProgramGLES20& second = GetFixedFunctionProgram(changed);
        EXPECT_EQ(CountShaders(recorder, GL_VERTEX_SHADER), c.vertexShaders) << c.name;
        EXPECT_EQ(CountShaders(recorder, GL_FRAGMENT_SHADER), c.fragmentShaders) << c.name;
        EXPECT_EQ(recorder.Count("CreateProgram"), 1) << c.name;
        EXPECT_NE(first.GetGLProgram(), 0u);
        EXPECT_NE(second.GetGLProgram(), 0u);
        EXPECT_NE(first.GetGLProgram(), second.GetGLProgram());
        int vertex = 0, fragment = 0, programs = 0;
        GetFixedFunctionCacheSizes(vertex, fragment, programs);
        EXPECT_EQ(programs, 2) << c.name;
    }
}

TEST_F(FixedFunctionProgramTest, SameStateAgainMakesNothingAndSkipsUseProgram)
{
    GfxDeviceGLES20& device = Device();
    // This draw is not recorded: it fills the caches and makes the program current, so the second
    // draw has nothing left to set up.
    DrawQuad(-1, -1, 1, 1);
    GLCallRecorder recorder;
    DrawQuad(-1, -1, 1, 1);
    EXPECT_EQ(recorder.Count("CreateShader"), 0);
    EXPECT_EQ(recorder.Count("CreateProgram"), 0);
    EXPECT_EQ(recorder.Count("UseProgram"), 0) << recorder.Describe();
    // The two counts are added because the quad may be drawn with or without indices; either way
    // it must be one call.
    EXPECT_EQ(recorder.Count("DrawElements") + recorder.Count("DrawArrays"), 1);

    // A reload deletes every generated object, and the next draw makes them again.
    int vertex = 0, fragment = 0, programs = 0;
    // Read before the reload, because these sizes are the delete counts expected from it and are
    // zero afterwards.
    GetFixedFunctionCacheSizes(vertex, fragment, programs);
    recorder.Reset();
    device.ReloadResources();
    EXPECT_EQ(recorder.Count("DeleteShader"), vertex + fragment);
    EXPECT_EQ(recorder.Count("DeleteProgram"), programs);
    GetFixedFunctionCacheSizes(vertex, fragment, programs);
    EXPECT_EQ(vertex + fragment + programs, 0);
    recorder.Reset();
    DrawQuad(-1, -1, 1, 1);
    EXPECT_EQ(recorder.Count("CreateShader"), 2);
    EXPECT_EQ(recorder.Count("CreateProgram"), 1);
    // The current program was deleted, so the device must also forget that it was bound; otherwise
    // the bind would be skipped as it was above.
    EXPECT_EQ(recorder.Count("UseProgram"), 1);
}

// Without GLSL no program is linked; the empty program stays cached and is not tried again.
TEST_F(FixedFunctionProgramTest, ProgramWithoutGLSLStaysCachedAsZero)
{
    // A program already linked for this key would be returned from the cache, and the missing GLSL
    // would go unnoticed.
    DeleteFixedFunctionPrograms();
    GetDeviceCaps().m_HasGLSL = false;
    GLCallRecorder recorder;
    const FixedFunctionProgramGLES20& program = GetFixedFunctionProgram(TexturedKey());
    EXPECT_EQ(program.GetGLProgram(), 0u);
    EXPECT_EQ(recorder.Count("CreateProgram"), 0);
    recorder.Reset();
    const FixedFunctionProgramGLES20& again = GetFixedFunctionProgram(TexturedKey());
    // The same address shows that the lookup found the stored entry, and a total of zero calls
    // shows that nothing was attempted again.
    EXPECT_EQ(&program, &again);
    EXPECT_EQ(recorder.Total(), 0);
    // Drops the empty program before GLSL is turned back on, or later lookups of this key would
    // still get program 0.
    DeleteFixedFunctionPrograms();
    GetDeviceCaps().m_HasGLSL = true;
}

TEST_F(FixedFunctionProgramTest, UniformDiscoveryMapsAliasesToBuiltins)
{
    const FixedFunctionStateGLES20* key = nullptr;
    for (const NamedFixedFunctionKey& entry : GoldenFixedFunctionKeys())
        if (std::string(entry.m_Name) == "lit_fog_linear_two_textures")
            key = &entry.m_Key;
    // The key stays null if no entry has that name, and the assertion stops the test before it is
    // dereferenced.
    ASSERT_NE(key, nullptr);
    const FixedFunctionProgramGLES20& program = GetFixedFunctionProgram(*key);
    ASSERT_NE(program.GetGLProgram(), 0u);
    std::set<std::string> vectors;
    // Parameters carry property IDs, so they are turned back into names for comparison with the
    // list below.
    for (const GpuProgramParameters::VectorParameter& param : program.GetParams().GetVectorParams())
        vectors.insert(ShaderPropertyName(param.m_PropertyID).GetName());
    // The light names take one field from each of lights 0 to 3, so both the index and the field
    // have to be mapped correctly.
    for (const char* name :
         {"glstate_lightmodel_ambient", "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient",
          "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess", "_glesFog.color",
          "_glesFog.start", "_glesFog.end", "glstate_light0_diffuse", "glstate_light3_position",
          "glstate_light2_attenuation", "glstate_light1_spotDirection", "_glesAlphaTestReference"})
        EXPECT_EQ(vectors.count(name), 1u) << name;
    const BuiltinMatrixBindings& bindings = program.GetMatrixBindings();
    // The casts give every element the type int, which the braced list needs because the last one
    // is already an int sum.
    for (int matrix : {int(kGLSLMatrixMVP), int(kGLSLMatrixModelView), int(kGLSLMatrixNormal), int(kGLSLMatrixTexture0),
                       kGLSLMatrixTexture0 + 1})
        EXPECT_GE(bindings.m_Matrices[matrix].m_Location, 0) << matrix;
    // A negative location means the uniform is absent. The key uses two textures, so units 0 and 1
    // have a matrix and a sampler and unit 2 has neither.
    EXPECT_LT(bindings.m_Matrices[kGLSLMatrixTexture0 + 2].m_Location, 0);
    EXPECT_GE(program.GetSamplerLocation(0), 0);
    EXPECT_GE(program.GetSamplerLocation(1), 0);
    EXPECT_LT(program.GetSamplerLocation(2), 0);
    // Matrices are found through the built-in bindings, so none may also appear among the ordinary
    // parameters.
    EXPECT_TRUE(program.GetParams().GetMatrixParams().empty());
}

// The alpha test as the device builds it: Greater at 0.005 tests nothing; at 0.02 a quad of alpha
// 0.01 leaves the clear colour and one of alpha 0.5 draws.
TEST_F(FixedFunctionProgramTest, AlphaTestThroughTheDevice)
{
    GfxDeviceGLES20& device = Device();
    BlendDescription description;
    description.m_AlphaTest = kFuncGreater;
    const BlendState* state = device.CreateBlendState(description);
    const float clear[4] = {0, 0, 1, 1};
    struct Case
    {
        float reference;
        float alpha;
        bool draws;
    };
    // In the first case 0.001 is not greater than 0.005, yet the quad draws, which shows that no
    // test is applied at that reference. At 0.02 the comparison counts: 0.01 fails and 0.5 passes.
    const Case cases[] = {{0.005f, 0.001f, true}, {0.02f, 0.01f, false}, {0.02f, 0.5f, true}};
    for (const Case& c : cases)
    {
        // Each case starts from blue again, so red left by an earlier quad cannot pass for a draw.
        device.Clear(kClearColor, clear, 1.0f, 0);
        device.SetBlendState(state, c.reference);
        device.SetColor(ColorRGBAf(1, 0, 0, c.alpha));
        DrawQuad(-1, -1, 1, 1);
        unsigned char pixel[4];
        ReadPixel(10, 10, pixel);
        // A drawn pixel is red and a rejected one stays blue. Checking both channels means that a
        // black pixel fails whichever result is expected.
        EXPECT_EQ(pixel[0] > 200, c.draws) << c.reference << " " << c.alpha;
        EXPECT_EQ(pixel[2] > 200, !c.draws) << c.reference << " " << c.alpha;
    }
}
