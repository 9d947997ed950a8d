// AudioSource: transfer, defaults and clamps, properties, playback, one-shots, routing and the
// per-frame 3D update. Main thread.
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <algorithm>
#include <cmath>

// Plays a clip on one main channel, plus overlapping one-shots, and keeps the kit's channels in
// step with the component's fields. Play and PlayOneShot create a channel, route it to a group,
// apply the stored properties and then have it started. Update or FixedUpdate, whichever the
// velocity mode selects, moves the channels and frees finished one-shots. m_Channel is zero while
// there is no main channel, and m_SamplePosition then stands for the play position. Stop ends all
// channels and releases the groups, which the next start builds again.
ORVIK_IMPLEMENT_CLASS(AudioSource);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(AudioSource, &AudioSource::InitializeClass, &AudioSource::CleanupClass);

namespace
{
void ApplySourceFiltersOnAdd(Object* receiver, int, const MessageData&)
{
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}

// A single key makes a curve constant, because EvaluateAudioCurve returns that key's value for
// every distance.
void SetConstantCurve(AnimationCurve<float>& curve, float value)
{
    const Keyframe<float> key(0.0f, value);
    curve.SetKeys(&key, 1);
}

float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

// Failures of routing calls are logged with the kit's text as the whole message.
void LogKitFailure(int result)
{
    if (result != audiokit::kOK)
        LogAtSite(kLogSiteAudioSourceKitCall, audiokit::GetErrorString(result), kLogModeError);
}

audiokit::Vector ToKit(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

// A property the main channel keeps: set on it and read back what the kit kept (without a main
// channel the field takes `withoutChannel`), then the one-shots get the stored value.
template <class T>
void SetOnChannelsWithReadBack(audiokit::System* system, audiokit::Channel channel,
                               const std::vector<AudioSource::OneShot*>& oneShots, T& field, T value, T withoutChannel,
                               int (audiokit::System::*set)(audiokit::Channel, T),
                               int (audiokit::System::*get)(audiokit::Channel, T*))
{
    // With a main channel the raw value goes to the kit and the field takes its answer. Without
    // one the caller's fallback is stored: a pan of 2 becomes 1.
    if (system && channel)
    {
        (system->*set)(channel, value);
        (system->*get)(channel, &field);
    }
    else
        field = withoutChannel;
    if (system)
    {
        // The one-shots get the field, not the argument, so they match what the main channel kept.
        for (AudioSource::OneShot* oneShot : oneShots)
            (system->*set)(oneShot->channel, field);
    }
}
} // namespace

template <class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_audioClip, "m_audioClip", kMetaFlagNeverRemapped);
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kMetaFlagSetting);
    // An Align follows each run of bools before the next wider value. Moving a bool across it
    // changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    // Some stored names differ from their members, so renaming a member must leave its string
    // alone.
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    TransferAsInt(transfer, m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    // The cone settings, the ignore-listener flag and the sample position are not transferred, so
    // loading leaves them as they were.
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}
ORVIK_IMPLEMENT_TRANSFER(AudioSource);

AudioSource::AudioSource(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Channel(0), m_DryChannelGroup(nullptr), m_WetChannelGroup(nullptr),
      m_IgnoreListenerVolume(false), m_VelocityUpdateMode(kVelocityUpdateAutomatic), m_LastPosition(0, 0, 0),
      m_SamplePosition(0), m_Paused(true), m_SourceNode(this), m_ScheduleNode(this), m_StartDelay(0)
{
    SetDefaults(false);
    // No channel or one-shot exists yet, so this touches no kit channel and creates no group.
    ApplyParameters();
}

AudioSource::~AudioSource()
{
    // Stop frees the one-shots, which this object owns, and already releases the groups; the
    // ReleaseGroups that follows then finds null pointers.
    Stop();
    ReleaseGroups();
    // The nodes are members and must be out of any list before their memory goes.
    m_SourceNode.RemoveFromList();
    m_ScheduleNode.RemoveFromList();
}

void AudioSource::InitializeClass()
{
    // Runs ApplyFilters when a component is added to the game object, so a filter added after the
    // wet group exists still gets attached to it.
    GameObject::RegisterMessageHandler(kClassID, kOnDidAddComponent, &ApplySourceFiltersOnAdd, 0);
}

void AudioSource::SetDefaults(bool keepClipAndRolloff)
{
    // The constructor passes false and clears everything. Reset passes true, which keeps the clip
    // and the custom rolloff curve, though m_RolloffMode returns to logarithmic either way.
    if (!keepClipAndRolloff)
    {
        m_audioClip = PPtr<AudioClip>();
        m_RolloffCustomCurve = AnimationCurve<float>();
    }
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_PanLevelCustomCurve = AnimationCurve<float>();
    SetConstantCurve(m_PanLevelCustomCurve, 1.0f);
    m_SpreadCustomCurve = AnimationCurve<float>();
    SetConstantCurve(m_SpreadCustomCurve, 0.0f);
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
}

void AudioSource::Reset()
{
    Super::Reset();
    SetDefaults(true);
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = Clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::min(std::max(m_Priority, 0), 255);
    m_Pitch = Clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = Clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(0.0f, m_MinDistance);
    // The minimum is settled first because it bounds the maximum: 10 and 5 become 10 and 10.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    AnimationCurve<float>* curves[] = {&m_PanLevelCustomCurve, &m_SpreadCustomCurve};
    for (AnimationCurve<float>* curve : curves)
    {
        // An empty curve becomes a constant 1 and a single key is held within 0 to 1, while curves
        // of two or more keys pass unchanged. The rolloff curve is not in the list and may stay
        // empty.
        if (curve->GetKeyCount() == 0)
            SetConstantCurve(*curve, 1.0f);
        else if (curve->GetKeyCount() == 1)
            curve->GetKey(0).value = Clamp(curve->GetKey(0).value, 0.0f, 1.0f);
    }
}

void AudioSource::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    ApplyParameters();
    if (IsActive() && (mode & (kAfterLoadFromFile | kAfterLoadMadeByCode | kAfterLoadJoiningActive)))
    {
        // Seeds the position that velocity is measured from. Otherwise a source loaded at x = 100
        // would seem to have come from the origin in one frame, which at 50 frames a second is
        // 5000 units per second of false Doppler.
        if (Transform* transform = GetAudioTransform(*this))
            m_LastPosition = transform->GetPosition();
    }
}

audiokit::System* AudioSource::GetSystem() const
{
    AudioManager* manager = GetAudioManagerPtr();
    // Null means there is no sound system. The setters then just store their fields, and playback
    // calls return early.
    return manager ? manager->GetSoundSystem() : nullptr;
}

// ---- Properties -------------------------------------------------------------------------------

void AudioSource::SetVolume(float volume)
{
    m_Volume = Clamp(volume, 0.0f, 1.0f);
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    if (m_Channel)
        system->channelSetVolume(m_Channel, m_Volume);
    // A one-shot's own scale multiplies the source volume: 0.5 with a scale of 0.8 plays at 0.4.
    for (OneShot* oneShot : m_OneShots)
        system->channelSetVolume(oneShot->channel, m_Volume * oneShot->volumeScale);
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    AudioClip* clip = m_audioClip;
    // Pitch is a factor on the clip's sample rate: 0.5 on a 44100 Hz clip plays at 22050 Hz.
    if (clip && m_Channel)
        system->channelSetFrequency(m_Channel, pitch * float(clip->GetFrequency()));
    for (OneShot* oneShot : m_OneShots)
    {
        // Each one-shot uses the rate of its own clip, which may differ from the source's. One
        // whose clip is gone is skipped here and freed by UpdateChannels.
        if (AudioClip* own = oneShot->clip)
            system->channelSetFrequency(oneShot->channel, m_Pitch * float(own->GetFrequency()));
    }
}

void AudioSource::SetPan(float pan)
{
    SetOnChannelsWithReadBack(GetSystem(), m_Channel, m_OneShots, m_Pan2D, pan, Clamp(pan, -1.0f, 1.0f),
                              &audiokit::System::channelSetPan, &audiokit::System::channelGetPan);
}

void AudioSource::SetMinDistance(float distance)
{
    SetDistances(std::max(0.0f, distance), m_MaxDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    // The maximum is lifted to the minimum, so 0.5 against a minimum of 1 is sent as 1.
    SetDistances(m_MinDistance, std::max(distance, m_MinDistance));
}

// With a main channel the kit's values are read back (a pair it refuses leaves the old one).
void AudioSource::SetDistances(float minDistance, float maxDistance)
{
    audiokit::System* system = GetSystem();
    if (system && m_Channel)
    {
        system->channelSet3DMinMaxDistance(m_Channel, minDistance, maxDistance);
        system->channelGet3DMinMaxDistance(m_Channel, &m_MinDistance, &m_MaxDistance);
    }
    else
    {
        m_MinDistance = minDistance;
        m_MaxDistance = maxDistance;
    }
    if (system)
    {
        // Runs after the read-back, so the one-shots get the distances the main channel ended up
        // with.
        for (OneShot* oneShot : m_OneShots)
            system->channelSet3DMinMaxDistance(oneShot->channel, m_MinDistance, m_MaxDistance);
    }
}

void AudioSource::SetPriority(int priority)
{
    SetOnChannelsWithReadBack(GetSystem(), m_Channel, m_OneShots, m_Priority, priority,
                              std::min(std::max(priority, 0), 255), &audiokit::System::channelSetPriority,
                              &audiokit::System::channelGetPriority);
}

void AudioSource::SetDopplerLevel(float level)
{
    SetOnChannelsWithReadBack(GetSystem(), m_Channel, m_OneShots, m_DopplerLevel, level, Clamp(level, 0.0f, 5.0f),
                              &audiokit::System::channelSet3DDopplerLevel,
                              &audiokit::System::channelGet3DDopplerLevel);
}

void AudioSource::SetLoop(bool loop)
{
    if (audiokit::System* system = GetSystem())
    {
        if (m_Channel)
            system->channelSetMode(m_Channel, loop ? audiokit::kModeLoopNormal : audiokit::kModeLoopOff);
        // One-shots never loop, whatever the source does; a looping one would not finish and
        // UpdateChannels would not free it.
        for (OneShot* oneShot : m_OneShots)
            system->channelSetMode(oneShot->channel, audiokit::kModeLoopOff);
    }
    m_Loop = loop;
}

void AudioSource::SetMute(bool mute)
{
    SetOnChannelsWithReadBack(GetSystem(), m_Channel, m_OneShots, m_Mute, mute, mute, &audiokit::System::channelSetMute,
                              &audiokit::System::channelGetMute);
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    if (!GetSystem())
        return;
    // The flag has its effect through the choice of group, so channels already playing are routed
    // again at once.
    if (m_Channel)
        AssignChannelGroup(m_Channel);
    for (OneShot* oneShot : m_OneShots)
        AssignChannelGroup(oneShot->channel);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    m_IgnoreListenerVolume = ignore;
    if (!GetSystem())
        return;
    // Routing is redone here as well; in AssignChannelGroup this flag takes precedence over the
    // bypass flag.
    if (m_Channel)
        AssignChannelGroup(m_Channel);
    for (OneShot* oneShot : m_OneShots)
        AssignChannelGroup(oneShot->channel);
}

float AudioSource::GetPanLevel() const
{
    // Reads just the first key. For a curve over distance that is its starting level, not the
    // level at the listener's distance.
    return m_PanLevelCustomCurve.GetKeyCount() ? m_PanLevelCustomCurve.GetKey(0).value : 0.0f;
}

void AudioSource::SetPanLevel(float level)
{
    // Replaces the whole curve, so a curve over distance is lost once a plain level is set.
    SetConstantCurve(m_PanLevelCustomCurve, Clamp(level, 0.0f, 1.0f));
}

float AudioSource::GetSpread() const
{
    // Spread is stored as a fraction of a full circle: a key of 0.25 reads as 90 degrees.
    return m_SpreadCustomCurve.GetKeyCount() ? m_SpreadCustomCurve.GetKey(0).value * 360.0f : 0.0f;
}

void AudioSource::SetSpread(float degrees)
{
    SetConstantCurve(m_SpreadCustomCurve, Clamp(degrees, 0.0f, 360.0f) / 360.0f);
}

float AudioSource::EvaluateCustomRolloff(float distance)
{
    return EvaluateAudioCurve(m_RolloffCustomCurve, distance);
}

// Sends the stored properties to the channels that exist. A new channel knows nothing of the
// fields, so both Play and PlayOneShot come through here before any sound starts.
void AudioSource::ApplyParameters()
{
    if (audiokit::System* system = GetSystem())
    {
        if (m_Channel)
        {
            system->channelSet3DConeSettings(m_Channel, m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
            // The fields take back what the kit kept, and the one-shots below get those values.
            system->channelGet3DConeSettings(m_Channel, &m_ConeInsideAngle, &m_ConeOutsideAngle, &m_ConeOutsideVolume);
        }
        for (OneShot* oneShot : m_OneShots)
            system->channelSet3DConeSettings(oneShot->channel, m_ConeInsideAngle, m_ConeOutsideAngle,
                                             m_ConeOutsideVolume);
    }
    SetPriority(m_Priority);
    SetDopplerLevel(m_DopplerLevel);
    // Each of these two calls sends both distances; the second also lifts the maximum to the
    // minimum just stored.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetPitch(m_Pitch);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    // This also routes every channel again, creating the groups if a channel exists and they do
    // not.
    SetBypassEffects(m_BypassEffects);
    AudioClip* clip = m_audioClip;
    audiokit::System* system = GetSystem();
    // The 2D or 3D mode follows the source's own clip and is set on the main channel alone.
    if (clip && m_Channel && system)
        system->channelSetMode(m_Channel, clip->Is3D() ? audiokit::kMode3D : audiokit::kMode2D);
}

// ---- Routing ----------------------------------------------------------------------------------

void AudioSource::AssignChannelGroup(audiokit::Channel channel)
{
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    AudioManager& manager = GetAudioManager();
    // Groups are made on first use and again after Stop has released them. Each is hung below the
    // manager's matching group, so settings on that parent reach this source.
    if (!m_DryChannelGroup)
    {
        system->createChannelGroup("Dry Group", &m_DryChannelGroup);
        if (m_DryChannelGroup && manager.GetDryGroup())
            LogKitFailure(manager.GetDryGroup()->addGroup(m_DryChannelGroup));
    }
    if (!m_WetChannelGroup)
    {
        LogKitFailure(system->createChannelGroup("Wet Group", &m_WetChannelGroup));
        if (m_WetChannelGroup && manager.GetEffectsGroup())
            LogKitFailure(manager.GetEffectsGroup()->addGroup(m_WetChannelGroup));
        // A new wet group has no units in it, so the filters have to be attached again each time
        // one is made.
        ApplyFilters();
    }
    // A zero channel still gets this far, so the groups exist even when there is nothing to route.
    if (!channel)
        return;
    // The ignore-listener flag wins over bypass, so with both set the channel goes to the
    // ignore-volume group. The filter units are attached to the wet group alone, so the other two
    // targets skip them.
    audiokit::ChannelGroup* target = m_IgnoreListenerVolume ? manager.GetIgnoreVolumeGroup()
                                     : m_BypassEffects      ? m_DryChannelGroup
                                                            : m_WetChannelGroup;
    system->channelSetChannelGroup(channel, target);
}

void AudioSource::ApplyFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (!m_WetChannelGroup || !gameObject)
        return;
    for (AudioFilter* filter : GetAudioFilters(*gameObject))
    {
        audiokit::DSP* unit = filter->GetOrCreateDSP();
        if (!unit)
            continue;
        // The unit may still be attached from an earlier run, since adding one filter reruns this
        // loop for all of them. It is detached before it is added again.
        LogKitFailure(unit->remove());
        LogKitFailure(m_WetChannelGroup->addDSP(unit, nullptr));
    }
}

void AudioSource::ReleaseGroups()
{
    if (m_WetChannelGroup)
        m_WetChannelGroup->release();
    if (m_DryChannelGroup)
        m_DryChannelGroup->release();
    // Null is what makes AssignChannelGroup create new groups later.
    m_WetChannelGroup = nullptr;
    m_DryChannelGroup = nullptr;
}

void AudioSource::ReleaseChannelsAndGroups()
{
    Stop();
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        // The units go after Stop has ended the channels and released the wet group they were
        // attached to. ApplyFilters asks for them through GetOrCreateDSP when a group is next
        // made.
        for (AudioFilter* filter : GetAudioFilters(*gameObject))
            filter->ReleaseDSP();
    }
    ReleaseGroups();
}

// ---- Playback ---------------------------------------------------------------------------------

void AudioSource::Play(uint64_t delay)
{
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    // Play also resumes paused one-shots, and does so before the clip is checked, so it works on a
    // source without a clip.
    for (OneShot* oneShot : m_OneShots)
        system->channelSetPaused(oneShot->channel, false);
    AudioClip* clip = m_audioClip;
    if (!clip || !clip->IsReadyToPlay())
        return;
    AudioManager& manager = GetAudioManager();
    if (m_Channel)
    {
        bool paused = false;
        // A paused channel goes on from where it stood instead of starting over. The delay plays
        // no part on this path.
        if (system->channelGetPaused(m_Channel, &paused) == audiokit::kOK && paused)
        {
            ApplyParameters();
            system->channelSetPaused(m_Channel, false);
            manager.AddAudioSource(*this);
            return;
        }
        // A channel that is not paused is stopped and replaced. This ends the one-shots too and
        // releases the groups, which AssignChannelGroup rebuilds below.
        Stop();
    }
    m_Channel = clip->CreateChannel();
    if (!m_Channel)
        return;
    // The plain pointer leaves the lowest bit clear, while PlayOneShot sets it for its own
    // channels.
    system->channelSetUserData(m_Channel, this);
    AssignChannelGroup(m_Channel);
    ApplyParameters();
    Transform* transform = GetAudioTransform(*this);
    const Vector3f position = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    const float inverseDelta = GetTimeManager().GetInvDeltaTime();
    // Movement since the last stored position times the inverse frame time: 0.2 units at 50 frames
    // a second is 10 units per second.
    const Vector3f velocity = (position - m_LastPosition) * inverseDelta;
    UpdateChannel(m_Channel, position, velocity);
    m_LastPosition = position;
    // Starts at the sample stored while there was no channel, for example by SetTime. Stop does
    // not clear it, so a later Play begins there again.
    system->channelSetPosition(m_Channel, m_SamplePosition, audiokit::kTimeUnitPCM);
    // The manager starts the channel after the delay, so everything above must be in place before
    // this call.
    manager.ScheduleSourceStart(*this, delay);
    m_Paused = false;
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    OneShot* oneShot = new OneShot{0, PPtr<AudioClip>(&clip), volumeScale, this};
    oneShot->channel = clip.CreateChannel();
    AssignChannelGroup(oneShot->channel);
    if (!oneShot->channel)
    {
        delete oneShot;
        return;
    }
    // The lowest bit marks the user data as a OneShot and not an AudioSource. Allocated objects
    // are aligned, so the bit is free: 0x1000 is stored as 0x1001, and a reader must clear it
    // before using the pointer.
    system->channelSetUserData(oneShot->channel, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(oneShot) | 1u));
    Transform* transform = GetAudioTransform(*this);
    const audiokit::Vector position = ToKit(transform ? transform->GetPosition() : Vector3f(0, 0, 0));
    // The position is set before the channel is unpaused, so the sound does not begin somewhere
    // else. Velocity is left to UpdateChannels.
    system->channelSet3DAttributes(oneShot->channel, &position, nullptr);
    // The entry must be in the vector before ApplyParameters, whose setters walk m_OneShots;
    // otherwise the new channel would start without the source's volume, pitch and distances.
    m_OneShots.push_back(oneShot);
    ApplyParameters();
    system->channelSetPaused(oneShot->channel, false);
    GetAudioManager().AddAudioSource(*this);
}

// Stops the channel if there is still a system, and deletes the entry in any case. The caller must
// then drop the pointer from m_OneShots: Stop clears the vector and UpdateChannels erases the one
// element.
void AudioSource::FreeOneShot(OneShot* oneShot)
{
    if (audiokit::System* system = GetSystem())
        system->channelStop(oneShot->channel);
    delete oneShot;
}

void AudioSource::Stop()
{
    audiokit::System* system = GetSystem();
    if (m_Channel && system)
        system->channelStop(m_Channel);
    // Cleared even without a system, so a stale handle is not used once one is available.
    m_Channel = 0;
    for (OneShot* oneShot : m_OneShots)
        FreeOneShot(oneShot);
    m_OneShots.clear();
    // The groups go after the channels routed into them have been stopped.
    ReleaseGroups();
    // The manager takes the source off its lists; without one the source unlinks its own nodes.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioSource(*this);
    else
    {
        m_SourceNode.RemoveFromList();
        m_ScheduleNode.RemoveFromList();
    }
}

void AudioSource::Pause()
{
    // Set even without a system, because IsPlaying reads this flag.
    m_Paused = true;
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    if (m_Channel)
        system->channelSetPaused(m_Channel, true);
    for (OneShot* oneShot : m_OneShots)
        system->channelSetPaused(oneShot->channel, true);
}

void AudioSource::ResumeFromPlayerPause()
{
    audiokit::System* system = GetSystem();
    // With a main channel Play resumes both it and the one-shots. Without a system Play returns at
    // once.
    if (m_Channel || !system)
    {
        Play(0);
        return;
    }
    // Only one-shots were sounding: they go on, the clip does not start.
    for (OneShot* oneShot : m_OneShots)
        system->channelSetPaused(oneShot->channel, false);
    GetAudioManager().AddAudioSource(*this);
}

bool AudioSource::IsPlaying() const
{
    audiokit::System* system = GetSystem();
    if (!m_Channel || !system)
        return false;
    bool playing = false, paused = false;
    system->channelIsPlaying(m_Channel, &playing);
    // A failed query means the handle no longer names a live channel, so the source is not
    // playing.
    if (system->channelGetPaused(m_Channel, &paused) != audiokit::kOK)
        return false;
    // After a fresh Play the flag is false, and the source counts as playing even if the kit still
    // reports its channel as paused before a delayed start. Otherwise the kit's own two flags
    // decide, as they do for a channel that Play has resumed.
    if (!m_Paused)
        return true;
    return playing && !paused;
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Compared by instance ID, with 0 for no clip, so assigning the same clip again does not
    // interrupt playback.
    if ((clip ? clip->GetInstanceID() : 0) == m_audioClip.GetInstanceID())
        return;
    if (m_Channel)
    {
        // The main channel alone is stopped. One-shots hold their own clip and go on, and the new
        // clip waits for the next Play.
        if (audiokit::System* system = GetSystem())
            system->channelStop(m_Channel);
    }
    m_Channel = 0;
    m_audioClip = PPtr<AudioClip>(clip);
}

float AudioSource::GetTime() const
{
    audiokit::System* system = GetSystem();
    if (m_Channel && system)
    {
        unsigned milliseconds = 0;
        system->channelGetPosition(m_Channel, &milliseconds, audiokit::kTimeUnitMS);
        // The kit reports whole milliseconds, so 1500 gives 1.5 seconds.
        return float(milliseconds / 1000.0);
    }
    AudioClip* clip = m_audioClip;
    // The rate check avoids a division by zero. 22050 stored samples at 44100 Hz give 0.5 seconds.
    if (clip && clip->GetFrequency() > 0)
        return float(m_SamplePosition) / float(clip->GetFrequency());
    return 0.0f;
}

namespace
{
// Seconds or samples to an unsigned count: negative and NaN give 0 (the plain conversion of a
// negative float is undefined).
unsigned ToUnsigned(double value)
{
    if (!(value > 0.0))
        return 0;
    // Values past the largest 32-bit count are held at it, since converting them would be
    // undefined as well.
    return value >= 4294967295.0 ? 4294967295u : unsigned(value);
}
} // namespace

void AudioSource::SetTime(float seconds)
{
    audiokit::System* system = GetSystem();
    if (m_Channel && system)
    {
        // Seeks the live channel, 1.25 seconds being 1250 ms, and leaves the stored start position
        // as it was.
        system->channelSetPosition(m_Channel, ToUnsigned(double(seconds) * 1000.0), audiokit::kTimeUnitMS);
        return;
    }
    AudioClip* clip = m_audioClip;
    // Without a channel the time is kept as samples for the next Play: 0.5 seconds of a 44100 Hz
    // clip is 22050. With no clip there is no rate to convert with, so 0 is stored.
    m_SamplePosition = clip ? ToUnsigned(double(float(clip->GetFrequency()) * seconds)) : 0;
}

unsigned AudioSource::GetTimeSamples() const
{
    audiokit::System* system = GetSystem();
    if (!m_Channel || !system)
        return m_SamplePosition;
    unsigned samples = 0;
    system->channelGetPosition(m_Channel, &samples, audiokit::kTimeUnitPCM);
    return samples;
}

void AudioSource::SetTimeSamples(unsigned samples)
{
    audiokit::System* system = GetSystem();
    // As with SetTime, a live channel is moved and the stored start position changes just when
    // there is none.
    if (m_Channel && system)
        system->channelSetPosition(m_Channel, samples, audiokit::kTimeUnitPCM);
    else
        m_SamplePosition = samples;
}

void AudioSource::GetOutputDataHelper(float* samples, int count, int channel)
{
    audiokit::System* system = GetSystem();
    // Without a main channel the buffer is not written, so the caller must fill it beforehand if
    // it reads it regardless. One-shots are not included.
    if (m_Channel && system)
        system->channelGetWaveData(m_Channel, samples, count, channel);
}

void AudioSource::GetSpectrumDataHelper(float* samples, int count, int channel, int window)
{
    audiokit::System* system = GetSystem();
    // The buffer is left untouched without a main channel here too.
    if (m_Channel && system)
        system->channelGetSpectrum(m_Channel, samples, count, channel, window);
}

// ---- Component life ---------------------------------------------------------------------------

void AudioSource::PlayOnAwakeCallback(Object* target, void*)
{
    AudioSource* source = static_cast<AudioSource*>(target);
    // The call runs later than it was queued, so the conditions are tested again: by then a script
    // may have started the source, disabled it or cleared the flag.
    if (IsWorldPlaying() && !source->IsPlaying() && source->IsActive() && source->m_PlayOnAwake)
        source->Play(0);
}

void AudioSource::AddToManager()
{
    // Play is queued here and not called, so the source starts after its activation has finished.
    if (m_PlayOnAwake && IsWorldPlaying())
        ScheduleDelayedCall(&AudioSource::PlayOnAwakeCallback, PPtr<Object>(this), -10.0f, nullptr, 0.0f, nullptr,
                            kDelayedCallAfterUpdate | kDelayedCallFrameStart);
}

void AudioSource::RemoveFromManager()
{
    Stop();
}

void AudioSource::Deactivate(DeactivateMode mode)
{
    if (mode == DeactivateMode::kTemporarily)
        return; // the level's destruction follows and stops the source
    Super::Deactivate(mode);
    Stop();
}

void AudioSource::Update()
{
    // Automatic is resolved once and the result is stored. After that just one of Update and
    // FixedUpdate passes its test, so the movement since m_LastPosition is measured on a single
    // clock.
    if (m_VelocityUpdateMode == kVelocityUpdateAutomatic)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    // Whichever of the two updates runs first settles the mode for both.
    if (m_VelocityUpdateMode == kVelocityUpdateAutomatic)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    audiokit::System* system = GetSystem();
    if (!system)
        return;
    Transform* transform = GetAudioTransform(*this);
    const Vector3f position = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    // Rigid bodies are not built yet: every source measures its velocity from its movement.
    const Vector3f velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    // The index advances just when an entry stays. In a list of a, b and c where b has ended,
    // erasing index 1 moves c there, and c is looked at next.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* oneShot = m_OneShots[i];
        // Starts as true so that a failed query does not free the entry by itself; UpdateChannel
        // then reports an invalid handle.
        bool playing = true;
        system->channelIsPlaying(oneShot->channel, &playing);
        // A one-shot whose clip was destroyed ends with it.
        const bool clipAlive = static_cast<AudioClip*>(oneShot->clip) != nullptr;
        if (playing && clipAlive && UpdateChannel(oneShot->channel, position, velocity))
        {
            ++i;
            continue;
        }
        FreeOneShot(oneShot);
        m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
    }
    if (m_Channel)
    {
        bool paused = false;
        const int result = system->channelGetPaused(m_Channel, &paused);
        // The kit has given up the handle, so it is cleared. Time queries then fall back to
        // m_SamplePosition and the next Play creates a new channel.
        if (result == audiokit::kErrInvalidHandle)
            m_Channel = 0;
        else if (!paused)
            UpdateChannel(m_Channel, position, velocity);
    }
    // Stored last, because the velocity above needs the old value. It is also stored while the
    // channel is paused, so resuming after a move does not produce a burst of speed.
    m_LastPosition = position;
}

bool AudioSource::UpdateChannel(audiokit::Channel channel, const Vector3f& position, const Vector3f& velocity)
{
    audiokit::System* system = GetSystem();
    if (!channel || !system)
        return false;
    bool playing = false;
    // False is returned just for a zero channel, no system or an invalid handle, and it makes
    // UpdateChannels free a one-shot. Whether the sound is playing is not judged here.
    if (system->channelIsPlaying(channel, &playing) == audiokit::kErrInvalidHandle)
        return false;
    const audiokit::Vector p = ToKit(position), v = ToKit(velocity);
    system->channelSet3DAttributes(channel, &p, &v);
    AudioListener* listener = GetAudioManager().GetAudioListener();
    // The distance curves need a listener. Without one the position and velocity have still been
    // sent, so this counts as success.
    if (!listener)
        return true;
    const Vector3f offset = position - listener->GetLastPosition();
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // The curve is read at the distance to the listener; an offset of 3, 0, 4 reads it at 5.
    system->channelSet3DPanLevel(channel, EvaluateAudioCurve(m_PanLevelCustomCurve, distance));
    if (static_cast<AudioClip*>(m_audioClip))
        system->channelSet3DSpread(channel, EvaluateAudioCurve(m_SpreadCustomCurve, distance) * 360.0f);
    // The first low-pass filter's level curve, when it has two keys or more, drives its cutoff
    // (level 0 opens it to 22000 Hz, level 1 closes it to 10 Hz).
    GameObject* gameObject = GetGameObjectPtr();
    if (AudioLowPassFilter* lowPass = gameObject ? static_cast<AudioLowPassFilter*>(
                                                       gameObject->FindComponentDerivedFrom(kClassIDAudioLowPassFilter))
                                                 : nullptr)
    {
        AnimationCurve<float>& curve = lowPass->GetLowpassLevelCustomCurve();
        // One key or none leaves the filter's own cutoff alone. A level of 0.5 gives 22000 - 10995
        // = 11005 Hz.
        if (curve.GetKeyCount() > 1)
            lowPass->SetCutoffFrequency(22000.0f - 21990.0f * EvaluateAudioCurve(curve, distance));
    }
    return true;
}

// An empty curve gives 0 and a single key gives its value at every distance, which is how the
// plain pan level and spread settings work.
float EvaluateAudioCurve(AnimationCurve<float>& curve, float t)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return curve.GetKey(0).value;
    const std::pair<float, float> range = curve.GetRange();
    // Distances outside the keys take the value at the nearest end, so the curve is not evaluated
    // beyond them: with keys from 0 to 500, a distance of 800 reads it at 500.
    t = t < range.first ? range.first : (t <= range.second ? t : range.second);
    return curve.Evaluate(t);
}
