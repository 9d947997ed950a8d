// The internal calls of OrvikEngine.AudioHighPassFilter: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioHighPassFilterBindings.h"

#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_FILTER_BINDING(property, Name) ORVIK_AUDIO_PROPERTY_BINDING(AudioHighPassFilter, property, Name, float)
#define ORVIK_FILTER_ENTRIES(property, Name) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioHighPassFilter, property)

ORVIK_AUDIO_HIGH_PASS_FILTER_PROPERTIES(ORVIK_FILTER_BINDING)

static const InternalCallEntry kAudioHighPassFilterBindingsEntries[] = {
    ORVIK_AUDIO_HIGH_PASS_FILTER_PROPERTIES(ORVIK_FILTER_ENTRIES)};

const InternalCallTable kAudioHighPassFilterBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioHighPassFilterBindingsEntries);

#undef ORVIK_FILTER_BINDING
#undef ORVIK_FILTER_ENTRIES
