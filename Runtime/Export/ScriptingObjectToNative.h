// Turning the managed wrappers that bindings receive back into engine objects. Every binding
// unwraps through these, so a destroyed object, an unloaded asset and a null reference behave
// alike everywhere: the object called on raises System.NullReferenceException (empty message)
// when nothing resolves; other object arguments yield null instead.
//
// An internal call receives a wrapper reference as a ScriptingObject*. The runtime's collector
// never moves objects, so the reference stays valid for the whole call.
// Threads: the thread that runs scripts (main thread): resolving may load from a file.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

// ScriptingObjectToObjectOrNull (ScriptingObjectWrapper.h) gives the engine object of the
// wrapper: its cached pointer, else its instance ID resolved through the object table and, for an
// object of a serialized file, a load from that file; null when nothing resolves.

// The same for the object a call is made on: when nothing resolves, a null-reference exception
// is set pending (raised as the call returns) and null is answered. The caller returns at once.
Object* ScriptingObjectToObject(const ScriptingObject* wrapper);

// Typed forms, one use per bound engine class: ScriptingObjectToNative<Transform>(self). The
// managed type system guarantees the class of a connected wrapper; an object found by ID is
// checked, and one of another class counts as not resolved.
template <class T> T* ScriptingObjectToNative(const ScriptingObject* wrapper)
{
    if (Object* cached = GetScriptingObjectCachedPtr(wrapper))
        return static_cast<T*>(cached);
    T* object = ObjectDynamicCast<T>(ScriptingObjectToObjectOrNull(wrapper));
    if (object == nullptr)
        RaiseNullException();
    return object;
}

template <class T> T* ScriptingObjectToNativeOrNull(const ScriptingObject* wrapper)
{
    if (Object* cached = GetScriptingObjectCachedPtr(wrapper))
        return static_cast<T*>(cached);
    return ObjectDynamicCast<T>(ScriptingObjectToObjectOrNull(wrapper));
}
