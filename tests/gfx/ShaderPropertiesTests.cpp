// What the device reads of the shader system, on a real device: built-in property IDs read
// the device's store, and a resolved texture unit applied to the device.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnvUnitData.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <vector>

namespace
{
using ShaderPropertiesTest = GfxDeviceTest;

std::vector<float> Vec(const float* v)
{
    return std::vector<float>(v, v + 4);
}

TEST_F(ShaderPropertiesTest, BuiltinIDsReadTheDevicesStoreBeforeAnySheet)
{
    BuiltinShaderParams& builtins = Device().GetBuiltinParams();
    builtins.SetVector(kShaderVecTime, 1, 2, 3, 4);
    Matrix4x4f projector;
    projector.SetScale(Vector3f(5, 6, 7));
    builtins.GetMatrix(7) = projector;

    const ShaderPropertyName time("_Time");
    ShaderLang::PropertySheet sheet;
    sheet.SetVector(time, 9, 9, 9, 9); // never consulted for a built-in
    EXPECT_EQ(std::vector<float>({1, 2, 3, 4}), Vec(GetShaderVectorProperty(&sheet, time)));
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
    ASSERT_TRUE(device.AddTextureScaleOffset(1, 0, mainTex.index));

    ShaderLang::TexEnvUnitData data;
    data.m_Matrix.SetIdentity();
    data.m_Matrix.Get(0, 3) = 0.5f;
    const float scaleOffset[4] = {2, 3, 0.25f, 0.5f};
    for (int i = 0; i < 4; ++i)
        data.m_ScaleOffset[i] = scaleOffset[i];
    data.m_TextureID = texture;
    data.m_Unit = 2;
    data.m_MipBias = -0.5f;
    data.SetDimensionAndTexGen(kTexDim2D, kTexGenEyeLinear);
    data.SetIdentity(false);
    EXPECT_EQ(kTexDim2D, data.GetDimension());
    EXPECT_EQ(kTexGenEyeLinear, data.GetTexGen());

    GLCallRecorder recorder;
    ShaderLang::ApplyTexEnvToDevice(data, mainTex.index);
    EXPECT_EQ(1, recorder.Count("BindTexture"));
    EXPECT_TRUE(device.UnitUsesPositionTexGen(2));
    EXPECT_FALSE(device.UnitUsesNormalTexGen(2));
    EXPECT_EQ(std::vector<float>({2, 3, 0.25f, 0.5f}), Vec(device.GetTextureScaleOffset(0).m_Value));
    device.ClearTextureScaleOffsets();
}
} // namespace
