// Wrapper handles over the runtime's garbage-collector handles. See the header for threads.
#include "Runtime/Mono/MonoScriptingGCHandles.h"

#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include <mono/metadata/object.h>

uint32_t MonoScriptingGCHandles::NewPinnedHandle(ScriptingObject* wrapper)
{
    return mono_gchandle_new(reinterpret_cast<MonoObject*>(wrapper), /*pinned*/ true);
}

uint32_t MonoScriptingGCHandles::NewWeakHandle(ScriptingObject* wrapper)
{
    // Tracking resurrection: a wrapper whose finalizer revives it is still found afterwards.
    return mono_gchandle_new_weakref(reinterpret_cast<MonoObject*>(wrapper), /*track_resurrection*/ true);
}

ScriptingObject* MonoScriptingGCHandles::GetHandleTarget(uint32_t handle)
{
    return reinterpret_cast<ScriptingObject*>(mono_gchandle_get_target(handle));
}

void MonoScriptingGCHandles::FreeHandle(uint32_t handle)
{
    mono_gchandle_free(handle);
}

void MonoScriptingGCHandles::ClearCachedNativePointer(ScriptingObject* wrapper)
{
    SetScriptingObjectCachedPtr(wrapper, nullptr);
}
