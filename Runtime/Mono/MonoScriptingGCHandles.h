// MonoScriptingGCHandles: the engine objects' handles on their managed wrappers, over the
// runtime's garbage-collector handles. The scripting runtime installs it when it starts and
// removes it when it shuts down.
// Threads: main thread, or the loading thread under the object-table lock.
#pragma once

#include "Runtime/BaseClasses/ScriptingGCHandles.h"

class MonoScriptingGCHandles : public ScriptingGCHandles
{
public:
    uint32_t NewPinnedHandle(ScriptingObject* wrapper) override;
    uint32_t NewWeakHandle(ScriptingObject* wrapper) override;
    ScriptingObject* GetHandleTarget(uint32_t handle) override;
    void FreeHandle(uint32_t handle) override;
    void ClearCachedNativePointer(ScriptingObject* wrapper) override;
};
