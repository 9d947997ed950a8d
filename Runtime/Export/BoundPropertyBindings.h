// The accessor pairs that most component bindings are made of, written once: get_<property> and
// set_<property> (or INTERNAL_get_ / INTERNAL_set_ for struct values, which cross by pointer)
// of a managed class whose engine object is Class. GET is an expression and SET a statement over
// `object` (the unwrapped receiver) and, in SET, `value`. A dead receiver raises
// System.NullReferenceException as the call returns and changes nothing. Main thread.
#pragma once

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/InternalCallRegistry.h"

#include <mono/utils/mono-publib.h>

#define ORVIK_BOUND_PROPERTY(Class, property, Type, GET, SET)                                                          \
    static Type OrvikEngine_##Class##_get_##property(ScriptingObject* self)                                            \
    {                                                                                                                  \
        Class* object = ScriptingObjectToNative<Class>(self);                                                          \
        return object != nullptr ? static_cast<Type>(GET) : Type();                                                    \
    }                                                                                                                  \
    static void OrvikEngine_##Class##_set_##property(ScriptingObject* self, Type value)                                \
    {                                                                                                                  \
        if (Class* object = ScriptingObjectToNative<Class>(self))                                                      \
            SET;                                                                                                       \
    }

// A serialized field read and stored as it is.
#define ORVIK_FIELD_PROPERTY(Class, property, Type, field)                                                             \
    ORVIK_BOUND_PROPERTY(Class, property, Type, object->field, object->field = value)

// A bool field; the managed boolean is one byte.
#define ORVIK_BOOL_FIELD_PROPERTY(Class, property, field)                                                              \
    ORVIK_BOUND_PROPERTY(Class, property, mono_bool, object->field, object->field = value != 0)

#define ORVIK_BOUND_STRUCT_PROPERTY(Class, property, Type, GET, SET)                                                   \
    static void OrvikEngine_##Class##_INTERNAL_get_##property(ScriptingObject* self, Type* result)                     \
    {                                                                                                                  \
        if (Class* object = ScriptingObjectToNative<Class>(self))                                                      \
            *result = GET;                                                                                             \
    }                                                                                                                  \
    static void OrvikEngine_##Class##_INTERNAL_set_##property(ScriptingObject* self, const Type* argument)             \
    {                                                                                                                  \
        const Type value = *argument;                                                                                  \
        if (Class* object = ScriptingObjectToNative<Class>(self))                                                      \
            SET;                                                                                                       \
    }

#define ORVIK_FIELD_STRUCT_PROPERTY(Class, property, Type, field)                                                      \
    ORVIK_BOUND_STRUCT_PROPERTY(Class, property, Type, object->field, object->field = value)
