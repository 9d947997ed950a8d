/*
 * Checks which source wins in the shader property lookups and what the sheet's writes leave
 * behind. The fixture brings the shader globals up before a test and tears them down after it; the
 * teardown also empties the name table, so names are made inside the test bodies. Tests put values
 * or small probe textures into a local sheet, the global sheet or both, then read them back
 * through the free lookup functions. Texture tests also compare TexEnv pointers and the texture's
 * user count to show who owns a binding.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include "Runtime/Shaders/ShaderTextureTestSupport.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

#include <vector>

namespace
{
// Copies the four floats, so EXPECT_EQ compares values and not addresses. The pointer must lead to
// at least four floats.
std::vector<float> Vec(const float* v)
{
    return std::vector<float>(v, v + 4);
}

// A fresh global sheet per test.
class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override { InitShaderGlobals(); }
    void TearDown() override { CleanupShaderGlobals(); }
};
} // namespace

TEST_F(PropertySheetTest, LookupsFallBackFromSheetToGlobalToDefault)
{
    const ShaderPropertyName color("_Color");
    const ShaderPropertyName shininess("_Shininess");
    const ShaderPropertyName matrix("_SomeMatrix");
    ShaderLang::PropertySheet material;
    ShaderLang::PropertySheet& global = *GetGlobalProperties();

    // Nothing is set in either sheet yet, so these lookups reach the last step, the defaults.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), Vec(GetShaderVectorProperty(&material, color)));
    EXPECT_EQ(0.0f, GetShaderFloatProperty(&material, shininess));
    Matrix4x4f identity;
    identity.SetIdentity();
    // Vec takes the first four of the sixteen floats, so only that part of the matrix is compared.
    EXPECT_EQ(Vec(identity.GetPtr()), Vec(GetShaderMatrixProperty(&material, matrix).GetPtr()));

    global.SetVector(color, 1, 0, 0, 1);
    global.SetFloat(shininess, 0.25f);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 3, 4));
    global.SetMatrix(matrix, scale);
    EXPECT_EQ(std::vector<float>({1, 0, 0, 1}), Vec(GetShaderVectorProperty(&material, color)));
    // A null sheet is allowed and goes straight to the global value.
    EXPECT_EQ(std::vector<float>({1, 0, 0, 1}), Vec(GetShaderVectorProperty(nullptr, color)));
    EXPECT_EQ(0.25f, GetShaderFloatProperty(&material, shininess));
    // Element (1, 1) holds the y scale: 3 from the global matrix here, 1 once the material has its
    // own identity.
    EXPECT_EQ(3.0f, GetShaderMatrixProperty(&material, matrix).Get(1, 1));

    // The global values stay set, so the expectations below show the material's values hiding
    // them.
    material.SetVector(color, 0, 1, 0, 1);
    material.SetFloat(shininess, 0.5f);
    material.SetMatrix(matrix, identity);
    EXPECT_EQ(std::vector<float>({0, 1, 0, 1}), Vec(GetShaderVectorProperty(&material, color)));
    EXPECT_EQ(0.5f, GetShaderFloatProperty(&material, shininess));
    EXPECT_EQ(1.0f, GetShaderMatrixProperty(&material, matrix).Get(1, 1));

    // Not initialised: the defaults, whatever the sheets hold.
    EXPECT_EQ(0.0f, GetShaderFloatProperty(&material, ShaderPropertyName()));
    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), Vec(GetShaderVectorProperty(&material, ShaderPropertyName())));
}

TEST_F(PropertySheetTest, ComponentsLerpAndPresence)
{
    const ShaderPropertyName a("_LerpA");
    const ShaderPropertyName b("_LerpB");
    const ShaderPropertyName f("_LerpF");
    ShaderLang::PropertySheet sheet;
    EXPECT_FALSE(sheet.HasProperty(a));
    // The vector does not exist yet, so the other three components must come out as zero.
    sheet.SetVectorComponent(a, 2, 5.0f);
    sheet.SetVectorComponent(a, 7, 9.0f); // out of range: ignored
    EXPECT_TRUE(sheet.HasProperty(a));
    EXPECT_EQ(std::vector<float>({0, 0, 5, 0}), Vec(sheet.GetVector(a)));
    EXPECT_EQ(nullptr, sheet.GetMatrix(a));

    ShaderLang::PropertySheet from, to, result;
    from.SetVector(a, 2, 4, 6, 8);
    from.SetVector(b, 1, 1, 1, 1);
    from.SetFloat(f, 10.0f);
    // _LerpB and _LerpF are left out of the target on purpose, for the last two checks.
    to.SetVector(a, 4, 8, 12, 16);
    result.LerpProperties(from, to, 0.0f);
    EXPECT_EQ(std::vector<float>({2, 4, 6, 8}), Vec(result.GetVector(a)));
    EXPECT_EQ(10.0f, result.GetFloat(f));
    // The same result sheet is used again: each call computes from the two sources and overwrites
    // the last result. For x this is 0.5 * 2 + 0.5 * 4 = 3.
    result.LerpProperties(from, to, 0.5f);
    EXPECT_EQ(std::vector<float>({3, 6, 9, 12}), Vec(result.GetVector(a)));
    result.LerpProperties(from, to, 1.0f);
    EXPECT_EQ(std::vector<float>({4, 8, 12, 16}), Vec(result.GetVector(a)));
    // Missing in the target: towards zero.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), Vec(result.GetVector(b)));
    EXPECT_EQ(0.0f, result.GetFloat(f));
}

namespace
{
// An empty vector stands for a missing link, so it cannot equal a four-float expectation and a
// null pointer is not read.
std::vector<float> TexelSize(const ShaderLang::PropertySheet& sheet, const char* name)
{
    const float* value = sheet.GetTexelSize(ShaderPropertyName(name));
    return value ? Vec(value) : std::vector<float>();
}
} // namespace

TEST_F(PropertySheetTest, TextureAssignmentWritesTheTexelSize)
{
    // Width and height differ so that swapping them would fail the test.
    DimensionProbeTexturePtr texture = NewShaderTestTexture(256, 128);
    const ShaderPropertyName mainTex("_MainTex");
    ShaderLang::PropertySheet sheet;
    sheet.SetTexture(mainTex, texture.get());
    const std::vector<float> expected({1.0f / 256, 1.0f / 128, 256, 128});
    EXPECT_EQ(expected, TexelSize(sheet, "_MainTex"));
    EXPECT_EQ(expected, Vec(sheet.GetVector(ShaderPropertyName("_MainTex_TexelSize"))));

    // A copy owns its vectors and its TexEnvs.
    ShaderLang::PropertySheet copy(sheet);
    EXPECT_EQ(expected, TexelSize(copy, "_MainTex"));
    EXPECT_NE(sheet.GetTexelSize(mainTex), copy.GetTexelSize(mainTex));
    EXPECT_NE(sheet.GetTexEnv(mainTex), copy.GetTexEnv(mainTex));
    // One user is the sheet's TexEnv, the other the copy's; both bind the same texture.
    EXPECT_EQ(2, texture->GetUserCount());

    sheet.SetTexture(mainTex, nullptr);
    EXPECT_EQ(nullptr, sheet.GetTexelSize(mainTex));
    // Unbinding drops the link, but the vector keeps the size of the last texture.
    EXPECT_EQ(expected, Vec(sheet.GetVector(ShaderPropertyName("_MainTex_TexelSize"))));
    EXPECT_EQ(0u, sheet.GetTexEnv(mainTex)->GetTextureID());
    // The copy still holds its binding.
    EXPECT_EQ(1, texture->GetUserCount());

    const ShaderPropertyName placedName("_PlacedTex");
    // The arguments run scale, offset, pivot, rotation, so 2 and 3 are the scale and 0.25 is the y
    // offset.
    ShaderLang::TexEnv* placed = sheet.SetTextureWithPlacement(placedName, texture.get(), 2, 3, 0.5f, 0.25f, 0, 0, 0);
    EXPECT_EQ(2.0f, placed->GetScale()[0]);
    EXPECT_EQ(3.0f, placed->GetScale()[1]);
    EXPECT_EQ(0.25f, placed->GetOffset()[1]);
    EXPECT_EQ(expected, TexelSize(sheet, "_PlacedTex"));
}

TEST_F(PropertySheetTest, ACubeMapOnA2DPropertyIsReportedAndStaysBound)
{
    DimensionProbeTexturePtr cube = NewShaderTestTexture(32, 32, 4);
    const ShaderPropertyName mainTex("_MainTex");
    ShaderLang::PropertySheet sheet;
    // The sheet takes ownership of this TexEnv, which declares dimension 2; the probe texture is a
    // cube map, dimension 4.
    sheet.SetTexEnv(mainTex, new ShaderLang::TexEnv("", "white", 2, 0));
    LogCapture log;
    ShaderLang::TexEnv* texEnv = sheet.SetTexture(mainTex, cube.get());
    EXPECT_EQ(std::vector<std::string>(
                  {"Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"}),
              log.Take());
    EXPECT_EQ(cube->GetTextureID(), texEnv->GetTextureID());
    EXPECT_EQ(4, texEnv->GetBoundDimension());
}

TEST_F(PropertySheetTest, A2DRequestOnACubePropertyFallsBackInOrder)
{
    DimensionProbeTexturePtr cube = NewShaderTestTexture(32, 32, 4);
    DimensionProbeTexturePtr flat = NewShaderTestTexture(16, 16);
    DimensionProbeTexturePtr globalFlat = NewShaderTestTexture(8, 8);
    const ShaderPropertyName envMap("_EnvMapFallbackTest");
    const ShaderPropertyName defaultName("_EnvMapFallbackDefault");
    ShaderLang::PropertySheet sheet;
    // Declared with dimension 5, any, so binding a cube map is no mismatch. The second argument
    // names the default texture property that is tried later.
    sheet.SetTexEnv(envMap, new ShaderLang::TexEnv("", "_EnvMapFallbackDefault", 5, 0));
    sheet.SetTexture(envMap, cube.get());
    ShaderLang::PropertySheet& global = *GetGlobalProperties();

    // The cube map does not fit a request for 2, and the global sheet has neither name yet, so
    // only the default TexEnv is left. Requests for 4 and 5 accept the cube map.
    EXPECT_EQ(&GetDefaultTexEnv(2), GetTexEnvForDimension(&sheet, envMap, 2));
    EXPECT_EQ(sheet.GetTexEnv(envMap), GetTexEnvForDimension(&sheet, envMap, 4));
    EXPECT_EQ(sheet.GetTexEnv(envMap), GetTexEnvForDimension(&sheet, envMap, 5));

    global.SetTexture(envMap, globalFlat.get());
    EXPECT_EQ(global.GetTexEnv(envMap), GetTexEnvForDimension(&sheet, envMap, 2));

    // The property's default texture comes before the global entry of the property.
    global.SetTexture(defaultName, flat.get());
    // Both global textures are 2D and would fit, so this result depends on the search order alone.
    EXPECT_EQ(global.GetTexEnv(defaultName), GetTexEnvForDimension(&sheet, envMap, 2));

    // The sheet's cube map is reported as 4 although the global sheet holds a 2D texture of the
    // same name.
    int dimension = 0, texGen = 0;
    EXPECT_TRUE(GetTexEnvDimensionAndTexGen(&sheet, envMap, dimension, texGen));
    EXPECT_EQ(4, dimension);
    // On failure both outputs are overwritten with -1, not left at the values of the call before.
    EXPECT_FALSE(GetTexEnvDimensionAndTexGen(&sheet, ShaderPropertyName("_NoSuchTexture"), dimension, texGen));
    EXPECT_EQ(-1, dimension);
    EXPECT_EQ(-1, texGen);
}

TEST_F(PropertySheetTest, GlobalTexturePropertiesResetTheirTransform)
{
    DimensionProbeTexturePtr texture = NewShaderTestTexture(4, 4);
    const ShaderPropertyName light("_LightTexture0");
    // Gives the property a transform first, so that the identity check below proves the reset.
    GetGlobalProperties()->SetTextureScale(light, 2, 2);
    SetGlobalTextureProperty(texture.get(), light);
    ShaderLang::TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(light);
    EXPECT_EQ(texture->GetTextureID(), texEnv->GetTextureID());
    EXPECT_TRUE(texEnv->IsIdentity());
    EXPECT_EQ(1.0f, texEnv->GetScale()[0]);
    // With no sheet given, the search finds the global entry, whose 2D texture fits.
    EXPECT_EQ(texEnv, GetTexEnvForDimension(nullptr, light, 2));
}
