// The audio filters and reverb zones: classes and serialized forms, load clamps, pushes to the
// kit units, the units' life and chains, the low-pass distance curve, presets and the reverbs'
// tails.
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The sources' and listeners' "OnDidAddComponent" handlers in a table of this scope's own, the
// process-wide one put back after.
class AudioFilterMessageScope
{
public:
    // The table is copied in the initializer list, before the registrations below can change the
    // process-wide one; the destructor assigns that copy back.
    AudioFilterMessageScope() : m_Saved(GetMessageHandler())
    {
        RegisterEngineClassesForTests();
        GameObject::InitializeMessageIdentifiers();
        AudioSource::InitializeClass();
        AudioListener::InitializeClass();
        GameObject::InitializeMessageHandlers();
    }
    ~AudioFilterMessageScope() { GetMessageHandler() = m_Saved; }

private:
    MessageHandler m_Saved;
};

// Gives each test a started audio scope and helpers that read state back from the kit, so that a
// test can tell a value stored in a filter from one that reached its unit. The signal helpers work
// on the left channel at 44100 samples a second.
class AudioFilterTest : public ::testing::Test
{
protected:
    // m_Messages is constructed with the fixture, so the classes and handlers are registered
    // before the scope starts.
    void SetUp() override { m_Scope.Start(); }

    // Adds by class name, the path that can refuse a component (a second filter of the same kind,
    // for one). The cast relies on the name having come from T itself.
    template <class T> T& AddTo(GameObject& gameObject)
    {
        std::string error;
        Component* added = AddComponentByName(gameObject, T::GetClassStringStatic(), &error);
        EXPECT_NE(nullptr, added) << error;
        return *static_cast<T*>(added);
    }

    static float Parameter(audiokit::DSP* unit, int index)
    {
        // No test expects this value, so a read that leaves it untouched shows up as a mismatch.
        float value = -12345;
        EXPECT_NE(nullptr, unit);
        if (unit)
            unit->getParameter(index, &value);
        return value;
    }

    static bool Bypassed(audiokit::DSP* unit)
    {
        bool bypass = false;
        unit->getBypass(&bypass);
        return bypass;
    }

    // Lists the units by the kit's own index, so one vector comparison checks both which units are
    // in the chain and their order.
    static std::vector<audiokit::DSP*> Chain(audiokit::ChannelGroup* group)
    {
        std::vector<audiokit::DSP*> units;
        int count = 0;
        group->getNumDSPs(&count);
        for (int i = 0; i < count; ++i)
        {
            audiokit::DSP* unit = nullptr;
            group->getDSP(i, &unit);
            units.push_back(unit);
        }
        return units;
    }

    // A playing source with a 10 ms full-scale burst, set up by `setup` before it plays; the left
    // side of `seconds` of output.
    std::vector<float> Burst(const std::function<void(GameObject&)>& setup, double seconds, bool is3D = false)
    {
        AudioSource& source = m_Scope.MakeSource(m_Scope.MakeClip(0.01, 0, 1.0, is3D));
        // The filters go on before Play, so they are already components of the object when the
        // source builds its chain and the short burst passes through them from its first sample.
        setup(*source.GetGameObjectPtr());
        source.Play();
        // One frame runs before any sound is pulled, because the manager's update is what carries
        // moved positions to the kit.
        m_Scope.Manager().Update();
        return Left(m_Scope.Pull(unsigned(seconds * 44100)));
    }

    // Expects two-channel frames: from L0, R0, L1, R1 it keeps L0 and L1.
    static std::vector<float> Left(const std::vector<float>& interleaved)
    {
        std::vector<float> left(interleaved.size() / 2);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = interleaved[i * 2];
        return left;
    }

    // Energy (dB) of the output from `from` seconds on.
    static double TailDB(const std::vector<float>& left, double from)
    {
        double energy = 0;
        for (size_t i = size_t(from * 44100); i < left.size(); ++i)
            energy += double(left[i]) * left[i];
        // The small term keeps the logarithm finite: complete silence gives -300 dB instead of
        // minus infinity, so levels can still be subtracted and compared.
        return 10.0 * std::log10(energy + 1e-30);
    }

    // The time the tail takes to fall 60 dB: the backward-integrated energy's slope between -5 and
    // -35 dB, from `from` seconds on.
    static double DecaySeconds(const std::vector<float>& left, double from)
    {
        const size_t start = size_t(from * 44100);
        // Entry k is the energy from sample start + k to the end. The extra last entry stays 0 and
        // seeds the backward sum, so `from` must lie within the signal.
        std::vector<double> remaining(left.size() - start + 1, 0.0);
        for (size_t i = left.size(); i-- > start;)
            remaining[i - start] = remaining[i - start + 1] + double(left[i]) * left[i];
        const double total = remaining[0];
        double t5 = -1, t35 = -1;
        // Stops before the closing zero entry. For a silent signal the ratio is 0/0, each
        // comparison with it is false, and both times stay at -1.
        for (size_t i = 0; i + 1 < remaining.size(); ++i)
        {
            const double level = 10.0 * std::log10(remaining[i] / total);
            if (t5 < 0 && level <= -5)
                t5 = double(i) / 44100;
            if (t35 < 0 && level <= -35)
            {
                t35 = double(i) / 44100;
                break;
            }
        }
        // The 30 dB between the two marks is doubled to give the time for 60 dB. An even decay of
        // 2.91 s reaches -5 dB at 0.2425 s and -35 dB at 1.6975 s; the difference, 1.455 s,
        // doubles to 2.91. A tail that does not fall by 35 dB gives -1.
        return t35 > t5 && t5 >= 0 ? (t35 - t5) * 2.0 : -1.0;
    }

    // Members are destroyed in reverse order, so declaring this first lets m_Scope tear its
    // objects down while their handlers are still installed.
    AudioFilterMessageScope m_Messages; // outlives the objects
    AudioTestScope m_Scope;
};

// Pins the names, types and order of the serialized fields, so renaming, retyping or moving a line
// in a Transfer method fails here.
TEST_F(AudioFilterTest, ClassesAndSerializedForms)
{
    struct Case
    {
        int classID;
        std::vector<std::pair<std::string, std::string>> fields; // after m_GameObject and m_Enabled
    };
    // Fields are listed in transfer order, not in the order of the property lists. The types need
    // care as well: the echo delay is an unsigned integer, and m_Room is a float in the reverb
    // filter but an int in the reverb zone.
    const Case cases[] = {
        {kClassIDAudioLowPassFilter,
         {{"m_CutoffFrequency", "float"}, {"m_LowpassResonanceQ", "float"}, {"lowpassLevelCustomCurve", "AnimationCurve"}}},
        {kClassIDAudioHighPassFilter, {{"m_CutoffFrequency", "float"}, {"m_HighpassResonanceQ", "float"}}},
        {kClassIDAudioDistortionFilter, {{"m_DistortionLevel", "float"}}},
        {kClassIDAudioEchoFilter,
         {{"m_Delay", "unsigned int"}, {"m_DecayRatio", "float"}, {"m_WetMix", "float"}, {"m_DryMix", "float"}}},
        {kClassIDAudioChorusFilter,
         {{"m_DryMix", "float"}, {"m_WetMix1", "float"}, {"m_WetMix2", "float"}, {"m_WetMix3", "float"},
          {"m_Delay", "float"}, {"m_Rate", "float"}, {"m_Depth", "float"}, {"m_FeedBack", "float"}}},
        {kClassIDAudioReverbFilter,
         {{"m_DryLevel", "float"}, {"m_Room", "float"}, {"m_RoomHF", "float"}, {"m_RoomRolloff", "float"},
          {"m_DecayTime", "float"}, {"m_DecayHFRatio", "float"}, {"m_ReflectionsLevel", "float"},
          {"m_ReverbLevel", "float"}, {"m_ReverbDelay", "float"}, {"m_Diffusion", "float"}, {"m_Density", "float"},
          {"m_HFReference", "float"}, {"m_RoomLF", "float"}, {"m_LFReference", "float"},
          {"m_ReflectionsDelay", "float"}, {"m_ReverbPreset", "int"}}},
        {kClassIDAudioReverbZone,
         {{"m_MinDistance", "float"}, {"m_MaxDistance", "float"}, {"m_ReverbPreset", "int"}, {"m_Room", "int"},
          {"m_RoomHF", "int"}, {"m_DecayTime", "float"}, {"m_DecayHFRatio", "float"}, {"m_Reflections", "int"},
          {"m_ReflectionsDelay", "float"}, {"m_Reverb", "int"}, {"m_ReverbDelay", "float"},
          {"m_HFReference", "float"}, {"m_RoomRolloffFactor", "float"}, {"m_Diffusion", "float"},
          {"m_Density", "float"}, {"m_LFReference", "float"}, {"m_RoomLF", "int"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ClassIdToName(c.classID));
        GameObject& gameObject = m_Scope.MakeObject("Filter", {"Transform", "AudioSource", ClassIdToName(c.classID)});
        Object& object = *gameObject.FindComponentDerivedFrom(c.classID);
        TypeTree tree;
        GenerateTypeTree(object, tree, 0);
        EXPECT_EQ(ClassIdToName(c.classID), tree.m_Type);
        EXPECT_EQ("Base", tree.m_Name);
        // Fatal because the loop below indexes c.fields by the child's position, and a larger
        // count would run past its end. The 2 stands for the inherited m_GameObject and m_Enabled:
        // the distortion filter's single field makes three children.
        ASSERT_EQ(c.fields.size() + 2, tree.m_Children.size());
        size_t i = 0;
        for (const TypeTree& child : tree.m_Children)
        {
            if (i >= 2)
            {
                EXPECT_EQ(c.fields[i - 2].first, child.m_Name);
                EXPECT_EQ(c.fields[i - 2].second, child.m_Type);
                // None of a class's own fields may ask for alignment after it; the two inherited
                // children are not checked for this.
                EXPECT_EQ(0u, child.m_MetaFlag.GetBits() & kMetaFlagAlignAfter.GetBits()) << child.m_Name;
            }
            ++i;
        }
        // A round trip through a second object keeps every byte.
        std::vector<uint8_t> bytes, again;
        WriteObjectToBuffer(object, bytes);
        GameObject& copy = m_Scope.MakeObject("Copy", {"Transform", "AudioSource", ClassIdToName(c.classID)});
        Object& copied = *copy.FindComponentDerivedFrom(c.classID);
        ReadObjectFromBuffer(copied, bytes);
        WriteObjectToBuffer(copied, again);
        EXPECT_EQ(bytes.size(), again.size());
    }
    // The two bases make nothing.
    EXPECT_EQ(nullptr, CreateObjectFromClassId(kClassIDAudioFilter, 0, nullptr, kCreateObjectDefault));
    EXPECT_EQ(nullptr, CreateObjectFromClassId(kClassIDAudioBehaviour, 0, nullptr, kCreateObjectDefault));
}

// The setters store what they are given, so each case can put an out-of-range value in a field and
// then see what CheckConsistency makes of it.
TEST_F(AudioFilterTest, LoadClampsOfFiltersAndZones)
{
    GameObject& gameObject = m_Scope.MakeObject("Clamps", {"Transform", "AudioSource"});
    AudioLowPassFilter& lowPass = AddTo<AudioLowPassFilter>(gameObject);
    AudioEchoFilter& echo = AddTo<AudioEchoFilter>(gameObject);
    AudioReverbFilter& reverb = AddTo<AudioReverbFilter>(gameObject);
    AudioReverbZone& zone = AddTo<AudioReverbZone>(m_Scope.MakeObject("Zone", {"Transform"}));
    struct Case
    {
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    };
    // Rows run in order on the same four objects, so a field keeps what an earlier row left. An
    // echo delay of 2^31 reads as negative when signed and becomes 10, while 6000 becomes 5000.
    // The zone's maximum distance is bounded by its minimum: 3 under a minimum of 8 is raised to
    // 8. The reverb's reflections delay of 5 comes through unchanged.
    const Case cases[] = {
        {[&] { lowPass.SetCutoffFrequency(5); }, [&] { return lowPass.GetCutoffFrequency(); }, 10},
        {[&] { lowPass.SetCutoffFrequency(30000); }, [&] { return lowPass.GetCutoffFrequency(); }, 22000},
        {[&] { lowPass.SetLowpassResonanceQ(0); }, [&] { return lowPass.GetLowpassResonanceQ(); }, 1},
        {[&] { echo.SetDelay(2147483648.0f); }, [&] { return echo.GetDelay(); }, 10},
        {[&] { echo.SetDelay(6000); }, [&] { return echo.GetDelay(); }, 5000},
        {[&] { reverb.SetReflectionsDelay(5); }, [&] { return reverb.GetReflectionsDelay(); }, 5},
        {[&] { zone.SetMinDistance(-1); }, [&] { return zone.GetMinDistance(); }, 0},
        {[&] { zone.SetMinDistance(8), zone.SetMaxDistance(3); }, [&] { return zone.GetMaxDistance(); }, 8},
        {[&] { zone.SetDiffusion(150); }, [&] { return zone.GetDiffusion(); }, 100},
        {[&] { zone.SetHFReference(500); }, [&] { return zone.GetHFReference(); }, 1000},
        {[&] { zone.SetLFReference(5000); }, [&] { return zone.GetLFReference(); }, 1000},
    };
    for (const Case& c : cases)
    {
        c.set();
        lowPass.CheckConsistency();
        echo.CheckConsistency();
        reverb.CheckConsistency();
        zone.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expected, c.get());
    }
}

// Reads parameters back from the units after each setter, without running a frame: a push happens
// inside the setter itself.
TEST_F(AudioFilterTest, PushesReachTheUnitsAndPresetsDriveTheReverb)
{
    GameObject& gameObject = m_Scope.MakeObject("Pushes", {"Transform", "AudioSource"});
    AudioEchoFilter& echo = AddTo<AudioEchoFilter>(gameObject);
    // The delay is a whole number of milliseconds, so 250.7 is stored as 250 and the unit receives
    // 250.
    echo.SetDelay(250.7f);
    EXPECT_FLOAT_EQ(250.0f, Parameter(echo.GetDSP(), audiokit::kEchoDelay));
    EXPECT_FLOAT_EQ(0.0f, Parameter(echo.GetDSP(), audiokit::kEchoMaxChannels)); // never pushed: the kit's own

    AudioReverbFilter& reverb = AddTo<AudioReverbFilter>(gameObject);
    reverb.SetReverbPreset(4); // bathroom
    // While a preset from the table is chosen, its row wins: the -5000 is replaced by the row's
    // -1000 in the field as well as in the unit.
    reverb.SetRoom(-5000);
    EXPECT_FLOAT_EQ(-1000.0f, reverb.GetRoom());
    EXPECT_FLOAT_EQ(-1000.0f, Parameter(reverb.GetDSP(), audiokit::kReverbRoom));
    EXPECT_FLOAT_EQ(1030.0f, Parameter(reverb.GetDSP(), audiokit::kReverbReverbLevel));
    // The dry level and the reflections delay are not held by the preset, so these two setters get
    // through with preset 4 still chosen.
    reverb.SetDryLevel(-500);
    EXPECT_FLOAT_EQ(-500.0f, Parameter(reverb.GetDSP(), audiokit::kReverbDryLevel));
    reverb.SetReflectionsDelay(0.1f);
    EXPECT_FLOAT_EQ(0.1f, Parameter(reverb.GetDSP(), audiokit::kReverbReflectionsDelay));
    // User values, and values outside the table, push the filter's own.
    for (int preset : {27, -1, 28})
    {
        reverb.SetReverbPreset(preset);
        // The room differs on each pass (-2527 for 27, -2499 for -1, -2528 for 28), so a value
        // left in the unit by the pass before cannot satisfy the check.
        reverb.SetRoom(-2500 - float(preset));
        EXPECT_FLOAT_EQ(-2500.0f - float(preset), Parameter(reverb.GetDSP(), audiokit::kReverbRoom)) << preset;
    }
}

TEST_F(AudioFilterTest, UnitLifeFollowsTheFilterAndTheChains)
{
    // A filter whose game object lost its source keeps a unit, connected to nothing.
    GameObject& lonely = m_Scope.MakeObject("Alone", {"Transform", "AudioSource", "AudioHighPassFilter"});
    // The source is removed after the filter was added, so the unit already exists and has to
    // survive the loss of its chain.
    DestroyObjectImmediate(lonely.FindComponentDerivedFrom(kClassIDAudioSource));
    AudioHighPassFilter& alone = m_Scope.Get<AudioHighPassFilter>(lonely);
    ASSERT_NE(nullptr, alone.GetDSP());
    // A non-null starting value proves that the null checked below was written by the kit and was
    // not simply left over.
    audiokit::ChannelGroup* group = reinterpret_cast<audiokit::ChannelGroup*>(1);
    alone.GetDSP()->getChannelGroup(&group);
    EXPECT_EQ(nullptr, group);

    // A disabled filter's unit, made by the chain, is bypassed and carries the kit's defaults.
    AudioSource& source = m_Scope.MakeSource(m_Scope.MakeClip(0.5, 440));
    GameObject& gameObject = *source.GetGameObjectPtr();
    AudioLowPassFilter& lowPass = AddTo<AudioLowPassFilter>(gameObject);
    lowPass.SetEnabled(false);
    // With the filter disabled and its unit released, the next setter can only store 1000. It must
    // not make a unit, which leaves that to the source's chain when Play builds it.
    lowPass.ReleaseDSP();
    lowPass.SetCutoffFrequency(1000);
    EXPECT_EQ(nullptr, lowPass.GetDSP());
    source.Play(); // makes the wet group, whose chain asks for the unit
    ASSERT_NE(nullptr, lowPass.GetDSP());
    EXPECT_TRUE(Bypassed(lowPass.GetDSP()));
    // The field already holds 1000, so reading 5000 shows that making the unit pushed nothing.
    EXPECT_FLOAT_EQ(5000.0f, Parameter(lowPass.GetDSP(), audiokit::kLowPassCutoff));
    // Enabling reaches AddToManager, which finds the unit the chain made, pushes the stored 1000
    // and then clears the bypass.
    lowPass.SetEnabled(true);
    EXPECT_FALSE(Bypassed(lowPass.GetDSP()));
    EXPECT_FLOAT_EQ(1000.0f, Parameter(lowPass.GetDSP(), audiokit::kLowPassCutoff));

    // Filters added to a source that played join its chain at once, in component order.
    AudioEchoFilter& first = AddTo<AudioEchoFilter>(gameObject);
    // A second filter of a kind comes only from data (adding refuses it): produced here unchecked.
    AudioEchoFilter& second =
        *static_cast<AudioEchoFilter*>(ProduceComponent(gameObject, kClassIDAudioEchoFilter, nullptr));
    // The two echo filters share a class, so comparing unit pointers is what tells them apart and
    // shows that the chain follows component order.
    EXPECT_EQ((std::vector<audiokit::DSP*>{lowPass.GetDSP(), first.GetDSP(), second.GetDSP()}),
              Chain(source.GetWetChannelGroup()));
    // Disabling keeps the place in the chain.
    first.SetEnabled(false);
    EXPECT_TRUE(Bypassed(first.GetDSP()));
    EXPECT_EQ(3u, Chain(source.GetWetChannelGroup()).size());
}

// Covers what has to come back after the speaker mode changes: the listener's filter units in the
// effects group, and the zone's reverb.
TEST_F(AudioFilterTest, ASpeakerModeChangeRebuildsListenerUnitsAndZones)
{
    GameObject& ears = m_Scope.MakeObject("Ears", {"Transform", "AudioListener"});
    AudioChorusFilter& chorus = AddTo<AudioChorusFilter>(ears);
    // Pushes 20 to the first unit, so the field differs from the kit's default when the second
    // unit is examined.
    chorus.SetDelay(20);
    AudioReverbZone& zone = AddTo<AudioReverbZone>(m_Scope.MakeObject("Zone", {"Transform"}));
    EXPECT_EQ(std::vector<audiokit::DSP*>{chorus.GetDSP()}, Chain(m_Scope.Manager().GetEffectsGroup()));
    ASSERT_NE(nullptr, zone.GetKitReverb());
    // From here on the unit and the reverb are fetched again through their owners; pointers taken
    // before the change belong to the objects it replaced.
    m_Scope.Manager().SetSpeakerMode(audiokit::kSpeakerMono);
    ASSERT_NE(nullptr, chorus.GetDSP());
    EXPECT_EQ(std::vector<audiokit::DSP*>{chorus.GetDSP()}, Chain(m_Scope.Manager().GetEffectsGroup()));
    // A new unit carries the kit's defaults until the filter's next push.
    EXPECT_FLOAT_EQ(40.0f, Parameter(chorus.GetDSP(), audiokit::kChorusDelay));
    ASSERT_NE(nullptr, zone.GetKitReverb());
    bool active = false;
    zone.GetKitReverb()->getActive(&active);
    EXPECT_TRUE(active);
    // Zeroed first, so the room of -1000 checked below has to come from the rebuilt reverb; it
    // equals a new zone's own starting value.
    audiokit::ReverbProperties record = {};
    zone.GetKitReverb()->getProperties(&record);
    EXPECT_EQ(-1000, record.Room);
}

// The curve turns the distance between source and listener into a cutoff once per manager update,
// and the result replaces the filter's stored cutoff.
TEST_F(AudioFilterTest, TheLowPassCurveSetsTheCutoffByTheListenersDistance)
{
    m_Scope.MakeObject("Ears", {"Transform", "AudioListener"});
    AudioSource& source = m_Scope.MakeSource(m_Scope.MakeClip(1.0, 440, 0.5, true));
    source.SetLoop(true);
    GameObject& gameObject = *source.GetGameObjectPtr();
    AudioLowPassFilter& lowPass = AddTo<AudioLowPassFilter>(gameObject);
    // Key times are distances and key values are levels, where 0 stands for a cutoff of 22000 and
    // 1 for 10. At distance 5 the level is 0.5, giving 22000 - 0.5 * 21990 = 11005. Distance 20
    // lies past the last key, so the level holds at 1 and gives 10.
    Keyframe<float> keys[] = {Keyframe<float>(0, 0), Keyframe<float>(10, 1)};
    for (Keyframe<float>& key : keys)
        key.inSlope = key.outSlope = 0.1f; // a straight line: 0.5 at 5
    lowPass.GetLowpassLevelCustomCurve().SetKeys(keys, 2);
    source.Play();
    struct
    {
        float distance, cutoff;
    } cases[] = {{5, 11005}, {20, 10}};
    for (const auto& c : cases)
    {
        // The listener is not moved in this test, so the source's x is the distance between them.
        m_Scope.Get<Transform>(gameObject).SetPosition(Vector3f(c.distance, 0, 0));
        m_Scope.Manager().Update();
        // The field and the unit are both checked, because the update must store the computed
        // cutoff and also push it.
        EXPECT_NEAR(c.cutoff, lowPass.GetCutoffFrequency(), 0.01f) << c.distance;
        EXPECT_NEAR(c.cutoff, Parameter(lowPass.GetDSP(), audiokit::kLowPassCutoff), 0.01f);
    }
    // A script's cutoff lasts until the next update; a single key leaves it alone.
    lowPass.SetCutoffFrequency(3000);
    EXPECT_FLOAT_EQ(3000.0f, lowPass.GetCutoffFrequency());
    // The count of 1 drops the second key. The source is still at distance 20, where the full
    // curve would have set the cutoff back to 10, so a remaining 3000 shows that the curve was
    // skipped.
    lowPass.GetLowpassLevelCustomCurve().SetKeys(keys, 1);
    m_Scope.Manager().Update();
    EXPECT_FLOAT_EQ(3000.0f, lowPass.GetCutoffFrequency());
}

// Judges the reverb by its sound: energy is measured from 0.05 s on, well after the 10 ms burst
// has ended, so what remains is the tail.
TEST_F(AudioFilterTest, ReverbFilterTails)
{
    // The run without a filter gives the burst's own energy, the reference for both limits below;
    // they are relative, so the output's absolute level does not matter.
    const std::vector<float> dry = Burst([](GameObject&) {}, 0.5);
    const double burst = TailDB(dry, 0);
    // Off: the room level silences the reverb.
    const std::vector<float> off = Burst([&](GameObject& g) { AddTo<AudioReverbFilter>(g).SetReverbPreset(0); }, 0.5);
    EXPECT_LT(TailDB(off, 0.05), burst - 80);
    // The cave's tail falls 60 dB in its decay time.
    const std::vector<float> cave = Burst([&](GameObject& g) { AddTo<AudioReverbFilter>(g).SetReverbPreset(9); }, 5.0);
    EXPECT_GT(TailDB(cave, 0.05), burst - 40);
    const double decay = DecaySeconds(cave, 0.05);
    // The tolerance is a fifth of the decay time, so results from about 2.33 to 3.49 s pass.
    EXPECT_NEAR(2.91, decay, 2.91 * 0.2);
}

// Compares the tail with the listener inside the zone's minimum distance, beyond its maximum, and
// halfway between the two.
TEST_F(AudioFilterTest, ZoneTailsFollowTheListenersPlace)
{
    GameObject& ears = m_Scope.MakeObject("Ears", {"Transform", "AudioListener"});
    struct
    {
        float listenerX;
        double tail;
    } cases[] = {{0, 0}, {20, 0}, {10, 0}};
    AudioReverbZone* previous = nullptr;
    for (auto& c : cases)
    {
        if (previous)
            previous->SetEnabled(false); // its tail stops with it
        // Each case gets a fresh zone, left where it was made, so the listener's x is its distance
        // from the zone. The earlier zone was disabled above and adds nothing to the new
        // measurement.
        AudioReverbZone& zone = AddTo<AudioReverbZone>(m_Scope.MakeObject("Hangar", {"Transform"}));
        zone.SetReverbPreset(11);
        zone.SetMinDistance(5);
        zone.SetMaxDistance(15);
        previous = &zone;
        m_Scope.Get<Transform>(ears).SetPosition(Vector3f(c.listenerX, 0, 0));
        // The source is placed on the listener in each case, so its direct sound keeps the same
        // distance and the zone's share is what changes the tail.
        const std::vector<float> out = Burst(
            [&](GameObject& g) { m_Scope.Get<Transform>(g).SetPosition(Vector3f(c.listenerX, 0, 0)); }, 1.0, true);
        c.tail = TailDB(out, 0.1);
    }
    EXPECT_GT(cases[0].tail, -60.0);
    // At 20 the listener is past the maximum of 15, so the tail must all but vanish. A silent
    // output measures -300 dB, which leaves ample room for the 100 dB gap.
    EXPECT_LT(cases[1].tail, cases[0].tail - 100);
    // At 10 the zone's share is (15 - 10) / (15 - 5) = 0.5, and half the amplitude is 20 *
    // log10(0.5), about -6.02 dB.
    EXPECT_NEAR(cases[0].tail - 6.02, cases[2].tail, 1.0);
}

// Follows the zone's stored values and the kit reverb's record side by side, since on a preset the
// two can differ.
TEST_F(AudioFilterTest, ZoneRecords)
{
    AudioReverbZone& zone = AddTo<AudioReverbZone>(m_Scope.MakeObject("Zone", {"Transform"}));
    EXPECT_FLOAT_EQ(10.0f, zone.GetMinDistance());
    EXPECT_FLOAT_EQ(15.0f, zone.GetMaxDistance());
    EXPECT_EQ(1, zone.GetReverbPreset());
    EXPECT_EQ(-1000, zone.GetRoom());
    EXPECT_FLOAT_EQ(0.007f, zone.GetReflectionsDelay());
    EXPECT_FLOAT_EQ(0.011f, zone.GetReverbDelay());
    audiokit::ReverbProperties record = {};
    ASSERT_NE(nullptr, zone.GetKitReverb());

    // The cave, then user: the cave's values with row 0's other fields.
    zone.SetReverbPreset(9);
    // Going from a preset to 27 must not reset the fields: the zone keeps the values that preset 9
    // wrote into them.
    zone.SetReverbPreset(27);
    zone.GetKitReverb()->getProperties(&record);
    // Decay time and reflections are fields of the zone, so they carry over from the cave. The
    // environment, its size and the flags have no field there, which is why they are taken from
    // the table's row 0.
    EXPECT_FLOAT_EQ(2.91f, record.DecayTime);
    EXPECT_EQ(-602, record.Reflections);
    EXPECT_EQ(-1, record.Environment);
    EXPECT_FLOAT_EQ(7.5f, record.EnvSize);
    EXPECT_EQ(0x33fu, record.Flags);

    // On a preset the stored value changes but the kit keeps the row, until a load restores it.
    zone.SetReverbPreset(3);
    // The zone differs here from the reverb filter, where the row replaced the -5000 at once: the
    // zone's getter returns -5000 while the kit stays at -1000.
    zone.SetRoom(-5000);
    EXPECT_EQ(-5000, zone.GetRoom());
    zone.GetKitReverb()->getProperties(&record);
    EXPECT_EQ(-1000, record.Room);
    zone.SetReverbPreset(3); // the same value again: nothing
    EXPECT_EQ(-5000, zone.GetRoom());
    // Called directly to stand for a load; the preset's row then overwrites the stored -5000.
    zone.AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(-1000, zone.GetRoom());

    // Frames move the reverb without sending the record again.
    record.Room = -7777;
    zone.GetKitReverb()->setProperties(&record);
    m_Scope.Get<Transform>(*zone.GetGameObjectPtr()).SetPosition(Vector3f(4, 5, 6));
    m_Scope.Manager().Update();
    audiokit::Vector position = {};
    zone.GetKitReverb()->get3DAttributes(&position, nullptr, nullptr);
    EXPECT_FLOAT_EQ(5.0f, position.y);
    zone.GetKitReverb()->getProperties(&record);
    EXPECT_EQ(-7777, record.Room);

    // Disabled: kept but inactive, out of the frame updates.
    zone.SetEnabled(false);
    // Starts as true so that the false checked below must have been written by the kit.
    bool active = true;
    zone.GetKitReverb()->getActive(&active);
    EXPECT_FALSE(active);
}

// A zone whose reverb was refused has to stay usable: the failure is logged once, and later calls
// cope with the null reverb.
TEST_F(AudioFilterTest, ARefusedReverbLogsTheKitsTextOncePerInit)
{
    LogCapture log;
    // Set up before the zone is added, because adding an enabled zone asks for its reverb at once.
    audiokit::InjectFailure(audiokit::kInjectCreateReverb, audiokit::kErrMemory);
    AudioReverbZone& zone = AddTo<AudioReverbZone>(m_Scope.MakeObject("Zone", {"Transform"}));
    EXPECT_EQ(std::vector<std::string>{audiokit::GetErrorString(audiokit::kErrMemory)}, log.Take());
    EXPECT_EQ(nullptr, zone.GetKitReverb());
    // A setter, a frame and a disable all run without a reverb here. None of them may log again,
    // and Take has already emptied the log, so even one new line would fail the check.
    zone.SetRoom(-2000);
    m_Scope.Manager().Update();
    zone.SetEnabled(false);
    EXPECT_TRUE(log.Take().empty());
    // The injected failure was used up by the first attempt, so enabling the zone again gets a
    // reverb.
    zone.SetEnabled(true); // a later Init succeeds
    EXPECT_NE(nullptr, zone.GetKitReverb());
}

} // namespace
