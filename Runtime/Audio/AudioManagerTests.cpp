// AudioManager: start-up against the kit's outputs, the settings it passes on, failures, the
// DSP-clock starts, pause and the distance rolloff.
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The first frame at or above `level` on the left side, -1 when none.
long FirstFrameAtLeast(const std::vector<float>& out, float level)
{
    // The buffer is interleaved stereo, so frame i has its left sample at index i * 2 and half the
    // buffer's size is the frame count. An empty buffer skips the loop and gives -1.
    for (size_t i = 0; i < out.size() / 2; ++i)
    {
        if (out[i * 2] >= level)
            return long(i);
    }
    return -1;
}

TEST(AudioManagerStartTest, SpeakerModeFiveOnTheStereoNoSoundDriverStaysRequestedWithoutReload)
{
    // With no pull driver to offer, the kit falls back to its no-sound output, whose stereo mode
    // is what lowers the requested 5 to 2 below.
    AudioTestScope scope(/*pullDriverCount*/ 0);
    LogCapture log;
    scope.Manager().SetSpeakerMode(5);
    scope.Start();
    audiokit::System* kit = scope.Kit();
    ASSERT_NE(nullptr, kit);
    int output = 0, mode = 0;
    kit->getOutput(&output);
    kit->getSpeakerMode(&mode);
    EXPECT_EQ(audiokit::kOutputNoSound, output);
    EXPECT_EQ(2, mode);
    EXPECT_EQ(5, scope.Manager().GetSpeakerMode());
    // The active mode records the request, 5, and not the 2 the kit really runs. AfterLoad reloads
    // on a changed speaker mode, so keeping 2 here would make every later load look like a change
    // and cut off playing channels.
    EXPECT_EQ(5, scope.Manager().GetActiveSpeakerMode());
    EXPECT_EQ(2, scope.Manager().GetDriverSpeakerMode());
    // A second load does not reload: a playing channel survives it.
    AudioClip* clip = scope.MakeClip(1.0);
    AudioSource& source = scope.MakeSource(clip);
    source.Play();
    scope.Manager().AfterLoad(kAfterLoadDefault);
    EXPECT_TRUE(source.IsPlaying());
    // Being lowered to the driver's mode is normal start-up, so it must not leave a warning or
    // error in the log.
    EXPECT_TRUE(log.Take().empty());
}

TEST(AudioManagerStartTest, SettingsReachTheKit)
{
    {
        AudioTestScope scope;
        scope.Manager().SetSpeakerMode(7); // Pro Logic is never lowered to the driver's mode
        scope.Start();
        int mode = 0;
        scope.Kit()->getSpeakerMode(&mode);
        EXPECT_EQ(7, mode);
        uint8_t data[8];
        scope.Kit()->getInitDriverData(data);
        uint32_t category = 0;
        // The category is the first four bytes of the driver data. It is copied out because a byte
        // array has no guaranteed alignment for a uint32_t read.
        std::memcpy(&category, data, 4);
        EXPECT_EQ(1u, category); // mixes with other audio
        EXPECT_EQ(1, data[5]);
    }
    {
        AudioTestScope scope;
        // The override has to be set before Start, since the driver data checked below is handed
        // over during start-up.
        static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings))->SetOverrideIPodMusic(true);
        std::vector<uint8_t> settings;
        // The buffer size is a private serialized field, so the test writes the settings out,
        // patches the bytes and reads them back before Start.
        WriteObjectToBuffer(scope.Manager(), settings);
        // Six 4-byte values; the last is the DSP buffer size.
        ASSERT_EQ(24u, settings.size());
        const int bufferSize = 512;
        // Five 4-byte values come first, so the sixth starts at byte 5 * 4 = 20. The size check
        // above keeps this write inside the buffer.
        std::memcpy(&settings[20], &bufferSize, 4);
        ReadObjectFromBuffer(scope.Manager(), settings);
        scope.Start();
        unsigned length = 0;
        int buffers = 0;
        scope.Kit()->getDSPBufferSize(&length, &buffers);
        EXPECT_EQ(512u, length);
        EXPECT_EQ(4, buffers);
        uint8_t data[8];
        scope.Kit()->getInitDriverData(data);
        uint32_t category = 0;
        std::memcpy(&category, data, 4);
        EXPECT_EQ(2u, category); // silences other audio
        EXPECT_EQ(0, data[4]);
        EXPECT_EQ(0, data[5]);
    }
}

TEST(AudioManagerStartTest, TheSettingsAreSixUnalignedFourByteFields)
{
    AudioTestScope scope;
    TypeTree tree;
    GenerateTypeTree(scope.Manager(), tree, 0);
    EXPECT_EQ("AudioManager", tree.m_Type);
    // The names are the serialized ones, spaces included, and their order is the layout of the
    // data. Changing a name, a type or the order here means that stored settings no longer match.
    const char* const expected[][2] = {{"m_Volume", "float"},          {"m_SpeedOfSound", "float"},
                                       {"Doppler Factor", "float"},    {"Default Speaker Mode", "SInt32"},
                                       {"Rolloff Scale", "float"},     {"iOS DSP Buffer Size", "int"}};
    // This must be an ASSERT: the loop indexes expected[i], which has six rows, for each child it
    // meets.
    ASSERT_EQ(6u, tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(expected[i][0], child.m_Name);
        EXPECT_EQ(expected[i][1], child.m_Type);
        // Only the first field, the volume, carries the setting flag; the other five must have no
        // flag bits at all.
        EXPECT_EQ(i == 0 ? kMetaFlagSetting.GetBits() : 0u, child.m_MetaFlag.GetBits());
        ++i;
    }
}

TEST(AudioManagerStartTest, AFailedInitLogsOnceAndLeavesASilentGame)
{
    AudioTestScope scope;
    LogCapture log;
    // The failure is armed before Start so that the kit's init call, made during start-up, is the
    // one that meets it.
    audiokit::InjectFailure(audiokit::kInjectInit, audiokit::kErrOutputInit);
    scope.Start();
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(std::string("Audio failed to initialize ... ") + audiokit::GetErrorString(audiokit::kErrOutputInit),
              lines[0]);
    EXPECT_EQ(nullptr, scope.Kit());
    scope.Manager().SetVolume(0.25f);
    // Without a System, SetVolume stores nothing, so the 0.25 is dropped and the volume stays at
    // 1.
    EXPECT_FLOAT_EQ(1.0f, scope.Manager().GetVolume());
    // Sources and clips do nothing without the kit.
    AudioClip* clip = scope.MakeClip(0.5);
    AudioSource& source = scope.MakeSource(clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(0.0f, clip->GetLength());
    scope.Manager().Update();
    // The earlier Take already removed the start-up error, so this proves that playing, asking for
    // the length and updating add no further lines.
    EXPECT_TRUE(log.Take().empty());
}

TEST(AudioManagerStartTest, ASpeakerModeRefusalIsAWarningAndStartUpGoesOn)
{
    AudioTestScope scope;
    LogCapture log;
    audiokit::InjectFailure(audiokit::kInjectSetSpeakerMode, audiokit::kErrInvalidParam);
    scope.Start();
    const std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(1u, entries.size());
    // Unlike a failed init, this refusal is logged as a warning, and the System survives it.
    EXPECT_EQ(kLogTypeWarning, entries[0].type);
    EXPECT_EQ(std::string("Audio failed to set speaker mode ... ") + audiokit::GetErrorString(audiokit::kErrInvalidParam),
              entries[0].message);
    EXPECT_NE(nullptr, scope.Kit());
}

class AudioManagerPlayTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so each one starts with its own
    // scope, a running kit and empty source lists.
    void SetUp() override { m_Scope.Start(); }
    AudioTestScope m_Scope;
};

TEST_F(AudioManagerPlayTest, DelayedStartsInOneUpdateShareTheClockReading)
{
    // The clip holds a constant 0.5 and is long enough for both starts to overlap. The mix is
    // therefore 0.5 once the first source sounds and 1.0 once the second joins, and the thresholds
    // 0.49 and 0.99 sit just under those levels.
    AudioClip* clip = m_Scope.MakeClip(3.0, 0, 0.5);
    AudioSource& first = m_Scope.MakeSource(clip);
    AudioSource& second = m_Scope.MakeSource(clip);
    first.Play(44100);
    second.Play(88200);
    EXPECT_TRUE(first.IsPlaying()); // scheduled counts as playing
    EXPECT_EQ(2, m_Scope.Manager().CountScheduledSources());
    // Play with a delay only queues the source. Update gives it its start on the DSP clock and
    // moves it to the playing list, so it has to run before Pull mixes any frames.
    m_Scope.Manager().Update();
    EXPECT_EQ(2, m_Scope.Manager().CountPlayingSources());
    const std::vector<float> out = m_Scope.Pull(100000);
    const long a = FirstFrameAtLeast(out, 0.49f), b = FirstFrameAtLeast(out, 0.99f);
    EXPECT_EQ(44100, a);
    EXPECT_EQ(88200, b);
}

TEST_F(AudioManagerPlayTest, AStartDelayCarriesIntoTheClocksHighWord)
{
    AudioClip* clip = m_Scope.MakeClip(0.1, 0, 1.0);
    AudioSource& source = m_Scope.MakeSource(clip);
    // Adding 512 to the low word 2^32 - 256 wraps it to 256 and must carry into the high word, 7
    // to 8. Without the carry the start would be high 7, low 256, which is already past, and the
    // sound would begin at frame 0.
    const uint64_t clock = (uint64_t(7) << 32) | 0xFFFFFF00u; // low word 2^32 - 256
    ASSERT_EQ(audiokit::kOK, audiokit::SetDSPClock(m_Scope.Kit(), clock));
    source.Play(512);
    m_Scope.Manager().Update();
    // Started at high 8, low 256: 512 samples from now, not at once.
    const std::vector<float> out = m_Scope.Pull(1024);
    EXPECT_EQ(512, FirstFrameAtLeast(out, 0.99f));
    unsigned high = 0, low = 0;
    m_Scope.Kit()->getDSPClock(&high, &low);
    EXPECT_EQ(8u, high);
    // The pull moved the clock by 1024 samples: 2^32 - 256 + 1024 leaves 768 in the low word after
    // the wrap.
    EXPECT_EQ(768u, low);
}

TEST_F(AudioManagerPlayTest, PlayThenPauseBeforeTheUpdateStaysSilent)
{
    AudioClip* clip = m_Scope.MakeClip(0.5, 0, 1.0);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.Play();
    // The source is paused while its start is still waiting, so Update must not start it
    // afterwards.
    source.Pause();
    m_Scope.Manager().Update();
    const std::vector<float> out = m_Scope.Pull(2048);
    EXPECT_EQ(-1, FirstFrameAtLeast(out, 0.01f));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioManagerPlayTest, PauseTwoThenZeroResumesExactlyThePlayingSources)
{
    AudioClip* clip = m_Scope.MakeClip(2.0, 0, 0.25);
    AudioSource& playing = m_Scope.MakeSource(clip);
    AudioSource& pausedByScript = m_Scope.MakeSource(clip);
    AudioSource& oneShotsOnly = m_Scope.MakeSource(nullptr);
    playing.Play();
    pausedByScript.Play();
    // This Update turns the two queued starts into playing sources, so that the script pause below
    // acts on a started one.
    m_Scope.Manager().Update();
    pausedByScript.Pause();
    oneShotsOnly.PlayOneShot(*clip, 1.0f);
    m_Scope.Manager().SetPause(kAudioPaused);
    // The two are the playing source and the one with just a one-shot. The source paused by script
    // is left out, which is why the later resume does not touch it.
    EXPECT_EQ(2, m_Scope.Manager().CountPausedSources());
    EXPECT_EQ(-1, FirstFrameAtLeast(m_Scope.Pull(512), 0.01f));
    m_Scope.Manager().SetPause(kAudioSuspended); // stored only
    EXPECT_EQ(2, m_Scope.Manager().CountPausedSources());
    m_Scope.Manager().SetPause(kAudioRunning);
    EXPECT_EQ(0, m_Scope.Manager().CountPausedSources());
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(pausedByScript.IsPlaying());
    // The one-shot source resumed its one-shot without starting a clip of its own.
    EXPECT_EQ(0u, oneShotsOnly.GetChannel());
    const std::vector<float> out = m_Scope.Pull(512);
    // Index 200 is the left sample of frame 100. Two voices at 0.25 give 0.5; had the
    // script-paused source resumed too, it would be 0.75.
    EXPECT_FLOAT_EQ(0.5f, out[200]); // the playing source and the one-shot
}

TEST_F(AudioManagerPlayTest, RolloffLaws)
{
    AudioSource& source = m_Scope.MakeSource(nullptr);
    source.SetMinDistance(1);
    source.SetMaxDistance(11);
    source.SetRolloffMode(kRolloffLinear);
    struct
    {
        float distance, gain;
    } linear[] = {{6, 0.5f}, {0, 1.1f}, {15, -0.4f}};
    // The linear law is (max - distance) / (max - min): (11 - 6) / 10 = 0.5. It is not clamped, so
    // distance 0 gives 1.1 and distance 15 gives -0.4.
    for (const auto& c : linear)
        EXPECT_NEAR(c.gain, AudioManager::ComputeRolloff(source, c.distance, 1.0f), 1e-6f) << c.distance;
    // Minimum and maximum are now equal, so the linear range is zero; the law answers 1 instead of
    // dividing by it.
    source.SetMaxDistance(1);
    EXPECT_FLOAT_EQ(1.0f, AudioManager::ComputeRolloff(source, 7, 1.0f));

    source.SetMaxDistance(500);
    source.SetRolloffMode(kRolloffLogarithmic);
    EXPECT_FLOAT_EQ(0.1f, AudioManager::ComputeRolloff(source, 10, 1.0f));
    // With minimum distance 1 the gain is 1 / (1 + scale * (distance - 1)): 1 / (1 + 9) = 0.1 at
    // scale 1 and 1 / (1 + 18) at scale 2.
    EXPECT_FLOAT_EQ(1.0f / 19.0f, AudioManager::ComputeRolloff(source, 10, 2.0f));
    // At distance 0 the divisor would be 1 + (0 - 1) = 0, so it is held at 0.000001 and the gain
    // becomes very large but finite.
    EXPECT_FLOAT_EQ(1.0f / 0.000001f, AudioManager::ComputeRolloff(source, 0, 1.0f));
    // No law has the value 9; an unknown mode leaves the sound unattenuated.
    source.SetRolloffMode(9);
    EXPECT_FLOAT_EQ(1.0f, AudioManager::ComputeRolloff(source, 3, 1.0f));

    source.SetRolloffMode(kRolloffCustom);
    EXPECT_FLOAT_EQ(0.0f, AudioManager::ComputeRolloff(source, 3, 1.0f)); // no keys
    const Keyframe<float> one(0, 0.75f);
    source.GetCustomRolloffCurve().SetKeys(&one, 1);
    // A single key makes the curve constant, so any distance reads 0.75.
    EXPECT_FLOAT_EQ(0.75f, AudioManager::ComputeRolloff(source, 30, 1.0f));
    // Two keys: distances beyond the last key read its value, the distance is not scaled.
    const Keyframe<float> two[] = {Keyframe<float>(0, 1.0f), Keyframe<float>(50, 0.2f)};
    source.GetCustomRolloffCurve().SetKeys(two, 2);
    EXPECT_FLOAT_EQ(0.2f, AudioManager::ComputeRolloff(source, 80, 2.0f));
    // A distance before the first key reads the first key's value, as one beyond the last reads
    // the last.
    EXPECT_FLOAT_EQ(1.0f, AudioManager::ComputeRolloff(source, -4, 1.0f));
    EXPECT_FLOAT_EQ(source.GetCustomRolloffCurve().Evaluate(20), AudioManager::ComputeRolloff(source, 20, 1.0f));
    EXPECT_GT(AudioManager::ComputeRolloff(source, 20, 1.0f), 0.2f);
    EXPECT_LT(AudioManager::ComputeRolloff(source, 20, 1.0f), 1.0f);
}

TEST_F(AudioManagerPlayTest, TheRolloffCallbackFindsTheSourceOfMainAndOneShotChannels)
{
    AudioClip* clip = m_Scope.MakeClip(0.5, 0, 1.0, /*is3D*/ true);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.SetRolloffMode(kRolloffLinear);
    source.SetMinDistance(0);
    source.SetMaxDistance(10);
    source.Play();
    source.PlayOneShot(*clip, 1.0f);
    audiokit::System* kit = m_Scope.Kit();
    // The linear law with range 0 to 10 gives (10 - 5) / 10 = 0.5, so a result of 0.5 shows that
    // the callback reached this source's settings.
    EXPECT_FLOAT_EQ(0.5f, AudioCustomRolloffCallback(kit, source.GetChannel(), 5));
    const audiokit::Channel oneShot = source.GetOneShot(0)->channel;
    void* userData = nullptr;
    kit->channelGetUserData(oneShot, &userData);
    // A one-shot channel's user data has its lowest bit set, so it cannot be used as a plain
    // pointer; the callback must allow for the bit before it reaches the source.
    EXPECT_EQ(1u, reinterpret_cast<uintptr_t>(userData) & 1u);
    EXPECT_FLOAT_EQ(0.5f, AudioCustomRolloffCallback(kit, oneShot, 5));
    kit->channelSetUserData(oneShot, nullptr);
    // With no user data there is no source to ask, and the callback answers silence.
    EXPECT_FLOAT_EQ(0.0f, AudioCustomRolloffCallback(kit, oneShot, 5));
}

TEST_F(AudioManagerPlayTest, AtDistanceZeroA3DSourceMixesAtFullLevel)
{
    AudioClip* clip = m_Scope.MakeClip(0.5, 0, 0.5, /*is3D*/ true);
    // The object is needed just for its listener, which gives the 3D source something to be heard
    // by.
    GameObject& ears = m_Scope.MakeObject("Ears", {"Transform", "AudioListener"});
    (void)ears;
    AudioSource& source = m_Scope.MakeSource(clip);
    source.Play();
    m_Scope.Manager().Update();
    const std::vector<float> out = m_Scope.Pull(256);
    // Samples 100 and 101 are the left and right of frame 50. Both carry the clip's own 0.5, so
    // closeness neither boosts the sound nor pans it.
    EXPECT_FLOAT_EQ(0.5f, out[100]);
    EXPECT_FLOAT_EQ(0.5f, out[101]);
}

TEST_F(AudioManagerPlayTest, TheMasterSpectrumOfASineOnABinCentre)
{
    // At 44100 Hz, 1024 bins cover 0 to 22050 Hz, each 21.533203125 Hz wide, and 48 * 21.533203125
    // = 1033.59375. A tone between two bins would share its level among them and peak below 0.5.
    AudioClip* clip = m_Scope.MakeClip(1.0, 1033.59375, 0.5);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.Play();
    m_Scope.Manager().Update();
    // The spectrum is taken from sound already mixed, so enough frames must be pulled first to
    // fill the analysis window.
    m_Scope.Pull(4096);
    std::vector<float> spectrum(1024);
    ASSERT_EQ(audiokit::kOK, m_Scope.Manager().GetMasterGroup()->getSpectrum(spectrum.data(), 1024, 0,
                                                                              audiokit::kWindowHanning));
    const size_t peak = size_t(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_EQ(48u, peak);
    EXPECT_NEAR(0.5f, spectrum[48], 0.01f);
}
} // namespace
