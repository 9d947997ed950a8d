// The kit's units against their floors, one second of stereo at 44100 Hz per iteration: the
// low-pass unit against the same two-pole section written as a plain loop (compare the two in one
// run), and the CPU share per second of audio of the SFX reverb unit and of a 3D reverb zone (the
// kit mixing one 3D voice with an active zone, against the same mix without one).
#include "External/audiokit/AudioKitDSP.h"
#include "External/audiokit/AudioKit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// Both loops below count up to this rate in blocks of 1024 frames, so one iteration handles 44
// blocks, or 45056 frames, slightly over a second. The overshoot is the same in each benchmark, so
// the times stay comparable.
const int kDSPBenchRate = 44100;
const unsigned kDSPBenchBlock = 1024;

// The seed is fixed, so each benchmark gets the same signal from one run to the next and times can
// be compared.
std::vector<float> DSPBenchNoise(size_t samples)
{
    std::vector<float> noise(samples);
    uint32_t state = 1;
    for (float& value : noise)
    {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 16777215. Taking off 8388608 centres them and dividing by
        // 16777216 gives values from -0.5 up to just below 0.5.
        value = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 24);
    }
    return noise;
}

// Builds the full parameter set from the type's defaults, lays the given index and value pairs
// over it, then times only the processing. The type must be one that has a processor, and each
// index must lie within its ranges.
void RunUnitOverOneSecond(benchmark::State& state, int type, const std::vector<std::pair<int, float>>& parameters)
{
    std::unique_ptr<audiokit::UnitProcessor> unit = audiokit::MakeUnitProcessor(type, kDSPBenchRate);
    std::vector<audiokit::ParameterRange> ranges;
    audiokit::GetParameterRanges(type, kDSPBenchRate, &ranges);
    std::vector<float> values;
    for (const audiokit::ParameterRange& range : ranges)
        values.push_back(range.initial);
    // These values go straight to the processor without the clamping that a DSP's setParameter
    // does, so callers must give values already in range.
    for (const std::pair<int, float>& parameter : parameters)
        values[size_t(parameter.first)] = parameter.second;
    unit->SetParameters(values.data());
    const std::vector<float> input = DSPBenchNoise(size_t(kDSPBenchBlock) * 2);
    std::vector<float> block(input.size());
    for (auto _ : state)
    {
        for (unsigned done = 0; done < unsigned(kDSPBenchRate); done += kDSPBenchBlock)
        {
            // Process works in place, so the noise is copied back before each block. Without it
            // the unit would be fed its own output. The plain loop makes the same copy, which
            // keeps the two timings alike.
            block = input;
            unit->Process(block.data(), kDSPBenchBlock);
            // Makes the compiler treat the block as used, so it cannot drop the processing.
            benchmark::DoNotOptimize(block.data());
        }
    }
}

void LowPassUnitOneSecond(benchmark::State& state)
{
    // Only the cutoff is overridden; the resonance stays at the type's default.
    RunUnitOverOneSecond(state, audiokit::kDSPTypeLowPass, {{audiokit::kLowPassCutoff, 1000}});
}
BENCHMARK(LowPassUnitOneSecond)->Unit(benchmark::kMicrosecond);

void PlainBiquadLoopOneSecond(benchmark::State& state)
{
    // The same section: coefficients of a 1000 Hz, Q 1 low-pass, direct form I per side.
    const double w0 = 2.0 * 3.14159265358979323846 * 1000.0 / kDSPBenchRate, cosine = std::cos(w0);
    // Alpha is sin(w0) / (2 x Q), here with Q at 1.
    const double alpha = std::sin(w0) / 2.0, a0 = 1.0 + alpha;
    // Dividing by a0 up front saves a division per sample. At 0 Hz the gain is (b0 + b1 + b2) / (1
    // + a1 + a2), which comes to 1, so the section passes low frequencies at their own level.
    const float b0 = float((1.0 - cosine) / 2.0 / a0), b1 = float((1.0 - cosine) / a0), b2 = b0;
    const float a1 = float(-2.0 * cosine / a0), a2 = float((1.0 - alpha) / a0);
    float x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
    const std::vector<float> input = DSPBenchNoise(size_t(kDSPBenchBlock) * 2);
    std::vector<float> block(input.size());
    for (auto _ : state)
    {
        for (unsigned done = 0; done < unsigned(kDSPBenchRate); done += kDSPBenchBlock)
        {
            block = input;
            // One side is run through the whole block before the other; the histories are kept per
            // side and carry over from block to block.
            for (int side = 0; side < 2; ++side)
            {
                for (unsigned i = 0; i < kDSPBenchBlock; ++i)
                {
                    float& sample = block[size_t(i) * 2 + size_t(side)];
                    // Copied because `sample` is a reference that is overwritten below, while the
                    // input is still needed for the history.
                    const float x = sample;
                    const float y = b0 * x + b1 * x1[side] + b2 * x2[side] - a1 * y1[side] - a2 * y2[side];
                    // The older value must be moved before the newer one is replaced, or both
                    // history slots would hold the same sample.
                    x2[side] = x1[side];
                    x1[side] = x;
                    y2[side] = y1[side];
                    y1[side] = y;
                    sample = y;
                }
            }
            benchmark::DoNotOptimize(block.data());
        }
    }
}
BENCHMARK(PlainBiquadLoopOneSecond)->Unit(benchmark::kMicrosecond);

void SFXReverbUnitOneSecond(benchmark::State& state)
{
    // The cave's shape.
    RunUnitOverOneSecond(state, audiokit::kDSPTypeSFXReverb,
                         {{audiokit::kReverbRoom, -1000},
                          {audiokit::kReverbDecayTime, 2.91f},
                          {audiokit::kReverbDecayHFRatio, 1.3f},
                          {audiokit::kReverbReflectionsLevel, -602},
                          {audiokit::kReverbReflectionsDelay, 0.015f},
                          {audiokit::kReverbReverbLevel, -302},
                          {audiokit::kReverbReverbDelay, 0.022f}});
}
BENCHMARK(SFXReverbUnitOneSecond)->Unit(benchmark::kMicrosecond);

// Sets up a System with one looping 3D voice, and a zone if asked, outside the timed loop, so only
// the pulling of the mix is measured. The zone's cost is the difference between the two benchmarks
// that call this.
void MixOneVoiceOneSecond(benchmark::State& state, bool withZone)
{
    audiokit::OutputConfig config;
    config.pull = true;
    audiokit::SetOutputConfig(config);
    audiokit::System* system = nullptr;
    audiokit::System_Create(&system);
    system->init(32, 0, nullptr);
    const std::vector<float> voice = DSPBenchNoise(size_t(kDSPBenchRate));
    audiokit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    // The length is in bytes: 44100 mono floats make 176400. The samples vector lives until after
    // the System is released.
    info.length = unsigned(voice.size() * sizeof(float));
    info.numChannels = 1;
    info.defaultFrequency = kDSPBenchRate;
    info.format = audiokit::kFormatPCMFloat;
    audiokit::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(voice.data()),
                        audiokit::kModeOpenMemory | audiokit::kModeOpenRaw | audiokit::kMode3D |
                            audiokit::kModeLoopNormal,
                        &info, &sound);
    audiokit::Channel channel = 0;
    system->playSound(audiokit::kChannelFree, sound, false, &channel);
    // The voice and the zone share this point, so the voice sits at the zone's centre, well inside
    // its minimum distance of 5.
    const audiokit::Vector origin = {0, 0, 0};
    system->channelSet3DAttributes(channel, &origin, nullptr);
    audiokit::Reverb* zone = nullptr;
    if (withZone)
    {
        system->createReverb(&zone);
        audiokit::ReverbProperties hangar = {};
        hangar.Room = -1000;
        hangar.RoomHF = -1000;
        hangar.DecayTime = 10.05f;
        // By the reverb's decay rule the highs fade in 10.05 x 0.23, about 2.3 seconds, against
        // 10.05 for the rest.
        hangar.DecayHFRatio = 0.23f;
        hangar.Reflections = -602;
        hangar.ReflectionsDelay = 0.02f;
        hangar.Reverb = 198;
        hangar.ReverbDelay = 0.03f;
        hangar.HFReference = 5000;
        hangar.LFReference = 250;
        hangar.Diffusion = 100;
        hangar.Density = 100;
        zone->setProperties(&hangar);
        zone->set3DAttributes(&origin, 5, 15);
        zone->setActive(true);
    }
    // Called once, after the voice and zone are placed and before timing starts.
    system->update();
    for (auto _ : state)
    {
        for (unsigned done = 0; done < unsigned(kDSPBenchRate); done += kDSPBenchBlock)
            audiokit::PullOutputMix(system, kDSPBenchBlock, nullptr);
    }
    system->release();
    // The output configuration is set globally, not on the System, so the default is put back for
    // whatever runs next.
    audiokit::SetOutputConfig(audiokit::OutputConfig());
}

void KitMixesOneVoiceWithAZone(benchmark::State& state)
{
    MixOneVoiceOneSecond(state, true);
}
BENCHMARK(KitMixesOneVoiceWithAZone)->Unit(benchmark::kMicrosecond);

void KitMixesOneVoiceWithoutAZone(benchmark::State& state)
{
    MixOneVoiceOneSecond(state, false);
}
BENCHMARK(KitMixesOneVoiceWithoutAZone)->Unit(benchmark::kMicrosecond);
} // namespace
