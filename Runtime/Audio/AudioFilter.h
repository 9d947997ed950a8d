// AudioFilter: the base of the six filter components. A filter owns one kit unit: made when the
// filter becomes enabled and active (or when a source or listener on its game object asks for it),
// bypassed while the filter is disabled, released with the filter or when the kit shuts down. The
// source and the listener of the game object put the units in their chains. No per-frame update:
// a concrete filter's Update pushes its whole parameter set, and runs only when something changed.
// Main thread.
#pragma once

#include "Runtime/GameCode/Behaviour.h"

#include <vector>

namespace audiokit
{
class DSP;
}

class AudioFilter : public Behaviour
{
    ORVIK_DECLARE_OBJECT(AudioFilter, Behaviour)
    // Serialized as a Behaviour only.

public:
    AudioFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    // The Behaviour step (which may add the filter), then a push.
    void AfterLoad(AfterLoadMode mode) override;

    // The unit, made when missing; null when the kit refused it.
    audiokit::DSP* GetOrCreateDSP();
    // Makes the unit when missing; a unit made for a disabled filter starts bypassed and carries
    // the kit's defaults until the next push.
    void CreateDSP();
    void ReleaseDSP();
    audiokit::DSP* GetDSP() const { return m_DSP; }

protected:
    // Makes the unit when missing, pushes, clears the bypass.
    void AddToManager() override;
    // Bypasses the unit; it keeps its place in the chain.
    void RemoveFromManager() override;
    ~AudioFilter() override;

    int m_DSPType; // the kit unit type the filter makes
    audiokit::DSP* m_DSP;
};

class GameObject;
// The audio filters of a game object in component order, enabled or not.
std::vector<AudioFilter*> GetAudioFilters(GameObject& gameObject);

// A closed-range clamp for CheckConsistency.
inline float ClampFilterValue(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Filter property accessors from a list of (script name, field suffix): GetX reads m_X, SetX
// stores m_X unclamped and pushes.
#define ORVIK_AUDIO_FILTER_ACCESSORS(property, Name)                                                                   \
    float Get##Name() const                                                                                            \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
    void Set##Name(float value)                                                                                        \
    {                                                                                                                  \
        m_##Name = value;                                                                                              \
        Update();                                                                                                      \
    }
