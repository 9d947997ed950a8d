// Built-in textures on the ES 2.0 device: each built-in texture property gets its texture's texel
// size in the device's built-in vectors, and the cube default exists where cube maps do.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
// Checks that initialising the built-in textures fills the device's built-in parameters, and that
// cleaning them up empties the defaults again. The textures are process-wide state, so the fixture
// clears them before and after each test, and each test initialises them itself. Values are then
// looked up by property name and read back from the device.
class BuiltinTexturesGfxTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        RegisterEngineClassesForTests();
        CleanupBuiltinTextures();
    }
    void TearDown() override
    {
        CleanupBuiltinTextures();
        GfxDeviceTest::TearDown();
    }
    const float* BuiltinVector(const char* name)
    {
        // An ASSERT cannot be used in a function that returns a value, so an unknown name is
        // reported and the lookup goes on with index 0.
        int index = 0;
        EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        return Device().GetBuiltinParams().GetVector(index);
    }
};
} // namespace

TEST_F(BuiltinTexturesGfxTest, EachBuiltinPropertyGetsItsTexelSizeAndTheDeviceHoldsTheTextures)
{
    InitializeBuiltinTextures();
    // The vector holds 1/width, 1/height, width, height: 0.25 and 4 mean a 4 x 4 texture.
    const float* white = BuiltinVector("white_TexelSize");
    EXPECT_FLOAT_EQ(0.25f, white[0]);
    EXPECT_FLOAT_EQ(0.25f, white[1]);
    EXPECT_FLOAT_EQ(4.0f, white[2]);
    // By the same layout the ramp is 256 wide and 2 high.
    const float* ramp = BuiltinVector("greyscaleRamp_TexelSize");
    EXPECT_FLOAT_EQ(1.0f / 256, ramp[0]);
    EXPECT_FLOAT_EQ(0.5f, ramp[1]);
    EXPECT_FLOAT_EQ(2.0f, ramp[3]);
    EXPECT_TRUE(Device().IsTexture(GetBlackTextureID()));
    EXPECT_TRUE(Device().IsTexture(GetWhiteTexture()->GetTextureID()));
    EXPECT_TRUE(Device().IsTexture(GetDefaultTextureID(4)));
    EXPECT_EQ(0u, GetDefaultTextureID(3)); // the device has no 3D textures
    // The attenuation ramp: Alpha8 here, its value at 512 is 19.
    EXPECT_EQ(19, GetAttenuationTexture()->GetRawImageData()[512]);
}

TEST_F(BuiltinTexturesGfxTest, ShadersSampleTheBuiltinsThroughTheDeviceEnvironmentsAndTheirDefaults)
{
    InitShaderGlobals();
    InitializeBuiltinTextures();
    int index = 0;
    ASSERT_TRUE(FindBuiltinTextureParam("white", index));
    const ShaderLang::TexEnv* white = Device().GetBuiltinParams().GetTexEnv(index);
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(GetWhiteTexture()->GetTextureID(), white->GetTextureID());
    EXPECT_EQ(GetDefaultTextureID(kTexDim2D), GetTexEnvDefaultTexture(kTexDim2D));
    CleanupBuiltinTextures();
    // The default must fall back to 0 instead of keeping the ID of a destroyed texture.
    EXPECT_EQ(0u, GetTexEnvDefaultTexture(kTexDim2D));
    CleanupShaderGlobals();
}
