/*
 * Checks the packing of version texts, the stored byte layout of BuildSettings and the level
 * lookups. The fixture creates settings objects through the engine's class registry and destroys
 * them after each test. Stored records are built by hand and read into an object, and AfterLoad
 * then has to run before level file names or the version number can be asked for.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/SettingsTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(VersionStringToNumber, PacksVersionTexts)
{
    struct Case
    {
        const char* text;
        uint32_t number;
    };
    // Each row is traced by nibbles: "12.1.3b10" is 1 and 2 for the major number, 1, 3, then 6 for
    // beta and 010 for the build, giving 0x12136010.
    const Case cases[] = {
        {"1.6.0", 0x01608000u},      {"3.2.0a1", 0x03204001u}, {"12.1.3b10", 0x12136010u}, {"3", 0x03008000u}, {"", 0u},
        {"2.5f123", 0x02508123u},    // type after the minor number; three build digits
        {"2.5.1d4567", 0x02512456u}, // a fourth build digit is not read
        {"2x9", 0x02000009u},        // unknown type letter: no type bits
        {"1.", 0x01008000u},         {"4.0.0R", 0x04008000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number, VersionStringToNumber(c.text)) << '"' << c.text << '"';
    EXPECT_LT(VersionStringToNumber("3.2.0a1"), VersionStringToNumber("3.2.0b1"));
    EXPECT_LT(VersionStringToNumber("3.2.0b9"), VersionStringToNumber("3.2.0"));
    // A plain text comparison would put "9.9.9" last; packed, 0x09998000 is below 0x10008000.
    EXPECT_LT(VersionStringToNumber("9.9.9"), VersionStringToNumber("10.0.0"));
}

class BuildSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Creation by class ID below needs the classes registered first.
        RegisterEngineClassesForTests();
        m_Settings = New();
    }
    void TearDown() override
    {
        // m_Settings is also the first entry of the list, so it must not be destroyed separately.
        for (BuildSettings* settings : m_Objects)
            DestroyEngineObject(settings);
    }
    BuildSettings* New()
    {
        // Every object made here is recorded for TearDown, including the extra copies a test asks
        // for.
        m_Objects.push_back(ObjectDynamicCast<BuildSettings>(
            CreateObjectFromClassId(kClassIDBuildSettings, 0, nullptr, kCreateObjectDefault)));
        return m_Objects.back();
    }
    // Mirrors BuildSettings::Transfer field by field: level count, level strings, four flags,
    // alignment, version. The flags alternate, so two neighbours swapped in the transfer would
    // show up.
    static StoredData Record(const std::vector<std::string>& levels, const char* version)
    {
        StoredData data;
        data.Int(static_cast<int32_t>(levels.size()));
        for (const std::string& level : levels)
            data.String(level);
        data.Bool(true).Bool(false).Bool(true).Bool(false).Align().String(version);
        return data;
    }
    void Load(const std::vector<std::string>& levels)
    {
        ReadObjectFromBuffer(*m_Settings, Record(levels, "1.6.0").Bytes());
        // Reading fills only the stored fields; this step derives the rest, as a real load does.
        m_Settings->AfterLoad(kAfterLoadFromFile);
    }

    BuildSettings* m_Settings = nullptr;
    std::vector<BuildSettings*> m_Objects;
};

TEST_F(BuildSettingsTest, StoredRecordRoundTrips)
{
    std::vector<uint8_t> written;
    WriteObjectToBuffer(*m_Settings, written);
    StoredData defaults;
    // The level count is 0 because a new object has not been through AfterLoad, which is what adds
    // the first level.
    defaults.Int(0).Bool(true).Bool(true).Bool(true).Bool(true).Align().String("1.6.0");
    EXPECT_EQ(defaults.Bytes(), written);
    EXPECT_EQ(0x01608000u, m_Settings->GetVersionNumber());

    const std::vector<uint8_t> stored = Record({"Assets/Intro.unity", "Race/100m"}, "3.2.0a1").Bytes();
    BuildSettings* copy = New();
    ReadObjectFromBuffer(*copy, stored);
    copy->AfterLoad(kAfterLoadFromFile);
    EXPECT_EQ(0x03204001u, copy->GetVersionNumber());
    EXPECT_EQ("3.2.0a1", copy->GetVersion());
    EXPECT_TRUE(copy->HasRenderTexture());
    EXPECT_FALSE(copy->HasShadows());
    EXPECT_FALSE(copy->IsDebugBuild());
    EXPECT_EQ("100m", copy->GetLevelName(1));
    WriteObjectToBuffer(*copy, written);
    // Holds after AfterLoad too: the derived values are not written, and a level list that is not
    // empty is left as it was.
    EXPECT_EQ(stored, written);
}

TEST_F(BuildSettingsTest, EmptyLevelListStillHasTheMainDataLevel)
{
    Load({});
    // AfterLoad has added the one entry itself, so the count is 1 although the record held none.
    ASSERT_EQ(1, m_Settings->GetLevelCount());
    EXPECT_EQ("mainData", m_Settings->GetLevelFileName(0));
    EXPECT_EQ("", m_Settings->GetLevelName(0));
    EXPECT_EQ("", m_Settings->GetLevelFileName(1));
}

TEST_F(BuildSettingsTest, LevelsAreFoundByFileNameIgnoringCase)
{
    // "Levels/Menu.lvl" and "menu" reduce to the same name ignoring case, so index 1 has to win
    // over index 3. "Race/100m" covers a path without an extension.
    Load({"Assets/Intro.unity", "Levels/Menu.lvl", "Race/100m", "menu"});
    EXPECT_EQ(1, m_Settings->GetLevelIndexByName("menu"));
    EXPECT_EQ(1, m_Settings->GetLevelIndexByName("MENU"));
    EXPECT_EQ(2, m_Settings->GetLevelIndexByName("100m"));
    // Folder names do not take part in the match.
    EXPECT_EQ(-1, m_Settings->GetLevelIndexByName("Levels"));
    EXPECT_EQ("Intro", m_Settings->GetLevelName(0));
    EXPECT_EQ("", m_Settings->GetLevelName(4));
    EXPECT_EQ("", m_Settings->GetLevelName(-1));
    const char* const fileNames[] = {"mainData", "level0", "level1", "level2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fileNames[i], m_Settings->GetLevelFileName(i));
    EXPECT_EQ("", m_Settings->GetLevelFileName(-1));
}
} // namespace
