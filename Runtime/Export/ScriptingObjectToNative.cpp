// Unwrapping managed wrappers in bindings. Main thread.
#include "Runtime/Export/ScriptingObjectToNative.h"

#include "Runtime/Mono/ScriptingExceptions.h"

Object* ScriptingObjectToObject(const ScriptingObject* wrapper)
{
    Object* object = ScriptingObjectToObjectOrNull(wrapper);
    if (object == nullptr)
        RaiseNullException();
    return object;
}
