// ScriptingGCHandles: the narrow interface through which engine objects hold their managed
// wrappers. The scripting host implements it over the managed runtime's garbage-collector
// handles and installs it at start; until then no object has a wrapper.
// Threads: main thread, or under the object-table lock (wrapper creation).
#pragma once

#include <cstdint>

// The managed wrapper of an engine object; opaque outside the scripting host.
class ScriptingObject;

class ScriptingGCHandles
{
public:
    virtual ~ScriptingGCHandles() {}
    // A strong handle that also pins the wrapper in memory.
    virtual uint32_t NewPinnedHandle(ScriptingObject* wrapper) = 0;
    // A weak handle that tracks resurrection.
    virtual uint32_t NewWeakHandle(ScriptingObject* wrapper) = 0;
    // The handle's wrapper, or null once the collector has freed it.
    virtual ScriptingObject* GetHandleTarget(uint32_t handle) = 0;
    virtual void FreeHandle(uint32_t handle) = 0;
    // Clears the native-object pointer cached in the wrapper, so the managed side can no longer
    // reach the engine object through it.
    virtual void ClearCachedNativePointer(ScriptingObject* wrapper) = 0;
};

// Null uninstalls.
void SetScriptingGCHandles(ScriptingGCHandles* handles);
ScriptingGCHandles* GetScriptingGCHandles();
