// AudioEchoFilter: repeats of the input on the kit's echo unit; the first at the wet level, each
// next one the one before times the decay ratio. Main thread.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

#include <cstdint>

// (script property, field suffix) of the float properties: set stores unclamped and pushes. The
// delay, an unsigned field, has its own accessors.
#define ORVIK_AUDIO_ECHO_FILTER_PROPERTIES(X) X(decayRatio, DecayRatio) X(dryMix, DryMix) X(wetMix, WetMix)

class AudioEchoFilter : public AudioFilter
{
    ORVIK_DECLARE_OBJECT(AudioEchoFilter, AudioFilter)

    uint32_t m_Delay; // ms; "unsigned int"
    float m_DecayRatio;
    float m_WetMix;
    float m_DryMix;
    ORVIK_DECLARE_TRANSFER(AudioEchoFilter)

public:
    AudioEchoFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    // Clamps every field; a delay of 2^31 or more (negative when read signed) becomes 10.
    void CheckConsistency() override;
    // Pushes parameters 0, 1, 3 and 4; the unit's parameter 2 is never set.
    void Update() override;

    float GetDelay() const { return float(m_Delay); }
    // The fraction is dropped and a negative value gives 0; pushed without a clamp.
    void SetDelay(float milliseconds);
    ORVIK_AUDIO_ECHO_FILTER_PROPERTIES(ORVIK_AUDIO_FILTER_ACCESSORS)

protected:
    ~AudioEchoFilter() override {}
};
