// AudioManager: settings, start-up and shut-down of the kit, registration, the frame update, pause
// and the rolloff callback. Main thread unless noted in the header.
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <cstring>
#include <vector>

// Owns the kit's System and channel groups, and drives the registered listeners, sources and
// reverb zones through intrusive lists. AfterLoad opens the sound system and pushes the loaded
// settings; a changed speaker mode closes and reopens it, rebuilding what hung on it. A new start
// waits in the scheduled list until Update gives it a clock time and moves it to the playing list,
// from which SetPause may move it to the paused one. A null m_System means the game runs silently,
// so the methods that use the System test it first.
ORVIK_IMPLEMENT_CLASS(AudioManager);

template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The strings are the keys of saved settings, some with spaces and unlike the field names;
    // changing one would lose the value stored under it.
    transfer.Transfer(m_Volume, "m_Volume", kMetaFlagSetting);
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    TransferAsInt(transfer, m_DSPBufferSize, "iOS DSP Buffer Size");
}
ORVIK_IMPLEMENT_TRANSFER(AudioManager);

AudioManager::AudioManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Volume(1.0f), m_SpeedOfSound(347.0f), m_DopplerFactor(1.0f),
      m_DefaultSpeakerMode(audiokit::kSpeakerStereo), m_RolloffScale(1.0f), m_DSPBufferSize(0), m_ListenerVolume(1.0f),
      m_PauseState(kAudioRunning), m_ActiveSpeakerMode(audiokit::kSpeakerStereo), m_DriverCaps(0),
      m_DriverSpeakerMode(audiokit::kSpeakerStereo), m_System(nullptr), m_MasterGroup(nullptr),
      m_EffectsGroup(nullptr), m_DryGroup(nullptr), m_IgnoreVolumeGroup(nullptr), m_LastError(0)
{
}

AudioManager::~AudioManager()
{
    // CloseSoundSystem lets go of all that was made from the System but keeps the object itself,
    // so that a reload can open it again; only here and after a failed InitOutput is it released.
    if (m_System)
    {
        CloseSoundSystem();
        m_System->release();
        m_System = nullptr;
    }
    m_PlayingSources.Clear();
    m_PausedSources.Clear();
    m_Listeners.Clear();
    m_ScheduledSources.Clear();
    m_ReverbZones.Clear();
}

AudioManager& GetAudioManager()
{
    // Dereferences without a test, so it is for callers that know the manager exists; others use
    // GetAudioManagerPtr and check for null.
    return *static_cast<AudioManager*>(GetManagerFromContext(ManagerContext::kAudioManager));
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerPtrFromContext(ManagerContext::kAudioManager));
}

// Returns true on failure, so calls can be wrapped directly in an if. Success leaves the stored
// error alone: GetLastError gives the latest failure, not the result of the latest call.
bool AudioManager::RecordError(int result)
{
    if (result == audiokit::kOK)
        return false;
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    m_LastError = result;
    m_LastErrorString = audiokit::GetErrorString(result);
    return true;
}

bool AudioManager::ReportStartupError(int result, const char* prefix, bool warning)
{
    if (!RecordError(result))
        return false;
    // RecordError has dropped the lock by now, which matters because GetLastErrorString takes the
    // same non-recursive mutex. The warning flag changes only the log level; the result is still
    // true.
    const std::string message = std::string(prefix) + GetLastErrorString();
    LogAtSite(kLogSiteAudioKitCall, message, warning ? kLogModeWarning : kLogModeError);
    return true;
}

int AudioManager::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_LastError;
}

std::string AudioManager::GetLastErrorString() const
{
    // The string is copied while the lock is held, so the caller's copy can't change under a later
    // RecordError.
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_LastErrorString;
}

void AudioManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // A later load finds the System open and skips this block, so the pause state survives it and
    // only the settings below are applied again.
    if (!m_System)
    {
        InitSoundSystem();
        m_PauseState = kAudioRunning;
        if (!m_System)
            return; // the game runs without sound
    }
    // After a successful start both modes are equal, so this reloads only when newly loaded
    // settings ask for another mode than the one in use.
    if (m_ActiveSpeakerMode != m_DefaultSpeakerMode)
    {
        ReloadSoundSystem();
        if (!m_System)
            return;
    }
    // The saved volume replaces whatever SetVolume set at run time. It is pushed after any reload,
    // because a reload fetches the master group anew.
    m_ListenerVolume = m_Volume;
    audiokit::ChannelGroup* master = nullptr;
    if (m_System->getMasterChannelGroup(&master) == audiokit::kOK && master)
        master->setVolume(m_ListenerVolume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

// Serves both the first start and a reload, where the closed System is used again. A failed
// InitOutput leaves m_System null; a failure in a later step returns false with m_System still
// set. AfterLoad and ReloadSoundSystem decide by m_System, not by the result.
bool AudioManager::InitSoundSystem()
{
    audiokit::Debug_SetLevel(0);
    if (!m_System)
    {
        audiokit::System* made = nullptr;
        if (ReportStartupError(audiokit::System_Create(&made), "Audio failed to initialize ... "))
            return false;
        m_System = made;
    }
    if (!InitOutput())
    {
        // A System that never opened is of no use: the game runs silently without one.
        m_System->release();
        m_System = nullptr;
        return false;
    }
    // The || chain stops at the first failure, so just one error is logged and the steps after it
    // are not tried.
    if (ReportStartupError(m_System->setStreamBufferSize(64000, audiokit::kTimeUnitRawBytes),
                           "Audio failed to initialize ... ") ||
        ReportStartupError(m_System->setCallback(&AudioDeviceListChangedCallback),
                           "Audio failed to setup system callbacks ... ") ||
        ReportStartupError(m_System->set3DRolloffCallback(&AudioCustomRolloffCallback),
                           "Audio failed to setup channel callbacks ... "))
        return false;
    const char* groupError = "Audio failed to setup channel groups ... ";
    if (ReportStartupError(m_System->getMasterChannelGroup(&m_MasterGroup), groupError) ||
        ReportStartupError(m_System->createChannelGroup(nullptr, &m_IgnoreVolumeGroup), groupError) ||
        ReportStartupError(m_System->createChannelGroup(nullptr, &m_EffectsGroup), groupError) ||
        ReportStartupError(m_System->createChannelGroup(nullptr, &m_DryGroup), groupError))
        return false;
    // The dry and effects groups go under the master group, whose volume SetVolume changes. The
    // ignore-volume group is not added to it here and gets a fixed volume of 1.
    m_MasterGroup->addGroup(m_DryGroup);
    m_MasterGroup->addGroup(m_EffectsGroup);
    m_IgnoreVolumeGroup->setVolume(1.0f);
    // Stores the requested mode even if InitOutput fell back to the driver's. AfterLoad and
    // SetSpeakerMode compare requests, so a weaker driver doesn't cause a reload at each load.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

// Chooses output, speaker mode and buffer size before the final init call, which opens the System
// with them. Any failure but that of the speaker mode makes the whole start fail.
bool AudioManager::InitOutput()
{
    int drivers = 0;
    // A failed query counts as no drivers, which leads to the no-sound output: the System still
    // opens and the rest of the manager works as usual.
    if (m_System->getNumDrivers(&drivers) != audiokit::kOK)
        drivers = 0;
    if (drivers == 0 &&
        ReportStartupError(m_System->setOutput(audiokit::kOutputNoSound), "Audio failed to initialize nosound device... "))
        return false;
    int driver = 0;
    m_System->getDriver(&driver);
    if (ReportStartupError(m_System->getDriverCaps(driver, &m_DriverCaps, nullptr, nullptr, &m_DriverSpeakerMode),
                           "Audio failed to get driver capabilities ... "))
        return false;
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    // Modes are compared by their numbers: if 5 is requested and the driver reports 2, 2 is used,
    // while a driver reporting 6 leaves the 5. ProLogic is exempt and kept whatever the driver
    // reports.
    if (m_DriverSpeakerMode < m_DefaultSpeakerMode && m_DefaultSpeakerMode != audiokit::kSpeakerProLogic)
        m_ActiveSpeakerMode = m_DriverSpeakerMode;
    // The result is ignored on purpose of the warning flag: a refused speaker mode is logged and
    // the start goes on.
    ReportStartupError(m_System->setSpeakerMode(m_ActiveSpeakerMode), "Audio failed to set speaker mode ... ", true);

    // The phone's audio session, kept as driver data: word 0 the category (2 silences other
    // audio, 1 mixes with it), byte 4 force-speaker, byte 5 mix-with-others.
    uint8_t driverData[8] = {};
    PlayerSettings* settings = static_cast<PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
    const bool overrideMusic = settings && settings->GetOverrideIPodMusic();
    const uint32_t category = overrideMusic ? 2u : 1u;
    // The category fills bytes 0 to 3 in the machine's byte order. On a little-endian machine,
    // overriding music gives 02 00 00 00 00 00 00 00, and mixing, also the choice without player
    // settings, gives 01 00 00 00 00 01 00 00.
    std::memcpy(driverData, &category, sizeof(category));
    driverData[4] = 0;
    driverData[5] = overrideMusic ? 0 : 1;

    // Zero means no size was set, and the kit keeps its own.
    if (m_DSPBufferSize != 0 && ReportStartupError(m_System->setDSPBufferSize(unsigned(m_DSPBufferSize), 4),
                                                   "Audio failed to set DSP Buffer size ... "))
        return false;
    return !ReportStartupError(m_System->init(100, 0, driverData), "Audio failed to initialize ... ");
}

// Takes things down from user to used: source channels, filters and reverbs first, then the groups
// they were attached to, then the clips' sounds, and last the System. Releasing a sound or group
// earlier would pull it from under a live channel or unit.
void AudioManager::CloseSoundSystem()
{
    if (!m_System)
        return;
    std::vector<Object*> objects;
    // Searches for all objects of the class instead of walking the lists, because a disabled
    // object is in no list but may still hold kit objects.
    Object::FindObjectsOfClass(kClassIDAudioSource, &objects);
    for (Object* object : objects)
        static_cast<AudioSource*>(object)->ReleaseChannelsAndGroups();
    // Emptied before the next search, so that the static_cast below can't meet an object of the
    // previous class.
    objects.clear();
    Object::FindObjectsOfClass(kClassIDAudioListener, &objects);
    for (Object* object : objects)
        static_cast<AudioListener*>(object)->ReleaseFilters();
    objects.clear();
    Object::FindObjectsOfClass(kClassIDAudioReverbZone, &objects);
    for (Object* object : objects)
        static_cast<AudioReverbZone*>(object)->ReleaseReverb();
    audiokit::ChannelGroup** groups[] = {&m_IgnoreVolumeGroup, &m_DryGroup, &m_EffectsGroup, &m_MasterGroup};
    for (audiokit::ChannelGroup** group : groups)
    {
        // The master group belongs to the System: closing it ends it.
        if (*group && group != &m_MasterGroup)
            (*group)->release();
        *group = nullptr;
    }
    objects.clear();
    Object::FindObjectsOfClass(kClassIDAudioClip, &objects);
    for (Object* object : objects)
        static_cast<AudioClip*>(object)->ReleaseSound();
    m_System->close();
}

void AudioManager::ReloadSoundSystem()
{
    CloseSoundSystem();
    // InitSoundSystem can release the System and null the pointer, hence the second test below;
    // the rebuilding needs an open one.
    if (m_System)
        InitSoundSystem();
    if (!m_System)
        return;
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(kClassIDAudioClip, &objects);
    // Clips get their sounds back before filters and reverbs are attached to the new groups.
    // Sources lost their channels in the close and are not restarted here.
    for (Object* object : objects)
        static_cast<AudioClip*>(object)->Reload();
    for (IntrusiveList<AudioListener>::Node* node = m_Listeners.GetFirst(); node; node = m_Listeners.GetNextOf(*node))
        node->GetOwner()->ApplyFilters();
    for (IntrusiveList<AudioReverbZone>::Node* node = m_ReverbZones.GetFirst(); node;
         node = m_ReverbZones.GetNextOf(*node))
        node->GetOwner()->Init();
}

void AudioManager::SetSpeakerMode(int mode)
{
    m_DefaultSpeakerMode = mode;
    // Without a System the reload does nothing and only the request is stored.
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
        ReloadSoundSystem();
}

void AudioManager::SetVolume(float volume)
{
    if (!m_System)
        return;
    // Changes the run-time volume, not the saved m_Volume. Without a System the value is dropped
    // rather than kept for later.
    m_ListenerVolume = volume;
    if (m_MasterGroup)
        m_MasterGroup->setVolume(volume);
}

int AudioManager::GetOutputSampleRate() const
{
    // Stays 0 when there is no System, so callers must be ready for a rate of 0 before dividing by
    // it.
    int rate = 0;
    if (m_System)
        m_System->getSoftwareFormat(&rate, nullptr, nullptr);
    return rate;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                         const Vector3f& forward)
{
    if (!m_System)
        return;
    const audiokit::Vector p = {position.x, position.y, position.z};
    const audiokit::Vector v = {velocity.x, velocity.y, velocity.z};
    const audiokit::Vector f = {forward.x, forward.y, forward.z};
    const audiokit::Vector u = {up.x, up.y, up.z};
    // The kit takes forward before up, the reverse of this method's parameters; all four are plain
    // vectors, so a swap would compile unnoticed.
    m_System->set3DListenerAttributes(0, &p, &v, &f, &u);
}

// Runs in a fixed order: scheduled starts, listeners, playing sources, reverb zones, then the kit.
// Sources started in this call are already in the playing list when it is walked, so they get
// their first update in the same frame.
void AudioManager::Update()
{
    if (!m_System)
        return;
    // One clock reading under the lock serves every scheduled source, so sources given equal
    // delays get the very same start time.
    m_System->lockDSP();
    unsigned high = 0, low = 0;
    m_System->getDSPClock(&high, &low);
    for (IntrusiveList<AudioSource>::Node* node = m_ScheduledSources.GetFirst(); node;
         node = m_ScheduledSources.GetNextOf(*node))
    {
        AudioSource& source = *node->GetOwner();
        const uint64_t delay = source.GetStartDelay();
        if (delay != 0)
        {
            // The 64-bit sum of clock and delay, carried from the low word into the high one.
            const uint32_t delayLow = uint32_t(delay), delayHigh = uint32_t(delay >> 32);
            const uint32_t startLow = low + delayLow;
            // Unsigned addition wraps, so a sum below one of its terms means overflow. With low
            // 0xFFFFFFF0 and a delay of 0x20, startLow is 0x10, the carry is 1 and the high word
            // goes up by one.
            const uint32_t carry = startLow < low ? 1u : 0u;
            m_System->channelSetDelay(source.GetChannel(), audiokit::kDelayDSPClockStart, high + delayHigh + carry,
                                      startLow);
        }
        // The pause flag follows the delay, so a channel released here can't sound before its
        // start time. A source paused while waiting stays paused.
        m_System->channelSetPaused(source.GetChannel(), source.IsPausedFlag());
    }
    // Moving a node to the playing list unlinks it from the scheduled one: take the first each time.
    while (IntrusiveList<AudioSource>::Node* node = m_ScheduledSources.GetFirst())
    {
        m_PlayingSources.PushBack(node->GetOwner()->GetSourceNode());
        // The playing list uses the source's other node, so this one must be unlinked here, or
        // GetFirst would return it for ever.
        node->RemoveFromList();
    }
    m_System->unlockDSP();

    for (IntrusiveList<AudioListener>::Node* node = m_Listeners.GetFirst(); node;)
    {
        // Fetched before the call, since an update that disables its own object unlinks the node
        // being walked. The loops below do the same.
        IntrusiveList<AudioListener>::Node* next = m_Listeners.GetNextOf(*node);
        node->GetOwner()->Update();
        node = next;
    }
    for (IntrusiveList<AudioSource>::Node* node = m_PlayingSources.GetFirst(); node;)
    {
        IntrusiveList<AudioSource>::Node* next = m_PlayingSources.GetNextOf(*node);
        node->GetOwner()->Update();
        node = next;
    }
    for (IntrusiveList<AudioReverbZone>::Node* node = m_ReverbZones.GetFirst(); node;)
    {
        IntrusiveList<AudioReverbZone>::Node* next = m_ReverbZones.GetNextOf(*node);
        node->GetOwner()->Update();
        node = next;
    }
    // Comes last, so the kit processes the positions and parameters set in this frame rather than
    // those of the one before.
    m_System->update();
}

// Reaches listeners and playing sources only; reverb zones and the kit's own update stay with the
// frame update.
void AudioManager::FixedUpdate()
{
    if (!m_System)
        return;
    for (IntrusiveList<AudioListener>::Node* node = m_Listeners.GetFirst(); node;)
    {
        IntrusiveList<AudioListener>::Node* next = m_Listeners.GetNextOf(*node);
        node->GetOwner()->FixedUpdate();
        node = next;
    }
    for (IntrusiveList<AudioSource>::Node* node = m_PlayingSources.GetFirst(); node;)
    {
        IntrusiveList<AudioSource>::Node* next = m_PlayingSources.GetNextOf(*node);
        node->GetOwner()->FixedUpdate();
        node = next;
    }
}

void AudioManager::SetPause(int state)
{
    m_PauseState = state;
    // Suspending only records the state: no source is paused and no list changes.
    if (state == kAudioSuspended)
        return;
    if (state == kAudioPaused)
    {
        for (IntrusiveList<AudioSource>::Node* node = m_PlayingSources.GetFirst(); node;)
        {
            IntrusiveList<AudioSource>::Node* next = m_PlayingSources.GetNextOf(*node);
            AudioSource& source = *node->GetOwner();
            // A source sounding only one-shots is paused too.
            if (source.IsPlaying() || source.HasPlayingOneShots())
            {
                source.Pause();
                // The playing and paused lists share one node per source, so this push moves the
                // source and Update no longer reaches it. The next node was taken beforehand, or
                // the walk would carry on in the paused list.
                m_PausedSources.PushBack(source.GetSourceNode());
            }
            node = next;
        }
        return;
    }
    // Any state other than suspended or paused resumes. Only sources that SetPause itself moved
    // are in this list, so one the game had paused before is not woken, as it wasn't playing then.
    while (IntrusiveList<AudioSource>::Node* node = m_PausedSources.GetFirst())
    {
        AudioSource& source = *node->GetOwner();
        // Unlinked before the call, so the loop gets shorter whatever the source does, and the
        // node is free to join another list.
        node->RemoveFromList();
        source.ResumeFromPlayerPause();
    }
}

void AudioManager::AddAudioSource(AudioSource& source)
{
    m_PlayingSources.PushBack(source.GetSourceNode());
}

void AudioManager::RemoveAudioSource(AudioSource& source)
{
    // A source may be waiting in the scheduled list or sit in the playing or paused one, so both
    // of its nodes are unlinked.
    source.GetScheduleNode().RemoveFromList();
    source.GetSourceNode().RemoveFromList();
}

void AudioManager::ScheduleSourceStart(AudioSource& source, uint64_t delay)
{
    // Out of the playing list until its start, so the source isn't updated while it waits. The
    // delay counts in DSP clock units, and 0 starts it at the next Update without a set time.
    source.GetSourceNode().RemoveFromList();
    source.SetStartDelay(delay);
    m_ScheduledSources.PushBack(source.GetScheduleNode());
}

void AudioManager::AddAudioListener(AudioListener& listener)
{
    m_Listeners.PushBack(listener.GetListenerNode());
}

void AudioManager::RemoveAudioListener(AudioListener& listener)
{
    listener.GetListenerNode().RemoveFromList();
}

AudioListener* AudioManager::GetAudioListener() const
{
    // New listeners go to the end, so the one enabled last is the current one; when it is removed,
    // the one before it takes over.
    IntrusiveList<AudioListener>::Node* last = m_Listeners.GetLast();
    return last ? last->GetOwner() : nullptr;
}

// Walks from the object up through its parents and stops at the first Rigidbody. A listener on a
// camera below a moving body thus gets fixed updates, in step with physics; a null object or a
// chain without a body gives dynamic.
int AudioManager::GetAutomaticUpdateMode(GameObject* gameObject)
{
    for (GameObject* current = gameObject; current;)
    {
        if (current->FindComponentDerivedFrom(kClassIDRigidbody))
            return kVelocityUpdateFixed;
        Transform* transform = static_cast<Transform*>(current->FindComponentDerivedFrom(kClassIDTransform));
        Transform* parent = transform ? transform->GetParent() : nullptr;
        current = parent ? parent->GetGameObjectPtr() : nullptr;
    }
    return kVelocityUpdateDynamic;
}

audiokit::Sound* AudioManager::CreateSound(const char* nameOrData, const audiokit::CreateSoundExInfo& info,
                                           uint32_t mode, bool useHardware)
{
    if (!m_System)
        return nullptr;
    // A copy, because the sound type and policy are changed below and the caller's record must
    // stay as it was.
    audiokit::CreateSoundExInfo record = info;
    // The platform decoder's policy: 0 default, 1 software only.
    static const int kPolicyDefault = 0, kPolicySoftware = 1;
    if (mode & audiokit::kModeCreateStream)
    {
        if (record.suggestedSoundType == audiokit::kSoundTypeMPEG)
            record.suggestedSoundType = audiokit::kSoundTypeAudioQueue;
        record.audioQueuePolicy = useHardware ? &kPolicyDefault : &kPolicySoftware;
    }
    audiokit::Sound* sound = nullptr;
    int result = m_System->createSound(nameOrData, mode, &record, &sound);
    // The platform decoder may refuse data for its format, so a format error gets one more try as
    // MPEG. Other errors are not retried, and only the final result is recorded.
    if (result == audiokit::kErrFormat)
    {
        record.suggestedSoundType = audiokit::kSoundTypeMPEG;
        result = m_System->createSound(nameOrData, mode, &record, &sound);
    }
    if (RecordError(result))
        return nullptr;
    sound->setMode(audiokit::kModeLoopOff);
    return sound;
}

audiokit::Sound* AudioManager::CreateWWWStreamSound(WWW* stream, bool is3D, int soundType, int format, int frequency,
                                                    int channels)
{
    if (!m_System)
        return nullptr;
    audiokit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.numChannels = channels;
    info.defaultFrequency = frequency;
    info.format = format;
    info.decodeBufferSize = 16384;
    // The kit's file callbacks work on this pointer, so the stream must outlive the sound that
    // reads from it.
    info.userData = stream;
    info.suggestedSoundType = soundType;
    info.fileOpen = &AudioClipFileOpen;
    info.fileClose = &AudioClipFileClose;
    info.fileRead = &AudioClipFileRead;
    info.fileSeek = &AudioClipFileSeek;
    uint32_t mode = audiokit::kModeCreateStream | audiokit::kModeSoftware | (is3D ? audiokit::kMode3D : audiokit::kMode2D);
    if (soundType == audiokit::kSoundTypeMPEG)
        mode |= audiokit::kMode3DCustomRolloff | audiokit::kModeMPEGSearch | audiokit::kModeLoopNormal;
    else
    {
        mode |= audiokit::kMode3DCustomRolloff | audiokit::kModeIgnoreTags | audiokit::kModeLoopNormal;
        // Only raw data is opened as raw; it has no header, so the format, channels and frequency
        // given above describe it.
        if (soundType == audiokit::kSoundTypeRaw)
            mode |= audiokit::kModeOpenRaw;
    }
    audiokit::Sound* sound = nullptr;
    // The stream object itself is the name the file callbacks receive.
    if (RecordError(m_System->createSound(reinterpret_cast<const char*>(stream), mode, &info, &sound)))
        return nullptr;
    sound->setMode(audiokit::kModeLoopOff);
    return sound;
}

// Returns 0 for no channel, whether the System, the sound or the play call failed; only the last
// records an error. Starting paused lets the caller set the channel up before it is heard.
audiokit::Channel AudioManager::PlayOnFreeChannel(audiokit::Sound* sound, bool paused)
{
    if (!m_System || !sound)
        return 0;
    audiokit::Channel channel = 0;
    if (RecordError(m_System->playSound(audiokit::kChannelFree, sound, paused, &channel)))
        return 0;
    return channel;
}

float AudioManager::ComputeRolloff(AudioSource& source, float distance, float rolloffScale)
{
    const float minDistance = source.GetMinDistance();
    const float maxDistance = source.GetMaxDistance();
    switch (source.GetRolloffMode())
    {
    case kRolloffLinear:
        // With a minimum of 2 and a maximum of 10, distance 4 gives 6 / 8 = 0.75. An empty or
        // reversed range gives 1, which also avoids a division by zero.
        return maxDistance - minDistance > 0 ? (maxDistance - distance) / (maxDistance - minDistance) : 1.0f;
    case kRolloffCustom:
        return source.EvaluateCustomRolloff(distance);
    case kRolloffLogarithmic:
        // The scale stretches only the part beyond the minimum distance. With a minimum of 1 and a
        // scale of 2, distance 3 becomes 1 + 2 * 2 = 5 and the gain 0.2 instead of 0.33.
        if (distance > minDistance && rolloffScale != 1.0f)
            distance = minDistance + rolloffScale * (distance - minDistance);
        // Keeps a listener right at the source from causing a division by zero.
        if (distance < 0.000001f)
            distance = 0.000001f;
        return minDistance / distance;
    default:
        return 1.0f;
    }
}

float AudioCustomRolloffCallback(audiokit::System* system, audiokit::Channel channel, float distance)
{
    void* userData = nullptr;
    if (!system || system->channelGetUserData(channel, &userData) != audiokit::kOK || !userData)
        return 0.0f;
    AudioSource* source;
    const uintptr_t bits = reinterpret_cast<uintptr_t>(userData);
    // The lowest bit of the user data marks a one-shot record; aligned objects leave it free.
    // 0x1001 thus means the OneShot at 0x1000, whose source supplies the rolloff settings, while
    // an even value is the source itself. Whoever sets the user data must keep to this.
    if (bits & 1u)
        source = reinterpret_cast<AudioSource::OneShot*>(bits & ~uintptr_t(1))->source;
    else
        source = static_cast<AudioSource*>(userData);
    AudioManager* manager = GetAudioManagerPtr();
    return AudioManager::ComputeRolloff(*source, distance, manager ? manager->GetRolloffScale() : 1.0f);
}

int AudioDeviceListChangedCallback(audiokit::System* system, int type, void*, void*)
{
    if (type != audiokit::kSystemCallbackDeviceListChanged)
        return audiokit::kOK;
    int drivers = 0;
    int result = system->getNumDrivers(&drivers);
    // With no device left there is nothing to switch to, so the present driver stays; otherwise
    // driver 0 takes over.
    if (result != audiokit::kOK || drivers == 0)
        return result;
    result = system->setDriver(0);
    if (result != audiokit::kOK)
    {
        const std::string message =
            std::string("Audio failed to initialize default device...(") + audiokit::GetErrorString(result) + ")";
        LogAtSite(kLogSiteAudioDeviceInit, message, kLogModeError);
    }
    return result;
}

int AudioManager::CountPlayingSources() const
{
    // Counts by walking the list. Sources still scheduled or moved away by SetPause are not
    // included; they have their own counts below.
    int count = 0;
    for (IntrusiveList<AudioSource>::Node* node = m_PlayingSources.GetFirst(); node;
         node = m_PlayingSources.GetNextOf(*node))
        ++count;
    return count;
}

int AudioManager::CountPausedSources() const
{
    int count = 0;
    for (IntrusiveList<AudioSource>::Node* node = m_PausedSources.GetFirst(); node;
         node = m_PausedSources.GetNextOf(*node))
        ++count;
    return count;
}

int AudioManager::CountScheduledSources() const
{
    // Drops to zero with each Update that has a System, as that moves every waiting source to the
    // playing list.
    int count = 0;
    for (IntrusiveList<AudioSource>::Node* node = m_ScheduledSources.GetFirst(); node;
         node = m_ScheduledSources.GetNextOf(*node))
        ++count;
    return count;
}
