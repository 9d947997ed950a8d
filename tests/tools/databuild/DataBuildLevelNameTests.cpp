// Level names in build.json: the build writes them bare into the build settings, where the
// engine finds each level by name and its Data file; the settings' other fields stay as given.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include "Runtime/Misc/BuildSettings.h"

#include <gtest/gtest.h>

namespace
{
// The build settings of a built "mainData", loaded into a live object as the player loads it.
BuildSettings* LoadBuiltSettings(const DataBuild& build)
{
    for (const DataBuild::OutputFile& file : build.GetFiles())
    {
        if (file.m_Name != DataBuild::kMainDataName)
            continue;
        for (const DataBuild::OutputObject& object : file.m_Objects)
        {
            if (object.m_ClassID != kClassIDBuildSettings)
                continue;
            ScratchFolder folder;
            const std::string path = folder.Path("mainData");
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.m_Bytes.data()), std::streamsize(file.m_Bytes.size()));
            ReaderView view;
            if (!view.Read(path))
                return nullptr;
            for (const ReaderView::Object& read : view.m_Objects)
            {
                if (read.m_PathID != object.m_PathID)
                    continue;
                BuildSettings* settings = static_cast<BuildSettings*>(
                    CreateObjectFromClassId(kClassIDBuildSettings, 0, nullptr, kCreateObjectDefault));
                ReadObjectFromBuffer(*settings, read.m_Bytes);
                settings->AfterLoad(kAfterLoadFromFile);
                return settings;
            }
        }
    }
    return nullptr;
}
} // namespace

TEST(DataBuildLevelNames, NamedLevelsAreFoundByNameWithTheirDataFiles)
{
    // With the content's own build settings and with the default one the build makes.
    const char* const settingsFiles[] = {
        R"({"objects": [{"class": "BuildSettings", "fields": {"isDebugBuild": false}}]})",
        R"({"objects": [{"class": "TimeManager"}]})",
    };
    for (const char* settingsFile : settingsFiles)
    {
        SCOPED_TRACE(settingsFile);
        RegisterClassesForDataBuild();
        ScratchFolder folder;
        folder.Write("content/build.json", R"({"settings": ["settings.json"], "levels": [
            {"name": "Startup", "scene": ["s0.json"]},
            {"name": "Menu", "scene": ["s1.json"]},
            {"name": "HighJump", "scene": ["s2.json"]}]})");
        folder.Write("content/settings.json", settingsFile);
        for (const char* scene : {"content/s0.json", "content/s1.json", "content/s2.json"})
            folder.Write(scene, R"({"objects": [{"class": "GameObject"}]})");
        DataBuild build;
        std::string error;
        ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
        BuildSettings* settings = LoadBuiltSettings(build);
        ASSERT_NE(nullptr, settings);
        EXPECT_EQ(3, settings->GetLevelCount());
        EXPECT_EQ(1, settings->GetLevelIndexByName("menu"));
        EXPECT_EQ(2, settings->GetLevelIndexByName("HighJump"));
        EXPECT_EQ("level1", settings->GetLevelFileName(settings->GetLevelIndexByName("HighJump")));
        EXPECT_EQ("Startup", settings->GetLevelName(0));
        EXPECT_EQ(std::string(settingsFile).find("isDebugBuild") == std::string::npos, settings->IsDebugBuild());
        DestroyEngineObject(settings);
    }
}

// A staged build includes the game's manifest: its levels follow the manifest's own, with their
// names, scenes and shared assets, so nothing of the game's list is written twice.
TEST(DataBuildLevelNames, IncludedLevelsFollowTheManifestsOwn)
{
    RegisterClassesForDataBuild();
    ScratchFolder folder;
    folder.Write("content/build.json", R"({"levels": [{"name": "Tour", "scene": ["tour.json"]}],
        "include": "game.json"})");
    folder.Write("content/game.json", R"({"levels": [
        {"name": "Startup", "scene": ["s0.json"]},
        {"name": "Menu", "scene": ["s1.json"], "sharedAssets": ["a1.json"]}],
        "defaultResources": ["unread.json"]})");
    for (const char* scene : {"content/tour.json", "content/s0.json", "content/s1.json"})
        folder.Write(scene, R"({"objects": [{"class": "GameObject"}]})");
    folder.Write("content/a1.json", R"({"objects": [{"class": "Material", "name": "M"}]})");
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
    BuildSettings* settings = LoadBuiltSettings(build);
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(3, settings->GetLevelCount());
    EXPECT_EQ("Tour", settings->GetLevelName(0));
    EXPECT_EQ("level1", settings->GetLevelFileName(settings->GetLevelIndexByName("Menu")));
    DestroyEngineObject(settings);
    bool materialInMenuAssets = false;
    for (const DataBuild::OutputFile& file : build.GetFiles())
        for (const DataBuild::OutputObject& object : file.m_Objects)
            if (object.m_ClassID == kClassIDMaterial)
                materialInMenuAssets = file.m_Name == "sharedassets2.assets";
    EXPECT_TRUE(materialInMenuAssets);
}

// A test build starting at the game's third level with a test scene of its own: the level takes the
// included one's name and place, and the shared assets the game lists before and at it, so every
// asset it may use lies in its own file; with "others" false nothing else of the game is built.
// A level named without scenes keeps the included level's.
TEST(DataBuildLevelNames, AnOwnLevelTakesTheIncludedLevelsPlaceAndTheAssetsBeforeIt)
{
    RegisterClassesForDataBuild();
    ScratchFolder folder;
    folder.Write("content/game.json", R"({"levels": [
        {"name": "Startup", "scene": ["s0.json"], "sharedAssets": ["a0.json"]},
        {"name": "Menu", "scene": ["s1.json"], "sharedAssets": ["a1.json"]},
        {"name": "HighJump", "scene": ["s2.json"], "sharedAssets": ["a2.json"]},
        {"name": "Discus", "scene": ["s3.json"], "sharedAssets": ["a3.json"]}]})");
    for (const char* scene : {"content/test.json", "content/s0.json", "content/s1.json", "content/s2.json",
                              "content/s3.json"})
        folder.Write(scene, R"({"objects": [{"class": "GameObject"}]})");
    for (const char* asset : {"content/a0.json", "content/a1.json", "content/a2.json", "content/a3.json"})
        folder.Write(asset, std::string(R"({"objects": [{"class": "Material", "name": "M", "fields": {"m_Name": ")") +
                                asset + R"("}}]})");
    // Where each material went, by its content file.
    auto assetFiles = [](const DataBuild& build)
    {
        std::map<std::string, std::string> where;
        for (const DataBuild::OutputFile& file : build.GetFiles())
            for (const DataBuild::OutputObject& object : file.m_Objects)
                if (object.m_ClassID == kClassIDMaterial)
                    where[object.m_Fields.value("m_Name", std::string())] = file.m_Name;
        return where;
    };

    struct Case
    {
        const char* manifest;
        std::vector<std::string> levels;
        std::map<std::string, std::string> assets;
    };
    const Case cases[] = {
        {R"({"levels": [{"name": "HighJump", "scene": ["test.json"]}],
             "include": {"manifest": "game.json", "others": false}})",
         {"HighJump"},
         {{"content/a0.json", "sharedassets0.assets"}, {"content/a1.json", "sharedassets0.assets"},
          {"content/a2.json", "sharedassets0.assets"}}},
        {R"({"levels": [{"name": "Menu", "scene": ["test.json"]}], "include": "game.json"})",
         {"Menu", "Startup", "HighJump", "Discus"},
         {{"content/a0.json", "sharedassets0.assets"}, {"content/a1.json", "sharedassets0.assets"},
          {"content/a2.json", "sharedassets2.assets"}, {"content/a3.json", "sharedassets3.assets"}}},
        {R"({"levels": [{"name": "Startup"}, {"name": "Menu"}, {"name": "Discus", "scene": ["test.json"]}],
             "include": "game.json"})",
         {"Startup", "Menu", "Discus", "HighJump"},
         {{"content/a0.json", "sharedassets0.assets"}, {"content/a1.json", "sharedassets1.assets"},
          {"content/a2.json", "sharedassets2.assets"}, {"content/a3.json", "sharedassets2.assets"}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.manifest);
        folder.Write("content/build.json", test.manifest);
        DataBuild build;
        std::string error;
        ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
        BuildSettings* settings = LoadBuiltSettings(build);
        ASSERT_NE(nullptr, settings);
        std::vector<std::string> levels;
        for (int level = 0; level < settings->GetLevelCount(); ++level)
            levels.push_back(settings->GetLevelName(level));
        DestroyEngineObject(settings);
        EXPECT_EQ(test.levels, levels);
        EXPECT_EQ(test.assets, assetFiles(build));
    }
}
