// AudioSource: the component that plays audio clips. It plays its clip on a main kit channel
// (optionally from an exact later sample), layers one-shot sounds on extra channels, pushes its
// properties to every channel, routes them through its own dry and wet groups, and moves them with
// its game object every frame or fixed step, setting pan level, spread and (through the kit's
// rolloff callback) distance attenuation from the listener.
//
// Threads: main thread. The kit's rolloff callback reads MinDistance, MaxDistance, rolloffMode
// and the custom curve inside System::update, also on the main thread.
#pragma once

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"

#include "External/audiokit/AudioKit.h"

#include <cstdint>
#include <vector>

class AudioClip;

enum AudioRolloffMode
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

class AudioSource : public AudioBehaviour
{
    ORVIK_DECLARE_OBJECT(AudioSource, AudioBehaviour)

    PPtr<AudioClip> m_audioClip;
    bool m_PlayOnAwake; // then aligned to 4
    float m_Volume;
    float m_Pitch;
    bool m_Loop;
    bool m_Mute; // then aligned to 4
    int m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan2D;
    int m_RolloffMode;
    bool m_BypassEffects; // then aligned to 4
    AnimationCurve<float> m_RolloffCustomCurve;
    AnimationCurve<float> m_PanLevelCustomCurve;
    AnimationCurve<float> m_SpreadCustomCurve;
    ORVIK_DECLARE_TRANSFER(AudioSource) // version 2

public:
    // One sound played on an extra channel. The kit channel's user data is the record's address
    // with bit 0 set; the rolloff callback reads `source`. The clip is held by reference, so a
    // destroyed clip is skipped.
    struct OneShot
    {
        audiokit::Channel channel;
        PPtr<AudioClip> clip;
        float volumeScale;
        AudioSource* source;
    };

    AudioSource(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateMode mode) override;
    void Update() override;
    void FixedUpdate() override;

    // Playback.
    void Play(uint64_t delay = 0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop();
    void Pause();
    bool IsPlaying() const;
    bool HasPlayingOneShots() const { return !m_OneShots.empty(); }
    // The player's pause ended: a source with a main channel plays on; one sounding only
    // one-shots unpauses them without starting its clip.
    void ResumeFromPlayerPause();
    void SetClip(AudioClip* clip);
    AudioClip* GetClip() const { return m_audioClip; }
    float GetTime() const;
    void SetTime(float seconds);
    unsigned GetTimeSamples() const;
    void SetTimeSamples(unsigned samples);
    void GetOutputDataHelper(float* samples, int count, int channel);
    void GetSpectrumDataHelper(float* samples, int count, int channel, int window);

    // Properties.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    float GetPanLevel() const;
    void SetPanLevel(float level);
    float GetSpread() const; // degrees
    void SetSpread(float degrees);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    AnimationCurve<float>& GetCustomRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve<float>& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve<float>& GetSpreadCurve() { return m_SpreadCustomCurve; }
    // The custom rolloff curve at a distance clamped to its key range (0 without keys).
    float EvaluateCustomRolloff(float distance);

    // Pushes every property to the main channel and the one-shots.
    void ApplyParameters();
    void AssignChannelGroup(audiokit::Channel channel);
    void ApplyFilters();
    void ReleaseChannelsAndGroups();

    // For the AudioManager's lists.
    audiokit::Channel GetChannel() const { return m_Channel; }
    bool IsPausedFlag() const { return m_Paused; }
    uint64_t GetStartDelay() const { return m_StartDelay; }
    void SetStartDelay(uint64_t delay) { m_StartDelay = delay; }
    ListNode<AudioSource>& GetSourceNode() { return m_SourceNode; }
    ListNode<AudioSource>& GetScheduleNode() { return m_ScheduleNode; }
    size_t GetOneShotCount() const { return m_OneShots.size(); }
    const OneShot* GetOneShot(size_t index) const { return m_OneShots[index]; }
    uint32_t GetSamplePosition() const { return m_SamplePosition; }
    audiokit::ChannelGroup* GetDryChannelGroup() const { return m_DryChannelGroup; }
    audiokit::ChannelGroup* GetWetChannelGroup() const { return m_WetChannelGroup; }

    static void InitializeClass();
    static void CleanupClass() {}
    static void PlayOnAwakeCallback(Object* target, void* userData);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    ~AudioSource() override;

private:
    void SetDefaults(bool keepClipAndRolloff);
    void SetDistances(float minDistance, float maxDistance);
    void UpdateChannels();
    bool UpdateChannel(audiokit::Channel channel, const Vector3f& position, const Vector3f& velocity);
    void FreeOneShot(OneShot* oneShot);
    void ReleaseGroups();
    audiokit::System* GetSystem() const;

    audiokit::Channel m_Channel;
    std::vector<OneShot*> m_OneShots;
    audiokit::ChannelGroup* m_DryChannelGroup;
    audiokit::ChannelGroup* m_WetChannelGroup;
    bool m_IgnoreListenerVolume;
    int m_VelocityUpdateMode;
    Vector3f m_LastPosition;
    uint32_t m_SamplePosition;
    bool m_Paused;
    float m_ConeInsideAngle;
    float m_ConeOutsideAngle;
    float m_ConeOutsideVolume;
    ListNode<AudioSource> m_SourceNode;
    ListNode<AudioSource> m_ScheduleNode;
    uint64_t m_StartDelay;
};

// A curve's value at t clamped to its key range: the only key's value for one key, 0 for none.
float EvaluateAudioCurve(AnimationCurve<float>& curve, float t);
