// The internal calls of OrvikEngine.AudioClip, sorted by method name. Main thread (script code).
// A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioClipBindings.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Export/ScriptingObjectToNative.h"

#include <mono/metadata/object.h>

// Answers script queries about an audio clip, each by resolving the managed receiver to its native
// AudioClip and reading one value from it. Nothing here changes the clip or keeps state between
// calls. When the receiver does not resolve, the function still returns a zero or false, because
// the exception is raised only once the call is back. The table at the end makes the functions
// reachable by name.
static int OrvikEngine_AudioClip_get_channels(ScriptingObject* self)
{
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(self);
    return clip != nullptr ? clip->GetChannelCount() : 0;
}

static int OrvikEngine_AudioClip_get_frequency(ScriptingObject* self)
{
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(self);
    return clip != nullptr ? clip->GetFrequency() : 0;
}

static mono_bool OrvikEngine_AudioClip_get_isReadyToPlay(ScriptingObject* self)
{
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(self);
    // The null test comes first, so a dead clip is not asked and reads as not ready.
    return clip != nullptr && clip->IsReadyToPlay();
}

static float OrvikEngine_AudioClip_get_length(ScriptingObject* self)
{
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(self);
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

static int OrvikEngine_AudioClip_get_samples(ScriptingObject* self)
{
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(self);
    // The sample count is converted to int, the type this call hands to script.
    return clip != nullptr ? int(clip->GetSamples()) : 0;
}

static const InternalCallEntry kAudioClipBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioClip, get_channels),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioClip, get_frequency),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioClip, get_isReadyToPlay),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioClip, get_length),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioClip, get_samples),
};

const InternalCallTable kAudioClipBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioClipBindingsEntries);
