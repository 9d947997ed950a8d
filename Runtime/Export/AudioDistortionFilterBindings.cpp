// The internal calls of OrvikEngine.AudioDistortionFilter: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioDistortionFilterBindings.h"

#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_FILTER_BINDING(property, Name) ORVIK_AUDIO_PROPERTY_BINDING(AudioDistortionFilter, property, Name, float)
#define ORVIK_FILTER_ENTRIES(property, Name) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioDistortionFilter, property)

ORVIK_AUDIO_DISTORTION_FILTER_PROPERTIES(ORVIK_FILTER_BINDING)

static const InternalCallEntry kAudioDistortionFilterBindingsEntries[] = {
    ORVIK_AUDIO_DISTORTION_FILTER_PROPERTIES(ORVIK_FILTER_ENTRIES)};

const InternalCallTable kAudioDistortionFilterBindings =
    ORVIK_INTERNAL_CALL_TABLE(kAudioDistortionFilterBindingsEntries);

#undef ORVIK_FILTER_BINDING
#undef ORVIK_FILTER_ENTRIES
