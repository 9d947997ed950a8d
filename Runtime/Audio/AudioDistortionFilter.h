// AudioDistortionFilter: a soft clip on the kit's distortion unit. Main thread.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// (script property, field suffix) of every float property: set stores unclamped and pushes.
#define ORVIK_AUDIO_DISTORTION_FILTER_PROPERTIES(X) X(distortionLevel, DistortionLevel)

class AudioDistortionFilter : public AudioFilter
{
    ORVIK_DECLARE_OBJECT(AudioDistortionFilter, AudioFilter)

    float m_DistortionLevel;
    ORVIK_DECLARE_TRANSFER(AudioDistortionFilter)

public:
    AudioDistortionFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    // Clamps every field to its range; pushes nothing.
    void CheckConsistency() override;
    // Pushes every parameter to the unit, in index order.
    void Update() override;

    ORVIK_AUDIO_DISTORTION_FILTER_PROPERTIES(ORVIK_AUDIO_FILTER_ACCESSORS)

protected:
    ~AudioDistortionFilter() override {}
};
