// The data build: the Data folder the build step made, the layout and references of a built
// fixture read back through the engine's reader, determinism, and dumps that rebuild the same
// bytes.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/LogCapture.h"
#include "tools/databuild/DataDump.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <map>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace
{
// Reads a header word, most significant byte first: 00 00 00 08 gives 8. The caller must make sure
// that four bytes exist from the given position. The casts come before the shifts so that a high
// byte of 128 or more does not overflow a signed int.
uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
           bytes[at + 3];
}

// The shape in which ReaderView's codec decodes a reference, so the two compare directly. File ID
// 0 is the file itself, 1 its first external, and (0, 0) a null reference.
json Reference(int fileID, int pathID)
{
    return {{"fileID", fileID}, {"pathID", pathID}};
}

// Two levels: managers split between the settings and level 0, objects in each scene, shared
// assets for both levels, and a PreloadData given by the content with references in its own
// file, into level 0 and into the settings.
void WriteLayoutFixture(const ScratchFolder& folder)
{
    // The first level's scene ends up in mainData together with the global managers, the second
    // level's scene in level0. The shared assets of level N go to sharedassetsN.assets.
    folder.Write("content/build.json", R"({
        "settings": ["settings.json"],
        "levels": [
            {"scene": ["scenes/L0.json"], "sharedAssets": ["assets/A0.json"]},
            {"scene": ["scenes/L1.json"], "sharedAssets": ["assets/A1.json"]}
        ]
    })");
    folder.Write("content/settings.json", R"({"objects": [
        {"class": "TimeManager", "name": "Time"},
        {"class": "PlayerSettings"}
    ]})");
    // The order here differs from the built one: LightmapSettings stands before Scene, and
    // TagManager, a global manager, sits among the scene's objects. A also names its Transform
    // before the list reaches it, so names have to resolve forwards.
    folder.Write("content/scenes/L0.json", R"({"objects": [
        {"class": "GameObject", "name": "A", "fields": {"m_Name": "A", "m_IsActive": 1,
                                                        "m_Component": [{"first": 4, "second": "AT"}]}},
        {"class": "LightmapSettings"},
        {"class": "TagManager"},
        {"class": "Scene"},
        {"class": "GameObject", "name": "B"},
        {"class": "Transform", "name": "AT", "fields": {"m_GameObject": "A"}}
    ]})");
    folder.Write("content/scenes/L1.json", R"({"objects": [
        {"class": "GameObject", "name": "C"},
        {"class": "RenderSettings"}
    ]})");
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "GameObject", "name": "Shared1"},
        {"class": "GameObject", "name": "Shared2"}
    ]})");
    // The PreloadData stands second here but must be built first. Its assets use four forms of
    // reference: a name in the same file, a name in another content file, a path ID in a built
    // file, and null.
    folder.Write("content/assets/A1.json", R"({"objects": [
        {"class": "GameObject", "name": "Prop"},
        {"class": "PreloadData", "name": "Preload", "fields": {"m_Name": "preload", "m_Assets": [
            "Prop", {"file": "scenes/L0.json", "name": "B"}, {"file": "mainData", "pathID": 8}, null]}}
    ]})");
}
} // namespace

// Checks the folder made by the build step, not a fixture: first the raw header bytes of mainData,
// then its objects through the reader, then the names in Managed.
TEST(DataBuild, TheBuiltDataFolderHasTheLoadersLayout)
{
    const std::string data = ORVIK_DATA_DIR;
    const std::vector<uint8_t> mainData = ReadFileBytes(data + "/mainData");
    // The three header words take twelve bytes, and BigEndian32 does not check its range.
    ASSERT_GE(mainData.size(), 12u);
    // The header holds the metadata size at byte 0, the file size at 4 and the format version at
    // 8, all big-endian. The metadata is the file's tail, so it starts at the file size minus its
    // own size.
    const uint32_t metadataSize = BigEndian32(mainData, 0);
    EXPECT_EQ(mainData.size(), BigEndian32(mainData, 4));
    EXPECT_EQ(8u, BigEndian32(mainData, 8));
    // The metadata opens with the byte order, this engine's version and the player's target.
    const size_t metadata = mainData.size() - metadataSize;
    // Thirteen bytes: one for the byte order, eight for the version text with its terminating
    // zero, and four for the target 9, low byte first.
    const std::vector<uint8_t> expectedStart = {0, '1', '.', '0', '.', '0', 'f', '1', 0, 9, 0, 0, 0};
    EXPECT_EQ(expectedStart, std::vector<uint8_t>(mainData.begin() + metadata, mainData.begin() + metadata + 13));

    ReaderView view;
    ASSERT_TRUE(view.Read(data + "/mainData"));
    EXPECT_EQ("1.0.0f1", view.m_EngineVersion);
    // An ASSERT, because the loop indexes one object for each manager slot and a shorter file
    // would be read out of range.
    ASSERT_GE(view.m_Objects.size(), static_cast<size_t>(ManagerContext::kGlobalManagerCount));
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        // Path IDs start at 1, so slot 0 is path ID 1. References to managers by number, such as
        // path ID 8 in the fixture, depend on this.
        EXPECT_EQ(slot + 1, view.m_Objects[slot].m_PathID);
        EXPECT_EQ(GetManagerContext().GetClassID(slot), view.m_Objects[slot].m_ClassID) << "slot " << slot;
    }

    ReaderView assets;
    ASSERT_TRUE(assets.Read(data + "/sharedassets0.assets"));
    ASSERT_FALSE(assets.m_Objects.empty());
    EXPECT_EQ(1, assets.m_Objects[0].m_PathID);
    EXPECT_EQ(kClassIDPreloadData, assets.m_Objects[0].m_ClassID);

    ReaderView resources;
    EXPECT_TRUE(resources.Read(data + "/orvik default resources"));
    // The engine's managed assembly and the game's scripts travel with their symbols, for file and
    // line in stack traces.
    std::vector<std::string> managed;
    for (const fs::directory_entry& entry : fs::directory_iterator(data + "/Managed"))
        managed.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted before the comparison.
    std::sort(managed.begin(), managed.end());
    EXPECT_EQ((std::vector<std::string>{"Assembly-CSharp-firstpass.dll", "Assembly-CSharp-firstpass.dll.mdb",
                                        "Assembly-CSharp.dll", "Assembly-CSharp.dll.mdb", "OrvikEngine.dll",
                                        "OrvikEngine.dll.mdb"}),
              managed);
}

// Builds the fixture, writes it and reads the files back one by one. The path IDs expected in the
// references follow from the object order checked on the way.
TEST(DataBuild, LaysOutManagersLevelsSharedAssetsAndReferences)
{
    ScratchFolder folder;
    WriteLayoutFixture(folder);
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
    ASSERT_TRUE(build.Write(folder.Path("Data"), error)) << error;

    std::vector<std::string> names;
    for (fs::directory_entry entry : fs::directory_iterator(folder.Path("Data")))
        names.push_back(entry.path().filename().string());
    // Sorting goes by byte value, so the dot comes first and the capital M before the lower-case
    // names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{".orvik-databuild", "Managed", "level0", "mainData", "orvik default resources",
                                        "sharedassets0.assets", "sharedassets1.assets"}),
              names);

    // mainData: the 17 global managers by slot wherever the content lists them, the level
    // managers by slot, then the scene's other objects in content order.
    ReaderView mainData;
    ASSERT_TRUE(mainData.Read(folder.Path("Data/mainData")));
    std::vector<int> classes;
    for (const ReaderView::Object& object : mainData.m_Objects)
        classes.push_back(object.m_ClassID);
    std::vector<int> expected;
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
        expected.push_back(GetManagerContext().GetClassID(slot));
    // After the 17 managers these take path IDs 18 to 22: Scene 18, LightmapSettings 19, A 20, B
    // 21 and A's Transform 22. TagManager is absent from this tail although the scene lists it, so
    // the comparison holds only if it sits in its global slot.
    expected.insert(expected.end(), {kClassIDScene, kClassIDLightmapSettings, kClassIDGameObject, kClassIDGameObject,
                                     kClassIDTransform});
    EXPECT_EQ(expected, classes);

    ReaderView level0;
    ASSERT_TRUE(level0.Read(folder.Path("Data/level0")));
    ASSERT_EQ(2u, level0.m_Objects.size());
    // The level manager comes first although the content lists GameObject C before it.
    EXPECT_EQ(kClassIDRenderSettings, level0.m_Objects[0].m_ClassID);
    EXPECT_EQ(kClassIDGameObject, level0.m_Objects[1].m_ClassID);

    // Without a PreloadData in the content, the build's lists every asset of the file.
    ReaderView shared0;
    ASSERT_TRUE(shared0.Read(folder.Path("Data/sharedassets0.assets")));
    ASSERT_EQ(3u, shared0.m_Objects.size());
    EXPECT_EQ(kClassIDPreloadData, shared0.m_Objects[0].m_ClassID);
    // The PreloadData made by the build takes path ID 1 and has an empty name, which moves Shared1
    // and Shared2 to path IDs 2 and 3.
    EXPECT_EQ((json{{"m_Name", ""}, {"m_Assets", {Reference(0, 2), Reference(0, 3)}}}), shared0.m_Objects[0].m_Fields);

    // The content's PreloadData goes first; references into other files become externals in
    // order of first use.
    std::vector<ExternalReference> externals;
    ReaderView shared1;
    ASSERT_TRUE(shared1.Read(folder.Path("Data/sharedassets1.assets"), &externals));
    ASSERT_EQ(2u, shared1.m_Objects.size());
    EXPECT_EQ(kClassIDPreloadData, shared1.m_Objects[0].m_ClassID);
    EXPECT_EQ(kClassIDGameObject, shared1.m_Objects[1].m_ClassID);
    // In the order given: Prop is path ID 2 because the PreloadData moved ahead of it. B in
    // scenes/L0.json is path ID 21 of mainData, after 17 managers, Scene, LightmapSettings and A.
    // Path ID 8 is passed on as written, and null becomes (0, 0).
    EXPECT_EQ((json{{"m_Name", "preload"},
                    {"m_Assets", {Reference(0, 2), Reference(1, 21), Reference(1, 8), Reference(0, 0)}}}),
              shared1.m_Objects[0].m_Fields);
    // Two references lead into mainData, one through a content file and one through the built
    // file's name, yet they share one external. File ID 1 in a reference is entry 0 of this list.
    ASSERT_EQ(1u, externals.size());
    EXPECT_EQ("mainData", externals[0].m_PathName);
}

// The build's summary by class: every object of every file counted once under its class, with
// the bytes the engine's reader gets for it.
TEST(DataBuild, ClassTotalsCountEveryObjectWithItsBytes)
{
    ScratchFolder folder;
    WriteLayoutFixture(folder);
    DataBuild build;
    std::string error;
    // The && keeps Write from running after a failed Build, and either failure leaves its message
    // in error.
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    // Class ID to a pair of object count and byte total, gathered from the written files
    // independently of the build's own count.
    std::map<int, std::pair<size_t, size_t>> read;
    for (const DataBuild::OutputFile& file : build.GetFiles())
    {
        // A fresh view for each file: Read appends to m_Objects without clearing it, so a reused
        // view would count the earlier files' objects again.
        ReaderView view;
        ASSERT_TRUE(view.Read(folder.Path("Data/") + file.m_Name)) << file.m_Name;
        for (const ReaderView::Object& object : view.m_Objects)
        {
            ++read[object.m_ClassID].first;
            read[object.m_ClassID].second += object.m_Bytes.size();
        }
    }
    std::map<int, std::pair<size_t, size_t>> totals;
    for (const DataBuild::ClassTotal& total : build.GetClassTotals())
        totals[total.m_ClassID] = {total.m_Objects, total.m_Bytes};
    // Comparing whole maps also catches a class that appears on one side alone.
    EXPECT_EQ(read, totals);
    // The summary must hold an entry of the form "GameObject N (M bytes)", with both numbers taken
    // from what the reader delivered.
    const std::string gameObjects = "GameObject " + std::to_string(read[kClassIDGameObject].first) + " (" +
                                    std::to_string(read[kClassIDGameObject].second) + " bytes)";
    EXPECT_NE(std::string::npos, build.DescribeClassTotals().find(gameObjects)) << build.DescribeClassTotals();
}

// Every object of every Data file, the build step's and the fixture's, as live engine objects.
TEST(DataBuild, TheEngineReadsBackEveryObjectWritten)
{
    // An ASSERT that fails inside the helper returns from the helper, not from this test, so the
    // remaining files are still checked.
    for (const char* name : {"mainData", "sharedassets0.assets", "orvik default resources"})
        ExpectEngineReadsBackEveryObject(std::string(ORVIK_DATA_DIR) + "/" + name);

    ScratchFolder folder;
    WriteLayoutFixture(folder);
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    for (const DataBuild::OutputFile& file : build.GetFiles())
        ExpectEngineReadsBackEveryObject(folder.Path("Data/") + file.m_Name);
}

// A level preloads its shared assets whole: a template stored active would join the scene, drawn
// where it was made and its scripts awake. Scene objects keep the flag they are given.
TEST(DataBuild, GameObjectsOfAssetFilesAreStoredInactiveAndSceneOnesAsGiven)
{
    ScratchFolder folder;
    WriteLayoutFixture(folder);
    // Replaces the fixture's A0.json, so it has to come after WriteLayoutFixture. The two objects
    // ask for opposite flags, to show that the stored value does not follow the request in an
    // asset file.
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "GameObject", "name": "Shared1", "fields": {"m_Name": "Shared1", "m_IsActive": 1}},
        {"class": "GameObject", "name": "Shared2", "fields": {"m_Name": "Shared2", "m_IsActive": 0}}
    ]})");
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
    // Keyed by built file and stored m_Name, as in "mainData:A". The fields are taken from the
    // build's own result, so nothing is written to disk here.
    std::map<std::string, int> active;
    for (const DataBuild::OutputFile& file : build.GetFiles())
    {
        // A GameObject whose fields lack m_IsActive would record -1, which matches none of the
        // expectations below.
        for (const DataBuild::OutputObject& object : file.m_Objects)
            if (object.m_ClassID == kClassIDGameObject)
                active[file.m_Name + ":" + object.m_Fields.value("m_Name", std::string())] =
                    object.m_Fields.value("m_IsActive", -1);
    }
    EXPECT_EQ(1, active["mainData:A"]);
    // Given as 1 in the content and still expected as 0; the scene's A above was given 1 and keeps
    // it.
    EXPECT_EQ(0, active["sharedassets0.assets:Shared1"]);
    EXPECT_EQ(0, active["sharedassets0.assets:Shared2"]);
    // The key ends at the colon because "name" in the content serves for references and does not
    // fill m_Name.
    EXPECT_EQ(0, active["sharedassets1.assets:"]); // "Prop", given no fields
}

// Two separate DataBuild objects build the same content in one process. Anything that varies
// between runs, such as an unordered container's order or leftover state, would show up as
// differing bytes.
TEST(DataBuild, RunsGiveIdenticalBytes)
{
    ScratchFolder folder;
    WriteLayoutFixture(folder);
    DataBuild first, second;
    std::string error;
    ASSERT_TRUE(first.Build(folder.Path("content"), error)) << error;
    ASSERT_TRUE(second.Build(folder.Path("content"), error)) << error;
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(first.GetFiles().size(), second.GetFiles().size());
    for (size_t i = 0; i < first.GetFiles().size(); ++i)
        EXPECT_EQ(first.GetFiles()[i].m_Bytes, second.GetFiles()[i].m_Bytes) << first.GetFiles()[i].m_Name;
}

// Uses one generator twice: first its value has the wrong type for the field, then the written
// fields name the same field and must win.
TEST(DataBuild, GeneratorsFillFieldsUnderTheGivenOnes)
{
    ScratchFolder folder;
    folder.Write("content/build.json", R"({"levels": [{"sharedAssets": ["a.json"]}]})");
    // The generator is pointed at m_Name, a string field. The error has to name the object's
    // position, its class and the field, just as for a value typed into the content.
    folder.Write("content/a.json", R"({"objects": [
        {"class": "PreloadData", "generator": "TestSequence", "arguments": {"field": "m_Name", "count": 2}}
    ]})");
    DataBuild build;
    std::string error;
    // The sequence is no string: the generated field is checked like a written one.
    EXPECT_FALSE(build.Build(folder.Path("content"), error));
    EXPECT_NE(std::string::npos, error.find("objects[0] (PreloadData): m_Name: expected a string")) << error;

    // Now the generator and "fields" both supply m_Assets.
    folder.Write("content/a.json", R"({"objects": [{"class": "GameObject", "name": "G"},
        {"class": "PreloadData", "generator": "TestSequence", "arguments": {"field": "m_Assets", "count": 2},
         "fields": {"m_Assets": ["G"]}}
    ]})");
    // The same DataBuild that has just failed is built again, so a failed Build must leave nothing
    // behind that disturbs the next one.
    ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
    ASSERT_TRUE(build.Write(folder.Path("Data"), error)) << error;
    ReaderView shared;
    ASSERT_TRUE(shared.Read(folder.Path("Data/sharedassets0.assets")));
    // One element, not the generator's two and not a mix of both: the written field replaces the
    // generated one whole. G is path ID 2 because the PreloadData takes 1, although G is listed
    // first.
    EXPECT_EQ(json::array({Reference(0, 2)}), shared.m_Objects[0].m_Fields["m_Assets"]);
}

// Each Data file, dumped and given back to the build as the content of the same file, comes
// out byte for byte the same.
TEST(DataBuild, DumpsRebuildTheSameBytes)
{
    ScratchFolder folder;
    WriteLayoutFixture(folder);
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
    ASSERT_TRUE(build.Write(folder.Path("Data"), error)) << error;

    ClassTypeTrees trees;
    std::vector<std::string> warnings;
    // The serialized files that a build of this two-level fixture writes; a file left out here
    // would be missing from the rebuilt content.
    const char* const files[] = {"mainData", "level0", "sharedassets0.assets", "sharedassets1.assets",
                                 "orvik default resources"};
    for (const char* name : files)
    {
        json dump;
        ASSERT_TRUE(DumpSerializedFile(folder.Path("Data/") + name, trees, dump, warnings, error)) << error;
        // A warning means bytes that did not decode, and the build refuses such an object, so the
        // rebuild depends on there being none.
        EXPECT_TRUE(warnings.empty());
        folder.Write(std::string("dumped/") + name + ".json", dump.dump(2));
    }
    // Mirrors the built layout: mainData.json is the first level's scene and brings the managers
    // with it, so no settings are listed. The dumps of the second level are level0.json and
    // sharedassets1.assets.json.
    folder.Write("dumped/build.json", R"({
        "levels": [
            {"scene": ["mainData.json"], "sharedAssets": ["sharedassets0.assets.json"]},
            {"scene": ["level0.json"], "sharedAssets": ["sharedassets1.assets.json"]}
        ],
        "defaultResources": ["orvik default resources.json"]
    })");
    DataBuild rebuild;
    ASSERT_TRUE(rebuild.Build(folder.Path("dumped"), error)) << error;
    // File order is part of the comparison, since both lists are walked with one index and the
    // names must match as well as the bytes.
    ASSERT_EQ(build.GetFiles().size(), rebuild.GetFiles().size());
    for (size_t i = 0; i < build.GetFiles().size(); ++i)
    {
        EXPECT_EQ(build.GetFiles()[i].m_Name, rebuild.GetFiles()[i].m_Name);
        EXPECT_EQ(build.GetFiles()[i].m_Bytes, rebuild.GetFiles()[i].m_Bytes) << build.GetFiles()[i].m_Name;
    }
}

// Dumps sharedassets1.assets, the fixture file with references of several kinds, and checks the
// header, the externals and how the references are written out.
TEST(DataBuild, DumpShowsTheTableAndNamesReferences)
{
    ScratchFolder folder;
    WriteLayoutFixture(folder);
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    ClassTypeTrees trees;
    json dump;
    std::vector<std::string> warnings;
    ASSERT_TRUE(DumpSerializedFile(folder.Path("Data/sharedassets1.assets"), trees, dump, warnings, error)) << error;
    EXPECT_EQ(8, dump["file"]["header"]["version"]);
    EXPECT_EQ("1.0.0f1", dump["file"]["metadata"]["engineVersion"]);
    EXPECT_EQ("mainData", dump["file"]["externals"][0]["pathName"]);
    EXPECT_EQ(2u, dump["objects"].size());
    const json& preload = dump["objects"][0];
    // The dump makes a name from the class and the path ID. References inside the same file use
    // that name, so the dump can be read back as content.
    EXPECT_EQ("PreloadData#1", preload["name"]);
    EXPECT_EQ(1, preload["table"]["pathID"]);
    // The four references of the fixture again: the own file's object by its dump name, the two in
    // mainData by file and path ID, and (0, 0) as null.
    EXPECT_EQ(
        (json{"GameObject#2", {{"file", "mainData"}, {"pathID", 21}}, {{"file", "mainData"}, {"pathID", 8}}, nullptr}),
        preload["fields"]["m_Assets"]);

    // A file that is not a serialized file fails with one message.
    folder.Write("junk", "not a serialized file");
    EXPECT_FALSE(DumpSerializedFile(folder.Path("junk"), trees, dump, warnings, error));
    // The text is read as a header: bytes 4 to 7 are "a se", or 61 20 73 65, which is 1629516645
    // as a big-endian number. The text itself is 21 bytes long.
    EXPECT_EQ(folder.Path("junk") + ": the header's file size 1629516645 at offset 0 does not match the stream "
                                    "length 21",
              error);
}

// The dump and the engine's reader parse files with the same function: they refuse the same
// malformed files for the same reason, and the dump shows every file the reader opens (and the
// ones it opens but this player refuses, such as another build target's). The reader alone stops
// at another build target, before the fields after it.
TEST(DataBuild, DumpAndReaderAcceptTheSameFiles)
{
    // ReaderView does this in Read, but this test opens SerializedFile directly and so has to
    // register the classes itself.
    RegisterClassesForDataBuild();
    // A build step's mainData without script fields (the placeholder game's), path IDs 1, 2, ...:
    // the data build writes through the engine's writer.
    const std::vector<uint8_t> written = ReadFileBytes(std::string(ORVIK_PLACEHOLDER_DATA_DIR) + "/mainData");
    ASSERT_GE(written.size(), 12u);
    // The patches below count from here. The offset comes from the unpatched file, and the patches
    // change single bytes without moving anything.
    const size_t metadata = written.size() - BigEndian32(written, 0);
    // Zero until the first case has been dumped; later cases compare against it.
    size_t objectCount = 0;

    struct Case
    {
        const char* m_Name;
        size_t m_At; // the byte patched, from the metadata's start; SIZE_MAX: the header's version
        uint8_t m_Value;
        bool m_ReaderOpens;
        const char* m_Reason;     // both refuse with it; empty: the dump shows the file
        const char* m_ReaderLine; // the reader's own refusal, where it stops at the build target
    };
    const char* const otherTarget = "The file can not be loaded because it was created for another build target that "
                                    "is not compatible with this platform.\nPlease make sure to build asset bundles "
                                    "using the build target platform that it is used by.";
    // Offsets into the metadata: byte 0 is the byte order, 1 to 8 the version text, 9 to 12 the
    // build target and 13 the byte after it. Byte 25 is the low byte of the first object's path
    // ID, so writing 3 there puts path ID 3 ahead of path ID 2.
    const Case cases[] = {
        {"as written", 0, 0, true, "", nullptr}, // first: gives the object count
        {"type trees declared", 13, 2, true, "", nullptr},
        {"another build target", 9, 5, false, "", otherTarget},
        {"version 9", SIZE_MAX, 9, false, "unsupported format version 9", nullptr},
        // The numbers then read big-endian: the build target as 0x09000000, which stops the reader.
        // (the reason's count, the object count byte-swapped, is filled in below)
        {"endianness byte set", 0, 1, false, "the object count %u does not fit in the metadata", otherTarget},
        {"unsorted", 25, 3, false, "the object table is not sorted by path ID: object 1 has path ID 2 after path ID 3",
         nullptr},
    };
    ScratchFolder folder;
    ClassTypeTrees trees;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Starts from the written bytes again, so the patches do not add up from case to case.
        std::vector<uint8_t> bytes = written;
        // The version is the big-endian word at bytes 8 to 11 of the header, so its low byte is
        // byte 11 of the file, outside the metadata.
        if (c.m_At == SIZE_MAX)
            bytes[11] = c.m_Value;
        else
            bytes[metadata + c.m_At] = c.m_Value;
        const std::string path = folder.Path("file");
        folder.Write("file", std::string(bytes.begin(), bytes.end()));

        // The capture starts before the reader runs and is taken before the dump, so the lines
        // compared below come from the reader.
        LogCapture log;
        SerializedFile file;
        EXPECT_EQ(c.m_ReaderOpens, file.InitializeRead(path, nullptr, 16384, 2, 0));
        const std::vector<std::string> lines = log.Take();
        json dump;
        std::string error;
        std::vector<std::string> warnings;
        const bool dumped = DumpSerializedFile(path, trees, dump, warnings, error);
        EXPECT_EQ(std::vector<std::string>(), warnings);
        // An empty reason means the dump must succeed, even where the reader refuses the file for
        // its build target.
        EXPECT_EQ(c.m_Reason[0] == 0, dumped) << error;
        if (c.m_ReaderLine != nullptr)
        {
            EXPECT_EQ(std::vector<std::string>{c.m_ReaderLine}, lines);
        }
        if (c.m_Reason[0] != 0)
        {
            // One reason has a %u; for the others the extra argument is ignored. A count of 24,
            // stored as 18 00 00 00, reads big-endian as 0x18000000, or 402653184, which is what
            // the byte swap gives.
            char reason[128];
            std::snprintf(reason, sizeof reason, c.m_Reason, __builtin_bswap32(uint32_t(objectCount)));
            EXPECT_EQ(path + ": " + reason, error);
            // Without a line of its own the reader logs the shared reason behind its prefix. The
            // raw m_Reason will do here because the one reason with a %u belongs to a case that
            // has its own reader line.
            if (c.m_ReaderLine == nullptr)
            {
                EXPECT_EQ(std::vector<std::string>{"Could not open serialized file \"" + path + "\": " + c.m_Reason},
                          lines);
            }
        }
        else
        {
            // The first case sets the count, so it must stay first: the endianness case needs the
            // number for its message, and the other dumps must show just as many objects.
            if (objectCount == 0)
                objectCount = dump["objects"].size();
            EXPECT_EQ(objectCount, dump["objects"].size());
            // A mainData holds at least the 17 global managers, so a smaller number would mean
            // objects lost in the dump.
            EXPECT_GE(objectCount, 17u);
        }
    }
}

namespace
{
// A codec for objects without references: null is encoded as (0, 0), other values are refused, and
// decoding gives null whatever the IDs are.
class NoReferences : public ReferenceCodec
{
public:
    bool Encode(const json& value, const std::string&, int32_t& fileID, int32_t& pathID, std::string& error) override
    {
        // The outputs and the message are set in both cases; the return value alone tells whether
        // the value was accepted.
        fileID = pathID = 0;
        error = "no references here";
        return value.is_null();
    }
    json Decode(int32_t, int32_t) override { return nullptr; }
};
} // namespace

// An object that does not decode whole (more bytes than its class's fields read, fewer than
// they need, a class unknown here) keeps the fields that decoded and shows the rest as bytes,
// with one warning line naming it; the other objects dump as usual and the tool exits 0.
TEST(DataBuild, DumpShowsWhatDoesNotDecodeAsBytes)
{
    RegisterClassesForDataBuild();
    ClassTypeTrees trees;
    std::string error;
    NoReferences noReferences;
    std::vector<uint8_t> timeManager, gameObject;
    // Encoding an empty set of fields over the class's defaults gives valid bytes for both
    // classes. The objects below are made from these by adding to them or cutting them short.
    for (int classID : {kClassIDTimeManager, kClassIDGameObject})
    {
        const ClassTypeTrees::Entry* entry = trees.Find(classID, error);
        ASSERT_NE(nullptr, entry) << error;
        ASSERT_TRUE(EncodeObjectFields(entry->m_Tree, json::object(), entry->m_Defaults, noReferences,
                                       classID == kClassIDTimeManager ? timeManager : gameObject, error))
            << error;
    }
    // Three bytes of this buffer are written further down, and they have to be a real cut rather
    // than the whole object.
    ASSERT_GE(gameObject.size(), 4u);
    // A complete TimeManager followed by eight bytes that its fields do not read.
    std::vector<uint8_t> longer = timeManager;
    longer.insert(longer.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04});
    // The writer takes raw bytes for a class ID, so it can store objects that do not fit their
    // class. The buffers it is given stay alive until WriteToFile.
    SerializedFileWriter writer;
    ASSERT_TRUE(writer.AddObject(1, kClassIDTimeManager, longer.data(), longer.size()));
    ASSERT_TRUE(writer.AddObject(2, kClassIDGameObject, gameObject.data(), 3)); // cut in its first field
    ASSERT_TRUE(writer.AddObject(3, 30000, "\x01\x02", 2));                   // no such class
    ASSERT_TRUE(writer.AddObject(4, kClassIDGameObject, gameObject.data(), gameObject.size()));
    ScratchFolder folder;
    const std::string path = folder.Path("mainData");
    ASSERT_TRUE(writer.WriteToFile(path));

    json dump;
    std::vector<std::string> warnings;
    ASSERT_TRUE(DumpSerializedFile(path, trees, dump, warnings, error)) << error;
    const std::string size = std::to_string(timeManager.size());
    // One warning for each damaged object, in path ID order. Object 1 is shown undecoded from
    // where its fields end. Object 2 stops inside its first field, so from 0. Object 3 has no
    // known class, so its name is just "#3".
    EXPECT_EQ((std::vector<std::string>{
                  path + ": object 1 (TimeManager#1): the fields end after " + size + " of the object's " +
                      std::to_string(longer.size()) + " bytes; its bytes from " + size +
                      " on are shown under \"undecoded\"",
                  path + ": object 2 (GameObject#2): m_Component: the object's bytes end early; its bytes from 0 on "
                         "are shown under \"undecoded\"",
                  path + ": object 3 (#3): unknown class ID 30000; its bytes from 0 on are shown under \"undecoded\""}),
              warnings);
    // Checked before the objects are indexed; a damaged object still has its entry.
    ASSERT_EQ(4u, dump["objects"].size());
    const json& first = dump["objects"][0];
    json expectedFields;
    // Decodes the TimeManager bytes without the addition, which gives the fields that the dump
    // must still show for the longer object.
    ASSERT_TRUE(DecodeObjectFields(trees.Find(kClassIDTimeManager, error)->m_Tree, timeManager.data(),
                                   timeManager.size(), noReferences, expectedFields, error));
    EXPECT_EQ(expectedFields, first["fields"]);
    // The offset is where the fields ended, and the eight added bytes appear as lower-case hex.
    EXPECT_EQ((json{{"offset", timeManager.size()}, {"bytes", "deadbeef01020304"}}), first["undecoded"]);
    EXPECT_EQ(json::object(), dump["objects"][1]["fields"]);
    EXPECT_EQ(0, dump["objects"][1]["undecoded"]["offset"]);
    EXPECT_EQ((json{{"offset", 0}, {"bytes", "0102"}}), dump["objects"][2]["undecoded"]);
    // An intact object after the damaged ones has no "undecoded" entry at all, so the damage does
    // not spread to its neighbours.
    EXPECT_FALSE(dump["objects"][3].contains("undecoded"));
    EXPECT_EQ("GameObject#4", dump["objects"][3]["name"]);

    // The tool: the dump on stdout, a warning line per such object, exit 0.
    const std::string command = std::string(ORVIK_DATABUILD_TOOL) + " dump '" + path + "' > '" +
                                folder.Path("out.json") + "' 2> '" + folder.Path("err.txt") + "'";
    // Runs the tool itself, with the dump and the warnings sent to separate files. Zero means that
    // it ran and exited with 0 in spite of the warnings.
    EXPECT_EQ(0, std::system(command.c_str()));
    const std::vector<uint8_t> err = ReadFileBytes(folder.Path("err.txt"));
    std::string expectedErr;
    // The tool prints the same warnings as the function, in the same order, with its own name in
    // front and one to a line.
    for (const std::string& warning : warnings)
        expectedErr += "orvik-databuild: warning: " + warning + "\n";
    EXPECT_EQ(expectedErr, std::string(err.begin(), err.end()));
    const std::vector<uint8_t> out = ReadFileBytes(folder.Path("out.json"));
    EXPECT_EQ(dump, json::parse(std::string(out.begin(), out.end())));

    // Built again, such an object is refused: its bytes would be lost.
    folder.Write("content/build.json", R"({"levels": [{"scene": ["mainData.json"]}]})");
    // The tool's output goes in unchanged as content, the same way a dump is given back to the
    // build.
    folder.Write("content/mainData.json", std::string(out.begin(), out.end()));
    DataBuild rebuild;
    // The first object already carries "undecoded", so the refusal names objects[0] and what to
    // remove.
    EXPECT_FALSE(rebuild.Build(folder.Path("content"), error));
    EXPECT_EQ(folder.Path("content/mainData.json") +
                  ": objects[0]: \"undecoded\" holds bytes dump could not decode; remove it to build the object "
                  "from its fields",
              error);
}

// Cameras, render textures, occlusion areas, the scene's PVS fields, projectors, halos, lens flares,
// flares and the halo and flare layers are written through their type trees and read back by the engine to the same bytes.
TEST(DataBuild, RenderingClassesRoundTripThroughTheirTypeTrees)
{
    ScratchFolder folder;
    folder.Write("content/build.json", R"({"settings": ["settings.json"], "levels": [{"scene": ["scenes/L0.json"],
                                           "sharedAssets": ["assets/A0.json"]}]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager", "name": "Time"}]})");
    // The numbers beside the components are class IDs, so they must match the class of the object
    // named next to them: 20 for the Camera, 4 for the Transform, 122 for the Halo. The Camera and
    // the LensFlare also point into the shared assets, which covers references across files.
    folder.Write("content/scenes/L0.json", R"({"objects": [
        {"class": "Scene", "fields": {"m_PVSData": [1, 2, 3, 250], "m_PVSObjectsArray": []}},
        {"class": "GameObject", "name": "Cam", "fields": {"m_Name": "Cam",
                                                          "m_Component": [{"first": 20, "second": "CamC"}]}},
        {"class": "Camera", "name": "CamC", "fields": {"m_GameObject": "Cam", "m_ClearFlags": 16640,
            "m_BackGroundColor": {"r": 0, "g": 1, "b": 0, "a": 1},
            "m_NormalizedViewPortRect": {"x": 0.5, "y": 0.5, "width": 0.5, "height": 0.5},
            "near clip plane": 0.5, "far clip plane": 200, "field of view": 45, "orthographic": true,
            "orthographic size": 7, "m_Depth": 5, "m_CullingMask": {"m_Bits": 255}, "m_RenderingPath": 1,
            "m_TargetTexture": {"file": "assets/A0.json", "name": "Target"}}},
        {"class": "OcclusionArea", "name": "Area", "fields": {"m_Size": {"x": 2, "y": 3, "z": 4},
            "m_IsTargetVolume": false, "m_TargetResolution": 64}},
        {"class": "GameObject", "name": "Fx", "fields": {"m_Name": "Fx", "m_Component": [
            {"first": 4, "second": "FxT"}, {"first": 119, "second": "FxP"}, {"first": 122, "second": "FxH"},
            {"first": 123, "second": "FxL"}, {"first": 124, "second": "FxFL"}, {"first": 125, "second": "FxHL"}]}},
        {"class": "Transform", "name": "FxT", "fields": {"m_GameObject": "Fx"}},
        {"class": "Projector", "name": "FxP", "fields": {"m_GameObject": "Fx", "m_NearClipPlane": 0.1,
            "m_FarClipPlane": 100, "m_FieldOfView": 30, "m_AspectRatio": 2, "m_Orthographic": true,
            "m_OrthographicSize": 3, "m_Material": null, "m_IgnoreLayers": {"m_Bits": 256}}},
        {"class": "Halo", "name": "FxH", "fields": {"m_GameObject": "Fx", "m_Color": {"rgba": 4281558216},
            "m_Size": 1.5}},
        {"class": "LensFlare", "name": "FxL", "fields": {"m_GameObject": "Fx",
            "m_Flare": {"file": "assets/A0.json", "name": "Glow"}, "m_Color": {"r": 1, "g": 0.5, "b": 0, "a": 1},
            "m_Brightness": 0.5, "m_IgnoreLayers": {"m_Bits": 6}, "m_Directional": true}},
        {"class": "FlareLayer", "name": "FxFL", "fields": {"m_GameObject": "Fx"}},
        {"class": "HaloLayer", "name": "FxHL", "fields": {"m_GameObject": "Fx"}}
    ]})");
    // The Flare names its texture within this file. Its two elements differ in all their switches,
    // so swapping two such fields between elements would change the bytes.
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "RenderTexture", "name": "Target", "fields": {"m_Name": "Target", "m_Width": 64, "m_Height": 64,
            "m_DepthFormat": 1, "m_ColorFormat": 0, "m_IsPowerOfTwo": true}},
        {"class": "Texture2D", "name": "White", "generator": "solid",
         "arguments": {"width": 64, "height": 64, "color": [255, 255, 255, 255]}},
        {"class": "Flare", "name": "Glow", "fields": {"m_Name": "Glow", "m_FlareTexture": "White",
            "m_TextureLayout": 3, "m_UseFog": false, "m_Elements": [
            {"m_ImageIndex": 3, "m_Position": 0.5, "m_Size": 20, "m_Color": {"r": 1, "g": 1, "b": 1, "a": 0},
             "m_UseLightColor": true, "m_Rotate": false, "m_Zoom": true, "m_Fade": true},
            {"m_ImageIndex": 0, "m_Position": 0, "m_Size": 10, "m_Color": {"r": 0.5, "g": 0.25, "b": 0, "a": 1},
             "m_UseLightColor": false, "m_Rotate": true, "m_Zoom": false, "m_Fade": false}]}}
    ]})");
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    // Covers the files the build makes besides the two with these objects, since GetFiles lists
    // them all.
    for (const DataBuild::OutputFile& file : build.GetFiles())
        ExpectEngineReadsBackEveryObject(folder.Path("Data/") + file.m_Name);
}

// A four-byte colour is a version 2 "ColorRGBA" node flagged as an inline value (with its field's
// own flags), unlike the float colour of the same type name; the value still reads back.
TEST(DataBuild, ByteColoursAreVersionTwoInlineNodesThatReadBack)
{
    // The type trees are looked up directly here, before a ReaderView has had the chance to
    // register the classes.
    RegisterClassesForDataBuild();
    ClassTypeTrees trees;
    std::string error;
    const ClassTypeTrees::Entry* halo = trees.Find(kClassIDHalo, error);
    // Light has a field with the same name and type name as Halo's, but made of floats, which
    // makes it the counterpart to compare with.
    const ClassTypeTrees::Entry* light = trees.Find(kClassIDLight, error);
    ASSERT_TRUE(halo != nullptr && light != nullptr) << error;
    const TypeTree* bytes = FindTypeTreeChildByPath(halo->m_Tree, "m_Color");
    const TypeTree* floats = FindTypeTreeChildByPath(light->m_Tree, "m_Color");
    ASSERT_TRUE(bytes != nullptr && floats != nullptr);
    EXPECT_EQ("ColorRGBA", bytes->m_Type);
    EXPECT_EQ(2, bytes->m_Version);
    // The Setting flag comes from Halo's field and the inline flag from the byte colour itself;
    // the two must be combined, not one replacing the other.
    EXPECT_EQ(kMetaFlagSetting | kMetaFlagInlineValue, bytes->m_MetaFlag);
    const TypeTree* rgba = FindTypeTreeChildByPath(halo->m_Tree, "m_Color.rgba");
    ASSERT_NE(nullptr, rgba);
    EXPECT_EQ("UInt32", rgba->m_Type);
    // Four bytes in all: the single UInt32 child is the whole value.
    EXPECT_EQ(4, bytes->m_ByteSize);
    EXPECT_EQ("ColorRGBA", floats->m_Type);
    EXPECT_EQ(1, floats->m_Version);
    // Just the inline bit is tested, so the float colour's other flags may differ.
    EXPECT_EQ(0u, floats->m_MetaFlag.GetBits() & kMetaFlagInlineValue.GetBits());

    ScratchFolder folder;
    folder.Write("content/build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [
        {"class": "GameObject", "name": "Glow", "fields": {"m_Name": "Glow",
            "m_Component": [{"first": 4, "second": "GlowT"}, {"first": 122, "second": "GlowH"}]}},
        {"class": "Transform", "name": "GlowT", "fields": {"m_GameObject": "Glow"}},
        {"class": "Halo", "name": "GlowH", "fields": {"m_GameObject": "Glow", "m_Color": {"rgba": 4281492680},
            "m_Size": 2}}
    ]})");
    DataBuild build;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    ReaderView view;
    ASSERT_TRUE(view.Read(folder.Path("Data/mainData")));
    // The Halo is found by class because its position depends on the managers placed before it.
    const auto read = std::find_if(view.m_Objects.begin(), view.m_Objects.end(),
                                   [](const ReaderView::Object& object) { return object.m_ClassID == kClassIDHalo; });
    ASSERT_NE(view.m_Objects.end(), read);
    // (200, 100, 50, 255) with r in the lowest byte.
    EXPECT_EQ((json{{"rgba", 4281492680u}}), read->m_Fields["m_Color"]);
    // The colour is followed by the four-byte m_Size at the object's end, so it lies from 8 to 4
    // bytes before the end. 4281492680 is 0xFF3264C8, stored low byte first as C8 64 32 FF, or
    // 200, 100, 50, 255.
    EXPECT_EQ((std::vector<uint8_t>{200, 100, 50, 255}),
              std::vector<uint8_t>(read->m_Bytes.end() - 8, read->m_Bytes.end() - 4));
    ExpectEngineReadsBackEveryObject(folder.Path("Data/mainData"));
}

// Lights, skyboxes, render settings and lightmap settings are written through their type trees
// and read back by the engine to the same bytes.
TEST(DataBuild, LightingClassesRoundTripThroughTheirTypeTrees)
{
    ScratchFolder folder;
    folder.Write("content/build.json", R"({"settings": ["settings.json"], "levels": [{"scene": ["scenes/L0.json"],
                                           "sharedAssets": ["assets/A0.json"]}]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager", "name": "Time"}]})");
    // RenderSettings and LightmapSettings both refer to the Cookie texture in the shared assets,
    // and the indirect lightmap is null, so set and empty references are both covered. The Skybox
    // names nothing but its GameObject.
    folder.Write("content/scenes/L0.json", R"({"objects": [
        {"class": "RenderSettings", "name": "RS", "fields": {"m_Fog": true, "m_FogMode": 1,
            "m_FogColor": {"r": 0.25, "g": 0.5, "b": 0.75, "a": 1}, "m_LinearFogStart": 10, "m_LinearFogEnd": 110,
            "m_AmbientLight": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 1}, "m_HaloStrength": 0.25,
            "m_SpotCookie": {"file": "assets/A0.json", "name": "Cookie"}}},
        {"class": "LightmapSettings", "name": "LS", "fields": {"m_LightmapsMode": 2, "m_UseDualLightmapsInForward": true,
            "m_Lightmaps": [{"m_Lightmap": {"file": "assets/A0.json", "name": "Cookie"}, "m_IndirectLightmap": null}]}},
        {"class": "GameObject", "name": "Lamp", "fields": {"m_Name": "Lamp",
            "m_Component": [{"first": 4, "second": "LampT"}, {"first": 108, "second": "LampL"},
                            {"first": 45, "second": "LampS"}]}},
        {"class": "Transform", "name": "LampT", "fields": {"m_GameObject": "Lamp"}},
        {"class": "Light", "name": "LampL", "fields": {"m_GameObject": "Lamp", "m_Type": 0,
            "m_Color": {"r": 1, "g": 0.5, "b": 0.25, "a": 1}, "m_Intensity": 2, "m_Range": 20, "m_SpotAngle": 45,
            "m_Shadows": {"m_Type": 1, "m_Bias": 0.1}, "m_DrawHalo": true, "m_RenderMode": 1,
            "m_CullingMask": {"m_Bits": 7}, "m_Lightmapping": 2}},
        {"class": "Skybox", "name": "LampS", "fields": {"m_GameObject": "Lamp"}}
    ]})");
    // One generated texture serves as spot cookie and as lightmap; the test needs a valid target
    // for the references, and 4 by 4 pixels are enough.
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "Texture2D", "name": "Cookie", "generator": "solid",
         "arguments": {"width": 4, "height": 4, "color": [255, 255, 255, 255]}}
    ]})");
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    // Rereading as live objects and comparing bytes shows a field that the type tree and the
    // engine order or size differently, without a list of expected values here.
    for (const DataBuild::OutputFile& file : build.GetFiles())
        ExpectEngineReadsBackEveryObject(folder.Path("Data/") + file.m_Name);
}
