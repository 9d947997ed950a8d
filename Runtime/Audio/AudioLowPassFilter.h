// AudioLowPassFilter: a resonant low-pass on the kit's low-pass unit. The source on the same game object may drive the cutoff by the listener's distance through the level curve. Main thread.
#pragma once

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioFilter.h"

// (script property, field suffix) of every float property: set stores unclamped and pushes.
#define ORVIK_AUDIO_LOW_PASS_FILTER_PROPERTIES(X) X(cutoffFrequency, CutoffFrequency) X(lowpassResonaceQ, LowpassResonanceQ)

class AudioLowPassFilter : public AudioFilter
{
    ORVIK_DECLARE_OBJECT(AudioLowPassFilter, AudioFilter)

    float m_CutoffFrequency;
    float m_LowpassResonanceQ;
    AnimationCurve<float> m_LowpassLevelCustomCurve; // level (0 open, 1 closed) by the listener's distance
    ORVIK_DECLARE_TRANSFER(AudioLowPassFilter)

public:
    AudioLowPassFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    // Clamps every field to its range; pushes nothing.
    void CheckConsistency() override;
    // Pushes every parameter to the unit, in index order.
    void Update() override;

    ORVIK_AUDIO_LOW_PASS_FILTER_PROPERTIES(ORVIK_AUDIO_FILTER_ACCESSORS)
    AnimationCurve<float>& GetLowpassLevelCustomCurve() { return m_LowpassLevelCustomCurve; }

protected:
    ~AudioLowPassFilter() override {}
};
