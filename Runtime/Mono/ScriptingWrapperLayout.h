// ScriptingWrapperLayout: where the managed wrapper of an engine object keeps the object's
// instance ID and its cached native pointer. The runtime lays reference fields first and pads to
// its own alignment (on LP64: ID at 16, pointer at 24 behind the 16-byte header), so the offsets
// are read from the wrapper base class with the runtime's field offsets once per engine-assembly
// load, checked, and never assumed.
// Threads: set up on the main thread while no script runs; the readers run on the main thread
// (bindings) or under the object-table lock.
#pragma once

#include <cstdint>

typedef struct _MonoClass MonoClass;
typedef struct _MonoObject MonoObject;
class Object;
class ScriptingObject;

struct ScriptingWrapperLayout
{
    MonoClass* m_WrapperClass; // the managed base class of every wrapper; null while unknown
    int m_InstanceIDOffset;    // 32-bit field, in bytes from the object's start; 0 while unknown
    int m_CachedPtrOffset;     // pointer-sized field; 0 while unknown
};

// The fields the wrapper base class declares for the two words.
extern const char* const kWrapperInstanceIDField;
extern const char* const kWrapperCachedPtrField;

// Reads and checks the offsets of the two fields in wrapperClass (null forgets the layout). A
// missing field, a field of the wrong type or one outside the object logs one error and leaves
// the layout unknown; then no wrapper resolves and bindings raise null-reference exceptions.
bool SetupScriptingWrapperLayout(MonoClass* wrapperClass);
const ScriptingWrapperLayout& GetScriptingWrapperLayout();

// The wrapper's instance ID; 0 for null or while the layout is unknown.
inline int GetScriptingObjectInstanceID(const ScriptingObject* wrapper)
{
    const ScriptingWrapperLayout& layout = GetScriptingWrapperLayout();
    if (wrapper == nullptr || layout.m_InstanceIDOffset == 0)
        return 0;
    return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(wrapper) + layout.m_InstanceIDOffset);
}

// The engine object the wrapper is connected to; null when disconnected, for null, or while the
// layout is unknown.
inline Object* GetScriptingObjectCachedPtr(const ScriptingObject* wrapper)
{
    const ScriptingWrapperLayout& layout = GetScriptingWrapperLayout();
    if (wrapper == nullptr || layout.m_CachedPtrOffset == 0)
        return nullptr;
    return *reinterpret_cast<Object* const*>(reinterpret_cast<const char*>(wrapper) + layout.m_CachedPtrOffset);
}

// Writes the wrapper's instance ID or engine pointer: when the engine connects the wrapper, clears
// a dead one or releases a script instance. Nothing for null or while the layout is unknown (no
// wrapper exists then).
inline void SetScriptingObjectInstanceID(ScriptingObject* wrapper, int instanceID)
{
    const ScriptingWrapperLayout& layout = GetScriptingWrapperLayout();
    if (wrapper != nullptr && layout.m_InstanceIDOffset != 0)
        *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(wrapper) + layout.m_InstanceIDOffset) = instanceID;
}

inline void SetScriptingObjectCachedPtr(ScriptingObject* wrapper, Object* object)
{
    const ScriptingWrapperLayout& layout = GetScriptingWrapperLayout();
    if (wrapper != nullptr && layout.m_CachedPtrOffset != 0)
        *reinterpret_cast<Object**>(reinterpret_cast<char*>(wrapper) + layout.m_CachedPtrOffset) = object;
}

// The instance ID of a managed object that is a wrapper; 0 for null and for any other object.
int GetInstanceIDOfManagedObject(MonoObject* object);
