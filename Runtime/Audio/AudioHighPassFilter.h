// AudioHighPassFilter: a resonant high-pass on the kit's high-pass unit. Main thread.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// (script property, field suffix) of every float property: set stores unclamped and pushes.
#define ORVIK_AUDIO_HIGH_PASS_FILTER_PROPERTIES(X) X(cutoffFrequency, CutoffFrequency) X(highpassResonaceQ, HighpassResonanceQ)

class AudioHighPassFilter : public AudioFilter
{
    ORVIK_DECLARE_OBJECT(AudioHighPassFilter, AudioFilter)

    float m_CutoffFrequency;
    float m_HighpassResonanceQ;
    ORVIK_DECLARE_TRANSFER(AudioHighPassFilter)

public:
    AudioHighPassFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    // Clamps every field to its range; pushes nothing.
    void CheckConsistency() override;
    // Pushes every parameter to the unit, in index order.
    void Update() override;

    ORVIK_AUDIO_HIGH_PASS_FILTER_PROPERTIES(ORVIK_AUDIO_FILTER_ACCESSORS)

protected:
    ~AudioHighPassFilter() override {}
};
