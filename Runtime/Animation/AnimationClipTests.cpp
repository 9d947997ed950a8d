// Tests of the animation clip: range and its cache, the change hook, curve setting and removal
// with their messages, events, cropping, and the serialized form (exact bytes, a committed type
// tree, round trips, compressed rotation curves and damaged packed records).
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"
#include "tests/TypeTreeText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// These tests drive real clip objects through a fixture that registers the engine classes,
// installs a recording hook and destroys the clips a test created. The hook appends its arguments
// to one process-wide list, so a test clears that list before the step whose notifications it
// counts. Range, curve and event tests compare the clip's state and the recorded calls after
// successive changes, with later expectations resting on earlier ones. Serialization tests send a
// clip through a byte buffer into a second clip, then compare bytes or curves. Where messages
// matter, a log capture is drained between steps.
struct ClipHookCall
{
    AnimationClip* clip;
    // Points at the list inside the clip, so it may be compared with GetUserList() while the clip
    // lives but must not be followed once the clip is destroyed.
    AnimationClip::UserList* users;
};
// Static because the hook is a plain function pointer with no context argument, which leaves the
// recorder nowhere else to store its calls.
std::vector<ClipHookCall> s_ClipHookCalls;

// Stores the pointers without following them: during destruction the hook arrives with a null
// clip, and that call has to be recorded too.
void RecordClipChange(AnimationClip* clip, AnimationClip::UserList& users)
{
    s_ClipHookCalls.push_back(ClipHookCall{clip, &users});
}

// Each pair is (time, value): {0.5f, 0.3f} adds the value 0.3 at 0.5 seconds.
AnimationCurveFloat ClipFloatCurve(std::vector<std::pair<float, float>> keys)
{
    AnimationCurveFloat curve;
    for (const auto& key : keys)
        curve.AddKey(key.first, key.second);
    return curve;
}

// Fields other than the time and function name keep their defaults, so the object reference is
// null; the byte check of a null reference in the plain round-trip test relies on this.
AnimationEvent ClipEvent(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

class AnimationClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        // Drops what the previous test left behind: its TearDown destroys clips while the recorder
        // is still installed, and those destructions are recorded as well.
        s_ClipHookCalls.clear();
        SetAnimationClipChangedHook(RecordClipChange);
    }
    void TearDown() override
    {
        // Clips go before the hook is removed, because destroying a clip still calls it. A test
        // that destroys a clip itself must first take it out of m_Clips, or it would be destroyed
        // twice here.
        for (AnimationClip* clip : m_Clips)
            DestroyEngineObject(clip);
        SetAnimationClipChangedHook(nullptr);
    }
    // The fixture keeps the pointer and destroys the clip in TearDown, so callers don't free it.
    AnimationClip* NewClip()
    {
        m_Clips.push_back(ObjectDynamicCast<AnimationClip>(
            CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault)));
        return m_Clips.back();
    }
    // A clip with one curve of every kind, an event, and keys with all three infinity codes.
    AnimationClip* FullClip(bool compressed)
    {
        AnimationClip* clip = NewClip();
        clip->SetName("run");
        clip->SetCompressed(compressed);
        clip->SetSampleRate(30.0f);
        clip->SetWrapMode(2);
        // The x and w keys share their times, and together they make nearly unit rotations: at 0.5
        // seconds, 0.3² + 0.95² = 0.9925. The times are whole hundredths of a second (0, 50, 125),
        // which the compression test depends on.
        const AnimationCurveFloat x = ClipFloatCurve({{0.0f, 0.1f}, {0.5f, 0.3f}, {1.25f, -0.2f}});
        const AnimationCurveFloat w = ClipFloatCurve({{0.0f, 0.99f}, {0.5f, 0.95f}, {1.25f, 0.97f}});
        // The two "hips" calls fill components of a single curve, and "hips/leg" starts another.
        // The rotation list therefore holds two curves, "hips" at index 0 and "hips/leg" at index
        // 1; later tests use these indices. Both attribute spellings, with and without the m_
        // prefix, are exercised.
        clip->SetCurve("hips", kClassIDTransform, 0, "localRotation.x", &x);
        clip->SetCurve("hips", kClassIDTransform, 0, "localRotation.w", &w);
        clip->SetCurve("hips/leg", kClassIDTransform, 0, "m_LocalRotation.w", &w);
        clip->SetCurve("hips", kClassIDTransform, 0, "localPosition.y", &x);
        clip->SetCurve("", kClassIDTransform, 0, "m_LocalScale.z", &w);
        clip->SetCurve("hips", 114, 0, "speed", &x);
        // Written straight into the curves, so these edits call no hook. The codes 0, 1 and 2
        // differ so that a swapped or lost code shows up after a round trip.
        clip->GetRotationCurves()[0].curve.m_PreInfinity = 0;
        clip->GetRotationCurves()[0].curve.m_PostInfinity = 1;
        clip->GetRotationCurves()[1].curve.m_PreInfinity = 2;
        AnimationEvent event = ClipEvent(0.5f, "Step");
        event.data = "left";
        event.floatParameter = 1.5f;
        event.intParameter = -3;
        event.messageOptions = 1;
        clip->AddEvent(event);
        return clip;
    }
    std::vector<uint8_t> Bytes(AnimationClip& clip)
    {
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(clip, bytes);
        return bytes;
    }
    AnimationClip* Read(const std::vector<uint8_t>& bytes)
    {
        AnimationClip* clip = NewClip();
        ReadObjectFromBuffer(*clip, bytes);
        // A new clip caches the range (0, 0), and filling its curves from bytes doesn't go through
        // SetCurve. AfterLoad marks the cache stale, so that GetRange measures the curves just
        // read.
        clip->AfterLoad(kAfterLoadFromFile);
        return clip;
    }

    std::vector<AnimationClip*> m_Clips;
};
} // namespace

TEST_F(AnimationClipTest, RangeCoversCurvesAndEventsAndIsCachedUntilNotified)
{
    AnimationClip* clip = NewClip();
    EXPECT_EQ(std::make_pair(0.0f, 0.0f), clip->GetRange()); // constructed, never notified
    clip->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), clip->GetRange());
    EXPECT_EQ(1.0f, clip->GetLength());

    clip->AddEvent(ClipEvent(2.0f, "A"));
    // With a single event and no curves, start and end coincide. The (0, 1) default is a fallback
    // for a clip with nothing in it and isn't merged into a real range.
    EXPECT_EQ(std::make_pair(2.0f, 2.0f), clip->GetRange());

    AnimationClip* full = NewClip();
    const AnimationCurveFloat curve = ClipFloatCurve({{0.5f, 0.0f}, {3.0f, 1.0f}});
    full->SetCurve("a", kClassIDTransform, 0, "localPosition.x", &curve);
    full->AddEvent(ClipEvent(4.0f, "Late"));
    full->AddEvent(ClipEvent(0.2f, "Early"));
    // The curve spans 0.5 to 3 and the events 0.2 to 4, so both ends come from the events. Adding
    // "Late" before "Early" also shows that the start is taken after sorting.
    EXPECT_EQ(std::make_pair(0.2f, 4.0f), full->GetRange());
    EXPECT_EQ(4.0f, full->GetLength());

    // The wrap-mode setter notifies nobody and keeps the cache.
    s_ClipHookCalls.clear();
    full->SetWrapMode(4);
    // The accessor hands out the curve itself, so moving the key to 9 seconds bypasses
    // notification. GetRange keeps answering 4 until NotifyChanged marks the cache stale; code
    // that edits curves this way has to notify afterwards.
    full->GetPositionCurves()[0].curve.GetKey(1).time = 9.0f;
    EXPECT_EQ(std::make_pair(0.2f, 4.0f), full->GetRange());
    EXPECT_TRUE(s_ClipHookCalls.empty());
    // Continuity calls the hook alone: the range cache stays.
    full->EnsureQuaternionContinuity();
    ASSERT_EQ(1u, s_ClipHookCalls.size());
    EXPECT_EQ(full, s_ClipHookCalls[0].clip);
    EXPECT_EQ(&full->GetUserList(), s_ClipHookCalls[0].users);
    EXPECT_EQ(std::make_pair(0.2f, 4.0f), full->GetRange());
    full->NotifyChanged();
    EXPECT_EQ(std::make_pair(0.2f, 9.0f), full->GetRange());
}

TEST_F(AnimationClipTest, EventsGoBeforeEqualTimesAndDestructionTellsTheUsers)
{
    AnimationClip* clip = NewClip();
    clip->AddEvent(ClipEvent(1.0f, "First"));
    clip->AddEvent(ClipEvent(1.0f, "Second"));
    clip->AddEvent(ClipEvent(0.5f, "Earlier"));
    ASSERT_EQ(3u, clip->GetEvents().size());
    EXPECT_EQ("Earlier", clip->GetEvents()[0].functionName);
    // "Second" was added later at the same time 1.0, yet stands before "First": among equal times
    // the newest event comes first.
    EXPECT_EQ("Second", clip->GetEvents()[1].functionName);
    EXPECT_EQ(3u, s_ClipHookCalls.size());

    s_ClipHookCalls.clear();
    // Taken out of the fixture's list first, since the clip is destroyed here and TearDown would
    // otherwise destroy it again.
    m_Clips.pop_back();
    DestroyEngineObject(clip);
    ASSERT_EQ(1u, s_ClipHookCalls.size());
    EXPECT_EQ(nullptr, s_ClipHookCalls[0].clip);
}

TEST_F(AnimationClipTest, SetCurveMessagesAndNotifications)
{
    LogCapture log;
    AnimationClip* clip = NewClip();
    const AnimationCurveFloat curve = ClipFloatCurve({{0.0f, 1.0f}, {1.0f, 2.0f}});
    struct Case
    {
        const char* path;
        int classID;
        const char* attribute;
        bool withCurve;
        const char* message; // empty: none
        // Logging a message and notifying are independent. Assigning to a bad component, such as
        // "localPosition.w", logs and still calls the hook, whereas removing a single component
        // logs and leaves the users untold. Removing a curve that doesn't exist does neither.
        bool notifies;
        // List sizes after the row has run. The rows share one clip, so the counts carry over and
        // the order matters: "m_LocalRotation" with a curve is reported as invalid but still
        // leaves a curve for "b", taking rotations from 1 to 2, and a later row removes it.
        // Setting "m_Enabled" twice for class 4 replaces the curve, while class 23 adds a second
        // one under the same path and attribute.
        size_t rotations, positions, scales, floats;
    } cases[] = {
        {"a", -1, "m_LocalRotation.x", true, "Can't assign curve because the type does not inherit from Component.",
         false, 0, 0, 0, 0},
        {"a", 4, "m_LocalRotation.w", true, "", true, 1, 0, 0, 0},
        {"a", 4, "localRotation.x", true, "", true, 1, 0, 0, 0},
        {"b", 4, "m_LocalRotation", true,
         "Can't assign curve because m_LocalRotation is not a valid Transform property.", true, 2, 0, 0, 0},
        {"a", 4, "m_LocalRotation.x", false,
         "Can't remove individual animation rotation curve m_LocalRotation.x you must remove the entire animation "
         "curve with m_LocalRotation.",
         false, 2, 0, 0, 0},
        {"b", 4, "localRotation", false, "", true, 1, 0, 0, 0},
        {"a", 4, "m_LocalPosition.z", true, "", true, 1, 1, 0, 0},
        {"a", 4, "localPosition.w", true,
         "Can't assign curve because localPosition.w is not a valid Transform property.", true, 1, 1, 0, 0},
        {"a", 4, "m_LocalPosition.x", false,
         "Can't remove individual position animation curve m_LocalPosition.x you must remove the entire animation "
         "curve with m_LocalPosition.",
         false, 1, 1, 0, 0},
        {"a", 4, "localPosition", false, "", true, 1, 0, 0, 0},
        {"nobody", 4, "localPosition", false, "", false, 1, 0, 0, 0},
        {"a", 4, "localScale.y", true, "", true, 1, 0, 1, 0},
        {"a", 4, "m_LocalScale.y", false,
         "Can't remove individual scale animation curve m_LocalScale.y you must remove the entire animation curve "
         "with m_LocalScale.",
         false, 1, 0, 1, 0},
        {"a", 4, "m_Enabled", true, "", true, 1, 0, 1, 1},
        {"a", 4, "m_Enabled", true, "", true, 1, 0, 1, 1},
        {"a", 23, "m_Enabled", true, "", true, 1, 0, 1, 2},
        {"a", 23, "m_Enabled", false, "", true, 1, 0, 1, 1},
        {"a", 23, "m_Enabled", false, "", false, 1, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        s_ClipHookCalls.clear();
        clip->SetCurve(c.path, c.classID, 0, c.attribute, c.withCurve ? &curve : nullptr);
        // Taking the lines also empties the capture, so the next row sees just its own messages.
        const std::vector<std::string> lines = log.Take();
        if (c.message[0] == '\0')
            EXPECT_TRUE(lines.empty()) << c.attribute;
        else
        {
            ASSERT_EQ(1u, lines.size()) << c.attribute;
            EXPECT_EQ(c.message, lines[0]);
        }
        EXPECT_EQ(c.notifies ? 1u : 0u, s_ClipHookCalls.size()) << c.path << " " << c.attribute;
        EXPECT_EQ(c.rotations, clip->GetRotationCurves().size()) << c.attribute;
        EXPECT_EQ(c.positions, clip->GetPositionCurves().size()) << c.attribute;
        EXPECT_EQ(c.scales, clip->GetScaleCurves().size()) << c.attribute;
        EXPECT_EQ(c.floats, clip->GetFloatCurves().size()) << c.attribute;
    }
    // "m_LocalRotation.w" then ".x" wrote into one curve for path "a".
    const AnimationCurveQuat& rotation = clip->GetRotationCurves()[0].curve;
    // Both components hold 1, the source curve's value at time 0, so writing x left the w written
    // earlier intact.
    EXPECT_EQ(1.0f, rotation.GetKey(0).value.x);
    EXPECT_EQ(1.0f, rotation.GetKey(0).value.w);
    // Class 4's curve is the one left, so removal matched the class as well as the path and
    // attribute.
    EXPECT_EQ(kClassIDTransform, clip->GetFloatCurves()[0].classID);

    s_ClipHookCalls.clear();
    clip->ClearCurves();
    EXPECT_TRUE(clip->GetRotationCurves().empty() && clip->GetFloatCurves().empty());
    EXPECT_EQ(1u, s_ClipHookCalls.size());
}

TEST_F(AnimationClipTest, CropKeepsTheFrameRangeAndDropsEmptiedCurves)
{
    AnimationClip* clip = NewClip();
    clip->SetSampleRate(10.0f);
    const AnimationCurveFloat one = ClipFloatCurve({{0.5f, 1.0f}});
    const AnimationCurveFloat ramp = ClipFloatCurve({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});
    clip->SetCurve("", 23, 0, "single", &one);
    clip->SetCurve("", 23, 0, "ramp", &ramp);
    clip->SetCurve("", kClassIDTransform, 0, "localRotation.w", &ramp);
    // Set to repeat beforehand so that the clamp expected after cropping is a visible change.
    // "ramp" is at index 1 here and moves to 0 once "single" is dropped.
    clip->GetFloatCurves()[1].curve.m_PostInfinity = kInfinityRepeat;
    s_ClipHookCalls.clear();
    // The limits are given in reverse on purpose; the smaller frame counts as the start. At 10
    // frames per second, frames 10 to 20 are 1 to 2 seconds, so the lone key of "single" at 0.5
    // falls outside and its curve disappears.
    clip->CropToFrameRange(20, 10, true);
    EXPECT_TRUE(s_ClipHookCalls.empty());
    ASSERT_EQ(1u, clip->GetFloatCurves().size());
    const AnimationCurveFloat& cropped = clip->GetFloatCurves()[0].curve;
    EXPECT_EQ("ramp", clip->GetFloatCurves()[0].attribute);
    EXPECT_EQ(kInfinityClamp, cropped.m_PostInfinity);
    ASSERT_EQ(3, cropped.GetKeyCount()); // frames 10, 20 and the loop frame 11 / 10
    EXPECT_EQ(0.0f, cropped.GetKey(0).time);
    EXPECT_FLOAT_EQ(1.1f, cropped.GetKey(2).time);
    // The loop frame repeats the first key's value one frame past the end, so playback can wrap
    // without a jump.
    EXPECT_EQ(cropped.GetKey(0).value, cropped.GetKey(2).value);
    ASSERT_EQ(1u, clip->GetRotationCurves().size());
}

TEST_F(AnimationClipTest, EmptyClipWritesTheFortyFourByteLayout)
{
    AnimationClip* clip = NewClip();
    clip->SetName("run");
    const std::vector<uint8_t> bytes = Bytes(*clip);
    // 60.0f in little-endian order (0x42700000), the sample rate a new clip starts with.
    const uint8_t sixty[4] = {0x00, 0x00, 0x70, 0x42};
    std::vector<uint8_t> expected = {3, 0, 0, 0, 'r', 'u', 'n', 0, 0, 0, 0, 0};
    // Five empty list counts of 4 bytes. Before them stand the name (4 + 3 + 1 padding) and the
    // flag padded to 4, after them the rate, the wrap mode and the event count: 12 + 20 + 4 + 8 =
    // 44.
    expected.insert(expected.end(), 20, 0);
    expected.insert(expected.end(), sixty, sixty + 4);
    expected.insert(expected.end(), 8, 0);
    EXPECT_EQ(expected, bytes);
}

TEST_F(AnimationClipTest, TypeTreeMatchesTheCommittedFile)
{
    AnimationClip* clip = NewClip();
    TypeTree tree;
    GenerateTypeTree(*clip, tree, 0);
    const std::string text = TypeTreeText(tree);
    const std::string path = std::string(ORVIK_SOURCE_DIR) + "/tests/animation/AnimationClipTypeTree.txt";
    // With the variable set, the file is rewritten from the current tree and the comparison below
    // then passes trivially, so the changed file needs to be looked at before it is committed. The
    // temporary stream closes at the end of the statement, before the file is opened for reading.
    if (std::getenv("ORVIK_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << text;
    std::ifstream golden(path, std::ios::binary);
    ASSERT_TRUE(golden.good()) << path;
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(expected.str(), text);
}

TEST_F(AnimationClipTest, PlainClipsRoundTripByteForByte)
{
    AnimationClip* clip = FullClip(false);
    AnimationEvent withObject = ClipEvent(0.75f, "Hit");
    // The clip's own instance ID serves as a reference that isn't null. At 0.75 seconds the event
    // sorts after "Step" at 0.5, hence index 1 in the copy.
    withObject.objectReferenceParameter = PPtr<Object>::FromInstanceID(clip->GetInstanceID());
    clip->AddEvent(withObject);
    const std::vector<uint8_t> bytes = Bytes(*clip);
    AnimationClip* copy = Read(bytes);
    EXPECT_EQ(bytes, Bytes(*copy));
    EXPECT_EQ(clip->GetRange(), copy->GetRange());
    EXPECT_EQ(clip->GetInstanceID(), copy->GetEvents()[1].objectReferenceParameter.GetInstanceID());
    EXPECT_EQ("left", copy->GetEvents()[0].data);

    // A null object reference writes m_FileID 0 and m_PathID 0, right after the data string.
    AnimationClip* bare = NewClip();
    bare->AddEvent(ClipEvent(1.0f, "F"));
    const std::vector<uint8_t> bareBytes = Bytes(*bare);
    // name, flag, five counts, rate, wrap, event count, time, "F", "" then the reference.
    const size_t reference = 4 + 4 + 20 + 4 + 4 + 4 + 4 + 8 + 4;
    // The offset adds up to 56. This check must stop the test on short output, because the
    // iterators below would otherwise run past the end.
    ASSERT_GE(bareBytes.size(), reference + 8);
    EXPECT_EQ(std::vector<uint8_t>(8, 0),
              std::vector<uint8_t>(bareBytes.begin() + reference, bareBytes.begin() + reference + 8));
}

TEST_F(AnimationClipTest, CompressedCopiesQuantizeTimesAndKeepCodes)
{
    AnimationClip* clip = FullClip(true);
    const std::vector<uint8_t> bytes = Bytes(*clip);
    AnimationClip* copy = Read(bytes);
    EXPECT_TRUE(copy->GetCompressed());
    ASSERT_EQ(2u, copy->GetRotationCurves().size());
    for (size_t i = 0; i < 2; ++i)
    {
        const AnimationCurveQuat& curve = copy->GetRotationCurves()[i].curve;
        ASSERT_EQ(3, curve.GetKeyCount());
        for (int k = 0; k < 3; ++k)
        {
            // Packed times come back as whole hundredths of a second, so 1.25 seconds has to read
            // as 125 within float error.
            const float centiseconds = curve.GetKey(k).time * 100.0f;
            EXPECT_NEAR(std::round(centiseconds), centiseconds, 1e-3f);
            EXPECT_NEAR(clip->GetRotationCurves()[i].curve.GetKey(k).value.x, curve.GetKey(k).value.x, 0.01f);
        }
    }
    EXPECT_EQ(0, copy->GetRotationCurves()[0].curve.m_PreInfinity);
    EXPECT_EQ(1, copy->GetRotationCurves()[0].curve.m_PostInfinity);
    EXPECT_EQ(2, copy->GetRotationCurves()[1].curve.m_PreInfinity);
    EXPECT_EQ("hips/leg", copy->GetRotationCurves()[1].path);
    // The other curves are exact; a compressed clip's bytes are stable once packed.
    EXPECT_EQ(clip->GetFloatCurves()[0].curve.GetKey(1).value, copy->GetFloatCurves()[0].curve.GetKey(1).value);
    // Compares the second and third generation, not the original: packing is lossy, but packing
    // values that were already unpacked once must give the same bytes.
    EXPECT_EQ(Bytes(*copy), Bytes(*Read(Bytes(*copy))));
}

TEST_F(AnimationClipTest, CompressedReadsKeepOnlyTheDecodedCurves)
{
    // The flag set and a plain rotation list before the packed one: only the packed one counts.
    AnimationClip* plain = FullClip(false);
    AnimationClip* packed = FullClip(true);
    // One plain curve against two packed ones makes the outcomes distinguishable: keeping the
    // plain list would give 1 curve, appending to it 3, and replacing it 2.
    plain->GetRotationCurves().resize(1);
    const std::vector<uint8_t> withRotation = Bytes(*plain);
    plain->GetRotationCurves().clear();
    // The size difference is the one record alone, since an empty list still writes its 4-byte
    // count; adding 4 brings that count back in.
    const size_t listSize = withRotation.size() - Bytes(*plain).size() + 4; // count and one record
    const size_t header = 4 + 4 + 4;                                        // "run", the flag
    const std::vector<uint8_t> packedBytes = Bytes(*packed);
    // Spliced in order: the packed clip's header with the flag set, the plain clip's rotation
    // list, then the rest of the packed clip. Both clips are named "run", so the header has the
    // same length in each. The + 4 in the last step skips the packed clip's own empty plain list.
    std::vector<uint8_t> mixed(packedBytes.begin(), packedBytes.begin() + header);
    mixed.insert(mixed.end(), withRotation.begin() + header, withRotation.begin() + header + listSize);
    mixed.insert(mixed.end(), packedBytes.begin() + header + 4, packedBytes.end());
    AnimationClip* read = Read(mixed);
    ASSERT_EQ(2u, read->GetRotationCurves().size());
    EXPECT_EQ("hips/leg", read->GetRotationCurves()[1].path);
}

TEST_F(AnimationClipTest, NegativeTimesAreReportedOncePerWrite)
{
    LogCapture log;
    AnimationClip* clip = NewClip();
    clip->SetName("jump");
    clip->SetCompressed(true);
    const AnimationCurveFloat early = ClipFloatCurve({{-0.5f, 1.0f}, {1.0f, 0.5f}});
    clip->SetCurve("a", kClassIDTransform, 0, "localRotation.w", &early);
    clip->SetCurve("b", kClassIDTransform, 0, "localRotation.w", &early);
    const std::vector<uint8_t> bytes = Bytes(*clip);
    std::vector<LogCapture::Entry> entries = log.TakeEntries();
    // Both curves start at -0.5, yet one write gives one message, at plain log level.
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Animation Clip jump contains negative time keys. This may cause your animation to look wrong, as "
              "negative time keys are not supported in compressed animation clips!",
              entries[0].message);
    EXPECT_EQ(kLogTypeLog, entries[0].type);
    AnimationClip* copy = Read(bytes);
    // The whole curve moves so that its first key lands on 0: -0.5 becomes 0 and 1.0 becomes 1.5,
    // which keeps the spacing between keys.
    EXPECT_EQ(0.0f, copy->GetRotationCurves()[0].curve.GetKey(0).time);
    EXPECT_NEAR(1.5f, copy->GetRotationCurves()[0].curve.GetKey(1).time, 1e-6f);
    Bytes(*clip);
    // The earlier entries were already taken, so this line comes from the second write: the report
    // isn't suppressed after the first time.
    EXPECT_EQ(1u, log.Take().size());
}

TEST_F(AnimationClipTest, DamagedPackedRecordsLoadWithoutKeys)
{
    LogCapture log;
    AnimationClip* clip = NewClip();
    clip->SetName("walk");
    std::vector<CompressedAnimationCurve> records(2);
    RotationCurveKeys keys;
    keys.path = "spine";
    keys.keys.resize(2);
    for (RotationKey& key : keys.keys)
    {
        // The key's index in the vector becomes its time, giving 0 and 1 seconds.
        key.time = static_cast<float>(&key - keys.keys.data());
        key.value = Quaternionf::identity();
        key.inSlope = key.outSlope = Quaternionf(0, 0, 0, 0);
    }
    for (CompressedAnimationCurve& record : records)
        record.EncodeRotationCurve(keys);
    struct Damage
    {
        const char* what;
        // Captureless lambdas convert to this plain function pointer. Each one makes a packed
        // array inconsistent with the record's two keys or with its own data.
        void (*apply)(CompressedAnimationCurve&);
    } damages[] = {
        {"values", [](CompressedAnimationCurve& r) { r.m_Values.m_NumItems = 3; }},
        {"slopes", [](CompressedAnimationCurve& r) { r.m_Slopes.m_NumItems = 5; }},
        {"bit size", [](CompressedAnimationCurve& r) { r.m_Times.m_BitSize = 40; }},
        {"short data", [](CompressedAnimationCurve& r) { r.m_Values.m_Data.resize(3); }},
    };
    for (const Damage& damage : damages)
    {
        // A fresh copy for each case, so that one kind of damage doesn't carry over into the next.
        std::vector<CompressedAnimationCurve> damaged = records;
        damage.apply(damaged[0]);
        damage.apply(damaged[1]);
        clip->DecompressRotationCurves(damaged);
        // A damaged record keeps its place and path but gets no keys, so the indices of the other
        // curves don't shift. The count staying at 2 from case to case also shows that
        // decompressing replaces the previous curves.
        ASSERT_EQ(2u, clip->GetRotationCurves().size()) << damage.what;
        EXPECT_EQ(0, clip->GetRotationCurves()[0].curve.GetKeyCount()) << damage.what;
        EXPECT_EQ("spine", clip->GetRotationCurves()[0].path) << damage.what;
        const std::vector<std::string> lines = log.Take();
        // Both records are damaged, but one call logs a single line, and that line names the clip.
        ASSERT_EQ(1u, lines.size()) << damage.what;
        EXPECT_NE(std::string::npos, lines[0].find("walk")) << damage.what;
    }
    // The untouched records decode with their keys and no message, so the failures above came from
    // the damage and left nothing behind in the clip.
    clip->DecompressRotationCurves(records);
    EXPECT_EQ(2, clip->GetRotationCurves()[1].curve.GetKeyCount());
    EXPECT_TRUE(log.Take().empty());
}
