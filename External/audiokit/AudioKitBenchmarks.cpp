// The mixer against its floor: one second of 32 looping 3D voices with logarithmic rolloff and a
// moving listener, mixed by the kit on its pull output (3D update, rolloff callbacks, groups,
// resampling) and by a plain loop doing the same arithmetic. Compare the two in one run; the
// kit's time per iteration is also its CPU share of one second of audio.
#include "External/audiokit/AudioKit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const int kVoices = 32;
const int kRate = 44100;
const unsigned kBlock = 1024;

// One second of a sine at 200 Hz plus 10 Hz per voice, up to 510 Hz for voice 31. Each frequency
// is a whole number, so the buffer holds complete cycles and loops without a jump.
std::vector<float> BenchVoice(int voice)
{
    std::vector<float> samples(kRate);
    for (int i = 0; i < kRate; ++i)
        samples[size_t(i)] = float(0.5 * std::sin(2.0 * 3.14159265358979 * (200.0 + 10.0 * voice) * i / kRate));
    return samples;
}

// Lays the voices out in rows of eight, using integer division for the row. Voice 13 is column 5,
// row 1, at (5, 0, 6). Since z starts at 2 and the listener stays at z = 0, no distance is ever
// zero.
audiokit::Vector BenchVoicePosition(int voice)
{
    return {float(voice % 8) * 3.0f - 10.0f, 0.0f, float(voice / 8) * 4.0f + 2.0f};
}

// Depends on the block number alone, so both benchmarks follow the same path and each iteration
// repeats it.
audiokit::Vector BenchListener(unsigned block)
{
    return {std::sin(float(block) * 0.05f) * 5.0f, 0.0f, 0.0f};
}

// Ignores the system and channel, which lets the plain loop call it with null. The floor avoids
// dividing by zero; gains above 1 are left for the callers to clamp.
float BenchLogRolloff(audiokit::System*, audiokit::Channel, float distance)
{
    const float minDistance = 1.0f;
    return minDistance / std::max(distance, 0.000001f);
}

void KitMixesOneSecond(benchmark::State& state)
{
    audiokit::OutputConfig config;
    config.pull = true;
    // Must come before System_Create, because the configuration applies to Systems made
    // afterwards. Its default rate of 44100 matches kRate.
    audiokit::SetOutputConfig(config);
    audiokit::System* system = nullptr;
    audiokit::System_Create(&system);
    system->init(100, 0, nullptr);
    system->set3DRolloffCallback(&BenchLogRolloff);
    std::vector<std::vector<float>> voices;
    for (int v = 0; v < kVoices; ++v)
    {
        voices.push_back(BenchVoice(v));
        audiokit::CreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        // The length is in bytes: 44100 floats make 176400.
        info.length = unsigned(voices.back().size() * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = kRate;
        info.format = audiokit::kFormatPCMFloat;
        audiokit::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(voices.back().data()),
                            audiokit::kModeOpenMemory | audiokit::kModeOpenRaw | audiokit::kMode3D |
                                audiokit::kModeLoopNormal,
                            &info, &sound);
        audiokit::Channel channel = 0;
        system->playSound(audiokit::kChannelFree, sound, false, &channel);
        const audiokit::Vector position = BenchVoicePosition(v);
        // The channel already plays, but the pull output mixes nothing until asked, so no block is
        // mixed before the position and frequency are set.
        system->channelSet3DAttributes(channel, &position, nullptr);
        // Rates run from 0.9 of kRate for voice 0 to 1.21 for voice 31, so nearly every voice
        // needs resampling. The plain loop's step uses the same ratios.
        system->channelSetFrequency(channel, float(kRate) * (0.9f + 0.01f * float(v)));
    }
    for (auto _ : state)
    {
        // Runs 44 blocks, as 43 * 1024 = 44032 is still below 44100. That makes 45056 frames,
        // slightly over a second, the same as in the plain loop.
        for (unsigned block = 0; block * kBlock < unsigned(kRate); ++block)
        {
            const audiokit::Vector listener = BenchListener(block);
            system->set3DListenerAttributes(0, &listener, nullptr, nullptr, nullptr);
            // Comes before the mix so that the block uses gains and pans from the listener
            // position just set.
            system->update();
            audiokit::PullOutputMix(system, kBlock, nullptr);
        }
    }
    system->release();
    // Puts the defaults back, so Systems created later in the process do not get the pull output.
    audiokit::SetOutputConfig(audiokit::OutputConfig());
}
BENCHMARK(KitMixesOneSecond)->Unit(benchmark::kMillisecond);

void PlainLoopMixesOneSecond(benchmark::State& state)
{
    std::vector<std::vector<float>> voices;
    // Read positions last across blocks and iterations, so each voice plays on where it stopped.
    std::vector<double> positions(kVoices, 0.0);
    for (int v = 0; v < kVoices; ++v)
        voices.push_back(BenchVoice(v));
    std::vector<float> out(size_t(kBlock) * 2);
    for (auto _ : state)
    {
        for (unsigned block = 0; block * kBlock < unsigned(kRate); ++block)
        {
            std::fill(out.begin(), out.end(), 0.0f);
            const audiokit::Vector listener = BenchListener(block);
            for (int v = 0; v < kVoices; ++v)
            {
                const audiokit::Vector p = BenchVoicePosition(v);
                const float dx = p.x - listener.x, dy = p.y - listener.y, dz = p.z - listener.z;
                const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
                const float gain = std::min(BenchLogRolloff(nullptr, 0, distance), 1.0f);
                const float pan = distance > 0 ? dx / distance : 0.0f;
                // Panning only lowers the far side: a pan of 0.6 gives left 0.4 and right 1, times
                // the gain, while a centred voice keeps both sides full.
                const float left = gain * std::min(1.0f, 1.0f - pan), right = gain * std::min(1.0f, 1.0f + pan);
                const std::vector<float>& data = voices[size_t(v)];
                const double step = 0.9 + 0.01 * v;
                double position = positions[size_t(v)];
                for (unsigned i = 0; i < kBlock; ++i)
                {
                    const size_t index = size_t(position);
                    const float fraction = float(position - double(index));
                    // The last sample blends towards the first, which closes the loop.
                    const size_t next = index + 1 < data.size() ? index + 1 : 0;
                    // Linear interpolation: position 2.25 takes sample 2 plus a quarter of the
                    // step to sample 3.
                    const float sample = data[index] + (data[next] - data[index]) * fraction;
                    out[i * 2] += sample * left;
                    out[i * 2 + 1] += sample * right;
                    position += step;
                    // One subtraction is enough, because the step is at most 1.21 and the buffer
                    // far longer. Keeping the remainder preserves the pitch across the wrap.
                    if (position >= double(data.size()))
                        position -= double(data.size());
                }
                positions[size_t(v)] = position;
            }
            // Makes the compiler treat the mix as used; otherwise it could drop the work being
            // timed.
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(PlainLoopMixesOneSecond)->Unit(benchmark::kMillisecond);
} // namespace
