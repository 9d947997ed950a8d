// The internal calls of OrvikEngine.AudioSource, sorted by method name. Main thread (script code).
// A dead receiver raises System.NullReferenceException as the call returns; clip arguments that
// no longer resolve count as null. The retired volume and rolloff properties touch no object and
// only log.
#include "Runtime/Export/AudioSourceBindings.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/object.h>

#include <string>

namespace
{
// Shared by the getters and setters of rolloffFactor, minVolume and maxVolume. The property name
// starts the message, so minVolume logs "minVolume is not supported anymore." followed by the
// advice.
void LogRetired(const char* property)
{
    const std::string message =
        std::string(property) + " is not supported anymore. Use min-, maxDistance and rolloffMode instead.";
    // All the retired properties log under one site identifier, in error mode.
    LogAtSite(kLogSiteAudioSourceRetired, message, kLogModeError);
}
} // namespace

static void OrvikEngine_AudioSource_GetOutputDataHelper(ScriptingObject* self, MonoArray* samples, int channel)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The receiver is resolved before the array is tested, so a dead source raises even when the
    // array is null. A null array on a live source is ignored silently.
    if (source == nullptr || samples == nullptr)
        return;
    // The number of samples asked for is the length of the script's array. Nothing is returned,
    // whereas the AudioListener helper of the same name returns a result code.
    source->GetOutputDataHelper(GetManagedArrayData<float>(samples), int(GetManagedArrayLengthOrZero(samples)), channel);
}

static void OrvikEngine_AudioSource_GetSpectrumDataHelper(ScriptingObject* self, MonoArray* samples, int channel,
                                                          int window)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    if (source == nullptr || samples == nullptr)
        return;
    // The array length again sets the count, here of spectrum values; channel and window are
    // passed on unchecked.
    source->GetSpectrumDataHelper(GetManagedArrayData<float>(samples), int(GetManagedArrayLengthOrZero(samples)),
                                  channel, window);
}

static void OrvikEngine_AudioSource_INTERNAL_CALL_Pause(ScriptingObject* self)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->Pause();
}

static void OrvikEngine_AudioSource_INTERNAL_CALL_Stop(ScriptingObject* self)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->Stop();
}

// The delay counts samples at 44100 Hz; the source takes output samples.
static void OrvikEngine_AudioSource_Play(ScriptingObject* self, uint64_t delay)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // Leaving here keeps a dead source from reaching the manager lookup and the conversion below.
    if (source == nullptr)
        return;
    // A delay of 0 needs no conversion, so plain playback does not depend on the manager.
    if (delay != 0)
    {
        AudioManager* manager = GetAudioManagerPtr();
        // Without a manager the rate is 0, which turns any delay into 0.
        const double rate = manager ? double(manager->GetOutputSampleRate()) : 0.0;
        // Rescales the delay so that it lasts equally long at the output rate. At an output rate
        // of 22050 Hz the factor is 0.5, so a delay of 44100 samples, one second, becomes 22050.
        // The product is computed in double, and the cast drops any fraction.
        delay = uint64_t(double(delay) * (rate / 44100.0));
    }
    source->Play(delay);
}

// The clip is looked up first: a null or vanished clip does nothing, even on a dead source.
static void OrvikEngine_AudioSource_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale)
{
    // The OrNull lookup is used because a vanished clip counts as no clip and must not raise,
    // unlike a vanished receiver.
    AudioClip* native = clip != nullptr ? ScriptingObjectToNativeOrNull<AudioClip>(clip) : nullptr;
    if (native == nullptr)
        return;
    // Only now, with a clip in hand, is the source resolved, and only here can a dead source
    // raise. The clip goes on as a reference, which the null test above makes possible.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->PlayOneShot(*native, volumeScale);
}

static MonoObject* OrvikEngine_AudioSource_get_clip(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The native clip is turned into its managed object. ScriptingObject and MonoObject are two
    // views of the same managed object, hence the cast.
    return source != nullptr ? reinterpret_cast<MonoObject*>(ObjectToScriptingObject(source->GetClip())) : nullptr;
}

static mono_bool OrvikEngine_AudioSource_get_isPlaying(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // A source that does not resolve is not asked and reads as not playing.
    return source != nullptr && source->IsPlaying();
}

static void OrvikEngine_AudioSource_set_clip(ScriptingObject* self, ScriptingObject* clip)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The source is tested before the clip, the reverse of PlayOneShot, so assigning null to a
    // dead source still raises.
    if (source == nullptr)
        return;
    // A null or vanished clip is still passed on as null, so the assignment replaces the clip the
    // source had instead of being skipped.
    source->SetClip(clip != nullptr ? ScriptingObjectToNativeOrNull<AudioClip>(clip) : nullptr);
}

static float OrvikEngine_AudioSource_get_volume(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The zero only fills the return value while the exception is pending. The property getters
    // below follow the same pattern with a zero of their own type.
    return source != nullptr ? source->GetVolume() : float(0);
}

static void OrvikEngine_AudioSource_set_volume(ScriptingObject* self, float value)
{
    // The value is handed over as it came, without clamping at this level; the other float setters
    // here do the same.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetVolume(value);
}

static float OrvikEngine_AudioSource_get_pitch(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetPitch() : float(0);
}

static void OrvikEngine_AudioSource_set_pitch(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetPitch(value);
}

static float OrvikEngine_AudioSource_get_time(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // This is the position as a float; timeSamples below gives access to it as an integer sample
    // count.
    return source != nullptr ? source->GetTime() : float(0);
}

static void OrvikEngine_AudioSource_set_time(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetTime(value);
}

static int OrvikEngine_AudioSource_get_timeSamples(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The position is converted to int for script; the setter below converts the other way.
    return source != nullptr ? int(source->GetTimeSamples()) : int(0);
}

static void OrvikEngine_AudioSource_set_timeSamples(ScriptingObject* self, int value)
{
    // Positions from 0 to 2147483647 pass through this conversion unchanged.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetTimeSamples(unsigned(value));
}

static mono_bool OrvikEngine_AudioSource_get_loop(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The null branch is a mono_bool, so both outcomes reach script in the integer form that Mono
    // uses for a bool.
    return source != nullptr ? source->GetLoop() : mono_bool(0);
}

static void OrvikEngine_AudioSource_set_loop(ScriptingObject* self, mono_bool value)
{
    // The comparison turns Mono's integer flag into a C++ bool, with every nonzero value counting
    // as true. The other flag setters convert in the same way.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetLoop(value != 0);
}

static mono_bool OrvikEngine_AudioSource_get_ignoreListenerVolume(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetIgnoreListenerVolume() : mono_bool(0);
}

static void OrvikEngine_AudioSource_set_ignoreListenerVolume(ScriptingObject* self, mono_bool value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetIgnoreListenerVolume(value != 0);
}

static mono_bool OrvikEngine_AudioSource_get_playOnAwake(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetPlayOnAwake() : mono_bool(0);
}

static void OrvikEngine_AudioSource_set_playOnAwake(ScriptingObject* self, mono_bool value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetPlayOnAwake(value != 0);
}

static int OrvikEngine_AudioSource_get_velocityUpdateMode(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // The mode crosses to script as a plain int, so its numbers have to agree with those of the
    // managed side.
    return source != nullptr ? source->GetVelocityUpdateMode() : int(0);
}

static void OrvikEngine_AudioSource_set_velocityUpdateMode(ScriptingObject* self, int value)
{
    // The int is passed on without a range check here.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetVelocityUpdateMode(value);
}

static float OrvikEngine_AudioSource_get_panLevel(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetPanLevel() : float(0);
}

static void OrvikEngine_AudioSource_set_panLevel(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetPanLevel(value);
}

static mono_bool OrvikEngine_AudioSource_get_bypassEffects(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // This flag, like the others, is read from the source on each call; nothing is cached on the
    // binding side.
    return source != nullptr ? source->GetBypassEffects() : mono_bool(0);
}

static void OrvikEngine_AudioSource_set_bypassEffects(ScriptingObject* self, mono_bool value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetBypassEffects(value != 0);
}

static float OrvikEngine_AudioSource_get_dopplerLevel(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetDopplerLevel() : float(0);
}

static void OrvikEngine_AudioSource_set_dopplerLevel(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetDopplerLevel(value);
}

static float OrvikEngine_AudioSource_get_spread(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetSpread() : float(0);
}

static void OrvikEngine_AudioSource_set_spread(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetSpread(value);
}

static int OrvikEngine_AudioSource_get_priority(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetPriority() : int(0);
}

static void OrvikEngine_AudioSource_set_priority(ScriptingObject* self, int value)
{
    // This is the priority of the source and is unrelated to that of an AsyncOperation, which has
    // calls of the same name in its own class.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetPriority(value);
}

static mono_bool OrvikEngine_AudioSource_get_mute(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetMute() : mono_bool(0);
}

static void OrvikEngine_AudioSource_set_mute(ScriptingObject* self, mono_bool value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetMute(value != 0);
}

static float OrvikEngine_AudioSource_get_minDistance(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetMinDistance() : float(0);
}

static void OrvikEngine_AudioSource_set_minDistance(ScriptingObject* self, float value)
{
    // The two distances are set independently; no check here compares the minimum with the
    // maximum, whichever is set first.
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetMinDistance(value);
}

static float OrvikEngine_AudioSource_get_maxDistance(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetMaxDistance() : float(0);
}

static void OrvikEngine_AudioSource_set_maxDistance(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetMaxDistance(value);
}

static float OrvikEngine_AudioSource_get_pan(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    return source != nullptr ? source->GetPan() : float(0);
}

static void OrvikEngine_AudioSource_set_pan(ScriptingObject* self, float value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetPan(value);
}

static int OrvikEngine_AudioSource_get_rolloffMode(ScriptingObject* self)
{
    AudioSource* source = ScriptingObjectToNative<AudioSource>(self);
    // As with velocityUpdateMode, the number is passed through untranslated, so native and managed
    // values must match.
    return source != nullptr ? source->GetRolloffMode() : int(0);
}

static void OrvikEngine_AudioSource_set_rolloffMode(ScriptingObject* self, int value)
{
    if (AudioSource* source = ScriptingObjectToNative<AudioSource>(self))
        source->SetRolloffMode(value);
}

// The receiver has no name because it is not resolved, so a dead source logs here and does not
// raise.
static float OrvikEngine_AudioSource_get_rolloffFactor(ScriptingObject*)
{
    LogRetired("rolloffFactor");
    // The answer is a constant 0, whatever was assigned before, since the setter stores nothing.
    return 0.0f;
}

// The value is dropped after logging, yet the call stays in the table so that scripts using the
// property still find it.
static void OrvikEngine_AudioSource_set_rolloffFactor(ScriptingObject*, float)
{
    LogRetired("rolloffFactor");
}

static float OrvikEngine_AudioSource_get_minVolume(ScriptingObject*)
{
    LogRetired("minVolume");
    // Reading is as much an error in the log as writing, and the constant 0 says nothing about the
    // source's volume.
    return 0.0f;
}

static void OrvikEngine_AudioSource_set_minVolume(ScriptingObject*, float)
{
    LogRetired("minVolume");
}

static float OrvikEngine_AudioSource_get_maxVolume(ScriptingObject*)
{
    LogRetired("maxVolume");
    return 0.0f;
}

// The last of the retired accessors; like the others it leaves the live volume, set through
// set_volume, untouched.
static void OrvikEngine_AudioSource_set_maxVolume(ScriptingObject*, float)
{
    LogRetired("maxVolume");
}

// The property functions above stand in getter and setter pairs, while this table is ordered by
// name, with capitals first, then get_ and then set_. A new property therefore needs two entries
// in separate places. isPlaying has only a getter.
static const InternalCallEntry kAudioSourceBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, GetOutputDataHelper),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, GetSpectrumDataHelper),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, INTERNAL_CALL_Pause),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, INTERNAL_CALL_Stop),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, Play),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, PlayOneShot),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_bypassEffects),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_clip),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_dopplerLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_ignoreListenerVolume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_isPlaying),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_loop),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_maxDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_maxVolume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_minDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_minVolume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_mute),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_pan),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_panLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_pitch),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_playOnAwake),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_priority),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_rolloffFactor),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_rolloffMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_spread),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_time),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_timeSamples),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_velocityUpdateMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, get_volume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_bypassEffects),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_clip),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_dopplerLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_ignoreListenerVolume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_loop),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_maxDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_maxVolume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_minDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_minVolume),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_mute),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_pan),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_panLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_pitch),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_playOnAwake),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_priority),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_rolloffFactor),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_rolloffMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_spread),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_time),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_timeSamples),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_velocityUpdateMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSource, set_volume),
};

// A const at namespace scope is private to its file in C++ unless it was declared extern before,
// so the declaration has to be seen ahead of this line for other files to link to the table.
const InternalCallTable kAudioSourceBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioSourceBindingsEntries);
