// ScriptingObject: the native view of a managed wrapper of an engine object, an instance of
// OrvikEngine.Object or a class derived from it. The runtime's object header comes first; the
// engine writes the two fields after it when it connects the wrapper (ScriptingObjectWrapper.h)
// and clears the pointer when the engine object goes away. Managed code never writes them.
//
// The offsets are those of the runtime's 64-bit layout; the script manager checks them against
// the loaded engine assembly before it makes any wrapper.
// Threads: as the wrapper functions that touch it.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;

class ScriptingObject
{
public:
    void* m_RuntimeVTable; // the runtime's object header: vtable and synchronisation word
    void* m_RuntimeMonitor;
    int32_t m_InstanceID; // stays after the engine object is gone
    Object* m_CachedPtr;  // the engine object while connected, else null
};

// A wrapper of a native record that is not an engine object (TrackedReference): the record's
// address in the first word after the header.
class TrackedReferenceObject
{
public:
    void* m_RuntimeVTable;
    void* m_RuntimeMonitor;
    void* m_Ptr;
};

constexpr int kScriptingObjectHeaderSize = 16;
constexpr int kScriptingObjectInstanceIDOffset = 16;
constexpr int kScriptingObjectCachedPtrOffset = 24;
constexpr int kTrackedReferencePtrOffset = 16;

static_assert(offsetof(ScriptingObject, m_InstanceID) == kScriptingObjectInstanceIDOffset, "wrapper layout");
static_assert(offsetof(ScriptingObject, m_CachedPtr) == kScriptingObjectCachedPtrOffset, "wrapper layout");
static_assert(sizeof(ScriptingObject) == 32, "wrapper layout");
static_assert(offsetof(TrackedReferenceObject, m_Ptr) == kTrackedReferencePtrOffset, "tracked reference layout");
