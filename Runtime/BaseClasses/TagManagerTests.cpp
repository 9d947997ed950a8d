// Tags and layers: the built-in tables, the project's tags and layer names, lookups and the
// registry's messages.
#include "Runtime/BaseClasses/TagManager.h"

#include "Runtime/BaseClasses/LayerMask.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Exercises the process-wide tag and layer tables through the free functions, the LayerMask
// lookups and a real TagManager object. The fixture resets the tables to the built-ins before and
// after each test, so no test depends on names that another one registered. ReadProject plays the
// part of a loaded project, and LogCapture collects the messages, so a case that must stay silent
// expects an empty list.
typedef std::vector<std::string> Lines;

class TagsAndLayersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The engine classes must be known first, because one test creates a TagManager by its
        // class ID.
        RegisterEngineClassesForTests();
        RegisterDefaultTagsAndLayers();
    }
    void TearDown() override { RegisterDefaultTagsAndLayers(); }

    // What reading a TagManager with these fields registers.
    static void ReadProject(const std::vector<std::string>& tags,
                            const std::vector<std::pair<int, std::string>>& layers)
    {
        // Layers that are not listed stay empty strings, and those are handed over like real
        // names. The layer numbers index this array directly, so they must lie in 0-31.
        std::string layerNames[kLayerCount];
        for (const std::pair<int, std::string>& layer : layers)
            layerNames[layer.first] = layer.second;
        TagManager::RegisterProjectTagsAndLayers(tags, layerNames);
    }
};
} // namespace

TEST_F(TagsAndLayersTest, BuiltInNamesAndNumbersMatchBothWays)
{
    const std::pair<const char*, uint32_t> tags[] = {{"Untagged", 0},      {"Respawn", 1},    {"Finish", 2},
                                                     {"EditorOnly", 3},    {"MainCamera", 5}, {"Player", 6},
                                                     {"GameController", 7}};
    for (const auto& tag : tags)
    {
        SCOPED_TRACE(tag.first);
        EXPECT_EQ(tag.second, StringToTag(tag.first));
        // The table holds a const char* and the lookup returns a std::string, so this compares the
        // text and not the pointers.
        EXPECT_EQ(tag.first, TagToString(tag.second));
    }
    const std::pair<const char*, int> layers[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}};
    for (const auto& layer : layers)
    {
        SCOPED_TRACE(layer.first);
        EXPECT_EQ(layer.second, LayerMask::NameToLayer(layer.first));
        EXPECT_EQ(layer.first, LayerMask::LayerToName(layer.second));
    }
    EXPECT_EQ(0, GetDefaultLayer());
}

TEST_F(TagsAndLayersTest, UnknownNamesAndNumbersGiveMinusOneOrEmptySilently)
{
    LogCapture capture;
    // 4 is the gap in the built-in numbers, and 20000 gets a name only once a project's tags are
    // registered.
    EXPECT_EQ("", TagToString(4));
    EXPECT_EQ("", TagToString(20000));
    EXPECT_EQ(kUndefinedTag, StringToTag("Enemy"));
    EXPECT_EQ(-1, static_cast<int32_t>(StringToTag("player"))); // names are case-sensitive
    EXPECT_EQ(-1, LayerMask::NameToLayer("Enemies"));
    EXPECT_EQ(-1, LayerMask::NameToLayer("")); // no user layers read yet
    // 3, 5, 6 and 7 are engine layers without a name, 8 and 31 are the ends of the user range, and
    // 32 and -1 lie outside the table.
    for (int layer : {3, 5, 6, 7, 8, 31, 32, -1})
    {
        SCOPED_TRACE(layer);
        EXPECT_EQ("", LayerMask::LayerToName(layer));
    }
    EXPECT_EQ(Lines{}, capture.Take());
}

TEST_F(TagsAndLayersTest, ProjectTagsAreNumberedFrom20000AndWrittenWithOneTrailingEmptyName)
{
    TagManager* manager =
        static_cast<TagManager*>(CreateObjectFromClassId(kClassIDTagManager, 0, nullptr, kCreateObjectDefault));
    manager->CollectTablesForWrite();
    EXPECT_EQ(Lines{""}, manager->GetSerializedTags()); // no project tags: one empty name

    ReadProject({"Enemy", "Pickup"}, {{9, "Terrain"}, {31, "UI"}});
    EXPECT_EQ(20000u, StringToTag("Enemy"));
    EXPECT_EQ(20001u, StringToTag("Pickup"));
    EXPECT_EQ("Pickup", TagToString(20001));
    EXPECT_EQ(6u, StringToTag("Player")); // the built-ins stay
    EXPECT_EQ(9, LayerMask::NameToLayer("Terrain"));
    EXPECT_EQ("UI", LayerMask::LayerToName(31));
    // Layer 8 is the first user layer registered with an empty name. The later unnamed ones find
    // that name present and do not replace it.
    EXPECT_EQ(8, LayerMask::NameToLayer("")); // the lowest unnamed user layer

    manager->CollectTablesForWrite();
    EXPECT_EQ((Lines{"Enemy", "Pickup", ""}), manager->GetSerializedTags());
    EXPECT_EQ("Water", manager->GetSerializedLayerName(4));
    EXPECT_EQ("Terrain", manager->GetSerializedLayerName(9));
    EXPECT_EQ("", manager->GetSerializedLayerName(8));

    // Reading that back registers the empty name too, and writing it again adds nothing.
    manager->RegisterTablesAfterRead();
    // The stored list has three entries, so the trailing empty one at index 2 becomes 20000 + 2.
    EXPECT_EQ(20002u, StringToTag(""));
    EXPECT_EQ(9, LayerMask::NameToLayer("Terrain"));
    manager->CollectTablesForWrite();
    EXPECT_EQ((Lines{"Enemy", "Pickup", ""}), manager->GetSerializedTags());
    DestroyEngineObject(manager);
}

TEST_F(TagsAndLayersTest, ReadLayerNamesNeverReplaceTheBuiltIns)
{
    LogCapture capture;
    // Layer 0 tries to rename a built-in and layer 9 reuses a built-in's name. The loop below
    // names the remaining user layers, so that no empty name gets registered among 8-31.
    std::vector<std::pair<int, std::string>> layers = {{0, "Renamed"}, {9, "Default"}};
    for (int layer = kFirstUserLayer; layer < kLayerCount; ++layer)
    {
        if (layer != 9)
            layers.push_back(std::make_pair(layer, "User" + std::to_string(layer)));
    }
    ReadProject({}, layers);
    const std::vector<LogCapture::Entry> entries = capture.TakeEntries();
    // The single message comes from layer 9: its name is taken but its number is free. Layer 0 is
    // skipped without a message.
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Default GameObject BitMask: Default already registered", entries[0].message);
    EXPECT_EQ(kLogTypeLog, entries[0].type);
    EXPECT_EQ("Default", LayerMask::LayerToName(0));
    // The two directions are separate maps, so layer 9 is called "Default" while the name
    // "Default" still leads to layer 0.
    EXPECT_EQ("Default", LayerMask::LayerToName(9));
    EXPECT_EQ(0, LayerMask::NameToLayer("Default"));
    EXPECT_EQ(-1, LayerMask::NameToLayer("Renamed"));
    EXPECT_EQ(-1, LayerMask::NameToLayer("")); // every user layer is named
}

TEST_F(TagsAndLayersTest, DuplicateRegistrationsAreLoggedAndKeepTheFirst)
{
    struct Case
    {
        const char* m_Title;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*m_Register)();
        Lines m_Expected;
    };
    const Case cases[] = {
        {"tag name and number taken",
         [] { RegisterTag(kPlayerTag, "Player"); },
         {"Default GameObject Tag: Player already registered",
          "Default GameObject Tag for name: Player already registered"}},
        {"tag name taken", [] { RegisterTag(4, "Finish"); }, {"Default GameObject Tag: Finish already registered"}},
        {"tag number taken",
         [] { RegisterTag(kFinishTag, "Goal"); },
         {"Default GameObject Tag for name: Goal already registered"}},
        {"layer taken",
         [] { RegisterLayerName(4, "Lava"); },
         {"Default GameObject BitMask for name: Lava already registered"}},
        {"empty names are not reported as taken",
         []
         {
             // Each pair repeats the empty name under a new number, which would be reported as
             // taken for any other name.
             RegisterLayerName(8, "");
             RegisterLayerName(10, "");
             RegisterTag(20000, "");
             RegisterTag(20001, "");
         },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Title);
        // Each case starts from the built-ins alone, and the reset happens before the capture
        // begins, so only the case's own messages are compared.
        RegisterDefaultTagsAndLayers();
        LogCapture capture;
        c.m_Register();
        EXPECT_EQ(c.m_Expected, capture.Take());
    }
    RegisterDefaultTagsAndLayers();
    RegisterTag(kFinishTag, "Goal");
    RegisterTag(4, "Finish");
    RegisterLayerName(4, "Lava");
    EXPECT_EQ("Finish", TagToString(kFinishTag));
    EXPECT_EQ(kFinishTag, StringToTag("Finish"));
    // Each map takes what it lacked: "Goal" names tag 2 and tag 4 is called "Finish", one way only.
    EXPECT_EQ(kFinishTag, StringToTag("Goal"));
    EXPECT_EQ("Finish", TagToString(4));
    EXPECT_EQ("Water", LayerMask::LayerToName(4));
}

TEST_F(TagsAndLayersTest, LayerOutsideTheTableIsRefused)
{
    LogCapture capture;
    // 32 is one past the last layer and -1 one before the first. A refused name must not appear in
    // either direction of the lookup.
    RegisterLayerName(32, "Overflow");
    RegisterLayerName(-1, "Underflow");
    EXPECT_EQ((Lines{"Layer 32 is outside the range [0...31]; the name Overflow is not registered",
                     "Layer -1 is outside the range [0...31]; the name Underflow is not registered"}),
              capture.Take());
    EXPECT_EQ(-1, LayerMask::NameToLayer("Overflow"));
    EXPECT_EQ("", LayerMask::LayerToName(32));
}
