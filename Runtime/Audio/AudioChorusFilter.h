// AudioChorusFilter: three modulated taps around a delay, on the kit's chorus unit. Main thread.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// (script property, field suffix) of every float property: set stores unclamped and pushes.
#define ORVIK_AUDIO_CHORUS_FILTER_PROPERTIES(X) X(dryMix, DryMix) X(wetMix1, WetMix1) X(wetMix2, WetMix2) X(wetMix3, WetMix3) X(delay, Delay) X(rate, Rate) X(depth, Depth) X(feedback, FeedBack)

class AudioChorusFilter : public AudioFilter
{
    ORVIK_DECLARE_OBJECT(AudioChorusFilter, AudioFilter)

    float m_DryMix;
    float m_WetMix1;
    float m_WetMix2;
    float m_WetMix3;
    float m_Delay;
    float m_Rate;
    float m_Depth;
    float m_FeedBack;
    ORVIK_DECLARE_TRANSFER(AudioChorusFilter)

public:
    AudioChorusFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    // Clamps every field to its range; pushes nothing.
    void CheckConsistency() override;
    // Pushes every parameter to the unit, in index order.
    void Update() override;

    ORVIK_AUDIO_CHORUS_FILTER_PROPERTIES(ORVIK_AUDIO_FILTER_ACCESSORS)

protected:
    ~AudioChorusFilter() override {}
};
