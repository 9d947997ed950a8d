// Test support for the audio kit: a fixture with a System on the pull output at 44100 Hz, and a
// fixed noise signal. Test binaries only; main thread.
#pragma once

#include "External/audiokit/AudioKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class AudioKitPullTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        audiokit::OutputConfig config;
        config.pull = true;
        config.sampleRate = 44100;
        audiokit::SetOutputConfig(config);
        audiokit::ClearInjectedFailures();
        ASSERT_EQ(audiokit::kOK, audiokit::System_Create(&m_System));
        ASSERT_EQ(audiokit::kOK, m_System->init(32, 0, nullptr));
    }

    void TearDown() override
    {
        m_System->release();
        audiokit::SetOutputConfig(audiokit::OutputConfig());
        audiokit::ClearInjectedFailures();
    }

    audiokit::System* m_System = nullptr;
};

// Uniform noise in [-0.5, 0.5), the same every run.
inline std::vector<float> KitTestNoise(size_t frames)
{
    std::vector<float> noise(frames);
    uint32_t state = 12345;
    for (float& value : noise)
    {
        state = state * 1664525u + 1013904223u;
        value = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 24);
    }
    return noise;
}
