/*
 * Checks the graphics quality levels through their stored bytes and through their effects on
 * preferences, textures and the window. The loading tests write the settings to a buffer, patch
 * fields at computed offsets and run the result through reading, range checking and the after-load
 * step. The fixture creates a new settings object for each test. Texture settings and a pending
 * resolution request live outside that object, so set-up and tear-down clear them to keep one test
 * from affecting the next.
 */
#include "Runtime/Misc/QualitySettings.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/SettingsTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Spelled out again instead of shared with the implementation, so a changed key there makes these
// tests fail.
const char* const kQualityKey = "OrvikGraphicsQuality";

// Byte offsets in the stored record: four level indices, then six levels of 40 bytes.
const size_t kMobileQualityOffset = 8;
// The last of the four indices, after standalone at 0, web player at 4 and mobile at 8.
const size_t kEditorQualityOffset = 12;
// The 16 is four 4-byte indices. A level holds nine 4-byte values and three one-byte flags, 39
// bytes padded to 40, so the cascades of level 3 lie at 16 + 120 + 12 = 148.
size_t LevelField(int level, size_t offsetInLevel)
{
    return 16 + 40 * static_cast<size_t>(level) + offsetInLevel;
}
// Follows the transfer order, 4 bytes a value. Anti-aliasing comes next at 32 and the flags start
// at 36.
enum LevelOffset
{
    kPixelLightCountAt = 0,
    kShadowsAt = 4,
    kShadowResolutionAt = 8,
    kShadowCascadesAt = 12,
    kShadowDistanceAt = 16,
    kBlendWeightsAt = 20,
    kTextureQualityAt = 24,
    kAnisotropicTexturesAt = 28,
};

class QualitySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first, because the object is created by its class ID.
        RegisterEngineClassesForTests();
        m_Settings = ObjectDynamicCast<QualitySettings>(
            CreateObjectFromClassId(kClassIDQualitySettings, 0, nullptr, kCreateObjectDefault));
        // A fatal failure here stops the test body from running with a null pointer.
        ASSERT_NE(nullptr, m_Settings);
        GetScreenManager().Update(); // no request left over from elsewhere
    }
    void TearDown() override
    {
        DestroyEngineObject(m_Settings);
        // These two are global and outlive the settings object, so they are put back to 0.
        Texture::SetGlobalAnisoMode(0);
        Texture::SetMasterTextureLimit(0);
    }

    // The stored record of the default settings.
    std::vector<uint8_t> Defaults()
    {
        // Writes whatever the object holds now, so the bytes are the defaults just while the
        // object is new or reset.
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(*m_Settings, bytes);
        return bytes;
    }
    void Load(const std::vector<uint8_t>& stored)
    {
        // The order matters: reading takes the level from the mobile index, the check brings the
        // values into range, and AfterLoad then picks the preference and applies the corrected
        // values.
        ReadObjectFromBuffer(*m_Settings, stored);
        m_Settings->CheckConsistency();
        m_Settings->AfterLoad(kAfterLoadFromFile);
    }

    // Whether the window set-up was requested again: the next screen update re-applies the
    // resolution, which stores the screen preferences.
    bool ResolutionWasRequested()
    {
        // Deleted first, so that finding the key afterwards proves this update wrote it. The
        // update also uses up the request, so a second call reports just newer ones.
        PlayerPrefs::DeleteKey("Screenmanager Resolution Width");
        GetScreenManager().Update();
        return PlayerPrefs::HasKey("Screenmanager Resolution Width");
    }

    // As a member it exists before SetUp runs and lasts until TearDown is done.
    ScopedPlayerPrefsStore m_Prefs;
    QualitySettings* m_Settings = nullptr;
};

TEST_F(QualitySettingsTest, DefaultsAreWrittenInTheStoredLayout)
{
    // Per level, in stored order: pixel lights, shadows, shadow resolution, cascades, shadow
    // distance, blend weights, texture quality, anisotropic, anti-aliasing, soft particles, soft
    // vegetation, vertical sync.
    struct Level
    {
        int ints[4];
        float distance;
        int moreInts[4];
        bool flags[3];
    };
    // The flags stand in stored order, not memory order: level 3 has soft particles off, soft
    // vegetation and vertical sync on, hence false, true, true.
    const Level levels[] = {
        {{0, 0, 0, 1}, 30.0f, {1, 1, 0, 0}, {false, false, false}},
        {{0, 0, 0, 1}, 30.0f, {2, 0, 0, 0}, {false, false, false}},
        {{1, 1, 0, 1}, 30.0f, {2, 0, 1, 0}, {false, false, false}},
        {{2, 2, 1, 2}, 100.0f, {2, 0, 1, 0}, {false, true, true}},
        {{3, 2, 2, 2}, 150.0f, {4, 0, 2, 2}, {true, true, true}},
        {{4, 2, 2, 4}, 300.0f, {4, 0, 2, 2}, {true, true, true}},
    };
    StoredData expected;
    // All four indices default to 3. With six levels of 40 bytes behind them the record comes to
    // 16 + 240 = 256 bytes.
    expected.Int(3).Int(3).Int(3).Int(3);
    for (const Level& level : levels)
    {
        for (int value : level.ints)
            expected.Int(value);
        expected.Float(level.distance);
        for (int value : level.moreInts)
            expected.Int(value);
        for (bool flag : level.flags)
            expected.Bool(flag);
        expected.Align();
    }
    EXPECT_EQ(expected.Bytes(), Defaults());
}

TEST_F(QualitySettingsTest, StoredRecordRoundTrips)
{
    std::vector<uint8_t> stored = Defaults();
    // Both indices get 1, because reading copies the mobile index over the current one. Another
    // value in the second would be written back as 1 and fail the byte comparison at the end.
    PatchInt32(stored, kMobileQualityOffset, 1);
    PatchInt32(stored, kEditorQualityOffset, 1);
    PatchInt32(stored, LevelField(QualitySettings::kFast, kPixelLightCountAt), 7);
    PatchFloat(stored, LevelField(QualitySettings::kFantastic, kShadowDistanceAt), 512.5f);
    // Soft particles lie at 36 and soft vegetation at 37. Checking that soft particles stay off
    // below catches a mix-up of stored and memory order.
    stored[LevelField(QualitySettings::kFastest, 38)] = 1; // vertical sync
    Load(stored);
    EXPECT_EQ(QualitySettings::kFast, m_Settings->GetCurrentLevel());
    EXPECT_EQ(7, m_Settings->GetCurrent().m_PixelLightCount);
    EXPECT_EQ(512.5f, m_Settings->GetLevel(QualitySettings::kFantastic).m_ShadowDistance);
    EXPECT_TRUE(m_Settings->GetLevel(QualitySettings::kFastest).m_SyncToVBL);
    EXPECT_FALSE(m_Settings->GetLevel(QualitySettings::kFastest).m_SoftParticles);
    // Holds because each patched value is within its range, so the consistency check changes
    // nothing.
    EXPECT_EQ(stored, Defaults());
}

TEST_F(QualitySettingsTest, LoadedLevelIsTheStoredPreferenceClamped)
{
    struct Case
    {
        const char* preference; // null: none stored
        int expected;
    };
    // Without a preference the mobile default 1 stays. 9 and -3 are clamped to 5 and 0, 2.9 counts
    // as 2, and text without a number counts as 0.
    const Case cases[] = {{nullptr, 1}, {"9", 5}, {"-3", 0}, {"4", 4}, {"2.9", 2}, {"fast", 0}};
    for (const Case& c : cases)
    {
        PlayerPrefs::DeleteAll();
        if (c.preference)
            PlayerPrefs::SetString(kQualityKey, c.preference);
        std::vector<uint8_t> stored = Defaults();
        PatchInt32(stored, kMobileQualityOffset, 1);
        PatchInt32(stored, kEditorQualityOffset, 4); // a read starts from the mobile default instead
        Load(stored);
        EXPECT_EQ(c.expected, m_Settings->GetCurrentLevel()) << (c.preference ? c.preference : "no preference");
    }
    // Loading applies the level without the expensive changes, whichever level results.
    EXPECT_FALSE(ResolutionWasRequested());
}

TEST_F(QualitySettingsTest, StoredValuesAreBroughtIntoRange)
{
    const int good = QualitySettings::kGood;
    const int fast = QualitySettings::kFast;
    struct Case
    {
        int level;
        size_t offset;
        int stored;
        int loaded;
    };
    // Covers both ends of the ranges and the 3 that becomes 2. The last two rows show that pixel
    // lights are bounded below but not above.
    const Case cases[] = {
        {good, kShadowCascadesAt, 3, 2},   {fast, kShadowCascadesAt, -1, 1}, {good, kBlendWeightsAt, 0, 1},
        {fast, kBlendWeightsAt, 7, 4},     {good, kShadowsAt, -1, 0},        {fast, kShadowsAt, 5, 2},
        {good, kShadowResolutionAt, 3, 2}, {good, kTextureQualityAt, 9, 3},  {fast, kAnisotropicTexturesAt, -4, 0},
        {good, kPixelLightCountAt, -2, 0}, {good, kPixelLightCountAt, 9, 9},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> stored = Defaults();
        PatchInt32(stored, LevelField(c.level, c.offset), c.stored);
        PatchFloat(stored, LevelField(c.level, kShadowDistanceAt), -10.0f);
        Load(stored);
        // The object is written out again so that one loop can check any field by its offset,
        // without naming the member.
        std::vector<uint8_t> loaded = Defaults();
        int32_t value = 0;
        std::memcpy(&value, loaded.data() + LevelField(c.level, c.offset), sizeof(value));
        EXPECT_EQ(c.loaded, value) << "level " << c.level << " offset " << c.offset << " stored " << c.stored;
        EXPECT_EQ(0.0f, m_Settings->GetLevel(c.level).m_ShadowDistance);
        // The next case starts from Defaults(), which writes the object's present values, so this
        // case's changes must go first.
        m_Settings->Reset();
    }
}

TEST_F(QualitySettingsTest, ChangingTheLevelStoresItAndResetsTheWindowWhenNeeded)
{
    ASSERT_EQ(QualitySettings::kGood, m_Settings->GetCurrentLevel());
    // Anti-aliasing differs between these two levels, so the window is set up anew.
    m_Settings->SetCurrentLevel(QualitySettings::kBeautiful, true);
    EXPECT_EQ(QualitySettings::kBeautiful, PlayerPrefs::GetInt(kQualityKey, -1));
    EXPECT_TRUE(ResolutionWasRequested());

    // Levels 4 and 5 share anti-aliasing 2 and vertical sync on, so even an expensive change makes
    // no request.
    m_Settings->SetCurrentLevel(QualitySettings::kFantastic, true);
    EXPECT_EQ(QualitySettings::kFantastic, PlayerPrefs::GetInt(kQualityKey, -1));
    EXPECT_FALSE(ResolutionWasRequested());

    // With the key gone, just a new write could bring it back. Level 6 is clamped to 5, which is
    // already current.
    PlayerPrefs::DeleteKey(kQualityKey);
    m_Settings->SetCurrentLevel(QualitySettings::kFantastic + 1, false);
    EXPECT_EQ(QualitySettings::kFantastic, m_Settings->GetCurrentLevel());
    EXPECT_FALSE(PlayerPrefs::HasKey(kQualityKey)) << "an unchanged level writes nothing";

    // Anti-aliasing and vertical sync both differ from level 5, so it is the false argument alone
    // that holds the request back.
    m_Settings->SetCurrentLevel(QualitySettings::kFastest, false);
    EXPECT_EQ(QualitySettings::kFastest, PlayerPrefs::GetInt(kQualityKey, -1));
    EXPECT_FALSE(ResolutionWasRequested()) << "cheap changes only";
}

TEST_F(QualitySettingsTest, EveryLevelChangeSetsTheTextureAnisotropyAndLimit)
{
    std::vector<uint8_t> stored = Defaults();
    // Neither matches what is there before: level 0 defaults to 1 and 0, and loading at level 3
    // applies 0 and 1. The checks can't pass on old state.
    const int32_t limit = 2, aniso = 2;
    std::memcpy(stored.data() + LevelField(QualitySettings::kFastest, kTextureQualityAt), &limit, sizeof(limit));
    std::memcpy(stored.data() + LevelField(QualitySettings::kFastest, kAnisotropicTexturesAt), &aniso, sizeof(aniso));
    Load(stored);
    m_Settings->SetCurrentLevel(QualitySettings::kFastest, false); // cheap changes apply these too
    EXPECT_EQ(2, Texture::GetMasterTextureLimit());
    EXPECT_EQ(2, Texture::GetGlobalAnisoMode());
    m_Settings->SetCurrentLevel(QualitySettings::kFantastic, true);
    EXPECT_EQ(m_Settings->GetCurrent().m_TextureQuality, Texture::GetMasterTextureLimit());
    EXPECT_EQ(m_Settings->GetCurrent().m_AnisotropicTextures, Texture::GetGlobalAnisoMode());
}

TEST_F(QualitySettingsTest, SettersChangeTheCurrentLevel)
{
    m_Settings->SetCurrentLevel(QualitySettings::kSimple, false);
    m_Settings->SetShadowCascades(3);
    m_Settings->SetShadowDistance(-5.0f);
    // Unlike the two calls above, which turn 3 into 2 and -5 into 0, this setter stores the number
    // as given.
    m_Settings->SetPixelLightCount(-1);
    m_Settings->SetSoftVegetation(true);
    const QualitySetting& simple = m_Settings->GetCurrent();
    EXPECT_EQ(2, simple.m_ShadowCascades);
    EXPECT_EQ(0.0f, simple.m_ShadowDistance);
    EXPECT_EQ(-1, simple.m_PixelLightCount);
    EXPECT_TRUE(simple.m_SoftVegetation);
    // Another level keeps its default, which shows that the setters touch the current one alone.
    EXPECT_EQ(1, m_Settings->GetLevel(QualitySettings::kFastest).m_ShadowCascades);
}
} // namespace
