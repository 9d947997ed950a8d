/*
 * Pins the byte layout of the player settings and what loading does to them. Expected records are
 * built by hand with StoredData and compared with the bytes the object writes, so a changed field
 * order or padding fails here. Load follows the loader's order of read, consistency check and
 * after-load call, and the fixture destroys each object and requires an empty log at the end.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/SettingsTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class PlayerSettingsTest : public testing::Test
{
protected:
    void SetUp() override { RegisterEngineClassesForTests(); }
    void TearDown() override
    {
        // Objects go first, so that anything logged during their destruction is caught by the
        // check below.
        for (PlayerSettings* settings : m_Objects)
            DestroyEngineObject(settings);
        EXPECT_TRUE(m_Log.Take().empty());
    }
    PlayerSettings* New()
    {
        m_Objects.push_back(ObjectDynamicCast<PlayerSettings>(
            CreateObjectFromClassId(kClassIDPlayerSettings, 0, nullptr, kCreateObjectDefault)));
        return m_Objects.back();
    }
    // Reads stored bytes into a fresh object as the loader does.
    PlayerSettings* Load(const std::vector<uint8_t>& bytes)
    {
        PlayerSettings* settings = New();
        ReadObjectFromBuffer(*settings, bytes);
        // The clamp needs the values just read, so it comes after the buffer read.
        settings->CheckConsistency();
        settings->AfterLoad(kAfterLoadFromFile);
        return settings;
    }

    // A record in the stored layout; `renderingPath` at byte 44.
    static StoredData Record(int orientation, const char* company, int renderingPath, bool usePlayerLog,
                             bool aspect16By9)
    {
        // With an empty company name the offsets add up to 4 for the padded bool, 16 for four
        // ints, 4 for each empty string and 16 for the window sizes: 44 for renderingPath.
        StoredData data;
        data.Bool(false).Align();                           // AndroidProfiler
        data.Int(orientation).Int(2).Int(1).Int(0).Align(); // orientation, device, platform, resolution
        data.String(company).String("");                    // companyName, productName
        data.Int(1024).Int(768).Int(600).Int(450).Int(renderingPath).Int(1);
        // In stored order: full screen, dashboard alpha, run in background, single screen, iPod
        // music, player log. The third and fifth are true, unlike the defaults.
        data.Bool(false).Bool(false).Bool(true).Bool(false).Bool(true).Bool(usePlayerLog).Align();
        data.Bool(true).Bool(true).Bool(true).Bool(aspect16By9).Bool(true).Align(); // aspect ratios
        return data;
    }

    LogCapture m_Log;
    std::vector<PlayerSettings*> m_Objects;
};

TEST_F(PlayerSettingsTest, DefaultsAreWrittenInTheStoredLayout)
{
    std::vector<uint8_t> written;
    WriteObjectToBuffer(*New(), written);
    StoredData expected;
    expected.Bool(false).Align().Int(0).Int(2).Int(1).Int(0).Align().String("").String("");
    expected.Int(1024).Int(768).Int(600).Int(450).Int(1).Int(1);
    expected.Bool(false).Bool(false).Bool(false).Bool(false).Bool(false).Bool(true).Align();
    expected.Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Align();
    EXPECT_EQ(expected.Bytes(), written);
    // 4 + 16 + 8 for the strings + 24 for six ints + 8 + 8 for the two padded bool groups.
    EXPECT_EQ(68u, written.size());

    PlayerSettings* copy = Load(written);
    EXPECT_TRUE(copy->GetUsePlayerLog());
    EXPECT_EQ(1, copy->GetRenderingPath());
}

TEST_F(PlayerSettingsTest, StoredRecordRoundTrips)
{
    // These values differ from the defaults, so a field that the load skipped would show. The
    // 11-character name also needs one byte of string padding.
    const std::vector<uint8_t> stored = Record(3, "Orvik Games", 2, false, false).Bytes();
    PlayerSettings* settings = Load(stored);
    EXPECT_EQ(3, settings->GetDefaultScreenOrientation());
    EXPECT_EQ(2, settings->GetRenderingPath());
    EXPECT_FALSE(settings->GetUsePlayerLog());
    EXPECT_TRUE(settings->GetRunInBackground());
    EXPECT_TRUE(settings->GetOverrideIPodMusic());

    std::vector<uint8_t> written;
    WriteObjectToBuffer(*settings, written);
    EXPECT_EQ(stored, written);
}

TEST_F(PlayerSettingsTest, StoredRenderingPathIsClampedAfterLoad)
{
    const int cases[][2] = {{5, 2}, {-1, 0}, {0, 0}, {2, 2}};
    for (const auto& c : cases)
    {
        // The company name must stay empty: a longer one would move renderingPath away from byte
        // 44, and the patch would hit another field.
        std::vector<uint8_t> stored = Record(0, "", 1, true, true).Bytes();
        PatchInt32(stored, 44, c[0]);
        EXPECT_EQ(c[1], Load(stored)->GetRenderingPath()) << "stored " << c[0];
    }
}
} // namespace
