// What the device reads of the shader system, on a real device: built-in property IDs read
// the device's store, and a resolved texture unit applied to the device.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderTextureTestSupport.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TexEnvUnitData.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <vector>

namespace
{
using ShaderPropertiesTest = GfxDeviceTest;

// Copies four floats, so the pointer must have at least four behind it; the vectors then compare
// by value and print on failure.
std::vector<float> Vec(const float* v)
{
    return std::vector<float>(v, v + 4);
}

TEST_F(ShaderPropertiesTest, BuiltinIDsReadTheDevicesStoreBeforeAnySheet)
{
    BuiltinShaderParams& builtins = Device().GetBuiltinParams();
    builtins.SetVector(kShaderVecTime, 1, 2, 3, 4);
    Matrix4x4f projector;
    // A scale of (5, 6, 7) puts 6 at row 1, column 1, the element read back below through
    // "_Projector"; the name therefore resolves to matrix 7.
    projector.SetScale(Vector3f(5, 6, 7));
    builtins.GetMatrix(7) = projector;

    const ShaderPropertyName time("_Time");
    ShaderLang::PropertySheet sheet;
    sheet.SetVector(time, 9, 9, 9, 9); // never consulted for a built-in
    EXPECT_EQ(std::vector<float>({1, 2, 3, 4}), Vec(GetShaderVectorProperty(&sheet, time)));
    // Reading a vector property as a float yields its first component: 1 from the device's (1, 2,
    // 3, 4), not 9 from the sheet.
    EXPECT_EQ(1.0f, GetShaderFloatProperty(&sheet, time));
    EXPECT_EQ(6.0f, GetShaderMatrixProperty(&sheet, ShaderPropertyName("_Projector")).Get(1, 1));
    // Light positions start at (1, 0, 0, 0).
    EXPECT_EQ(std::vector<float>({1, 0, 0, 0}),
              Vec(GetShaderVectorProperty(nullptr, ShaderPropertyName("glstate_light2_position"))));
    // A texture ID read as a vector is no vector.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), Vec(GetShaderVectorProperty(nullptr, ShaderPropertyName("white"))));
}

TEST_F(ShaderPropertiesTest, AResolvedUnitBindsTransformsRecordsScaleOffsetAndBias)
{
    GfxDeviceGLES20& device = Device();
    const unsigned texture = device.NewTextureID();
    GetGLES().BindTexture(GL_TEXTURE_2D, texture);
    const ShaderPropertyName mainTex("_MainTex");
    // The entry is registered for this name's index before the unit is applied; applying with the
    // same index fills in the value that entry 0 returns below.
    ASSERT_TRUE(device.AddTextureScaleOffset(1, 0, mainTex.index));

    // The unit is filled by hand instead of by ResolveForUnit, so each field must agree with the
    // others: the matrix gets an offset of 0.5 in x, and SetIdentity(false) below says so.
    ShaderLang::TexEnvUnitData data;
    data.m_Matrix.SetIdentity();
    data.m_Matrix.Get(0, 3) = 0.5f;
    const float scaleOffset[4] = {2, 3, 0.25f, 0.5f};
    for (int i = 0; i < 4; ++i)
        data.m_ScaleOffset[i] = scaleOffset[i];
    data.m_TextureID = texture;
    data.m_Unit = 2;
    data.m_MipBias = -0.5f;
    // One call stores both the dimension and the texgen mode; the two getters below check that
    // neither disturbs the other.
    data.SetDimensionAndTexGen(kTexDim2D, kTexGenEyeLinear);
    data.SetIdentity(false);
    EXPECT_EQ(kTexDim2D, data.GetDimension());
    EXPECT_EQ(kTexGenEyeLinear, data.GetTexGen());

    // Recording starts after the direct BindTexture above, so the single bind counted comes from
    // applying the unit.
    GLCallRecorder recorder;
    ShaderLang::ApplyTexEnvToDevice(data, mainTex.index);
    EXPECT_EQ(1, recorder.Count("BindTexture"));
    // Eye-linear generation works from the vertex position, so unit 2 is marked for position and
    // not for normals.
    EXPECT_TRUE(device.UnitUsesPositionTexGen(2));
    EXPECT_FALSE(device.UnitUsesNormalTexGen(2));
    EXPECT_EQ(std::vector<float>({2, 3, 0.25f, 0.5f}), Vec(device.GetTextureScaleOffset(0).m_Value));
    // Removes the entry this test registered for _MainTex.
    device.ClearTextureScaleOffsets();
}
} // namespace

namespace
{
// The default texture hook is a plain function pointer and can capture nothing, so the test hands
// it the texture through this variable.
uint32_t s_DefaultTextureForTest = 0;
uint32_t DefaultTextureForTest(int)
{
    return s_DefaultTextureForTest;
}

// The shader globals over the device: its built-in texture environments while they are up.
class ShaderGlobalsOnDeviceTest : public GfxDeviceTest
{
protected:
    // The device comes first because the globals put their environments into its parameter store.
    // Cleaning up before initialising drops what an earlier user of the globals may have left.
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        CleanupShaderGlobals();
        InitShaderGlobals();
    }
    // The hook is removed first so that no later test calls into this one, and the globals go
    // while the device that holds their environments still exists.
    void TearDown() override
    {
        SetTexEnvDefaultTextureFunction(nullptr);
        CleanupShaderGlobals();
        GfxDeviceTest::TearDown();
    }
};
} // namespace

TEST_F(ShaderGlobalsOnDeviceTest, TheDeviceGetsItsBuiltinEnvironmentsAndTheirTexelSizes)
{
    BuiltinShaderParams& builtins = Device().GetBuiltinParams();
    for (int i = 0; i < kBuiltinTextureParamCount; ++i)
        ASSERT_NE(nullptr, builtins.GetTexEnv(i)) << i;
    // The fixture has already initialised the globals, so this is a repeated call; the checks
    // below run on the state after it.
    InitShaderGlobals();
    ShaderLang::TexEnv* white = builtins.GetTexEnv(0);
    EXPECT_EQ(white, builtins.GetTexEnv(0));

    DimensionProbeTexturePtr texture = NewShaderTestTexture(64, 16);
    // Vector 59 is passed as the place for the texel size. A 64 x 16 texture writes (1/64, 1/16,
    // 64, 16) there.
    white->SetTexture(texture.get(), builtins.GetVector(59));
    EXPECT_EQ(white, GetTexEnvForDimension(nullptr, ShaderPropertyName("white"), 2));
    EXPECT_EQ(std::vector<float>({1.0f / 64, 1.0f / 16, 64, 16}), Vec(builtins.GetVector(59)));

    // A built-in texel-size name points into the device's vectors.
    ShaderLang::PropertySheet sheet;
    // Setting the texture on the sheet also writes its texel size, here straight into device
    // vector 72: the next check compares addresses, the one after it the values.
    sheet.SetTexture(ShaderPropertyName("_LightTextureB0"), texture.get());
    EXPECT_EQ(builtins.GetVector(72), sheet.GetTexelSize(ShaderPropertyName("_LightTextureB0")));
    EXPECT_EQ(std::vector<float>({1.0f / 64, 1.0f / 16, 64, 16}), Vec(builtins.GetVector(72)));

    // Cleanup empties the device's slots, so the environment pointer taken above must not be used
    // after this.
    CleanupShaderGlobals();
    EXPECT_EQ(nullptr, builtins.GetTexEnv(0));
}

TEST_F(ShaderGlobalsOnDeviceTest, AnEnvironmentNeverTexturedBindsTheDefaultAndUnit9GetsNoTransform)
{
    s_DefaultTextureForTest = Device().NewTextureID();
    SetTexEnvDefaultTextureFunction(&DefaultTextureForTest);
    ShaderLang::TexEnv texEnv("", "", 2, 0);
    texEnv.SetMipBias(0.25f);
    // A scale other than 1 gives the environment a real transform, so the silence expected on unit
    // 9 is not just a matter of having nothing to send.
    texEnv.SetScale(2, 2);

    ShaderLang::TexEnvUnitData unit;
    texEnv.ResolveForUnit(9, nullptr, unit);
    EXPECT_EQ(s_DefaultTextureForTest, unit.m_TextureID);
    EXPECT_EQ(0.25f, unit.m_MipBias);
    {
        // Units past 7 take texture and bias only, which the ES 2.0 device keeps for units 0..7.
        GLCallRecorder recorder;
        // With -1 there is no property index under which to record a scale and offset.
        ShaderLang::ApplyTexEnvToDevice(unit, -1);
        EXPECT_EQ(0, recorder.Total()) << recorder.Describe();
    }

    // The same environment and the same data object are resolved again for unit 0, which does
    // bind. The second recorder starts after the first has gone with its block.
    texEnv.ResolveForUnit(0, nullptr, unit);
    GLCallRecorder recorder;
    ShaderLang::ApplyTexEnvToDevice(unit, -1);
    const std::vector<RecordedGLCall> binds = recorder.CallsTo("BindTexture");
    ASSERT_EQ(1u, binds.size()) << recorder.Describe();
    // The recorder keeps arguments as doubles; argument 0 of BindTexture is the target and
    // argument 1 the texture.
    EXPECT_EQ(static_cast<double>(s_DefaultTextureForTest), binds[0].m_Args[1]);
}
