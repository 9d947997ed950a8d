// AudioReverbZone: one 3D reverb of the kit at its game object's position, heard while the
// listener is within its maximum distance (fully within its minimum). A preset value 0 to 26 sends
// that preset's record unchanged; any other value (user) sends row 0 with the zone's 14 values.
// Choosing a preset loads its values into the 14 fields. While enabled the zone is in the
// AudioManager's list, which moves its reverb every frame. Main thread.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/GameCode/Behaviour.h"

#include "External/audiokit/AudioKit.h"

// (script property, field suffix, type) of the 14 reverb values: set stores, clamps, applies.
#define ORVIK_AUDIO_REVERB_ZONE_PROPERTIES(X)                                                                          \
    X(room, Room, int) X(roomHF, RoomHF, int) X(roomLF, RoomLF, int) X(decayTime, DecayTime, float)                    \
    X(decayHFRatio, DecayHFRatio, float) X(reflections, Reflections, int)                                             \
    X(reflectionsDelay, ReflectionsDelay, float) X(reverb, Reverb, int) X(reverbDelay, ReverbDelay, float)             \
    X(HFReference, HFReference, float) X(LFReference, LFReference, float)                                              \
    X(roomRolloffFactor, RoomRolloffFactor, float) X(diffusion, Diffusion, float) X(density, Density, float)

class AudioReverbZone : public Behaviour
{
    ORVIK_DECLARE_OBJECT(AudioReverbZone, Behaviour)

    float m_MinDistance;
    float m_MaxDistance;
    int m_ReverbPreset;
    int m_Room; // mB
    int m_RoomHF;
    float m_DecayTime; // s
    float m_DecayHFRatio;
    int m_Reflections;
    float m_ReflectionsDelay;
    int m_Reverb;
    float m_ReverbDelay;
    float m_HFReference; // Hz
    float m_RoomRolloffFactor;
    float m_Diffusion; // %
    float m_Density;
    float m_LFReference;
    int m_RoomLF;
    ORVIK_DECLARE_TRANSFER(AudioReverbZone)

public:
    AudioReverbZone(BaseAllocator* allocator, ObjectCreationMode mode);

    // The Behaviour step, then the preset's values and an application.
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override { ClampProperties(); }
    // Per frame: only the position and distances.
    void Update() override;

    // The record the kit receives for a preset value.
    void BuildReverbProperties(audiokit::ReverbProperties* record, int preset) const;
    void LoadPresetValues();
    // The minimum first, so the maximum is never below the clamped minimum.
    void ClampProperties();
    // Position, distances and record to the reverb; nothing without one.
    void ApplyToKitReverb();
    // Creates the reverb when missing (a refusal logs the kit's text), activates and applies it.
    void Init();
    void ReleaseReverb();

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    int GetReverbPreset() const { return m_ReverbPreset; }
    // The same value again does nothing; another loads its values and applies them.
    void SetReverbPreset(int preset);

#define ORVIK_AUDIO_REVERB_ZONE_ACCESSORS(property, Name, Type)                                                        \
    Type Get##Name() const                                                                                             \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
    void Set##Name(Type value)                                                                                         \
    {                                                                                                                  \
        m_##Name = value;                                                                                              \
        ClampProperties();                                                                                             \
        ApplyToKitReverb();                                                                                            \
    }
    ORVIK_AUDIO_REVERB_ZONE_PROPERTIES(ORVIK_AUDIO_REVERB_ZONE_ACCESSORS)
#undef ORVIK_AUDIO_REVERB_ZONE_ACCESSORS

    audiokit::Reverb* GetKitReverb() const { return m_KitReverb; }
    ListNode<AudioReverbZone>& GetReverbZoneNode() { return m_ReverbZoneNode; }

protected:
    // Init, then into the manager's list.
    void AddToManager() override;
    // Deactivates the reverb (kept) and leaves the list.
    void RemoveFromManager() override;
    ~AudioReverbZone() override;

private:
    audiokit::Vector GetKitPosition() const;

    ListNode<AudioReverbZone> m_ReverbZoneNode;
    audiokit::Reverb* m_KitReverb;
};
