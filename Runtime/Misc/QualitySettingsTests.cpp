#include "Runtime/Misc/QualitySettings.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const char* const kQualityKey = "OrvikGraphicsQuality";

class QualitySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_Settings = ObjectDynamicCast<QualitySettings>(
            CreateObjectFromClassId(kClassIDQualitySettings, 0, nullptr, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        GetScreenManager().Update(); // no request left over from elsewhere
    }
    void TearDown() override { DestroyEngineObject(m_Settings); }

    void Load(FieldAssigner& stored)
    {
        m_Settings->Transfer(stored);
        m_Settings->CheckConsistency();
        m_Settings->AfterLoad(1);
    }

    // Whether the window set-up was requested again: the next screen update re-applies the
    // resolution, which stores the screen preferences.
    bool ResolutionWasRequested()
    {
        PlayerPrefs::DeleteKey("Screenmanager Resolution Width");
        GetScreenManager().Update();
        return PlayerPrefs::HasKey("Screenmanager Resolution Width");
    }

    ScopedPlayerPrefsStore m_Prefs;
    QualitySettings* m_Settings = nullptr;
};

TEST_F(QualitySettingsTest, LoadedLevelIsTheStoredPreferenceClamped)
{
    struct Case
    {
        const char* preference; // null: none stored
        int expected;
    };
    const Case cases[] = {{nullptr, 1}, {"9", 5}, {"-3", 0}, {"4", 4}, {"2.9", 2}, {"fast", 0}};
    for (const Case& c : cases)
    {
        PlayerPrefs::DeleteAll();
        if (c.preference)
            PlayerPrefs::SetString(kQualityKey, c.preference);
        FieldAssigner stored;
        stored.m_Ints["m_DefaultMobileQuality"] = 1;
        stored.m_Ints["m_EditorQuality"] = 4; // a read starts from the mobile default instead
        Load(stored);
        EXPECT_EQ(c.expected, m_Settings->GetCurrentLevel()) << (c.preference ? c.preference : "no preference");
    }
    EXPECT_FALSE(ResolutionWasRequested());
}

TEST_F(QualitySettingsTest, StoredValuesAreBroughtIntoRange)
{
    FieldAssigner stored;
    stored.m_Ints = {{"Good.shadowCascades", 3},   {"Good.blendWeights", 0},   {"Fast.blendWeights", 7},
                     {"Fast.shadowCascades", -1},  {"Good.shadows", -1},       {"Fast.shadows", 5},
                     {"Good.shadowResolution", 3}, {"Good.textureQuality", 9}, {"Fast.anisotropicTextures", -4},
                     {"Good.pixelLightCount", -2}};
    stored.m_Floats = {{"Good.shadowDistance", -10.0f}};
    Load(stored);
    const QualitySetting& good = m_Settings->GetLevel(QualitySettings::kGood);
    const QualitySetting& fast = m_Settings->GetLevel(QualitySettings::kFast);
    EXPECT_EQ(2, good.m_ShadowCascades);
    EXPECT_EQ(1, good.m_BlendWeights);
    EXPECT_EQ(4, fast.m_BlendWeights);
    EXPECT_EQ(1, fast.m_ShadowCascades);
    EXPECT_EQ(0, good.m_Shadows);
    EXPECT_EQ(2, fast.m_Shadows);
    EXPECT_EQ(2, good.m_ShadowResolution);
    EXPECT_EQ(3, good.m_TextureQuality);
    EXPECT_EQ(0, fast.m_AnisotropicTextures);
    EXPECT_EQ(0, good.m_PixelLightCount);
    EXPECT_EQ(0.0f, good.m_ShadowDistance);
    // Untouched levels keep their defaults.
    const QualitySetting& fantastic = m_Settings->GetLevel(QualitySettings::kFantastic);
    EXPECT_EQ(4, fantastic.m_ShadowCascades);
    EXPECT_EQ(300.0f, fantastic.m_ShadowDistance);
}

TEST_F(QualitySettingsTest, ChangingTheLevelStoresItAndResetsTheWindowWhenNeeded)
{
    ASSERT_EQ(QualitySettings::kGood, m_Settings->GetCurrentLevel());
    // Anti-aliasing differs between these two levels, so the window is set up anew.
    m_Settings->SetCurrentLevel(QualitySettings::kBeautiful, true);
    EXPECT_EQ(QualitySettings::kBeautiful, PlayerPrefs::GetInt(kQualityKey, -1));
    EXPECT_TRUE(ResolutionWasRequested());

    m_Settings->SetCurrentLevel(QualitySettings::kFantastic, true);
    EXPECT_EQ(QualitySettings::kFantastic, PlayerPrefs::GetInt(kQualityKey, -1));
    EXPECT_FALSE(ResolutionWasRequested());

    PlayerPrefs::DeleteKey(kQualityKey);
    m_Settings->SetCurrentLevel(QualitySettings::kFantastic + 1, false);
    EXPECT_EQ(QualitySettings::kFantastic, m_Settings->GetCurrentLevel());
    EXPECT_FALSE(PlayerPrefs::HasKey(kQualityKey)) << "an unchanged level writes nothing";

    m_Settings->SetCurrentLevel(QualitySettings::kFastest, false);
    EXPECT_EQ(QualitySettings::kFastest, PlayerPrefs::GetInt(kQualityKey, -1));
    EXPECT_FALSE(ResolutionWasRequested()) << "cheap changes only";
}

TEST_F(QualitySettingsTest, SettersChangeTheCurrentLevel)
{
    m_Settings->SetCurrentLevel(QualitySettings::kSimple, false);
    m_Settings->SetShadowCascades(3);
    m_Settings->SetShadowDistance(-5.0f);
    m_Settings->SetPixelLightCount(-1);
    m_Settings->SetSoftVegetation(true);
    const QualitySetting& simple = m_Settings->GetCurrent();
    EXPECT_EQ(2, simple.m_ShadowCascades);
    EXPECT_EQ(0.0f, simple.m_ShadowDistance);
    EXPECT_EQ(-1, simple.m_PixelLightCount);
    EXPECT_TRUE(simple.m_SoftVegetation);
    EXPECT_EQ(1, m_Settings->GetLevel(QualitySettings::kFastest).m_ShadowCascades);
}
} // namespace
