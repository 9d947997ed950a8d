// The audio kit on its pull output: start clocks, panning, groups, wave data and spectrum,
// stale handles, calls from two threads, decoding and encoding round trips.
#include "External/audiokit/AudioKit.h"
#include "External/audiokit/AudioKitInternal.h"
#include "External/audiokit/AudioKitTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace audiokit;

// Fills interleaved samples, the same sine value in each channel of a frame. The phase is worked
// out from the frame index instead of being summed up, so rounding errors do not build up over
// long signals. The product is already a double when it is divided by rate, so no integer division
// cuts it off.
std::vector<float> KitSine(double frequency, double amplitude, int rate, int frames, int channels = 1)
{
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
    {
        const float value = float(amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * i / rate));
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] = value;
    }
    return samples;
}

// A constant mono signal (raw float data): every mixed sample shows the gains directly.
std::vector<float> KitConstant(float value, int frames)
{
    return std::vector<float>(size_t(frames), value);
}

// Adds two helpers to the pull fixture, both working on its m_System. They check with EXPECT, not
// ASSERT, because they return values; a failed createSound is therefore reported and the test goes
// on with whatever pointer was left, null at the start.
class AudioKitTest : public AudioKitPullTest
{
protected:
    // Makes a sound from headerless floats, so the record has to say how many channels, which rate
    // and which format the bytes have. The two open flags are added to whatever mode the caller
    // passes; 2D is the default and the 3D tests pass their own.
    Sound* MakeRaw(const std::vector<float>& samples, int channels, int frequency, uint32_t mode = kMode2D)
    {
        CreateSoundExInfo info = {};
        // createSound compares this size with the record it knows and refuses a mismatch, as the
        // injected failure test shows with 124.
        info.cbsize = sizeof(info);
        // The length is in bytes, not in samples or frames: 100 floats give 400.
        info.length = unsigned(samples.size() * sizeof(float));
        info.numChannels = channels;
        info.defaultFrequency = frequency;
        info.format = kFormatPCMFloat;
        Sound* sound = nullptr;
        EXPECT_EQ(kOK, m_System->createSound(reinterpret_cast<const char*>(samples.data()),
                                             mode | kModeOpenMemory | kModeOpenRaw, &info, &sound));
        return sound;
    }

    // Mixes the next frames and returns them as interleaved stereo: frame i has its left sample at
    // 2 * i and its right one at 2 * i + 1. Each call carries on where the last one ended, so
    // playing channels move forward by what is pulled.
    std::vector<float> Pull(unsigned frames)
    {
        std::vector<float> out;
        EXPECT_EQ(kOK, PullOutputMix(m_System, frames, &out));
        return out;
    }
};

// Two constant signals make the starts visible as steps in the mix: channel a alone gives 1.0, and
// b at half volume lifts the sum to 1.5.
TEST_F(AudioKitTest, DelayedStartsBeginOnTheirExactSample)
{
    const std::vector<float> ones = KitConstant(1.0f, 200000);
    Sound* sound = MakeRaw(ones, 1, 44100);
    Channel a = 0, b = 0;
    // Both channels begin paused, so nothing of them can be mixed before their start clocks are
    // set.
    ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, true, &a));
    ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, true, &b));
    ASSERT_EQ(kOK, m_System->channelSetVolume(b, 0.5f));
    // A clock that is not zero proves that the delays are compared with the running clock: a start
    // at 45100 must be heard 44100 frames into the pull.
    ASSERT_EQ(kOK, SetDSPClock(m_System, 1000));
    unsigned high = 0, low = 0;
    ASSERT_EQ(kOK, m_System->getDSPClock(&high, &low));
    EXPECT_EQ(1000u, low);
    // Both starts and both unpauses happen under one lock, so no mix can run with only one of the
    // channels ready.
    m_System->lockDSP();
    // The clock is handed over in two halves. Here low is 1000, so the sum of 45100 cannot wrap
    // and high is passed on as it is; near the top of low a carry into high would be needed.
    m_System->channelSetDelay(a, kDelayDSPClockStart, high, low + 44100);
    m_System->channelSetDelay(b, kDelayDSPClockStart, high, low + 88200);
    m_System->channelSetPaused(a, false);
    m_System->channelSetPaused(b, false);
    m_System->unlockDSP();
    const std::vector<float> out = Pull(100000);
    // Gives the first frame whose left sample reaches the level, or -1 if none does, which then
    // fails the comparison with a readable value.
    auto onset = [&](float level) {
        for (size_t i = 0; i < out.size() / 2; ++i)
        {
            if (out[i * 2] >= level)
                return long(i);
        }
        return -1L;
    };
    // The thresholds sit just under the steps: 0.9 is first passed by a at 1.0, and 1.4 only once
    // b joins at 1.5. The last check shows that the frame right before a starts is still silent.
    EXPECT_EQ(44100, onset(0.9f));
    EXPECT_EQ(88200, onset(1.4f));
    EXPECT_FLOAT_EQ(0.0f, out[44099 * 2]);
}

TEST_F(AudioKitTest, PanFollowsTheTwoSidedLawAndThe3DDirection)
{
    const std::vector<float> ones = KitConstant(1.0f, 50000);
    Sound* sound = MakeRaw(ones, 1, 44100);
    Channel channel = 0;
    ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, false, &channel));
    // The side panned away from loses level and the other stays full: left is min(1, 1 - pan),
    // right is min(1, 1 + pan). Pan 0.5 gives 0.5 and 1. The last row goes beyond the range and
    // must behave as pan 1.
    struct
    {
        float pan, left, right;
    } cases[] = {{0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {1.5f, 0.0f, 1.0f}};
    for (const auto& c : cases)
    {
        m_System->channelSetPan(channel, c.pan);
        const std::vector<float> out = Pull(64);
        // Indices 20 and 21 are the left and right samples of frame 10.
        EXPECT_FLOAT_EQ(c.left, out[20]) << c.pan;
        EXPECT_FLOAT_EQ(c.right, out[21]) << c.pan;
    }

    // In 3D the direction's right component pans; silent until the update computed it.
    m_System->channelSetPan(channel, 0.0f);
    m_System->channelSetMode(channel, kMode3D);
    const Vector source = {3, 0, 0};
    m_System->channelSet3DAttributes(channel, &source, nullptr);
    // The source is 3 away, inside the minimum distance of 10, so distance takes nothing off the
    // level and the samples below show the pan alone.
    m_System->channelSet3DMinMaxDistance(channel, 10, 100);
    EXPECT_FLOAT_EQ(0.0f, Pull(64)[21]);
    m_System->update();
    std::vector<float> out = Pull(64);
    EXPECT_FLOAT_EQ(0.0f, out[20]); // fully right: left × min(1, 1 − 1)
    EXPECT_FLOAT_EQ(1.0f, out[21]);
    // A spread of 90 degrees scales the pan by cos 45°.
    m_System->channelSet3DSpread(channel, 90.0f);
    m_System->update();
    out = Pull(64);
    // The pan falls from 1 to 0.7071, so the left side is no longer silent but gets 1 - 0.7071 =
    // 0.2929.
    EXPECT_NEAR(1.0f - 0.70710677f, out[20], 1e-5f);
    // Pan level 0 blends back to the 2D pan.
    m_System->channelSet3DPanLevel(channel, 0.0f);
    m_System->update();
    out = Pull(64);
    // The 2D pan was put back to 0 before the switch to 3D, so blending back to it gives the left
    // side its full level again.
    EXPECT_FLOAT_EQ(1.0f, out[20]);
}

// The kit's channels have no orientation, so every channel is heard alike from all sides: the
// open cone is taken (its outside volume read back), a narrower one is refused and changes
// nothing, and a source in front of the listener mixes exactly as the same source behind it.
TEST_F(AudioKitTest, OnlyTheOpenConeIsTakenAndASourceSoundsAlikeFromBothSides)
{
    const std::vector<float> ones = KitConstant(1.0f, 50000);
    Sound* sound = MakeRaw(ones, 1, 44100, kMode3D);
    Channel channel = 0;
    ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, false, &channel));
    // The rows run in order on one channel, and the read columns carry the state along: the 0.25
    // taken by the second row must still be read after each refused row. Angles and volumes in
    // range but not open answer unsupported; a negative angle, one above 360 or a volume above 1
    // answers invalid parameter.
    struct
    {
        float inside, outside, volume;
        int result;
        float readInside, readOutside, readVolume;
    } cases[] = {
        {360, 360, 1.0f, kOK, 360, 360, 1.0f},
        {360, 360, 0.25f, kOK, 360, 360, 0.25f},
        {90, 180, 0.5f, kErrUnsupported, 360, 360, 0.25f},
        {0, 0, 0.0f, kErrUnsupported, 360, 360, 0.25f},
        {-1, 360, 1.0f, kErrInvalidParam, 360, 360, 0.25f},
        {360, 360, 2.0f, kErrInvalidParam, 360, 360, 0.25f},
        {360, 400, 1.0f, kErrInvalidParam, 360, 360, 0.25f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.result, m_System->channelSet3DConeSettings(channel, c.inside, c.outside, c.volume)) << c.inside;
        float inside = 0, outside = 0, volume = 0;
        ASSERT_EQ(kOK, m_System->channelGet3DConeSettings(channel, &inside, &outside, &volume));
        EXPECT_EQ(c.readInside, inside) << c.inside;
        EXPECT_EQ(c.readOutside, outside) << c.inside;
        EXPECT_EQ(c.readVolume, volume) << c.inside;
    }

    // The listener stands at the origin and looks along +z, so the two places lie 3 ahead and 3
    // behind. Neither has a part to the right, so pan cannot tell them apart.
    const Vector forward = {0, 0, 1}, up = {0, 1, 0}, origin = {0, 0, 0};
    m_System->set3DListenerAttributes(0, &origin, nullptr, &forward, &up);
    std::vector<float> heard[2];
    const Vector places[2] = {{0, 0, 3}, {0, 0, -3}};
    for (int side = 0; side < 2; ++side)
    {
        m_System->channelSet3DAttributes(channel, &places[side], nullptr);
        // The new position reaches the mix only through update, so it has to run between moving
        // the channel and pulling.
        m_System->update();
        heard[side] = Pull(64);
    }
    // Two silent mixes would also be equal, so the level is checked first.
    EXPECT_GT(heard[0][20], 0.1f);
    EXPECT_FLOAT_EQ(heard[0][20], heard[1][20]);
    EXPECT_FLOAT_EQ(heard[0][21], heard[1][21]);
}

// A rolloff that is easy to recognise: half level at each distance but 0, where it returns 7, far
// above full level, to show that the kit limits the result.
float KitRolloffHalf(System*, Channel, float distance)
{
    return distance == 0.0f ? 7.0f : 0.5f;
}

TEST_F(AudioKitTest, TheRolloffCallbackRunsInUpdateAndIsClamped)
{
    const std::vector<float> ones = KitConstant(1.0f, 50000);
    Sound* sound = MakeRaw(ones, 1, 44100, kMode3D);
    m_System->set3DRolloffCallback(&KitRolloffHalf);
    Channel channel = 0;
    ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, false, &channel));
    // The source lies straight ahead, so both sides get the plain gain and one sample is enough to
    // read the callback's 0.5.
    const Vector away = {0, 0, 4};
    m_System->channelSet3DAttributes(channel, &away, nullptr);
    m_System->update();
    EXPECT_FLOAT_EQ(0.5f, Pull(64)[20]);
    // The source now sits on the listener, which was left at its default place. The callback gets
    // distance 0 and answers 7, which must be cut to 1; a direction of no length must not upset
    // the pan either.
    const Vector here = {0, 0, 0};
    m_System->channelSet3DAttributes(channel, &here, nullptr);
    m_System->update();
    const std::vector<float> out = Pull(64);
    EXPECT_FLOAT_EQ(1.0f, out[20]); // distance 0: full level, centred
    EXPECT_FLOAT_EQ(1.0f, out[21]);
}

// A source closing in at a tenth of the speed of sound plays 340 / 306 as fast; the Doppler level
// scales the effect, and 0 turns it off. The channel's position shows how far it went.
TEST_F(AudioKitTest, ASourceClosingInOnTheListenerPlaysFaster)
{
    const std::vector<float> ones = KitConstant(1.0f, 200000);
    Sound* sound = MakeRaw(ones, 1, 44100, kMode3D);
    // The factor is 340 / (340 - level * 34), as the level scales the closing speed: 340 / 306 at
    // level 1, 340 / 323 at level 0.5, and 1 at level 0.
    struct
    {
        float level;
        double factor;
    } cases[] = {{1.0f, 340.0 / 306.0}, {0.5f, 340.0 / 323.0}, {0.0f, 1.0}};
    for (const auto& c : cases)
    {
        Channel channel = 0;
        ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, false, &channel));
        // The source is ahead at z = 10 and moves towards the listener at 34 a second, a tenth of
        // 340.
        const Vector position = {0, 0, 10}, velocity = {0, 0, -34};
        m_System->channelSet3DAttributes(channel, &position, &velocity);
        m_System->channelSet3DDopplerLevel(channel, c.level);
        m_System->update();
        // One second of output. At the highest factor that uses up 49000 source frames, well
        // within the 200000 of the sound, so the channel is still alive when its position is read.
        Pull(44100);
        unsigned played = 0;
        m_System->channelGetPosition(channel, &played, kTimeUnitPCM);
        EXPECT_NEAR(44100.0 * c.factor, double(played), 2.0) << c.level;
        // Each case measures a new channel from position 0, so the old one is stopped first.
        m_System->channelStop(channel);
    }
}

TEST_F(AudioKitTest, GroupsScaleTheirChildrenAndAGroupOutsideTheMasterIgnoresItsVolume)
{
    const std::vector<float> ones = KitConstant(1.0f, 50000);
    Sound* sound = MakeRaw(ones, 1, 44100);
    ChannelGroup *master = nullptr, *child = nullptr, *outside = nullptr;
    m_System->getMasterChannelGroup(&master);
    m_System->createChannelGroup("child", &child);
    m_System->createChannelGroup(nullptr, &outside);
    // Only child is hung under the master; outside stays on its own, so the master's volume never
    // reaches what plays through it.
    master->addGroup(child);
    master->setVolume(0.5f);
    child->setVolume(0.5f);
    Channel a = 0, b = 0;
    m_System->playSound(kChannelFree, sound, false, &a);
    m_System->playSound(kChannelFree, sound, false, &b);
    m_System->channelSetChannelGroup(a, child);
    m_System->channelSetChannelGroup(b, outside);
    // Channel a passes through child and master, 0.5 * 0.5 = 0.25, and b through outside at full
    // level, together 1.25. Once child is released, a is scaled by the master only: 0.5 + 1 = 1.5.
    EXPECT_FLOAT_EQ(1.25f, Pull(64)[10]);
    // Releasing a group moves what played through it to the master group.
    child->release();
    EXPECT_FLOAT_EQ(1.5f, Pull(64)[10]);
}

TEST_F(AudioKitTest, EndedStoppedAndReleasedChannelsAnswerInvalidHandle)
{
    const std::vector<float> ones = KitConstant(1.0f, 100);
    Sound* sound = MakeRaw(ones, 1, 44100);
    Channel ended = 0, stopped = 0;
    m_System->playSound(kChannelFree, sound, false, &ended);
    m_System->playSound(kChannelFree, sound, true, &stopped);
    // 256 frames run past the end of the 100-frame sound, so the playing channel ends and its
    // handle dies. The paused one does not move and keeps its handle.
    Pull(256);
    bool paused = false;
    EXPECT_EQ(kErrInvalidHandle, m_System->channelGetPaused(ended, &paused));
    EXPECT_EQ(kOK, m_System->channelGetPaused(stopped, &paused));
    EXPECT_TRUE(paused);
    // Releasing the sound stops its channels.
    sound->release();
    EXPECT_EQ(kErrInvalidHandle, m_System->channelGetPaused(stopped, &paused));
    // Handle 0, the value the tests give their channels before playSound fills them, names no
    // channel and is refused like a stale one.
    EXPECT_EQ(kErrInvalidHandle, m_System->channelSetVolume(0, 1.0f));
    EXPECT_EQ(kErrInvalidHandle, m_System->channelStop(stopped));
    // The slot is reused under a new generation; the old handle stays stale.
    const std::vector<float> more = KitConstant(1.0f, 100);
    Sound* other = MakeRaw(more, 1, 44100);
    Channel next = 0;
    m_System->playSound(kChannelFree, other, true, &next);
    EXPECT_NE(next, ended);
    EXPECT_EQ(kErrInvalidHandle, m_System->channelGetPaused(ended, &paused));
}

// One thread mixes and sets while another reads: every getter takes the DSP lock, so each read
// sees one whole value that a setter wrote (the ThreadSanitizer build also checks the ordering).
TEST_F(AudioKitTest, GettersOnAnotherThreadSeeWhatTheMixingThreadSet)
{
    const std::vector<float> ones = KitConstant(1.0f, 50000);
    Sound* sound = MakeRaw(ones, 1, 44100);
    ChannelGroup* group = nullptr;
    DSP* unit = nullptr;
    Reverb* reverb = nullptr;
    ASSERT_EQ(kOK, m_System->createChannelGroup("threads", &group));
    ASSERT_EQ(kOK, m_System->createDSPByType(kDSPTypeLowPass, &unit));
    ASSERT_EQ(kOK, m_System->createReverb(&reverb));
    group->addDSP(unit, nullptr);
    Channel channel = 0;
    ASSERT_EQ(kOK, m_System->playSound(kChannelFree, sound, false, &channel));
    m_System->channelSetChannelGroup(channel, group);

    // 300 rounds of 64 frames use 19200 of the sound's 50000, so the channel cannot end during the
    // test and its getter has no reason to fail.
    const int rounds = 300;
    // Each round writes one of two known values to every property and then mixes, so setters,
    // mixing and the reads of the main thread overlap in many ways.
    std::thread mixer([&] {
        std::vector<float> out;
        for (int i = 0; i < rounds; ++i)
        {
            const bool odd = (i & 1) != 0;
            group->setVolume(odd ? 0.25f : 0.75f);
            unit->setBypass(odd);
            reverb->setActive(odd);
            sound->setMode(odd ? kModeLoopNormal : kModeLoopOff);
            m_System->channelSetVolume(channel, odd ? 0.25f : 0.75f);
            PullOutputMix(m_System, 64, &out);
        }
    });
    // Bad reads are only counted here and checked after the join. An ASSERT in the loop could
    // leave the test while the thread is still running, and destroying a joinable std::thread ends
    // the process.
    int unexpected = 0;
    for (int i = 0; i < rounds; ++i)
    {
        float groupVolume = 0, channelVolume = 0;
        bool bypass = false, active = false;
        uint32_t mode = 0;
        unexpected += group->getVolume(&groupVolume) != kOK || unit->getBypass(&bypass) != kOK ||
                      reverb->getActive(&active) != kOK || sound->getMode(&mode) != kOK ||
                      m_System->channelGetVolume(channel, &channelVolume) != kOK;
        // 1.0 is allowed as well, since the first reads may come before the mixer has set a
        // volume.
        unexpected += groupVolume != 1.0f && groupVolume != 0.25f && groupVolume != 0.75f;
        unexpected += channelVolume != 1.0f && channelVolume != 0.25f && channelVolume != 0.75f;
        // The mode holds other flags too, so only the two loop flags are compared; exactly one of
        // the two settings must be seen.
        unexpected += (mode & (kModeLoopOff | kModeLoopNormal)) != kModeLoopOff &&
                      (mode & (kModeLoopOff | kModeLoopNormal)) != kModeLoopNormal;
    }
    mixer.join();
    EXPECT_EQ(0, unexpected);
}

TEST_F(AudioKitTest, LinearResamplingAndLoopingFollowTheChannelFrequency)
{
    // A ramp 0, 1, 2, 3 at half the output rate: every other output sample lies halfway.
    const std::vector<float> ramp = {0.0f, 0.25f, 0.5f, 0.75f};
    Sound* sound = MakeRaw(ramp, 1, 22050);
    sound->setMode(kModeLoopNormal);
    Channel channel = 0;
    m_System->playSound(kChannelFree, sound, false, &channel);
    const std::vector<float> out = Pull(10);
    // The source position moves by half a frame per output frame. Output 7 stands at 3.5, between
    // the last value 0.75 and the first value 0, so looping must blend across the seam to 0.375;
    // output 8 is back on frame 0.
    const float expected[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.375f, 0.0f, 0.125f};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(expected[i], out[size_t(i) * 2]) << i;
    unsigned position = 0;
    m_System->channelGetPosition(channel, &position, kTimeUnitPCM);
    // Ten steps of 0.5 make 5 frames, which is frame 1 of the second round through the 4-frame
    // loop.
    EXPECT_EQ(1u, position);
}

namespace
{
// A ProTracker module of one pattern (64 rows, speed 6: 7.68 s) whose first row starts a looping
// 512-byte saw on channel 1.
std::vector<uint8_t> KitTrackerModule()
{
    // 1084 bytes of header, 1024 for the pattern (64 rows of 4 channels at 4 bytes) and 512 of
    // sample data. Zero filling leaves the other cells without notes and the order list pointing
    // at pattern 0.
    std::vector<uint8_t> module(1084 + 1024 + 512, 0);
    std::memcpy(module.data(), "kit test", 8);
    for (int sample = 0; sample < 31; ++sample)
    {
        // The 31 sample headers of 30 bytes follow the 20-byte title and end at byte 950, where
        // the song length stands. Lengths count 16-bit words, high byte first. The unused samples
        // get a repeat length of one word, the format's way of saying no loop.
        uint8_t* header = &module[20 + size_t(sample) * 30];
        if (sample == 0)
        {
            header[22] = 1, header[23] = 0; // 256 words
            header[25] = 64;                // volume
            header[28] = 1, header[29] = 0; // repeat the whole sample
        }
        else
            header[29] = 1;
    }
    module[950] = 1;   // song length
    module[951] = 127; // restart
    std::memcpy(&module[1080], "M.K.", 4);
    uint8_t* note = &module[1084];
    // The period is split: the low half of the first byte and the whole second byte give 0x1AC,
    // 428. The high half of the third byte is the low part of the sample number, 1.
    note[0] = 0x01, note[1] = 0xAC, note[2] = 0x10; // sample 1 at period 428
    // The byte wraps at 256, which makes the saw: i = 85 gives 255 and i = 86 gives 2.
    for (int i = 0; i < 512; ++i)
        module[1084 + 1024 + size_t(i)] = uint8_t(i * 3);
    return module;
}

// Encodes 4410 frames of silence to a temporary Ogg Vorbis file, reads the bytes back and deletes
// the file. If the file cannot be opened it reports that and returns an empty image, which the
// caller must check.
std::vector<uint8_t> KitWideSound(int channels)
{
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::string path = "/tmp/orvik-kit-wide-" + std::to_string(getpid()) + ".ogg";
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = 44100;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(nullptr, file);
    if (!file)
        return {};
    const std::vector<float> silence(size_t(4410) * size_t(channels), 0.0f);
    sf_writef_float(file, silence.data(), 4410);
    // Closing writes out what the encoder still holds, so it must come before the file is read
    // back.
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    // The extra brackets around the first iterator keep the line from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}
} // namespace

// A sound wider than 16 channels is refused before anything is decoded: 64 channels of silence
// in Ogg Vorbis decode to gigabytes from a few kilobytes. Raw data alike.
TEST_F(AudioKitTest, SoundsWiderThanSixteenChannelsAreRefused)
{
    // 16 is the widest sound allowed and 17 the first one refused, so the limit is tested on both
    // sides.
    for (int channels : {16, 17, 64})
    {
        const std::vector<uint8_t> image = KitWideSound(channels);
        ASSERT_FALSE(image.empty());
        CreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.length = unsigned(image.size());
        info.suggestedSoundType = kSoundTypeWAV; // named like a WAV, sniffed as what it is
        Sound* sound = nullptr;
        EXPECT_EQ(channels <= 16 ? kOK : kErrFormat,
                  m_System->createSound(reinterpret_cast<const char*>(image.data()), kModeOpenMemory, &info, &sound))
            << channels;
        EXPECT_EQ(channels <= 16, sound != nullptr);
        if (sound)
            sound->release();
    }
    // 34 floats are exactly two frames of 17 channels, so the length is in order and only the
    // width can cause the refusal.
    const std::vector<float> samples(34, 0.0f);
    CreateSoundExInfo raw = {};
    raw.cbsize = sizeof(raw);
    raw.length = unsigned(samples.size() * sizeof(float));
    raw.numChannels = 17;
    raw.defaultFrequency = 44100;
    raw.format = kFormatPCMFloat;
    Sound* sound = nullptr;
    EXPECT_EQ(kErrFormat, m_System->createSound(reinterpret_cast<const char*>(samples.data()),
                                                kModeOpenMemory | kModeOpenRaw, &raw, &sound));
}

// A sound that decodes to more samples than the System holds streams: each channel decodes a
// window at a time from the encoded image. Whatever the decoder, it plays as the same sound
// decoded whole does: from the start, after a seek, and looping across its end; two channels
// play it at once, each at its own place.
TEST_F(AudioKitTest, LongSoundsStreamAndPlayAsTheirDecodedSelves)
{
    // The copy keeps the pull output and the rate and lowers only the limit. It is set before the
    // second System is created; m_System already exists and still decodes whole, which gives the
    // reference. TearDown restores the default settings.
    OutputConfig config = GetOutputConfig();
    config.maxDecodedSamples = 4096;
    SetOutputConfig(config);
    System* streaming = nullptr;
    ASSERT_EQ(kOK, System_Create(&streaming));
    ASSERT_EQ(kOK, streaming->init(32, 0, nullptr));

    // In noise neighbouring samples differ, so a stream that is off by a single frame shows up at
    // once; a steady tone could hide it.
    const std::vector<float> noise = KitTestNoise(30000 * 2);
    struct Image
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool raw;
    };
    std::vector<Image> images;
    for (int type : {int(kSoundTypeWAV), int(kSoundTypeAIFF), int(kSoundTypeOGGVorbis), int(kSoundTypeMPEG)})
    {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(kOK, EncodeSound(type, noise.data(), 30000, 2, 44100, &bytes)) << type;
        const char* name = type == kSoundTypeWAV    ? "WAV"
                           : type == kSoundTypeAIFF ? "AIFF"
                           : type == kSoundTypeMPEG ? "MP3"
                                                    : "Ogg Vorbis";
        images.push_back({name, bytes, false});
    }
    images.push_back({"tracker module", KitTrackerModule(), false});
    images.push_back({"raw", std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(noise.data()),
                                                  reinterpret_cast<const uint8_t*>(noise.data() + noise.size())),
                      true});

    for (const Image& image : images)
    {
        CreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.length = unsigned(image.bytes.size());
        // The raw image has no header and needs these three fields; the same record is passed for
        // the encoded images.
        info.numChannels = 2;
        info.defaultFrequency = 44100;
        info.format = kFormatPCMFloat;
        const uint32_t mode = kModeOpenMemory | kMode2D | kModeLoopNormal | (image.raw ? uint32_t(kModeOpenRaw) : 0u);
        Sound* whole = nullptr;
        Sound* streamed = nullptr;
        ASSERT_EQ(kOK, m_System->createSound(reinterpret_cast<const char*>(image.bytes.data()), mode, &info, &whole))
            << image.name;
        ASSERT_EQ(kOK,
                  streaming->createSound(reinterpret_cast<const char*>(image.bytes.data()), mode, &info, &streamed))
            << image.name;
        // Looks into the implementation to prove that the two paths really differ: the streamed
        // sound holds a stream and no decoded samples, while the other has no stream.
        EXPECT_TRUE(static_cast<SoundImpl*>(streamed)->stream && static_cast<SoundImpl*>(streamed)->samples.empty())
            << image.name;
        EXPECT_FALSE(static_cast<SoundImpl*>(whole)->stream) << image.name;
        unsigned wholeLength = 0, streamedLength = 0;
        whole->getLength(&wholeLength, kTimeUnitPCM);
        streamed->getLength(&streamedLength, kTimeUnitPCM);
        // Lossy and tracker lengths come from the header or the player's reckoning; the rest is exact.
        EXPECT_NEAR(double(wholeLength), double(streamedLength), 2048.0) << image.name;
        // The shorter length is used, so that each seek target exists in both sounds.
        const unsigned length = std::min(wholeLength, streamedLength);

        Channel wholeChannel = 0, streamedChannel = 0, second = 0;
        ASSERT_EQ(kOK, m_System->playSound(kChannelFree, whole, false, &wholeChannel));
        ASSERT_EQ(kOK, streaming->playSound(kChannelFree, streamed, false, &streamedChannel));
        // The start, a jump forward and a jump back. With 30000 frames the targets are 0, 15017
        // and 10000, and since each pull plays 10000 frames, the last one lies behind the place
        // reached by then.
        const unsigned seeks[] = {0, length / 2 + 17, length / 3};
        for (unsigned seek : seeks)
        {
            ASSERT_EQ(kOK, m_System->channelSetPosition(wholeChannel, seek, kTimeUnitPCM));
            ASSERT_EQ(kOK, streaming->channelSetPosition(streamedChannel, seek, kTimeUnitPCM));
            std::vector<float> expected, actual;
            ASSERT_EQ(kOK, PullOutputMix(m_System, 10000, &expected));
            ASSERT_EQ(kOK, PullOutputMix(streaming, 10000, &actual));
            ASSERT_EQ(expected.size(), actual.size());
            double largest = 0;
            for (size_t i = 0; i < expected.size(); ++i)
                largest = std::max(largest, double(std::fabs(expected[i] - actual[i])));
            EXPECT_LT(largest, 1e-6) << image.name << " from " << seek;
        }
        // Across the end: the exact decoders loop at the same frame.
        if (wholeLength == streamedLength)
        {
            // Starting 3000 frames before the end and pulling 6000 puts the loop point in the
            // middle of the compared stretch.
            ASSERT_EQ(kOK, m_System->channelSetPosition(wholeChannel, length - 3000, kTimeUnitPCM));
            ASSERT_EQ(kOK, streaming->channelSetPosition(streamedChannel, length - 3000, kTimeUnitPCM));
            std::vector<float> expected, actual;
            ASSERT_EQ(kOK, PullOutputMix(m_System, 6000, &expected));
            ASSERT_EQ(kOK, PullOutputMix(streaming, 6000, &actual));
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_NEAR(expected[i], actual[i], 1e-6) << image.name << " at " << i;
        }
        // A second channel has its own window: both sound.
        ASSERT_EQ(kOK, streaming->playSound(kChannelFree, streamed, false, &second));
        bool playing = false;
        // Only the progress of the two channels matters here, so no output is asked for.
        PullOutputMix(streaming, 5000, nullptr);
        EXPECT_EQ(kOK, streaming->channelIsPlaying(second, &playing));
        EXPECT_TRUE(playing) << image.name;
        EXPECT_EQ(kOK, streaming->channelIsPlaying(streamedChannel, &playing));
        // Both sounds loop and would play on into the next image's comparison; releasing a sound
        // stops its channels.
        whole->release();
        streamed->release();
    }
    streaming->release();
}

TEST_F(AudioKitTest, WaveDataAndSpectrumOfTheMasterGroup)
{
    // 1033.59375 Hz is bin 48 of a 2048-point transform at 44100 Hz.
    const std::vector<float> sine = KitSine(1033.59375, 1.0, 44100, 44100);
    Sound* sound = MakeRaw(sine, 1, 44100);
    Channel channel = 0;
    m_System->playSound(kChannelFree, sound, false, &channel);
    m_System->channelSetVolume(channel, 0.5f);
    // Twice the 2048 frames of the transform, so the analysed stretch is filled with signal and
    // holds no silence from before the start.
    Pull(4096);
    ChannelGroup* master = nullptr;
    m_System->getMasterChannelGroup(&master);

    std::vector<float> spectrum(1024, -1.0f);
    ASSERT_EQ(kOK, master->getSpectrum(spectrum.data(), 1024, 0, kWindowRectangular));
    const size_t peak = size_t(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_EQ(48u, peak);
    // The tone fits 48 whole periods into the transform, so even the rectangular window does not
    // smear it, and the bin shows the amplitude as mixed: 1.0 at volume 0.5.
    EXPECT_NEAR(0.5f, spectrum[48], 0.01f);
    // The other windows weaken the signal, so the same 0.5 comes out only if each result is scaled
    // back by its window. These calls read side 1, which a centred mono sound feeds equally.
    for (int window = kWindowTriangle; window <= kWindowBlackmanHarris; ++window)
    {
        ASSERT_EQ(kOK, master->getSpectrum(spectrum.data(), 1024, 1, window));
        EXPECT_NEAR(0.5f, spectrum[48], 0.01f) << window;
    }

    std::vector<float> wave(256);
    ASSERT_EQ(kOK, master->getWaveData(wave.data(), 256, 0));
    // The wave data is the newest part of the mix, oldest sample first: after 4096 frames, wave[0]
    // is sine sample 3840 and wave[255] is 4095.
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(sine[size_t(4096 - 256 + i)] * 0.5f, wave[size_t(i)], 1e-6f);

    // Bad counts, windows and sides leave the array untouched.
    std::vector<float> untouched(200, -2.0f);
    // The first two calls fail on the count, the third on the window, the fourth on a length one
    // above 16384 and the last on a side beyond the two of stereo. 16385 is also more than the
    // array holds, so the check has to come before any write.
    EXPECT_EQ(kErrInvalidParam, master->getSpectrum(untouched.data(), 100, 0, 0));
    EXPECT_EQ(kErrInvalidParam, master->getSpectrum(untouched.data(), 32, 0, 0));
    EXPECT_EQ(kErrInvalidParam, master->getSpectrum(untouched.data(), 128, 0, 6));
    EXPECT_EQ(kErrInvalidParam, master->getWaveData(untouched.data(), 16385, 0));
    EXPECT_EQ(kErrInvalidParam, master->getWaveData(untouched.data(), 16, 2));
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](float v) { return v == -2.0f; }));
}

TEST_F(AudioKitTest, InjectedFailuresAnswerOnceAndDriverDataIsKept)
{
    // The failure is used up by the next createSound: the first call answers with the injected
    // code, and the same call repeated right after succeeds.
    InjectFailure(kInjectCreateSound, kErrMemory);
    const std::vector<float> ones = KitConstant(1.0f, 10);
    CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.length = unsigned(ones.size() * sizeof(float));
    info.numChannels = 1;
    info.defaultFrequency = 44100;
    info.format = kFormatPCMFloat;
    Sound* sound = nullptr;
    EXPECT_EQ(kErrMemory, m_System->createSound(reinterpret_cast<const char*>(ones.data()),
                                                kModeOpenMemory | kModeOpenRaw, &info, &sound));
    EXPECT_EQ(kOK, m_System->createSound(reinterpret_cast<const char*>(ones.data()), kModeOpenMemory | kModeOpenRaw,
                                         &info, &sound));
    info.cbsize = 124; // a record of another size is refused
    EXPECT_EQ(kErrInvalidParam, m_System->createSound(reinterpret_cast<const char*>(ones.data()),
                                                      kModeOpenMemory | kModeOpenRaw, &info, &sound));

    System* second = nullptr;
    ASSERT_EQ(kOK, System_Create(&second));
    uint8_t data[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(kOK, second->init(4, 0, data));
    uint8_t kept[8] = {};
    second->getInitDriverData(kept);
    EXPECT_EQ(0, std::memcmp(data, kept, 8));
    // TearDown releases m_System only, so a second System has to be released by the test.
    second->release();
}

TEST(AudioKitErrorTest, EveryCodeHasATextEndingInABlank)
{
    // The known codes run from 1 to 97. Both neighbours of the valid range, 98 and -1, get the
    // fallback text, which ends without a blank.
    for (int code = 1; code <= 97; ++code)
    {
        const std::string text = GetErrorString(code);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(' ', text.back()) << code;
    }
    EXPECT_STREQ("Unknown error.", GetErrorString(98));
    EXPECT_STREQ("Unknown error.", GetErrorString(-1));
}

TEST(AudioKitCodecTest, EncodedImagesDecodeBackWithTheirTypeAndShape)
{
    const std::vector<float> tone = KitSine(441.0, 0.5, 44100, 22050, 2);
    // 16-bit samples have steps of about 0.00003, so 1e-4 leaves room for rounding. The lossy
    // types are held to 0.1, and only on their peak.
    struct
    {
        int type;
        int format;
        float tolerance;
    } cases[] = {{kSoundTypeWAV, kFormatPCM16, 1e-4f},
                 {kSoundTypeAIFF, kFormatPCM16, 1e-4f},
                 {kSoundTypeMPEG, kFormatCompressed, 0.1f},
                 {kSoundTypeOGGVorbis, kFormatCompressed, 0.1f}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> image;
        ASSERT_EQ(kOK, EncodeSound(c.type, tone.data(), 22050, 2, 44100, &image)) << c.type;
        DecodedInfo info;
        std::vector<float> decoded;
        ASSERT_EQ(kOK, DecodeSound(image.data(), image.size(), &info, &decoded)) << c.type;
        EXPECT_EQ(c.type, info.type);
        EXPECT_EQ(c.format, info.format);
        EXPECT_EQ(2, info.channels);
        EXPECT_EQ(44100, info.frequency);
        if (c.type == kSoundTypeWAV || c.type == kSoundTypeAIFF)
        {
            ASSERT_EQ(22050u, info.frames);
            // The odd stride of 97 lands on left and right samples in turn and moves through the
            // tone's 100-frame period, so few checks cover both channels and many phases.
            for (size_t i = 0; i < decoded.size(); i += 97)
                EXPECT_NEAR(tone[i], decoded[i], c.tolerance);
        }
        else
        {
            // Lossy codecs pad and delay; the level survives.
            EXPECT_GE(info.frames, 22050u);
            EXPECT_NEAR(0.5f, *std::max_element(decoded.begin(), decoded.end()), c.tolerance);
        }
    }
}

TEST(AudioKitCodecTest, GarbageIsRefusedAndATruncatedImageGivesWhatItHolds)
{
    const uint8_t garbage[64] = {1, 2, 3};
    DecodedInfo info;
    std::vector<float> samples;
    // The bytes match no known header. An empty image gets the same answer as a wrong one, not a
    // separate code.
    EXPECT_EQ(kErrFormat, DecodeSound(garbage, sizeof(garbage), &info, &samples));
    EXPECT_EQ(kErrFormat, DecodeSound(garbage, 0, &info, &samples));

    const std::vector<float> tone = KitSine(441.0, 0.5, 44100, 4410);
    std::vector<uint8_t> image;
    ASSERT_EQ(kOK, EncodeSound(kSoundTypeWAV, tone.data(), 4410, 1, 44100, &image));
    // A truncated file gives what it holds.
    image.resize(image.size() / 2);
    // The header still states 4410 frames, but half the file holds a little under 2205 of the
    // 2-byte samples, as the header takes its share. The count must follow the data, so it has to
    // fall between 2000 and 4410.
    ASSERT_EQ(kOK, DecodeSound(image.data(), image.size(), &info, &samples));
    EXPECT_LT(info.frames, 4410u);
    EXPECT_GT(info.frames, 2000u);
}
} // namespace
