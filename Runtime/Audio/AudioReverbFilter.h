// AudioReverbFilter: a room reverb on the kit's SFX reverb unit. A preset value 0 to 26 drives
// 13 of its 15 values: every push first copies them from the preset's row, so values set on them
// read back as the preset's after the push. The dry level and the reflections delay are always the
// filter's own. 27 and every other value push the filter's own values. Main thread.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// (script property, field suffix) of every float property: set stores unclamped and pushes.
#define ORVIK_AUDIO_REVERB_FILTER_PROPERTIES(X)                                                                        \
    X(dryLevel, DryLevel) X(room, Room) X(roomHF, RoomHF) X(roomRolloff, RoomRolloff) X(decayTime, DecayTime)          \
    X(decayHFRatio, DecayHFRatio) X(reflectionsLevel, ReflectionsLevel) X(reflectionsDelay, ReflectionsDelay)          \
    X(reverbLevel, ReverbLevel) X(reverbDelay, ReverbDelay) X(diffusion, Diffusion) X(density, Density)                \
    X(hfReference, HFReference) X(roomLF, RoomLF) X(lFReference, LFReference)

class AudioReverbFilter : public AudioFilter
{
    ORVIK_DECLARE_OBJECT(AudioReverbFilter, AudioFilter)

    float m_DryLevel; // mB
    float m_Room;
    float m_RoomHF;
    float m_RoomRolloff;
    float m_DecayTime; // s
    float m_DecayHFRatio;
    float m_ReflectionsLevel;
    float m_ReverbLevel;
    float m_ReverbDelay;
    float m_Diffusion; // %
    float m_Density;
    float m_HFReference; // Hz
    float m_RoomLF;
    float m_LFReference;
    float m_ReflectionsDelay; // never clamped
    int m_ReverbPreset;       // 0 to 26 a row, else user
    ORVIK_DECLARE_TRANSFER(AudioReverbFilter)

public:
    AudioReverbFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    void CheckConsistency() override;
    // ApplyReverbPreset, then (with a unit) parameters 0 to 14 in order.
    void Update() override;

    // Copies the preset's 13 values into the fields; nothing for user.
    void ApplyReverbPreset();
    int GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int preset);
    ORVIK_AUDIO_REVERB_FILTER_PROPERTIES(ORVIK_AUDIO_FILTER_ACCESSORS)

protected:
    ~AudioReverbFilter() override {}
};
