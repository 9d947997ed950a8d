// Expansions in the data build: the "Athlete" and "AnimationSource" expansions yield named
// hierarchies that build exactly as the same objects listed in the file would, and whose dump
// rebuilds byte for byte; the athlete's hands face the way the held poses expect.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/DataDump.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using Json = nlohmann::ordered_json;

// The materials name the built-in "Diffuse"; a stand-in declares it.
const char* const kBuildJson =
    R"({"levels": [{"sharedAssets": ["assets.json"]}], "defaultResources": ["shaders.json"]})";
const char* const kShaders = R"({"objects": [{"class": "Shader", "file": "diffuse.shader"}]})";
const char* const kDiffuse = "Shader \"Diffuse\" { SubShader { Pass { } } }\n";

void WriteBuild(ScratchFolder& folder, const std::string& where)
{
    folder.Write(where + "/build.json", kBuildJson);
    folder.Write(where + "/shaders.json", kShaders);
    folder.Write(where + "/diffuse.shader", kDiffuse);
}

Json AthleteEntries()
{
    return Json::parse(R"([
        {"expand": "Athlete", "name": "Runner", "arguments": {"relay": "", "build": 0.9, "vestHue": 0.6}},
        {"expand": "AnimationSource", "name": "Source", "arguments": {"clips": [
            {"name": "Run", "motion": "Run", "length": 0.66, "loop": true},
            {"name": "Wave", "motion": "Pose", "length": 1, "poses": [[0, "stand"], [1, "wave"]]}]}}
    ])");
}

const DataBuild::OutputFile* FindFile(const DataBuild& build, const std::string& name)
{
    for (const DataBuild::OutputFile& file : build.GetFiles())
    {
        if (file.m_Name == name)
            return &file;
    }
    return nullptr;
}
} // namespace

TEST(DataBuildExpansions, AnAthleteBuildsAsItsObjectsListedAndItsDumpRebuildsTheSameBytes)
{
    RegisterClassesForDataBuild();
    std::string error;
    ScratchFolder folder;
    WriteBuild(folder, "expanded");
    folder.Write("expanded/assets.json", Json({{"objects", AthleteEntries()}}).dump(2));
    DataBuild expanded;
    ASSERT_TRUE(expanded.Build(folder.Path("expanded"), error)) << error;

    // The same objects written out by hand.
    Json listed = Json::array();
    for (const Json& entry : AthleteEntries())
    {
        const ContentExpansion expansion = FindContentExpansion(entry["expand"].get<std::string>());
        ASSERT_NE(nullptr, expansion);
        ASSERT_TRUE(expansion(entry["name"].get<std::string>(), entry["arguments"], listed, error)) << error;
    }
    WriteBuild(folder, "listed");
    folder.Write("listed/assets.json", Json({{"objects", listed}}).dump(2));
    DataBuild written;
    ASSERT_TRUE(written.Build(folder.Path("listed"), error)) << error;
    const DataBuild::OutputFile* a = FindFile(expanded, "sharedassets0.assets");
    const DataBuild::OutputFile* b = FindFile(written, "sharedassets0.assets");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_EQ(a->m_Bytes, b->m_Bytes);

    // Dump and build again.
    ASSERT_TRUE(expanded.Write(folder.Path("Data"), error)) << error;
    ClassTypeTrees trees;
    std::vector<std::string> warnings;
    Json dump;
    ASSERT_TRUE(DumpSerializedFile(folder.Path("Data/sharedassets0.assets"), trees, dump, warnings, error)) << error;
    EXPECT_TRUE(warnings.empty());
    WriteBuild(folder, "dumped");
    folder.Write("dumped/assets.json", dump.dump(2));
    DataBuild rebuilt;
    ASSERT_TRUE(rebuilt.Build(folder.Path("dumped"), error)) << error;
    ASSERT_NE(nullptr, FindFile(rebuilt, "sharedassets0.assets"));
    EXPECT_EQ(a->m_Bytes, FindFile(rebuilt, "sharedassets0.assets")->m_Bytes);
}

TEST(DataBuildExpansions, TheAthletesHierarchyNamesEveryBoneAndLinksFathersAndChildren)
{
    RegisterClassesForDataBuild();
    Json objects = Json::array();
    std::string error;
    ASSERT_TRUE(ExpandAthlete("A", Json::parse(R"({"relay": "NameMessageRelay"})"), objects, error)) << error;
    std::map<std::string, Json> byName;
    for (const Json& object : objects)
    {
        ASSERT_TRUE(byName.emplace(object["name"].get<std::string>(), object).second) << object["name"];
    }
    for (int bone = 0; bone < athlete::kBoneCount; ++bone)
    {
        const std::string path = "A/" + athlete::BonePath(bone);
        ASSERT_TRUE(byName.count(path)) << path;
        const Json& transform = byName[ExpandedObjects::TransformOf(path)]["fields"];
        const Json& gameObject = byName[path]["fields"];
        EXPECT_EQ(ExpandedObjects::TransformOf(path), gameObject["m_Component"][0]["second"]);
        // Its father lists it among the children.
        const std::string father = transform["m_Father"].get<std::string>();
        const Json& siblings = byName[father]["fields"]["m_Children"];
        EXPECT_NE(siblings.end(), std::find(siblings.begin(), siblings.end(), ExpandedObjects::TransformOf(path)))
            << path;
    }
    for (const char* marker : {"A/CameraTarget", "A/GroundMark", "A/Hips/BodyMark"})
        EXPECT_TRUE(byName.count(marker)) << marker;
    // Five colliders on the thighs, shins and trunk, each with its relay; one starts inactive.
    int colliders = 0, inactive = 0, relays = 0;
    for (const Json& object : objects)
    {
        const std::string name = object["name"].get<std::string>();
        if (object["class"] == "GameObject" && name.size() > 16 &&
            name.compare(name.size() - 16, 16, "/AthleteCollider") == 0)
        {
            ++colliders;
            inactive += object["fields"]["m_IsActive"] == 0 ? 1 : 0;
        }
        relays += object.value("script", std::string()) == "NameMessageRelay" ? 1 : 0;
    }
    EXPECT_EQ(5, colliders);
    EXPECT_EQ(1, inactive);
    EXPECT_EQ(5, relays);
    const Json& animation = byName["A:Animation"]["fields"];
    EXPECT_EQ(true, animation["m_AnimatePhysics"]);
    EXPECT_EQ(false, animation["m_AnimateOnlyIfVisible"]);
    EXPECT_TRUE(animation["m_Animations"].empty());
}

TEST(DataBuildExpansions, HandsRunToTheFingertipsAlongMinusXWithThePalmOnPlusY)
{
    // At rest the arms hang: the fingertips point down and the palms face the thighs.
    struct Case
    {
        int m_Bone;
        Vector3f m_Palm;
    } cases[] = {{athlete::kLeftHand, Vector3f(1, 0, 0)}, {athlete::kRightHand, Vector3f(-1, 0, 0)}};
    for (const Case& c : cases)
    {
        Quaternionf world(0, 0, 0, 1);
        for (int bone = c.m_Bone; bone >= 0; bone = athlete::GetBone(bone).m_Parent)
            world = athlete::RestRotation(bone) * world;
        const Vector3f fingers = RotateVectorByQuat(world, Vector3f(-1, 0, 0));
        const Vector3f palm = RotateVectorByQuat(world, Vector3f(0, 1, 0));
        EXPECT_NEAR(-1.0f, fingers.y, 1e-5f) << athlete::GetBone(c.m_Bone).m_Name;
        EXPECT_NEAR(1.0f, Dot(palm, c.m_Palm), 1e-5f) << athlete::GetBone(c.m_Bone).m_Name;
    }
}
