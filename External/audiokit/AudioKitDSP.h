// The audio kit's signal processors: the units' types (their parameter ranges and defaults, and
// the processing each does) and the reverb shared by the SFX reverb unit and the 3D reverbs. Not
// part of the kit's interface. They run in the mixer, under the System's DSP lock.
#pragma once

#include "External/audiokit/AudioKit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace audiokit
{
struct ParameterRange
{
    float low, high, initial;
};

// The parameter ranges of a unit type at an output rate; false for a type without a processor
// (its unit passes its input on and keeps any parameter it is given).
bool GetParameterRanges(int type, int sampleRate, std::vector<ParameterRange>* ranges);

// Processes interleaved stereo in place.
class UnitProcessor
{
public:
    virtual ~UnitProcessor() {}
    // The unit's whole parameter set, already in range.
    virtual void SetParameters(const float* parameters) = 0;
    virtual void Process(float* interleaved, unsigned frames) = 0;
};
std::unique_ptr<UnitProcessor> MakeUnitProcessor(int type, int sampleRate);

// A two-pole filter section (normalised so a0 = 1) and its per-side state.
struct BiquadCoefficients
{
    float b0, b1, b2, a1, a2;
};
struct BiquadState
{
    float x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
};
// Resonant low- and high-pass sections: Q is the resonance, the gain at the cutoff.
BiquadCoefficients MakeLowPass(double cutoff, double q, double sampleRate);
BiquadCoefficients MakeHighPass(double cutoff, double q, double sampleRate);
void ProcessBiquadStereo(const BiquadCoefficients& c, BiquadState& state, float* interleaved, unsigned frames);

// The reverb's shaping values, in the units of the SFX reverb's parameters.
struct ReverbSettings
{
    float room = -10000, roomHF = 0, roomLF = 0;
    float decayTime = 1, decayHFRatio = 0.5f;
    float reflections = -10000, reflectionsDelay = 0.02f;
    float reverb = 0, reverbDelay = 0.04f;
    float hfReference = 5000, lfReference = 250;
    float diffusion = 100, density = 100;
};

// A feedback-delay-network reverb: the input is shaped by the room levels, early reflections
// follow the reflections delay, and a diffused eight-line network, fed after the reverb delay,
// decays 60 dB in the decay time (highs in decay time x the HF ratio, at most the decay time).
class ReverbCore
{
public:
    explicit ReverbCore(int sampleRate);
    ~ReverbCore();
    void Configure(const ReverbSettings& settings);
    // Adds the wet signal of `input` (interleaved stereo) times `inputGain` to `output`.
    void Process(const float* input, float inputGain, float* output, unsigned frames);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

ReverbSettings ReverbSettingsFromProperties(const ReverbProperties& properties);

} // namespace audiokit
