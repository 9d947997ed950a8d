// The internal calls of OrvikEngine.AudioChorusFilter: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioChorusFilterBindings.h"

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_FILTER_BINDING(property, Name) ORVIK_AUDIO_PROPERTY_BINDING(AudioChorusFilter, property, Name, float)
#define ORVIK_FILTER_ENTRIES(property, Name) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioChorusFilter, property)

ORVIK_AUDIO_CHORUS_FILTER_PROPERTIES(ORVIK_FILTER_BINDING)

static const InternalCallEntry kAudioChorusFilterBindingsEntries[] = {
    ORVIK_AUDIO_CHORUS_FILTER_PROPERTIES(ORVIK_FILTER_ENTRIES)};

const InternalCallTable kAudioChorusFilterBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioChorusFilterBindingsEntries);

#undef ORVIK_FILTER_BINDING
#undef ORVIK_FILTER_ENTRIES
