// A whole headless run with sound: a listener, a 2D source playing a full-scale tone at volume 0.5
// on awake and a behaviour that pauses all sound in frame 6. With a fixed frame time of 0.02 s the
// no-sound output mixes 882 frames per frame, and --audio-out records them.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
uint32_t SoundLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The interleaved samples of a 32-bit float WAV file and its channel count; false when it is not one.
bool ReadFloatWav(const std::string& path, std::vector<float>& samples, int& channels)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    int format = 0, bits = 0;
    channels = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const uint32_t size = SoundLittleEndian32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        if (at + 8 + size > bytes.size())
            return false;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16)
        {
            format = body[0] | body[1] << 8;
            channels = body[2] | body[3] << 8;
            bits = body[14] | body[15] << 8;
        }
        else if (std::memcmp(&bytes[at], "data", 4) == 0)
        {
            if (format != 3 || bits != 32 || channels < 1)
                return false;
            samples.resize(size / 4);
            std::memcpy(samples.data(), body, samples.size() * 4);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// A headless run of `frames` frames of 0.02 s over a Data folder, recording its sound: the run
// and the recorded stereo samples (empty when the recording is not a float WAV of two channels).
RunResult RecordRun(const std::string& dataDir, int frames, std::vector<float>& samples, int rate = 44100)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvik-sound-" + std::to_string(getpid()) + ".wav")).string();
    const RunResult run =
        RunPlayer({"--headless", "--data", dataDir, "--frames", std::to_string(frames), "--fixed-frame-time", "0.02",
                   "--unpaced", "--audio-rate", std::to_string(rate), "--audio-out", path});
    int channels = 0;
    if (!ReadFloatWav(path, samples, channels) || channels != 2)
        samples.clear();
    std::filesystem::remove(path);
    return run;
}

// The first frame of a side louder than a quarter, or the frame count when there is none.
size_t SoundOnset(const std::vector<float>& samples, int side)
{
    const size_t frames = samples.size() / 2;
    size_t onset = 0;
    while (onset < frames && std::fabs(samples[onset * 2 + size_t(side)]) < 0.25f)
        ++onset;
    return onset;
}
} // namespace

TEST(SoundProcess, APlayOnAwakeToneIsRecordedUntilTheScriptPausesAllSound)
{
    std::vector<float> samples;
    const RunResult run = RecordRun(ORVIK_SOUND_DATA_DIR, 10, samples);
    ASSERT_TRUE(run.exitedNormally) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("paused in frame 6; playing False, clip sine")) << run.output;
    ASSERT_EQ(8820u * 2, samples.size());
    for (int side = 0; side < 2; ++side)
    {
        float soundingPeak = 0, pausedPeak = 0;
        for (size_t frame = 0; frame < 8820; ++frame)
        {
            float& peak = frame < 4410 ? soundingPeak : pausedPeak;
            peak = std::max(peak, std::fabs(samples[frame * 2 + size_t(side)]));
        }
        EXPECT_NEAR(0.5f, soundingPeak, 0.01f) << side;
        EXPECT_EQ(0.0f, pausedPeak) << side;
    }
}

// A 50 ms burst at 0.5 through an echo of 100 ms (decay 0.5, dry and wet 1): the burst, silence,
// then the burst again 4410 frames after it.
TEST(SoundProcess, AnEchoFilterRepeatsTheBurstAHundredMillisecondsLater)
{
    std::vector<float> samples;
    const RunResult run = RecordRun(ORVIK_ECHO_DATA_DIR, 20, samples);
    ASSERT_TRUE(run.exitedNormally) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    const size_t frames = samples.size() / 2;
    const size_t onset = SoundOnset(samples, 0);
    ASSERT_LT(onset + 4410 + 2205, frames);
    float burstPeak = 0, gapPeak = 0, echoPeak = 0;
    for (size_t i = onset; i < onset + 2205; ++i)
        burstPeak = std::max(burstPeak, std::fabs(samples[i * 2]));
    for (size_t i = onset + 2300; i < onset + 4400; ++i)
        gapPeak = std::max(gapPeak, std::fabs(samples[i * 2]));
    for (size_t i = onset + 4410; i < onset + 4410 + 2205; ++i)
        echoPeak = std::max(echoPeak, std::fabs(samples[i * 2]));
    EXPECT_NEAR(0.5f, burstPeak, 0.01f);
    EXPECT_LT(gapPeak, 0.01f);
    EXPECT_NEAR(0.5f, echoPeak, 0.01f);
    EXPECT_GE(std::fabs(samples[(onset + 4410) * 2]), 0.25f); // the echo begins on the burst's frame
    EXPECT_LT(std::fabs(samples[(onset + 4409) * 2]), 0.01f);
}

// A silent clip played at a point by a script in its first frame (at 0.02 s) leaves a source there
// playing it, whose game object goes with the delayed calls due by 0.27 s, the clip's 0.25 s later.
// A clip without a sound (length 0) and no clip at all play nothing, raise nothing, and their
// objects are gone before the next frame.
TEST(SoundProcess, AClipPlayedAtAPointGoesWithItsGameObjectWhenItEnds)
{
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_SOUNDPLAY_DATA_DIR, "--frames", "20",
                                     "--fixed-frame-time", "0.02", "--unpaced"});
    ASSERT_TRUE(run.exitedNormally) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("at point: clip quiet, length 0.25, volume 0.25, position (1.0, 2.0, "
                                                 "3.0), playing True at 0.02"))
        << run.output;
    EXPECT_NE(std::string::npos,
              run.output.find("one shot there in frame 13 at 0.26\none shot gone in frame 14 at 0.28"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("silent at point: length 0, playing False\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Silent one shot there")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Null one shot there")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Exception")) << run.output;
}

// At 22050 Hz a script's delay of 44100 samples (counted at 44100 Hz) holds the right source back
// 22050 output frames behind the left one, both started in the same update.
TEST(SoundProcess, AScriptsPlayDelayCountsSamplesAt44100Hz)
{
    std::vector<float> samples;
    const RunResult run = RecordRun(ORVIK_SOUNDPLAY_DATA_DIR, 70, samples, 22050);
    ASSERT_TRUE(run.exitedNormally) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    ASSERT_EQ(size_t(70 * 441) * 2, samples.size());
    const size_t left = SoundOnset(samples, 0), right = SoundOnset(samples, 1);
    ASSERT_LT(right, samples.size() / 2);
    EXPECT_EQ(left + 22050, right);
}
