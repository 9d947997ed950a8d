#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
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

    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), Vec(GetShaderVectorProperty(&material, color)));
    EXPECT_EQ(0.0f, GetShaderFloatProperty(&material, shininess));
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(Vec(identity.GetPtr()), Vec(GetShaderMatrixProperty(&material, matrix).GetPtr()));

    global.SetVector(color, 1, 0, 0, 1);
    global.SetFloat(shininess, 0.25f);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 3, 4));
    global.SetMatrix(matrix, scale);
    EXPECT_EQ(std::vector<float>({1, 0, 0, 1}), Vec(GetShaderVectorProperty(&material, color)));
    EXPECT_EQ(std::vector<float>({1, 0, 0, 1}), Vec(GetShaderVectorProperty(nullptr, color)));
    EXPECT_EQ(0.25f, GetShaderFloatProperty(&material, shininess));
    EXPECT_EQ(3.0f, GetShaderMatrixProperty(&material, matrix).Get(1, 1));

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
    sheet.SetVectorComponent(a, 2, 5.0f);
    sheet.SetVectorComponent(a, 7, 9.0f); // out of range: ignored
    EXPECT_TRUE(sheet.HasProperty(a));
    EXPECT_EQ(std::vector<float>({0, 0, 5, 0}), Vec(sheet.GetVector(a)));
    EXPECT_EQ(nullptr, sheet.GetMatrix(a));

    ShaderLang::PropertySheet from, to, result;
    from.SetVector(a, 2, 4, 6, 8);
    from.SetVector(b, 1, 1, 1, 1);
    from.SetFloat(f, 10.0f);
    to.SetVector(a, 4, 8, 12, 16);
    result.LerpProperties(from, to, 0.0f);
    EXPECT_EQ(std::vector<float>({2, 4, 6, 8}), Vec(result.GetVector(a)));
    EXPECT_EQ(10.0f, result.GetFloat(f));
    result.LerpProperties(from, to, 0.5f);
    EXPECT_EQ(std::vector<float>({3, 6, 9, 12}), Vec(result.GetVector(a)));
    result.LerpProperties(from, to, 1.0f);
    EXPECT_EQ(std::vector<float>({4, 8, 12, 16}), Vec(result.GetVector(a)));
    // Missing in the target: towards zero.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), Vec(result.GetVector(b)));
    EXPECT_EQ(0.0f, result.GetFloat(f));
}
