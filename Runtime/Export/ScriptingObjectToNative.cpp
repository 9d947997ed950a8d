// Unwrapping managed wrappers in bindings. Main thread.
#include "Runtime/Export/ScriptingObjectToNative.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/ScriptingExceptions.h"

Object* ScriptingObjectToObjectOrNull(const ScriptingObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    if (Object* cached = GetScriptingObjectCachedPtr(wrapper))
        return cached;
    // A destroyed object's wrapper has no pointer and its run-time ID no longer resolves; an
    // unloaded asset's ID loads it again.
    return DereferenceInstanceId(GetScriptingObjectInstanceID(wrapper));
}

Object* ScriptingObjectToObject(const ScriptingObject* wrapper)
{
    Object* object = ScriptingObjectToObjectOrNull(wrapper);
    if (object == nullptr)
        RaiseNullException();
    return object;
}
