// Attached components: components from several content files of one Data file join a game
// object after its own, in build.json order, point back at it, and the dump of the result
// rebuilds the same bytes. The faults are rows of the bad-input table.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include "tools/databuild/DataDump.h"

#include <gtest/gtest.h>

using json = nlohmann::ordered_json;

TEST(DataBuildAttach, ComponentsJoinAfterTheObjectsOwnInBuildOrderAndTheDumpRebuilds)
{
    RegisterClassesForDataBuild();
    ScratchFolder folder;
    // The logic file comes first in build.json, though the game object is in the stage file.
    folder.Write("content/build.json", R"({"levels": [{}, {"scene": ["logic.json", "stage.json", "sound.json"]}]})");
    folder.Write("content/stage.json", R"({"objects": [
        {"class": "GameObject", "name": "Runner", "fields": {"m_Name": "Runner", "m_IsActive": 1,
            "m_Component": [{"first": 4, "second": "Runner:Transform"}, {"first": 65, "second": "Runner:Box"}]}},
        {"class": "SphereCollider", "attachTo": "Runner", "fields": {"m_Radius": 0.25}},
        {"class": "Transform", "name": "Runner:Transform", "fields": {"m_GameObject": "Runner"}},
        {"class": "BoxCollider", "name": "Runner:Box", "fields": {"m_GameObject": "Runner"}}]})");
    folder.Write("content/logic.json", R"({"objects": [
        {"class": "Rigidbody", "attachTo": {"file": "stage.json", "name": "Runner"}, "fields": {"m_Mass": 70}}]})");
    folder.Write("content/sound.json", R"({"objects": [
        {"class": "AudioSource", "name": "Steps", "attachTo": {"file": "stage.json", "name": "Runner"}}]})");
    DataBuild build;
    std::string error;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;

    ReaderView view;
    ASSERT_TRUE(view.Read(folder.Path("Data/level0")));
    const ReaderView::Object* runner = nullptr;
    std::map<int, int> classByPathID;
    for (const ReaderView::Object& object : view.m_Objects)
    {
        classByPathID[object.m_PathID] = object.m_ClassID;
        if (object.m_ClassID == kClassIDGameObject)
            runner = &object;
    }
    ASSERT_NE(nullptr, runner);
    std::vector<int> order;
    for (const json& entry : runner->m_Fields["m_Component"])
    {
        const int pathID = entry["second"]["pathID"].get<int>();
        EXPECT_EQ(0, entry["second"]["fileID"]);
        EXPECT_EQ(classByPathID[pathID], entry["first"].get<int>());
        order.push_back(classByPathID[pathID]);
        // Each component points back at the object.
        for (const ReaderView::Object& component : view.m_Objects)
        {
            if (component.m_PathID == pathID)
                EXPECT_EQ(json({{"fileID", 0}, {"pathID", runner->m_PathID}}), component.m_Fields["m_GameObject"]);
        }
    }
    EXPECT_EQ((std::vector<int>{kClassIDTransform, kClassIDBoxCollider, kClassIDRigidbody, kClassIDSphereCollider,
                                kClassIDAudioSource}),
              order);
    ExpectEngineReadsBackEveryObject(folder.Path("Data/level0"));

    // The dump lists the components on the object, as a file written by hand would.
    ClassTypeTrees trees;
    std::vector<std::string> warnings;
    json dump;
    ASSERT_TRUE(DumpSerializedFile(folder.Path("Data/level0"), trees, dump, warnings, error)) << error;
    EXPECT_TRUE(warnings.empty());
    folder.Write("dumped/build.json", R"({"levels": [{}, {"scene": ["level0.json"]}]})");
    folder.Write("dumped/level0.json", dump.dump(2));
    DataBuild rebuilt;
    ASSERT_TRUE(rebuilt.Build(folder.Path("dumped"), error)) << error;
    for (const DataBuild::OutputFile& file : rebuilt.GetFiles())
    {
        if (file.m_Name == "level0")
            EXPECT_EQ(ReadFileBytes(folder.Path("Data/level0")), file.m_Bytes);
    }
}
