// ShaderLang::TexEnv without a device: the texture matrix and its identity flag, the fill scale
// in the unit record, texture links of copies, and resolving a TexEnv that never had a texture.
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderTextureTestSupport.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
uint32_t FixedDefaultTexture(int dimension)
{
    return 900u + static_cast<uint32_t>(dimension);
}

class TexEnvTest : public ::testing::Test
{
protected:
    void SetUp() override { InitShaderGlobals(); }
    void TearDown() override
    {
        // The lookup function is a static of TexEnv.cpp and would otherwise carry over into the
        // next test.
        SetTexEnvDefaultTextureFunction(nullptr);
        CleanupShaderGlobals();
    }
};
} // namespace

TEST_F(TexEnvTest, RotationAboutThePivot)
{
    ShaderLang::TexEnv texEnv;
    texEnv.SetPivot(0.5f, 0.5f);
    texEnv.SetRotation(90.0f);
    const Matrix4x4f& m = texEnv.GetMatrix();
    EXPECT_NEAR(0.0f, m.Get(0, 0), 1e-6f);
    EXPECT_NEAR(1.0f, m.Get(0, 1), 1e-6f);
    EXPECT_NEAR(-1.0f, m.Get(1, 0), 1e-6f);
    EXPECT_NEAR(0.0f, m.Get(1, 1), 1e-6f);
    // With c = 0 and s = 1 the x translation is 0.5 - 1 * 0.5 = 0, and y is 0.5 + 0.5 * 1 = 1.
    EXPECT_NEAR(0.0f, m.Get(0, 3), 1e-6f);
    EXPECT_NEAR(1.0f, m.Get(1, 3), 1e-6f);
    EXPECT_FALSE(texEnv.IsIdentity());
}

TEST_F(TexEnvTest, NeutralValuesKeepTheIdentityFlag)
{
    ShaderLang::TexEnv texEnv;
    // The float differs from 1 by about 1.2e-7, under the 1e-6 tolerance, so exactly 1 is stored.
    texEnv.SetScale(1.0000001f, 1.0f);
    EXPECT_EQ(1.0f, texEnv.GetScale()[0]);
    EXPECT_EQ(1.0f, texEnv.GetScale()[1]);
    texEnv.SetOffset(1e-7f, -1e-7f);
    EXPECT_EQ(0.0f, texEnv.GetOffset()[0]);
    texEnv.SetRotation(5e-7f);
    // Without scale or rotation the pivot cancels out of the matrix, so the flag may stay true.
    texEnv.SetPivot(0.25f, 0.25f);
    EXPECT_TRUE(texEnv.IsIdentity());

    texEnv.SetScale(1.001f, 1.0f);
    EXPECT_FALSE(texEnv.IsIdentity());
    texEnv.ResetMatrix();
    EXPECT_TRUE(texEnv.IsIdentity());
    // SetMatrix does not look at the contents: even an identity matrix clears the flag.
    texEnv.SetMatrix(Matrix4x4f().SetIdentity());
    EXPECT_FALSE(texEnv.IsIdentity());
}

TEST_F(TexEnvTest, ScaleOffsetComponentSkipsThePivot)
{
    ShaderLang::TexEnv byComponent;
    byComponent.SetPivot(0.5f, 0.5f);
    byComponent.SetOffset(0.25f, 0.0f);
    // Rotation is 0, so the short path writes the offset straight into the translation, which
    // stays 0.25 despite the pivot.
    byComponent.SetScaleOffsetComponent(0, 2.0f);
    EXPECT_EQ(2.0f, byComponent.GetMatrix().Get(0, 0));
    EXPECT_EQ(0.25f, byComponent.GetMatrix().Get(0, 3));

    ShaderLang::TexEnv byScale;
    byScale.SetPivot(0.5f, 0.5f);
    byScale.SetOffset(0.25f, 0.0f);
    byScale.SetScale(2.0f, 1.0f);
    EXPECT_EQ(2.0f, byScale.GetMatrix().Get(0, 0));
    // The full computation includes the pivot: 0.5 + 0.25 - 0.5 * 2 = -0.25.
    EXPECT_EQ(0.25f - 0.5f, byScale.GetMatrix().Get(0, 3));
}

TEST_F(TexEnvTest, FillScaleMultipliesTheFirstTwoRows)
{
    ShaderLang::TexEnv texEnv;
    texEnv.SetScale(2.0f, 4.0f);
    texEnv.SetOffset(0.5f, 0.25f);
    // Sets an ID and fill scale with no Texture object behind them.
    texEnv.SetTextureInfo(77, 0.625f, 0.75f);
    ShaderLang::TexEnvUnitData unit;
    texEnv.ResolveForUnit(1, nullptr, unit);
    EXPECT_EQ(77u, unit.m_TextureID);
    EXPECT_FALSE(unit.IsIdentity());
    EXPECT_EQ(0.625f * 2.0f, unit.m_Matrix.Get(0, 0));
    EXPECT_EQ(0.625f * 0.5f, unit.m_Matrix.Get(0, 3));
    EXPECT_EQ(0.75f * 4.0f, unit.m_Matrix.Get(1, 1));
    EXPECT_EQ(0.75f * 0.25f, unit.m_Matrix.Get(1, 3));
    EXPECT_EQ(1.0f, unit.m_Matrix.Get(2, 2));
    EXPECT_EQ(0.625f * 2.0f, unit.m_ScaleOffset[0]);
    EXPECT_EQ(0.75f * 4.0f, unit.m_ScaleOffset[1]);
    // The fill scale goes into the matrix translation (0.625 * 0.5 = 0.3125), while the offset in
    // this vector stays as set.
    EXPECT_EQ(0.5f, unit.m_ScaleOffset[2]);
    EXPECT_EQ(0.25f, unit.m_ScaleOffset[3]);
}

TEST_F(TexEnvTest, WithoutATextureTheDefaultOfTheExpectedDimensionIsKept)
{
    SetTexEnvDefaultTextureFunction(&FixedDefaultTexture);
    ShaderLang::TexEnv texEnv("", "", 4, 0);
    texEnv.SetMipBias(0.5f);
    // Clears the bound dimension, which the constructor had set to 4, but keeps 4 as the expected
    // one. The lookup uses the expected dimension and gives 904; the record reports the bound one,
    // which falls back to 2.
    texEnv.SetDimensions(0, 4);
    ShaderLang::TexEnvUnitData unit;
    texEnv.ResolveForUnit(9, nullptr, unit);
    EXPECT_EQ(904u, unit.m_TextureID);
    EXPECT_EQ(9, unit.m_Unit);
    EXPECT_EQ(2, unit.GetDimension()); // bound dimension 0 becomes 2
    EXPECT_EQ(0.5f, unit.m_MipBias);
    EXPECT_TRUE(unit.IsIdentity());
    // Resolving changed the TexEnv itself, not just the record.
    EXPECT_EQ(904u, texEnv.GetTextureID());
    EXPECT_EQ(2, texEnv.GetBoundDimension());

    // A matrix property makes the unit's matrix come from the sheet.
    ShaderLang::TexEnv withMatrix("_TexEnvTestMatrix", "white", 2, 0);
    // The constructor clears the flag on seeing a matrix name, before a sheet supplies the value.
    EXPECT_FALSE(withMatrix.IsIdentity());
    ShaderLang::PropertySheet sheet;
    Matrix4x4f scale;
    scale.SetScale(Vector3f(3, 3, 3));
    sheet.SetMatrix(ShaderPropertyName("_TexEnvTestMatrix"), scale);
    withMatrix.ResolveForUnit(0, &sheet, unit);
    EXPECT_FALSE(unit.IsIdentity());
    EXPECT_EQ(3.0f, unit.m_Matrix.Get(0, 0));
}

TEST_F(TexEnvTest, TexturesTakeTheirUsersAlongAndCopiesJoinBeforeTheSource)
{
    DimensionProbeTexturePtr texture = NewShaderTestTexture(64, 32);
    texture->SetUVScale(0.5f, 0.25f);
    ShaderLang::TexEnv first;
    float texelSize[4] = {};
    // The probe reports dimension 2, while a default TexEnv accepts any, so nothing is logged
    // here.
    first.SetTexture(texture.get(), texelSize);
    EXPECT_EQ(texture->GetTextureID(), first.GetTextureID());
    EXPECT_EQ(2, first.GetBoundDimension());
    EXPECT_EQ(0.5f, first.GetUVScaleX());
    EXPECT_EQ(1.0f / 64, texelSize[0]);
    EXPECT_EQ(32.0f, texelSize[3]);
    EXPECT_EQ(1, texture->GetUserCount());
    {
        ShaderLang::TexEnv copy(first);
        EXPECT_EQ(2, texture->GetUserCount());
        // One call on the texture reaches both users, which shows that the copy joined the list
        // itself.
        texture->SetMipMapBias(-1.0f);
        EXPECT_EQ(-1.0f, copy.GetMipBias());
        EXPECT_EQ(-1.0f, first.GetMipBias());
    }
    // The copy's destructor took it off the list and left the source's link in place.
    EXPECT_EQ(1, texture->GetUserCount());
    first.SetTexture(nullptr);
    EXPECT_EQ(0, texture->GetUserCount());
    // Unbinding also resets the fill scale taken from the texture, 0.5 before.
    EXPECT_EQ(1.0f, first.GetUVScaleX());

    LogCapture log;
    ShaderLang::TexEnv cubeProperty("", "", 4, 0);
    cubeProperty.SetTexture(texture.get());
    EXPECT_EQ(std::vector<std::string>(
                  {"Error assigning 2D texture to cubemap texture property: Dimensions must match"}),
              log.Take());
    // The mismatch is reported, yet the texture is bound all the same.
    EXPECT_EQ(texture->GetTextureID(), cubeProperty.GetTextureID());
}
