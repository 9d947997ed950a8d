// The internal calls of OrvikEngine.AudioListener, sorted by method name. Main thread (script
// code). The static calls act on the AudioManager and never raise; velocityUpdateMode raises
// System.NullReferenceException for a dead receiver.
#include "Runtime/Export/AudioListenerBindings.h"

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

namespace
{
// The master group of the running kit, or null.
audiokit::ChannelGroup* MasterGroup(int* result)
{
    // The manager, its sound system and the master group are looked up anew on each call, so no
    // pointer outlives the kit.
    AudioManager* manager = GetAudioManagerPtr();
    // A missing manager and a manager without a sound system both end as a null system, reported
    // as kErrInitialization.
    audiokit::System* system = manager ? manager->GetSoundSystem() : nullptr;
    audiokit::ChannelGroup* group = nullptr;
    *result = system ? system->getMasterChannelGroup(&group) : audiokit::kErrInitialization;
    // The group is handed out only with kOK; on failure the caller gets null and finds the reason
    // in the result.
    return *result == audiokit::kOK ? group : nullptr;
}
} // namespace

static int OrvikEngine_AudioListener_GetOutputDataHelper(MonoArray* samples, int channel)
{
    int result = 0;
    audiokit::ChannelGroup* group = MasterGroup(&result);
    // Without a group the kit's error code goes back to the managed caller, as these helpers
    // report by return value and not by exception.
    if (group == nullptr)
        return result;
    const int count = int(GetManagedArrayLengthOrZero(samples));
    // A null array is passed on as a null buffer with a count of 0, and the kit's own answer to
    // that is returned.
    return group->getWaveData(samples ? GetManagedArrayData<float>(samples) : nullptr, count, channel);
}

static int OrvikEngine_AudioListener_GetSpectrumDataHelper(MonoArray* samples, int channel, int window)
{
    int result = 0;
    audiokit::ChannelGroup* group = MasterGroup(&result);
    if (group == nullptr)
        return result;
    const int count = int(GetManagedArrayLengthOrZero(samples));
    // The window number goes to the kit as it came, without a range check here.
    return group->getSpectrum(samples ? GetManagedArrayData<float>(samples) : nullptr, count, channel, window);
}

static mono_bool OrvikEngine_AudioListener_get_pause()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Any state other than kAudioRunning reads as paused, not just the kAudioPaused that the
    // setter writes. Without a manager the answer is false.
    return manager != nullptr && manager->GetPauseState() != kAudioRunning;
}

static int OrvikEngine_AudioListener_get_velocityUpdateMode(ScriptingObject* self)
{
    AudioListener* listener = ScriptingObjectToNative<AudioListener>(self);
    return listener != nullptr ? listener->GetVelocityUpdateMode() : 0;
}

static float OrvikEngine_AudioListener_get_volume()
{
    AudioManager* manager = GetAudioManagerPtr();
    // With no manager the volume reads as 0, not as full volume.
    return manager != nullptr ? manager->GetVolume() : 0.0f;
}

static void OrvikEngine_AudioListener_set_pause(mono_bool pause)
{
    // Script can only choose between these two states; without a manager the request is dropped
    // and not remembered.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause ? kAudioPaused : kAudioRunning);
}

static void OrvikEngine_AudioListener_set_velocityUpdateMode(ScriptingObject* self, int mode)
{
    if (AudioListener* listener = ScriptingObjectToNative<AudioListener>(self))
        listener->SetVelocityUpdateMode(mode);
}

static void OrvikEngine_AudioListener_set_volume(float volume)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetVolume(volume);
}

// Static and instance calls share one table; only the velocityUpdateMode pair takes a receiver.
static const InternalCallEntry kAudioListenerBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, GetOutputDataHelper),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, GetSpectrumDataHelper),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, get_pause),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, get_velocityUpdateMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, get_volume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, set_pause),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, set_velocityUpdateMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioListener, set_volume),
};

const InternalCallTable kAudioListenerBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioListenerBindingsEntries);
