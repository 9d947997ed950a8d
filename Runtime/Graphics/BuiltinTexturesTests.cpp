// Built-in textures without a device: the generators' values, the attenuation curve, the choice of
// attenuation format by capability, the default-texture table and the one-time creation.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Checks the light attenuation curve and the built-in textures' pixels, formats and bindings with
// no graphics device. Textures and device capabilities are shared by the whole process, and
// creation happens once, so the fixture clears both before and after each test. The fixture tests
// set the capability flags first, then initialise, then read the results back from the textures'
// own memory. The curve is a plain function and is tested without the fixture.
class BuiltinTexturesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        // An earlier test may have left the textures made, and then InitializeBuiltinTextures
        // would do nothing and keep formats chosen for other capabilities.
        CleanupBuiltinTextures();
        GetDeviceCaps().ResetToDefaults(); // a device made earlier leaves its probe behind
    }
    void TearDown() override
    {
        CleanupBuiltinTextures();
        GetDeviceCaps().ResetToDefaults();
    }
    // Reads one byte per pixel, so it suits Alpha8 textures only; Alpha16 data needs the two-byte
    // read used in the last test.
    static int Value8(Texture2D& texture, int x, int y)
    {
        return texture.GetRawImageData()[y * texture.GetDataWidth() + x];
    }
};
} // namespace

TEST(LightAttenuation, TheCurveFadesOutBetweenSixtyFourHundredthsAndOne)
{
    // At 0.82, halfway through the fade, the plain curve gives 1 / (1 + 20.5) = 1 / 21.5 and the
    // fade halves it. At 0.64 the fade has not begun, which leaves 1 / 17.
    const struct
    {
        float m_X, m_Expected;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f / 13.5f}, {0.64f, 1.0f / 17.0f}, {0.82f, 0.5f / 21.5f},
                 {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.m_Expected, GetLightAttenuation(c.m_X), 1e-6f) << c.m_X;
}

TEST_F(BuiltinTexturesTest, TheGeneratorsFillTheirTexturesOnce)
{
    EXPECT_EQ(nullptr, GetHaloTexture());
    EXPECT_EQ(0u, GetBlackTextureID());
    // Has to be set before initialisation, because the attenuation format is chosen when the
    // texture is made.
    GetDeviceCaps().m_SupportsTextureFormat[kTexFormatAlpha16] = false; // as on ES 2.0
    InitializeBuiltinTextures();
    Texture2D* halo = GetHaloTexture();
    ASSERT_NE(nullptr, halo);
    EXPECT_EQ(kTexFormatAlpha8, halo->GetTextureFormat());
    EXPECT_EQ(255, Value8(*halo, 32, 32));
    EXPECT_EQ(0, Value8(*halo, 0, 32));
    EXPECT_EQ(0, Value8(*halo, 0, 0));
    // Pixel 48 is 16 of 32 pixels from the centre, half the radius: 255 * (1 - 0.5²) = 191.25,
    // stored as 191.
    EXPECT_EQ(191, Value8(*halo, 48, 32));
    EXPECT_EQ(13, halo->GetHideFlags());

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    EXPECT_EQ(kTexFormatAlpha8, attenuation->GetTextureFormat());
    // Texel 512 stands for x = 0.5: 255 / 13.5 = 18.9, stored as 19.
    EXPECT_EQ(19, Value8(*attenuation, 512, 0));
    EXPECT_EQ(kTexWrapClamp, attenuation->GetSettings().m_WrapMode);

    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(0, white->GetSettings().m_Aniso);
    // Byte 63 is the last byte of sixteen 4-byte pixels.
    EXPECT_EQ(255, white->GetRawImageData()[4 * 16 - 1]);
    EXPECT_NE(0u, GetBlackTextureID());
    EXPECT_EQ(GetBlackTextureID(), GetBuiltinTextureID("orvik_LightmapInd"));
    EXPECT_EQ(GetBuiltinTextureID("gray"), GetBuiltinTextureID("grey"));
    EXPECT_EQ(0u, GetBuiltinTextureID("_HaloFalloff")); // bound by the halos, not here

    // Dimensions 2 and 5 share the grey default; without cube or 3D support those are 0.
    EXPECT_NE(0u, GetDefaultTextureID(2));
    EXPECT_EQ(GetDefaultTextureID(2), GetDefaultTextureID(5));
    EXPECT_EQ(0u, GetDefaultTextureID(0));
    EXPECT_EQ(0u, GetDefaultTextureID(3));
    EXPECT_EQ(0u, GetDefaultTextureID(4));
    EXPECT_EQ(0u, GetDefaultTextureID(6));

    // Again: nothing new.
    std::vector<Object*> before;
    // Counts textures before and after the second call, so a duplicate would show even if the
    // getters still returned the first set.
    Object::FindObjectsOfClass(kClassIDTexture, &before);
    InitializeBuiltinTextures();
    std::vector<Object*> after;
    Object::FindObjectsOfClass(kClassIDTexture, &after);
    EXPECT_EQ(before.size(), after.size());
    EXPECT_EQ(halo, GetHaloTexture());
}

TEST_F(BuiltinTexturesTest, TheRampAndTheAttenuationFormatFollowTheDevice)
{
    GetDeviceCaps().m_SupportsTextureFormat[kTexFormatAlpha16] = true;
    GetDeviceCaps().m_HasCubeMap = true;
    GetDeviceCaps().m_Has3DTexture = true;
    InitializeBuiltinTextures();
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    EXPECT_EQ(kTexFormatAlpha16, attenuation->GetTextureFormat());
    uint16_t value = 0;
    // Alpha16 takes two bytes a pixel, hence the offset of 2 * 512. The value is 65535 / 13.5 =
    // 4854.4, stored as 4854.
    std::memcpy(&value, attenuation->GetRawImageData() + 2 * 512, sizeof(value));
    EXPECT_EQ(4854, value);
    EXPECT_NE(0u, GetDefaultTextureID(3));
    EXPECT_NE(0u, GetDefaultTextureID(4));
    EXPECT_NE(GetDefaultTextureID(3), GetDefaultTextureID(4));

    std::vector<Object*> textures;
    // The ramp has no getter, so it is found among the live Texture2D objects by its 256 x 2 size.
    Object::FindObjectsOfClass(kClassIDTexture2D, &textures);
    Texture2D* ramp = nullptr;
    for (Object* object : textures)
    {
        Texture2D* texture = static_cast<Texture2D*>(object);
        if (texture->GetDataWidth() == 256 && texture->GetDataHeight() == 2)
            ramp = texture;
    }
    ASSERT_NE(nullptr, ramp);
    for (int y = 0; y < 2; ++y)
    {
        EXPECT_FLOAT_EQ(0.0f, ramp->GetPixel(0, 0, y).r);
        EXPECT_FLOAT_EQ(1.0f, ramp->GetPixel(0, 255, y).a);
        EXPECT_FLOAT_EQ(1.0f, ramp->GetPixel(0, 300, y).g); // clamped
    }
}
