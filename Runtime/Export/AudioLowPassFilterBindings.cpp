// The internal calls of OrvikEngine.AudioLowPassFilter: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioLowPassFilterBindings.h"

#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_FILTER_BINDING(property, Name) ORVIK_AUDIO_PROPERTY_BINDING(AudioLowPassFilter, property, Name, float)
#define ORVIK_FILTER_ENTRIES(property, Name) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioLowPassFilter, property)

ORVIK_AUDIO_LOW_PASS_FILTER_PROPERTIES(ORVIK_FILTER_BINDING)

static const InternalCallEntry kAudioLowPassFilterBindingsEntries[] = {
    ORVIK_AUDIO_LOW_PASS_FILTER_PROPERTIES(ORVIK_FILTER_ENTRIES)};

const InternalCallTable kAudioLowPassFilterBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioLowPassFilterBindingsEntries);

#undef ORVIK_FILTER_BINDING
#undef ORVIK_FILTER_ENTRIES
