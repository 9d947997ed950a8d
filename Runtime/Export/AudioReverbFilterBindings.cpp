// The internal calls of OrvikEngine.AudioReverbFilter: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioReverbFilterBindings.h"

#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_FILTER_BINDING(property, Name) ORVIK_AUDIO_PROPERTY_BINDING(AudioReverbFilter, property, Name, float)
#define ORVIK_FILTER_ENTRIES(property, Name) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioReverbFilter, property)

ORVIK_AUDIO_PROPERTY_BINDING(AudioReverbFilter, reverbPreset, ReverbPreset, int)
ORVIK_AUDIO_REVERB_FILTER_PROPERTIES(ORVIK_FILTER_BINDING)

static const InternalCallEntry kAudioReverbFilterBindingsEntries[] = {ORVIK_AUDIO_PROPERTY_ENTRIES(
    AudioReverbFilter, reverbPreset) ORVIK_AUDIO_REVERB_FILTER_PROPERTIES(ORVIK_FILTER_ENTRIES)};

const InternalCallTable kAudioReverbFilterBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioReverbFilterBindingsEntries);

#undef ORVIK_FILTER_BINDING
#undef ORVIK_FILTER_ENTRIES
