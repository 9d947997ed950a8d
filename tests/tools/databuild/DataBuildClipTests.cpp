// Animation clips in the data build: plain clips, compressed clips given with plain rotation
// curves (packed by the clip's own writer), clips made by the "Clip" generator; the engine
// reads them back field for field, and their dumps rebuild byte for byte.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include "Runtime/Animation/AnimationClip.h"
#include "tools/databuild/ClipContent.h"
#include "tools/databuild/DataDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using ClipJson = nlohmann::ordered_json;

// Used as it stands and again with "compressed" added. Each key starts with its time; rotations
// follow it with three Euler angles in degrees, positions and scales with three components, floats
// with one value.
const char* const kClipArguments = R"({
    "sampleRate": 30, "wrapMode": 2,
    "rotations": [{"path": "Hips", "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0], [1.25, 0, 200, 10]]}],
    "positions": [{"path": "Hips", "keys": [[0, 0, 1, 0], [1.25, 0, 1.5, 2]]}],
    "scales": [{"path": "Hips/Leg", "keys": [[0, 1, 1, 1]]}],
    "floats": [{"path": "", "classID": 23, "attribute": "m_Enabled", "keys": [[0, 1], [1, 0]]}],
    "events": [{"time": 0.5, "functionName": "Step", "data": "left", "intParameter": 2}]
})";

// The clip as the engine reads it from a built file.
AnimationClip* ReadBuiltClip(const ReaderView::Object& object)
{
    // The cast holds because the class ID asks for an AnimationClip. The caller must hand the clip
    // to DestroyEngineObject when done.
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
    ReadObjectFromBuffer(*clip, object.m_Bytes);
    clip->AfterLoad(kAfterLoadFromFile);
    return clip;
}
} // namespace

// Puts the same clip into one file in three forms: plain fields, plain fields marked compressed,
// and generator arguments. It then compares them at three levels: the fields and bytes in the
// built file, the objects the engine reads back, and a second build made from the file's dump.
TEST(DataBuildClips, PlainCompressedAndGeneratedClipsBuildLoadAndRebuildFromTheirDumps)
{
    RegisterClassesForDataBuild();
    ClipJson generated;
    std::string error;
    ASSERT_TRUE(GenerateClip(ClipJson::parse(kClipArguments), generated, error)) << error;

    ClipJson compressedArguments = ClipJson::parse(kClipArguments);
    compressedArguments["compressed"] = true;
    ClipJson objects = ClipJson::array();
    objects.push_back({{"class", "AnimationClip"}, {"name", "plain"}, {"fields", generated}});
    ClipJson packed = generated;
    // Sets the flag but leaves m_RotationCurves as plain keys, so packing them is up to the build.
    packed["m_Compressed"] = true;
    objects.push_back({{"class", "AnimationClip"}, {"name", "packed"}, {"fields", packed}});
    objects.push_back(
        {{"class", "AnimationClip"}, {"name", "made"}, {"generator", "Clip"}, {"arguments", compressedArguments}});

    ScratchFolder folder;
    folder.Write("content/build.json", R"({"levels": [{"sharedAssets": ["clips.json"]}]})");
    folder.Write("content/clips.json", ClipJson({{"objects", objects}}).dump(2));
    DataBuild build;
    ASSERT_TRUE(build.Build(folder.Path("content"), error)) << error;
    ASSERT_TRUE(build.Write(folder.Path("Data"), error)) << error;

    const std::string path = folder.Path("Data/sharedassets0.assets");
    ReaderView view;
    ASSERT_TRUE(view.Read(path));
    // Drops objects of other classes. remove_if keeps the order of the rest, so the indexes 0, 1
    // and 2 below stand for plain, packed and made.
    view.m_Objects.erase(std::remove_if(view.m_Objects.begin(), view.m_Objects.end(),
                                        [](const ReaderView::Object& o)
                                        { return o.m_ClassID != kClassIDAnimationClip; }),
                         view.m_Objects.end());
    ASSERT_EQ(3u, view.m_Objects.size());
    // Plain: the content's fields exactly; packed and generated: the rotations packed.
    EXPECT_EQ(generated["m_RotationCurves"], view.m_Objects[0].m_Fields["m_RotationCurves"]);
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(true, view.m_Objects[i].m_Fields["m_Compressed"]);
        EXPECT_TRUE(view.m_Objects[i].m_Fields["m_RotationCurves"].empty());
        EXPECT_EQ(1u, view.m_Objects[i].m_Fields["m_CompressedRotationCurves"].size());
    }
    // The packed copy and the generated compressed clip are the same bytes.
    EXPECT_EQ(view.m_Objects[1].m_Bytes, view.m_Objects[2].m_Bytes);

    // The engine reads every clip back with the fields the build wrote: a plain clip writes
    // its bytes again; a compressed one repacks its decoded rotations (lossy), the rest exact.
    AnimationClip* plain = ReadBuiltClip(view.m_Objects[0]);
    AnimationClip* made = ReadBuiltClip(view.m_Objects[2]);
    std::vector<uint8_t> written;
    WriteObjectToBuffer(*plain, written);
    EXPECT_EQ(view.m_Objects[0].m_Bytes, written);
    {
        WriteObjectToBuffer(*made, written);
        ClassTypeTrees readTrees;
        const ClassTypeTrees::Entry* entry = readTrees.Find(kClassIDAnimationClip, error);
        ASSERT_NE(nullptr, entry) << error;
        // Passes references through as their two raw numbers, so fields can be compared without
        // looking up names. Encode returns false because nothing is encoded here.
        struct ZeroReferences : ReferenceCodec
        {
            bool Encode(const ClipJson&, const std::string&, int32_t&, int32_t&, std::string&) override
            {
                return false;
            }
            ClipJson Decode(int32_t fileID, int32_t pathID) override
            {
                return {{"fileID", fileID}, {"pathID", pathID}};
            }
        } references;
        ClipJson reread;
        ASSERT_TRUE(DecodeObjectFields(entry->m_Tree, written.data(), written.size(), references, reread, error))
            << error;
        ClipJson built = view.m_Objects[2].m_Fields;
        // Key times must survive the second packing exactly, so they are compared before the
        // packed curves are taken out of both sides. What remains after that must match in full.
        EXPECT_EQ(built["m_CompressedRotationCurves"][0]["m_Times"],
                  reread["m_CompressedRotationCurves"][0]["m_Times"]);
        built.erase("m_CompressedRotationCurves");
        reread.erase("m_CompressedRotationCurves");
        EXPECT_EQ(built, reread);
    }
    ASSERT_EQ(1u, made->GetRotationCurves().size());
    // These refer into the two clips, so they must not be used once the clips are destroyed below.
    const AnimationCurveQuat& exact = plain->GetRotationCurves()[0].curve;
    const AnimationCurveQuat& lossy = made->GetRotationCurves()[0].curve;
    ASSERT_EQ(3, lossy.GetKeyCount());
    for (int k = 0; k < 3; ++k)
    {
        // Packing loses precision, hence the tolerance. Comparing component by component also
        // needs the same sign on both sides, since q and -q are one rotation.
        EXPECT_NEAR(exact.GetKey(k).time, lossy.GetKey(k).time, 0.01f);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(exact.GetKey(k).value[c], lossy.GetKey(k).value[c], 0.01f) << k << " " << c;
    }
    // Quaternion.Euler(0, 90, 0) at 0.5 s, turned into the hemisphere of its neighbours.
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(exact.GetKey(1).value.y), 1e-6f);
    // The dot product of two neighbouring keys, positive when they lie in the same hemisphere. Key
    // 1 turns 90 degrees about y alone, which is (0, sin 45, 0, cos 45) up to sign, so the x and z
    // terms are zero and left out.
    EXPECT_LT(0.0f,
              exact.GetKey(1).value.y * exact.GetKey(2).value.y + exact.GetKey(1).value.w * exact.GetKey(2).value.w);
    EXPECT_EQ(30.0f, made->GetSampleRate());
    EXPECT_EQ(2, made->GetWrapMode());
    // The range ends at the latest key of the clip: rotations and positions run to 1.25, floats to
    // 1.
    EXPECT_EQ(std::make_pair(0.0f, 1.25f), plain->GetRange());
    ASSERT_EQ(1u, plain->GetEvents().size());
    EXPECT_EQ("left", plain->GetEvents()[0].data);
    EXPECT_EQ(1u, plain->GetFloatCurves().size());
    DestroyEngineObject(plain);
    DestroyEngineObject(made);

    // The dump, fed back, is stored as it stands.
    ClassTypeTrees trees;
    std::vector<std::string> warnings;
    ClipJson dump;
    ASSERT_TRUE(DumpSerializedFile(path, trees, dump, warnings, error)) << error;
    folder.Write("dumped/clips.json", dump.dump(2));
    // The same manifest as before, with the dump in place of the written clips, so the outputs
    // line up file by file.
    folder.Write("dumped/build.json", R"({"levels": [{"sharedAssets": ["clips.json"]}]})");
    DataBuild rebuild;
    ASSERT_TRUE(rebuild.Build(folder.Path("dumped"), error)) << error;
    // Checked first because the loop indexes both lists with the same i.
    ASSERT_EQ(build.GetFiles().size(), rebuild.GetFiles().size());
    for (size_t i = 0; i < build.GetFiles().size(); ++i)
        EXPECT_EQ(build.GetFiles()[i].m_Bytes, rebuild.GetFiles()[i].m_Bytes) << build.GetFiles()[i].m_Name;
}

TEST(DataBuildClips, BadClipArgumentsAreRefusedWithTheReason)
{
    RegisterClassesForDataBuild();
    // The message is a fragment that may stand anywhere in the error. In the rotations row the key
    // [0, 1, 2] has 3 numbers, where a time and three angles make 4.
    struct Case
    {
        const char* arguments;
        const char* message;
    } cases[] = {
        {R"({"speed": 1})", "unknown argument \"speed\""},
        {R"({"compressed": 1})", "\"compressed\" true or false"},
        {R"({"rotations": [{"path": "a", "keys": [[0, 1, 2]]}]})", "rotations[0]: every key is an array of 4 numbers"},
        {R"({"floats": [{"path": "a", "keys": [[0, 1]]}]})", "floats[0]: expected a \"classID\" number"},
        {R"({"events": [{"time": 1, "functionName": 3}]})", "events[0]: expected"},
    };
    for (const Case& c : cases)
    {
        ClipJson fields;
        std::string error;
        EXPECT_FALSE(GenerateClip(ClipJson::parse(c.arguments), fields, error)) << c.arguments;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
}
