// The audio kit's units on the pull output: parameter ranges and defaults, chains, bypass, and
// what each unit does to a signal (filter responses, echo and chorus taps, distortion).
#include "External/audiokit/AudioKit.h"
#include "External/audiokit/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace audiokit;

const double kDSPTestPi = 3.14159265358979323846;

// Gives each test a channel group below the master group. Tests add units to that group, and Run
// plays a sound through it and hands back what comes out of the mix.
class AudioKitDSPTest : public AudioKitPullTest
{
protected:
    void SetUp() override
    {
        AudioKitPullTest::SetUp();
        ASSERT_EQ(kOK, m_System->createChannelGroup("Chain", &m_Group));
        ChannelGroup* master = nullptr;
        ASSERT_EQ(kOK, m_System->getMasterChannelGroup(&master));
        ASSERT_EQ(kOK, master->addGroup(m_Group));
    }

    // Makes a unit that belongs to no group yet. A failed creation is reported but does not stop
    // the test.
    DSP* Unit(int type)
    {
        DSP* unit = nullptr;
        EXPECT_EQ(kOK, m_System->createDSPByType(type, &unit));
        return unit;
    }

    // Plays mono float samples (looped or once) on the chain's group and returns the left side of
    // `frames` mixed frames.
    std::vector<float> Run(const std::vector<float>& samples, unsigned frames, bool loop = false)
    {
        CreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        // The length is in bytes, not samples.
        info.length = unsigned(samples.size() * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = 44100;
        info.format = kFormatPCMFloat;
        Sound* sound = nullptr;
        EXPECT_EQ(kOK, m_System->createSound(reinterpret_cast<const char*>(samples.data()),
                                             kMode2D | kModeOpenMemory | kModeOpenRaw, &info, &sound));
        // The loop mode is set after creation, so one set of open flags serves both looped and
        // single runs.
        sound->setMode(loop ? kModeLoopNormal : kModeLoopOff);
        Channel channel = 0;
        // Started paused, so the channel can be moved to the chain's group before its first frame
        // is mixed. Otherwise the start of the signal could miss the units under test.
        EXPECT_EQ(kOK, m_System->playSound(kChannelFree, sound, true, &channel));
        m_System->channelSetChannelGroup(channel, m_Group);
        m_System->channelSetPaused(channel, false);
        std::vector<float> out;
        EXPECT_EQ(kOK, PullOutputMix(m_System, frames, &out));
        // Released in each run, since the looped sound GainDB plays has no end of its own and the
        // next run must hear only its own signal.
        sound->release();
        std::vector<float> left(frames);
        // The mix is interleaved stereo, so the left side is at the even indices.
        for (unsigned i = 0; i < frames; ++i)
            left[i] = out[size_t(i) * 2];
        return left;
    }

    // The gain (dB) of the chain for a sine: the RMS of the last half second against the input's.
    double GainDB(double frequency)
    {
        // One second: a whole number of cycles, so the loop joins cleanly.
        std::vector<float> sine(44100);
        // The amplitude of 0.1 leaves room for the resonant cases: a 20 dB gain multiplies it by
        // 10 and brings the peak to about full scale.
        for (int i = 0; i < 44100; ++i)
            sine[size_t(i)] = float(0.1 * std::sin(2.0 * kDSPTestPi * frequency * i / 44100.0));
        const std::vector<float> out = Run(sine, 44100, true);
        double energy = 0;
        // The first half second is left out so that the filter's response to the sudden start has
        // died away before anything is measured.
        for (size_t i = 22050; i < out.size(); ++i)
            energy += double(out[i]) * out[i];
        const double rms = std::sqrt(energy / 22050.0);
        // A sine's RMS is its amplitude over the square root of 2, so an unchanged signal reads 0
        // dB and one ten times larger reads 20 dB.
        return 20.0 * std::log10(rms / (0.1 / std::sqrt(2.0)));
    }

    ChannelGroup* m_Group = nullptr;
};

TEST_F(AudioKitDSPTest, NewUnitsCarryTheirDefaultsAndClampWhatTheyAreGiven)
{
    // Each row gives the value read from a new unit, the value then set, and the value read back
    // afterwards.
    struct Case
    {
        int type;
        int index;
        float initial;
        float given;
        float kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cutoff's upper limit is 22049, one below half the 44100 Hz rate. A NaN is not clamped to
    // either end: the parameter keeps the value it had, here its default of 0.5.
    const Case cases[] = {
        {kDSPTypeLowPass, kLowPassCutoff, 5000, 5, 10},
        {kDSPTypeLowPass, kLowPassCutoff, 5000, 30000, 22049},
        {kDSPTypeHighPass, kLowPassResonance, 1, 0, 1},
        {kDSPTypeEcho, kEchoDelay, 500, 6000, 5000},
        {kDSPTypeEcho, kEchoMaxChannels, 0, 2, 2},
        {kDSPTypeEcho, kEchoDecayRatio, 0.5f, nan, 0.5f},
        {kDSPTypeDistortion, kDistortionLevel, 0.5f, -1, 0},
        {kDSPTypeChorus, kChorusDelay, 40, 0, 0.1f},
        {kDSPTypeChorus, kChorusDepth, 0.03f, 0.5f, 0.5f},
        {kDSPTypeSFXReverb, kReverbReflectionsLevel, -10000, 5000, 1000},
        {kDSPTypeSFXReverb, kReverbLFReference, 250, 5, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " index " << c.index);
        DSP* unit = Unit(c.type);
        float value = 0;
        ASSERT_EQ(kOK, unit->getParameter(c.index, &value));
        EXPECT_FLOAT_EQ(c.initial, value);
        // Setting a value outside the range still reports success; the value is moved to the
        // nearest limit.
        EXPECT_EQ(kOK, unit->setParameter(c.index, c.given));
        unit->getParameter(c.index, &value);
        EXPECT_FLOAT_EQ(c.kept, value);
        EXPECT_EQ(kErrInvalidParam, unit->setParameter(20, 1.0f)); // past the type's parameters
        unit->release();
    }
}

TEST_F(AudioKitDSPTest, ChainsKeepTheOrderOfAdditionAndReleaseDetaches)
{
    DSP* first = Unit(kDSPTypeEcho);
    DSP* second = Unit(kDSPTypeLowPass);
    ChannelGroup* group = nullptr;
    first->getChannelGroup(&group);
    // A unit that has not been added to a chain reports no group.
    EXPECT_EQ(nullptr, group);
    m_Group->addDSP(first, nullptr);
    m_Group->addDSP(second, nullptr);
    m_Group->addDSP(first, nullptr); // moves it to the end
    int count = 0;
    m_Group->getNumDSPs(&count);
    ASSERT_EQ(2, count);
    DSP* at = nullptr;
    m_Group->getDSP(0, &at);
    EXPECT_EQ(second, at);
    m_Group->getDSP(1, &at);
    EXPECT_EQ(first, at);
    first->getChannelGroup(&group);
    EXPECT_EQ(m_Group, group);
    // Released while still in the chain, which must take it out and leave only the other unit.
    EXPECT_EQ(kOK, first->release());
    m_Group->getNumDSPs(&count);
    EXPECT_EQ(1, count);
    // Unlike release, remove only detaches the unit, so it can still be asked for its group
    // afterwards.
    second->remove();
    second->getChannelGroup(&group);
    EXPECT_EQ(nullptr, group);
    m_Group->getNumDSPs(&count);
    EXPECT_EQ(0, count);
}

TEST_F(AudioKitDSPTest, LowAndHighPassResponses)
{
    struct Case
    {
        int type;
        float q;
        double frequency;
        double low, high; // dB
    };
    // Two poles fall about 40 dB per decade, so a sine ten times above or below the 1000 Hz cutoff
    // must lose at least 30 dB. At the cutoff the gain equals Q, and Q 10 is 20 dB. The floor of
    // -200 also fails a silent output, whose gain would be minus infinity.
    const Case cases[] = {
        {kDSPTypeLowPass, 1, 100, -0.5, 0.5},     {kDSPTypeLowPass, 1, 10000, -200, -30},
        {kDSPTypeLowPass, 10, 1000, 19, 21},      {kDSPTypeHighPass, 1, 10000, -0.5, 0.5},
        {kDSPTypeHighPass, 1, 100, -200, -30},    {kDSPTypeHighPass, 10, 1000, 19, 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " Q " << c.q << " at " << c.frequency);
        DSP* unit = Unit(c.type);
        // The low-pass parameter indices are used for the high-pass type as well.
        unit->setParameter(kLowPassCutoff, 1000);
        unit->setParameter(kLowPassResonance, c.q);
        m_Group->addDSP(unit, nullptr);
        const double gain = GainDB(c.frequency);
        EXPECT_GE(gain, c.low);
        EXPECT_LE(gain, c.high);
        // Takes this unit out of the chain, so the next case measures its own unit alone.
        unit->release();
    }
}

TEST_F(AudioKitDSPTest, EchoRepeatsAnImpulseAtTheDelayEachTimesTheDecay)
{
    DSP* echo = Unit(kDSPTypeEcho);
    echo->setParameter(kEchoDelay, 100);
    echo->setParameter(kEchoDecayRatio, 0.5f);
    echo->setParameter(kEchoDryMix, 1);
    echo->setParameter(kEchoWetMix, 1);
    m_Group->addDSP(echo, nullptr);
    // The impulse's buffer is longer than the 16000 frames pulled, so the sound does not end
    // during the run.
    std::vector<float> impulse(20000, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> out = Run(impulse, 16000);
    for (size_t i = 0; i < out.size(); ++i)
    {
        // A delay of 100 ms is 4410 frames. The first repeat comes at the full wet level and each
        // later one at half the one before: 1 at 4410, 0.5 at 8820, 0.25 at 13230. The next would
        // fall at 17640, past the end of the run.
        const float expected = i == 0 ? 1.0f : i == 4410 ? 1.0f : i == 8820 ? 0.5f : i == 13230 ? 0.25f : 0.0f;
        ASSERT_FLOAT_EQ(expected, out[i]) << "at " << i;
    }
}

TEST_F(AudioKitDSPTest, ChorusWithoutDepthIsTheDryPartPlusTheDelayedTap)
{
    DSP* chorus = Unit(kDSPTypeChorus);
    // Given in index order. The expected signal below follows from a dry level of 0.5, one tap at
    // full level and a delay of 40 ms.
    const float values[] = {0.5f, 1, 0, 0, 40, 0.8f, 0, 0};
    for (int i = 0; i < 8; ++i)
        chorus->setParameter(i, values[i]);
    m_Group->addDSP(chorus, nullptr);
    const std::vector<float> noise = KitTestNoise(8000);
    const std::vector<float> out = Run(noise, 8000);
    for (size_t i = 0; i < out.size(); ++i)
    {
        // 40 ms at 44100 Hz is 1764 frames; before that only the dry part is heard.
        const float expected = noise[i] * 0.5f + (i >= 1764 ? noise[i - 1764] : 0.0f);
        ASSERT_NEAR(expected, out[i], 1e-6f) << "at " << i;
    }
}

TEST_F(AudioKitDSPTest, BypassAndLevelZeroDistortionPassTheInputUnchangedAndOrderMatters)
{
    const std::vector<float> noise = KitTestNoise(6000);
    // The reference is taken through the same group while its chain is still empty, so playing and
    // mixing are the same in each comparison.
    const std::vector<float> plain = Run(noise, 6000);

    DSP* distortion = Unit(kDSPTypeDistortion);
    distortion->setParameter(kDistortionLevel, 0);
    m_Group->addDSP(distortion, nullptr);
    // Compared for exact equality: at level 0 the distortion may not change even the last bit of a
    // sample.
    EXPECT_EQ(plain, Run(noise, 6000));

    DSP* lowPass = Unit(kDSPTypeLowPass);
    lowPass->setParameter(kLowPassCutoff, 500);
    m_Group->addDSP(lowPass, nullptr);
    // A bypassed unit stays in the chain, so this shows that bypass alone is enough to make the
    // low-pass harmless to the signal.
    lowPass->setBypass(true);
    EXPECT_EQ(plain, Run(noise, 6000));

    // A live low-pass before and after a distortion give different results.
    lowPass->setBypass(false);
    distortion->setParameter(kDistortionLevel, 0.9f);
    // Both come out before being added again, because the distortion stands first in the chain
    // from the checks above.
    lowPass->remove();
    distortion->remove();
    m_Group->addDSP(lowPass, nullptr);
    m_Group->addDSP(distortion, nullptr);
    const std::vector<float> lowPassFirst = Run(noise, 6000);
    // New units are made for the second order, so no filter history from the first run can cause
    // the difference being measured.
    lowPass->release();
    distortion->release();
    lowPass = Unit(kDSPTypeLowPass);
    lowPass->setParameter(kLowPassCutoff, 500);
    distortion = Unit(kDSPTypeDistortion);
    distortion->setParameter(kDistortionLevel, 0.9f);
    m_Group->addDSP(distortion, nullptr);
    m_Group->addDSP(lowPass, nullptr);
    const std::vector<float> distortionFirst = Run(noise, 6000);
    double difference = 0;
    // Takes the largest difference at any one frame; differences of opposite sign cannot cancel as
    // they would in a sum.
    for (size_t i = 0; i < plain.size(); ++i)
        difference = std::max(difference, double(std::fabs(lowPassFirst[i] - distortionFirst[i])));
    EXPECT_GT(difference, 0.01);
}

TEST_F(AudioKitDSPTest, ReverbsAreMadeInactiveAndKeepTheirRecord)
{
    Reverb* reverb = nullptr;
    ASSERT_EQ(kOK, m_System->createReverb(&reverb));
    // Starts as true so that the check below passes only if getActive really writes false.
    bool active = true;
    reverb->getActive(&active);
    EXPECT_FALSE(active);
    ReverbProperties record = {};
    record.Room = -1000;
    record.EnvSize = 7.5f;
    // The record must come back as it was given, flags included.
    record.Flags = 0x33f;
    record.DecayTime = 2;
    EXPECT_EQ(kOK, reverb->setProperties(&record));
    ReverbProperties read = {};
    reverb->getProperties(&read);
    EXPECT_EQ(-1000, read.Room);
    EXPECT_EQ(0x33fu, read.Flags);
    const Vector position = {1, 2, 3};
    // The refused call is followed by the same two distances the right way round, which must be
    // accepted.
    EXPECT_EQ(kErrInvalidParam, reverb->set3DAttributes(&position, 5, 4)); // maximum below minimum
    EXPECT_EQ(kOK, reverb->set3DAttributes(&position, 4, 5));
    Vector readPosition = {};
    float minDistance = 0, maxDistance = 0;
    reverb->get3DAttributes(&readPosition, &minDistance, &maxDistance);
    EXPECT_FLOAT_EQ(2.0f, readPosition.y);
    EXPECT_FLOAT_EQ(5.0f, maxDistance);
    EXPECT_EQ(kOK, reverb->release());
    // The pointer still holds the reverb released above, so the null check below shows that a
    // failed creation clears it.
    InjectFailure(kInjectCreateReverb, kErrMemory);
    EXPECT_EQ(kErrMemory, m_System->createReverb(&reverb));
    EXPECT_EQ(nullptr, reverb);
}

} // namespace
