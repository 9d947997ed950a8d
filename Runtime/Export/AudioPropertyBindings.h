// The accessor pair of an audio filter or reverb zone property: the getter reads Get<Name>, the
// setter calls Set<Name>, and a dead receiver raises System.NullReferenceException. Main thread
// (script code).
#pragma once

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/InternalCallRegistry.h"

// Generates the getter and setter functions of a native audio property and their table entries, so
// that a class needs only a list of its properties. The lower-case name forms the script-side
// function and the capitalised one the native accessor: delay and Delay on AudioEchoFilter give
// OrvikEngine_AudioEchoFilter_get_delay, which calls GetDelay. A receiver that does not resolve
// yields Type(), a zero for float and int, and its setter does nothing. Each property bound with
// the first macro needs the second one in the class's table.
#define ORVIK_AUDIO_PROPERTY_BINDING(Class, property, Name, Type)                                                      \
    static Type OrvikEngine_##Class##_get_##property(ScriptingObject* self)                                            \
    {                                                                                                                  \
        Class* object = ScriptingObjectToNative<Class>(self);                                                          \
        return object != nullptr ? object->Get##Name() : Type();                                                       \
    }                                                                                                                  \
    static void OrvikEngine_##Class##_set_##property(ScriptingObject* self, Type value)                                \
    {                                                                                                                  \
        if (Class* object = ScriptingObjectToNative<Class>(self))                                                      \
            object->Set##Name(value);                                                                                  \
    }

// The trailing comma is part of the macro, so a property list can expand entry after entry inside
// the braces without separators.
#define ORVIK_AUDIO_PROPERTY_ENTRIES(Class, property)                                                                  \
    ORVIK_INTERNAL_CALL(OrvikEngine, Class, get_##property), ORVIK_INTERNAL_CALL(OrvikEngine, Class, set_##property),
