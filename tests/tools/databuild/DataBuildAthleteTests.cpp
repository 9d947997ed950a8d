// Expansions in the data build: the "Athlete" and "AnimationSource" expansions yield named
// hierarchies that build exactly as the same objects listed in the file would, and whose dump
// rebuilds byte for byte; the athlete's hands face the way the held poses expect.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/DataDump.h"
#include "tools/databuild/MotionContent.h"
#include "tools/databuild/StadiumContent.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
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

// Gives a build root its fixed part; the caller adds assets.json, the name kBuildJson lists for
// level 0, before calling Build. The where prefix keeps the expanded, listed and dumped roots
// apart inside one scratch folder.
void WriteBuild(ScratchFolder& folder, const std::string& where)
{
    folder.Write(where + "/build.json", kBuildJson);
    folder.Write(where + "/shaders.json", kShaders);
    folder.Write(where + "/diffuse.shader", kDiffuse);
}

// Parsed afresh on each call, so the expanded build and the hand-listed one start from equal
// entries in the same order. The two clips take different routes: a looping "Run" motion, and a
// "Pose" motion built from keyed poses.
Json AthleteEntries()
{
    return Json::parse(R"([
        {"expand": "Athlete", "name": "Runner", "arguments": {"relay": "", "build": 0.9, "vestHue": 0.6}},
        {"expand": "AnimationSource", "name": "Source", "arguments": {"clips": [
            {"name": "Run", "motion": "Run", "length": 0.66, "loop": true},
            {"name": "Wave", "motion": "Pose", "length": 1, "poses": [[0, "stand"], [1, "wave"]]}]}}
    ])");
}

// With exceptions turned off in parse, a missing or malformed file comes back as a discarded value
// instead of throwing. Callers must test the result, for example with is_object(), before indexing
// it.
Json ReadContent(const std::string& relative)
{
    std::ifstream in(std::string(ORVIK_SOURCE_DIR) + "/content/" + relative);
    return Json::parse(in, nullptr, false);
}

// The game objects an expansion yields, as paths below its root ("" the root itself).
std::set<std::string> HierarchyPaths(const std::string& root, const Json& objects)
{
    std::set<std::string> paths;
    for (const Json& object : objects)
    {
        // Read before the class test, so whatever its class, an object passed in here needs a
        // string "name".
        const std::string name = object["name"].get<std::string>();
        if (object["class"] != "GameObject")
            continue;
        // The slash is part of the comparison, so a root that is merely a prefix of another name
        // doesn't match. With root "Pole", "Pole/Tip" compares its first 5 characters and yields
        // "Tip", while "Poles/Tip" is left out.
        if (name == root)
            paths.insert("");
        else if (name.compare(0, root.size() + 1, root + "/") == 0)
            paths.insert(name.substr(root.size() + 1));
    }
    return paths;
}

// Walks the whole value, so the paths are found however deeply the curves nest them. A "path"
// whose value is not a string is descended into like other members, and the set folds repeated
// paths into one.
void CollectPaths(const Json& value, std::set<std::string>& paths)
{
    if (value.is_object())
    {
        for (Json::const_iterator it = value.begin(); it != value.end(); ++it)
        {
            if (it.key() == "path" && it.value().is_string())
                paths.insert(it.value().get<std::string>());
            else
                CollectPaths(it.value(), paths);
        }
    }
    else if (value.is_array())
    {
        for (const Json& item : value)
            CollectPaths(item, paths);
    }
}

// Returns null when the build made no file of that name, so callers assert before dereferencing.
// The pointer refers into the build's files, so the build has to outlive it.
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
    // Both expansions append to the one listed array, in entry order. That order has to match the
    // expanded file's for the byte comparison below to hold.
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
    // The dump starts from the file on disk, not from the build in memory, so the writing step is
    // covered by the round trip too.
    ClassTypeTrees trees;
    std::vector<std::string> warnings;
    Json dump;
    ASSERT_TRUE(DumpSerializedFile(folder.Path("Data/sharedassets0.assets"), trees, dump, warnings, error)) << error;
    EXPECT_TRUE(warnings.empty());
    WriteBuild(folder, "dumped");
    folder.Write("dumped/assets.json", dump.dump(2));
    DataBuild rebuilt;
    ASSERT_TRUE(rebuilt.Build(folder.Path("dumped"), error)) << error;
    // Asserted first because the next line dereferences the same lookup.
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
        // References such as m_Father are object names, so a duplicate would make them ambiguous;
        // emplace reports one by returning false in second.
        ASSERT_TRUE(byName.emplace(object["name"].get<std::string>(), object).second) << object["name"];
    }
    for (int bone = 0; bone < athlete::kBoneCount; ++bone)
    {
        const std::string path = "A/" + athlete::BonePath(bone);
        ASSERT_TRUE(byName.count(path)) << path;
        // These references stay valid through the byName lookups that follow, since std::map
        // doesn't move its elements when another is inserted.
        const Json& transform = byName[ExpandedObjects::TransformOf(path)]["fields"];
        const Json& gameObject = byName[path]["fields"];
        // The transform has to be the first component, not merely one of them.
        EXPECT_EQ(ExpandedObjects::TransformOf(path), gameObject["m_Component"][0]["second"]);
        // Its father lists it among the children.
        const std::string father = transform["m_Father"].get<std::string>();
        // m_Father holds the name of the father's transform, which is itself a key of byName, so
        // the link can be followed directly and checked from the other end.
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
        // "/AthleteCollider" is 16 characters long. The size test comes first because size() is
        // unsigned: for a shorter name, size() - 16 would wrap to a huge position and compare
        // would throw.
        if (object["class"] == "GameObject" && name.size() > 16 &&
            name.compare(name.size() - 16, 16, "/AthleteCollider") == 0)
        {
            ++colliders;
            inactive += object["fields"]["m_IsActive"] == 0 ? 1 : 0;
        }
        // Counted over the whole list, outside the collider test, so a relay attached elsewhere
        // would push the total past five. Objects with no "script" fall back to an empty string
        // and add nothing.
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
        // Climbs from the hand to the root, whose parent index is negative. The parent's rotation
        // goes on the left, as it applies after the child's: a hand H under a forearm F gives F *
        // H, then the next bone up multiplies on the left again.
        for (int bone = c.m_Bone; bone >= 0; bone = athlete::GetBone(bone).m_Parent)
            world = athlete::RestRotation(bone) * world;
        const Vector3f fingers = RotateVectorByQuat(world, Vector3f(-1, 0, 0));
        const Vector3f palm = RotateVectorByQuat(world, Vector3f(0, 1, 0));
        // One component is enough: a unit vector with y at -1 has nothing left for x and z. The
        // dot product below pins the palm the same way.
        EXPECT_NEAR(-1.0f, fingers.y, 1e-5f) << athlete::GetBone(c.m_Bone).m_Name;
        EXPECT_NEAR(1.0f, Dot(palm, c.m_Palm), 1e-5f) << athlete::GetBone(c.m_Bone).m_Name;
    }
}

namespace
{
// The game's athletes and the pole as bone paths, and every clip of its animation sources with the
// paths its curves key: generated once per process (every clip of the game), as the repeats would
// generate the same again.
struct GameClipPaths
{
    struct Clip
    {
        std::string m_Name;
        bool m_ForPole = false;
        std::set<std::string> m_Paths;
    };
    // Empty means success. When it is set, the other members hold just what was gathered before
    // the failure.
    std::string m_Failure; // the first expansion or generator that failed, with its error
    std::map<std::string, std::set<std::string>> m_Athletes;
    std::set<std::string> m_Pole;
    std::vector<Clip> m_Clips;
};

// Goes through the entries twice, first for the athletes' hierarchies and then for the clips, with
// the pole in between. The first failure ends the run and is handed back in m_Failure, since a
// gtest ASSERT can't be used in a function that returns a value.
GameClipPaths ExpandGameClipPaths()
{
    GameClipPaths result;
    RegisterClassesForDataBuild();
    const Json athletes = ReadContent("assets/Athletes.json");
    if (!athletes.is_object())
    {
        result.m_Failure = "assets/Athletes.json does not parse";
        return result;
    }
    std::string error;
    for (const Json& entry : athletes["objects"])
    {
        if (entry.value("expand", std::string()) != "Athlete")
            continue;
        // A new array per athlete keeps one athlete's objects out of the next one's path set.
        Json objects = Json::array();
        const std::string name = entry["name"].get<std::string>();
        if (!ExpandAthlete(name, entry["arguments"], objects, error))
        {
            result.m_Failure = name + ": " + error;
            return result;
        }
        result.m_Athletes[name] = HierarchyPaths(name, objects);
    }
    Json poleObjects = Json::array();
    if (!stadium::ExpandEquipment("Pole", Json::parse(R"({"kind": "Pole"})"), poleObjects, error))
    {
        result.m_Failure = "Pole: " + error;
        return result;
    }
    result.m_Pole = HierarchyPaths("Pole", poleObjects);

    for (const Json& entry : athletes["objects"])
    {
        if (entry.value("expand", std::string()) != "AnimationSource")
            continue;
        Json objects = Json::array();
        if (!ExpandAnimationSource(entry["name"].get<std::string>(), entry["arguments"], objects, error))
        {
            result.m_Failure = entry["name"].get<std::string>() + ": " + error;
            return result;
        }
        for (const Json& object : objects)
        {
            if (object["class"] != "AnimationClip")
                continue;
            GameClipPaths::Clip clip;
            clip.m_Name = object["name"].get<std::string>();
            Json fields;
            // The expansion leaves a clip as a recipe in "arguments"; its curves, and so their
            // paths, exist once GenerateMotion has filled fields.
            if (!GenerateMotion(object["arguments"], fields, error))
            {
                result.m_Failure = clip.m_Name + ": " + error;
                return result;
            }
            CollectPaths(fields, clip.m_Paths);
            // A clip that names no target counts as an athlete's.
            clip.m_ForPole = object["arguments"].value("target", std::string()) == "pole";
            result.m_Clips.push_back(std::move(clip));
        }
    }
    return result;
}

// The local static is filled on the first call and lives until the process ends, so the reference
// stays good. A failure is kept as well, and later calls see it again.
const GameClipPaths& GameClips()
{
    static const GameClipPaths clips = ExpandGameClipPaths();
    return clips;
}
} // namespace

// Curves bind by path below the Animation's object: a path no athlete has moves nothing, silently.
// Every clip of the game's sources keys only bones every athlete has; the carried pole's clips
// key only the pole.
TEST(DataBuildExpansions, EveryCurveOfTheGamesClipsResolvesOnEveryAthleteAndThePoleClipsOnThePole)
{
    const GameClipPaths& game = GameClips();
    // Checked before the rest, because after a failure the athletes and clips may be incomplete.
    ASSERT_EQ("", game.m_Failure);
    // Without this count, an empty athlete map would let the inner loop below pass with nothing
    // checked.
    ASSERT_EQ(5u, game.m_Athletes.size());

    int athleteClips = 0, poleClips = 0;
    for (const GameClipPaths::Clip& clip : game.m_Clips)
    {
        // A clip with no paths would otherwise pass the loop below untested.
        ASSERT_FALSE(clip.m_Paths.empty()) << clip.m_Name;
        ++(clip.m_ForPole ? poleClips : athleteClips);
        for (const std::string& path : clip.m_Paths)
        {
            if (clip.m_ForPole)
                EXPECT_TRUE(game.m_Pole.count(path)) << clip.m_Name << ": \"" << path << "\"";
            for (const auto& athlete : game.m_Athletes)
            {
                if (!clip.m_ForPole)
                    EXPECT_TRUE(athlete.second.count(path)) << clip.m_Name << " on " << athlete.first << ": " << path;
            }
        }
    }
    // The terms add up to 75. The match is exact, so adding or removing a clip in the game's
    // sources means changing this sum or the pole count.
    EXPECT_EQ(12 + 9 + 9 + 9 + 5 + 10 + 10 + 11, athleteClips);
    EXPECT_EQ(11, poleClips);
}
