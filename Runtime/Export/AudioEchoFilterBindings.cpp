// The internal calls of OrvikEngine.AudioEchoFilter: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioEchoFilterBindings.h"

#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_FILTER_BINDING(property, Name) ORVIK_AUDIO_PROPERTY_BINDING(AudioEchoFilter, property, Name, float)
#define ORVIK_FILTER_ENTRIES(property, Name) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioEchoFilter, property)

ORVIK_AUDIO_PROPERTY_BINDING(AudioEchoFilter, delay, Delay, float)
ORVIK_AUDIO_ECHO_FILTER_PROPERTIES(ORVIK_FILTER_BINDING)

static const InternalCallEntry kAudioEchoFilterBindingsEntries[] = {
    ORVIK_AUDIO_PROPERTY_ENTRIES(AudioEchoFilter, delay) ORVIK_AUDIO_ECHO_FILTER_PROPERTIES(ORVIK_FILTER_ENTRIES)};

const InternalCallTable kAudioEchoFilterBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioEchoFilterBindingsEntries);

#undef ORVIK_FILTER_BINDING
#undef ORVIK_FILTER_ENTRIES
