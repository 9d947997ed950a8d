// Managed wrappers of engine objects: made on first request from the managed class that the
// script manager maps to the object's class ID, connected to their engine object exactly once
// and kept alive by it through a pinned handle, disconnected (native pointer cleared) when the
// engine object goes away or the assemblies reload. Also the wrappers of native records that
// are not engine objects (tracked references) and the equality rule scripts see.
//
// Threads: main thread, except ObjectToScriptingObject/ConnectScriptingObject, which the loading
// thread may call while it holds the object-table lock (InstanceIDToScriptingObject does so).
#pragma once

#include <cstddef>
#include <cstdint>

class Object;
class ScriptingObject;
typedef struct _MonoClass MonoClass;
typedef struct _MonoObject MonoObject;
typedef struct MonoVTable MonoVTable;

// The class-ID table of wrapper classes: vtables[classID] makes the wrappers of that class ID
// (null: none). The script manager builds it above this layer and publishes it here whenever it
// rebuilds it; null and 0 withdraw it. Main thread.
void PublishScriptingVTables(MonoVTable* const* vtables, size_t count);
// The published vtable of a class ID; null without one or without a table. Main thread, or the
// loading thread under the object-table lock.
MonoVTable* GetScriptingVTableForClassID(int classID);

// The object's wrapper, made and connected on first request. Null for null, for a script
// behaviour (its instance is made by the behaviour itself) and for a class without a managed
// class (no engine assembly loaded).
ScriptingObject* ObjectToScriptingObject(Object* object);
// The same; the class ID is not used.
ScriptingObject* ComponentToScriptingObject(Object* component, int classID);
// Connects a new wrapper under the object-table lock and returns the connected one: the given
// wrapper, or the one another thread connected first (the given one is then left to the
// collector).
ScriptingObject* ConnectScriptingObject(ScriptingObject* wrapper, Object* object);
// The wrapper of the object an instance ID names, loading a file object when it is not in
// memory; null for 0 and for IDs that resolve to nothing. On the loading thread the object is
// read there and queued for activation on the main thread.
ScriptingObject* InstanceIDToScriptingObject(int instanceID, bool onLoadingThread);

// The engine object a wrapper stands for: its cached pointer, else its instance ID dereferenced
// (a file object is loaded again); null for a null wrapper and when nothing resolves. Main
// thread.
Object* ScriptingObjectToObjectOrNull(const ScriptingObject* wrapper);
// Equality as scripts see it: a null wrapper and one whose object is gone both count as null;
// two null sides are equal, a null and a live side unequal, two live sides equal when their
// instance IDs are.
bool CompareBaseObjects(ScriptingObject* lhs, ScriptingObject* rhs);

// The first word of a native record that scripts see through a TrackedReference wrapper.
struct TrackedReference
{
    uint32_t m_ScriptHandle = 0; // pinned handle to the wrapper, 0 without one
};

// The record's wrapper: the live target of its handle, else a new instance of `klass` (no
// constructor runs) pointing back at the record. Null for a null record.
MonoObject* TrackedReferenceToScriptingObject(TrackedReference* record, MonoClass* klass);
// The record is going away: its wrapper's back-pointer is cleared and the handle freed.
void ReleaseTrackedReference(TrackedReference* record);

// Whether the loaded OrvikEngine.Object (and TrackedReference, when given) lay their fields at
// the offsets of ScriptingObject.h; logs the offsets found when they do not.
bool CheckScriptingObjectLayout(MonoClass* objectClass, MonoClass* trackedReferenceClass);
