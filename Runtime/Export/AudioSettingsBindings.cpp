// The internal calls of OrvikEngine.AudioSettings, sorted by method name: all static, on the
// AudioManager. Main thread (script code).
#include "Runtime/Export/AudioSettingsBindings.h"

#include "Runtime/Audio/AudioManager.h"

// Gives script code the audio output settings, each call fetching the AudioManager afresh and
// passing one value through. There is no receiver, so nothing can raise for a dead object; without
// a manager the getters answer 0 and the setter does nothing.
static int OrvikEngine_AudioSettings_get_driverCaps()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDriverSpeakerMode() : 0;
}

static int OrvikEngine_AudioSettings_get_outputSampleRate()
{
    AudioManager* manager = GetAudioManagerPtr();
    // A 0 here means that there is no manager, so callers dividing by the rate have to allow for
    // it.
    return manager != nullptr ? manager->GetOutputSampleRate() : 0;
}

static int OrvikEngine_AudioSettings_get_speakerMode()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSpeakerMode() : 0;
}

static void OrvikEngine_AudioSettings_set_speakerMode(int mode)
{
    // The mode is passed on as a plain int, with no range check at this level.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetSpeakerMode(mode);
}

static const InternalCallEntry kAudioSettingsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSettings, get_driverCaps),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSettings, get_outputSampleRate),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSettings, get_speakerMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AudioSettings, set_speakerMode),
};

const InternalCallTable kAudioSettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioSettingsBindingsEntries);
