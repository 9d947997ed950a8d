// ScriptingObject: the native view of a managed wrapper of an engine object, an instance of
// OrvikEngine.Object or a class derived from it. The runtime's object header comes first; the
// wrapper's instance ID and cached engine pointer follow it, at the offsets the script manager
// reads from the loaded engine assembly (ScriptingWrapperLayout.h), through which every read and
// write goes. The engine writes both when it connects the wrapper and clears the pointer when the
// engine object goes away; managed code never writes them.
//
// The offsets below are those of the runtime's 64-bit layout: the script manager refuses an engine
// assembly that lays the wrapper out otherwise, before it makes any wrapper.
// Threads: as the wrapper functions that touch it.
#pragma once

#include <cstddef>

class Object;

// Opaque: the fields are reached through the layout's offsets only.
class ScriptingObject;

// A wrapper of a native record that is not an engine object (TrackedReference): the record's
// address in the first word after the header.
class TrackedReferenceObject
{
public:
    void* m_RuntimeVTable;
    void* m_RuntimeMonitor;
    void* m_Ptr;
};

// What the engine expects of the managed layout, checked when the engine assembly loads.
constexpr int kScriptingObjectHeaderSize = 16;
constexpr int kScriptingObjectInstanceIDOffset = 16;
constexpr int kScriptingObjectCachedPtrOffset = 24;
constexpr int kTrackedReferencePtrOffset = 16;

static_assert(offsetof(TrackedReferenceObject, m_Ptr) == kTrackedReferencePtrOffset, "tracked reference layout");
