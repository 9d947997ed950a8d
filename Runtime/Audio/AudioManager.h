// AudioManager: the global audio manager (slot 3) over the audio kit. It owns the kit System and
// the four manager channel groups, starts and reloads the output from the serialized settings,
// keeps the lists of started sources, enabled listeners and reverb zones, creates the kit sounds
// clips need, starts scheduled sources on the kit's DSP clock, pauses all sound with the player and
// answers the kit's distance-rolloff callback.
//
// Threads: main thread, except CreateSound / PlayOnFreeChannel (also the loading thread, which
// makes clips; the last error is written under its own lock) and the rolloff callback (run by the
// kit inside System::update, on the main thread).
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Math/Vector3.h"

#include "External/audiokit/AudioKit.h"

#include <cstdint>
#include <mutex>
#include <string>

class AudioSource;
class AudioListener;
class AudioReverbZone;
class GameObject;
class WWW;

// The player's pause state as the audio side keeps it.
enum AudioPauseState
{
    kAudioRunning = 0,
    kAudioSuspended = 1, // stored only
    kAudioPaused = 2,
};

// Velocity update modes of sources and listeners.
enum AudioVelocityUpdateMode
{
    kVelocityUpdateAutomatic = 0,
    kVelocityUpdateFixed = 1,
    kVelocityUpdateDynamic = 2,
};

class AudioManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(AudioManager, GlobalGameManager)

    // Serialized, six 4-byte values without alignment.
    float m_Volume;          // listener volume applied at AfterLoad
    float m_SpeedOfSound;    // carried only
    float m_DopplerFactor;   // "Doppler Factor"
    int m_DefaultSpeakerMode; // "Default Speaker Mode"
    float m_RolloffScale;    // "Rolloff Scale"
    int m_DSPBufferSize;     // "iOS DSP Buffer Size"; 0 keeps the kit's
    ORVIK_DECLARE_TRANSFER(AudioManager)

public:
    AudioManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Starts the sound system the first time, reloads it when the speaker mode changed, then
    // applies volume and 3D settings.
    void AfterLoad(AfterLoadMode mode) override;

    bool InitSoundSystem();
    void CloseSoundSystem();
    void ReloadSoundSystem();
    // Stores the requested mode; a mode other than the active one reloads the sound system.
    void SetSpeakerMode(int mode);

    audiokit::System* GetSoundSystem() const { return m_System; }
    audiokit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    audiokit::ChannelGroup* GetEffectsGroup() const { return m_EffectsGroup; }
    audiokit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    audiokit::ChannelGroup* GetIgnoreVolumeGroup() const { return m_IgnoreVolumeGroup; }

    float GetVolume() const { return m_ListenerVolume; }
    // Only while the System exists: stores the volume and gives it to the master group.
    void SetVolume(float volume);
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    unsigned GetDriverCaps() const { return m_DriverCaps; }
    float GetRolloffScale() const { return m_RolloffScale; }
    int GetPauseState() const { return m_PauseState; }
    // The kit's output rate; 0 without a System.
    int GetOutputSampleRate() const;
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                               const Vector3f& forward);

    // Per frame (after LateUpdate), per fixed step (after the pose write-back) and on every
    // player pause change.
    void Update();
    void FixedUpdate();
    void SetPause(int state);

    // Registration: constant-time list operations.
    void AddAudioSource(AudioSource& source);
    void RemoveAudioSource(AudioSource& source);
    void ScheduleSourceStart(AudioSource& source, uint64_t delay);
    void AddAudioListener(AudioListener& listener);
    void RemoveAudioListener(AudioListener& listener);
    AudioListener* GetAudioListener() const; // the one enabled last
    void AddAudioReverbZone(ListNode<AudioReverbZone>& node) { m_ReverbZones.PushBack(node); }
    void RemoveAudioReverbZone(ListNode<AudioReverbZone>& node) { node.RemoveFromList(); }
    // 1 (fixed) when the game object or an ancestor has a rigid body, else 2 (dynamic).
    static int GetAutomaticUpdateMode(GameObject* gameObject);

    // Sound and channel services; null (and the last error recorded) when the kit refuses.
    audiokit::Sound* CreateSound(const char* nameOrData, const audiokit::CreateSoundExInfo& info, uint32_t mode,
                                 bool useHardware);
    audiokit::Sound* CreateWWWStreamSound(WWW* stream, bool is3D, int soundType, int format, int frequency,
                                          int channels);
    audiokit::Channel PlayOnFreeChannel(audiokit::Sound* sound, bool paused);

    int GetLastError() const;
    std::string GetLastErrorString() const;

    // The three curve-free rolloff laws and the custom one, as the kit's callback applies them.
    static float ComputeRolloff(AudioSource& source, float distance, float rolloffScale);

    // Test hooks: the lists' lengths.
    int CountPlayingSources() const;
    int CountPausedSources() const;
    int CountScheduledSources() const;

protected:
    ~AudioManager() override;

private:
    bool InitOutput();
    // Records a failed kit call; true when it failed.
    bool RecordError(int result);
    // Records and logs a failed start-up call ("Audio failed to ... " + the kit's text).
    bool ReportStartupError(int result, const char* prefix, bool warning = false);

    float m_ListenerVolume;
    int m_PauseState;
    int m_ActiveSpeakerMode;
    unsigned m_DriverCaps;
    int m_DriverSpeakerMode;

    IntrusiveList<AudioSource> m_PlayingSources;
    IntrusiveList<AudioSource> m_PausedSources;
    IntrusiveList<AudioListener> m_Listeners;
    IntrusiveList<AudioSource> m_ScheduledSources;
    IntrusiveList<AudioReverbZone> m_ReverbZones;

    audiokit::System* m_System;
    audiokit::ChannelGroup* m_MasterGroup;
    audiokit::ChannelGroup* m_EffectsGroup;
    audiokit::ChannelGroup* m_DryGroup;
    audiokit::ChannelGroup* m_IgnoreVolumeGroup;

    mutable std::mutex m_ErrorLock; // clips made on the loading thread record errors too
    std::string m_LastErrorString;
    int m_LastError;
};

AudioManager& GetAudioManager(); // slot 3; callers run only while it is filled
AudioManager* GetAudioManagerPtr();

// The kit's distance-rolloff callback: the gain of a channel's source at a distance.
float AudioCustomRolloffCallback(audiokit::System* system, audiokit::Channel channel, float distance);
int AudioDeviceListChangedCallback(audiokit::System* system, int type, void* data1, void* data2);
