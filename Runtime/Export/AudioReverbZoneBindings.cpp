// The internal calls of OrvikEngine.AudioReverbZone: a getter and a setter per property, made from the
// class's property list. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/AudioReverbZoneBindings.h"

#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Export/AudioPropertyBindings.h"

#define ORVIK_ZONE_BINDING(property, Name, Type) ORVIK_AUDIO_PROPERTY_BINDING(AudioReverbZone, property, Name, Type)
#define ORVIK_ZONE_ENTRIES(property, Name, Type) ORVIK_AUDIO_PROPERTY_ENTRIES(AudioReverbZone, property)

ORVIK_AUDIO_PROPERTY_BINDING(AudioReverbZone, minDistance, MinDistance, float)
ORVIK_AUDIO_PROPERTY_BINDING(AudioReverbZone, maxDistance, MaxDistance, float)
ORVIK_AUDIO_PROPERTY_BINDING(AudioReverbZone, reverbPreset, ReverbPreset, int)
ORVIK_AUDIO_REVERB_ZONE_PROPERTIES(ORVIK_ZONE_BINDING)

static const InternalCallEntry kAudioReverbZoneBindingsEntries[] = {
    ORVIK_AUDIO_PROPERTY_ENTRIES(AudioReverbZone, minDistance)
        ORVIK_AUDIO_PROPERTY_ENTRIES(AudioReverbZone, maxDistance)
            ORVIK_AUDIO_PROPERTY_ENTRIES(AudioReverbZone, reverbPreset)
                ORVIK_AUDIO_REVERB_ZONE_PROPERTIES(ORVIK_ZONE_ENTRIES)};

const InternalCallTable kAudioReverbZoneBindings = ORVIK_INTERNAL_CALL_TABLE(kAudioReverbZoneBindingsEntries);
