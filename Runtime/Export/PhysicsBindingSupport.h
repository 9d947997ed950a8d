// What the physics bindings share: the managed hit record, query directions and the copying of
// engine hits into managed ones (each collider replaced by its wrapper). Main thread (script code).
#pragma once

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Vector3.h"

#include <mono/utils/mono-publib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _MonoArray MonoArray;
typedef struct _MonoObject MonoObject;

class Object;

// The managed RaycastHit: the engine record with a managed reference in the collider's place.
struct ManagedRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex;
    float distance;
    float u, v;
    MonoObject* collider;
};
static_assert(sizeof(ManagedRaycastHit) == sizeof(RaycastHit), "one layout on both sides");
static_assert(offsetof(ManagedRaycastHit, collider) == 40, "the collider reference is the last field");

// The existing or a new wrapper of an engine object; null for null.
MonoObject* PhysicsObjectToScripting(Object* object);

// The unit direction, or false when the direction is not longer than 1e-5 (or NaN): such a query
// hits nothing and does not reach the engine.
bool UnitQueryDirection(const Vector3f& direction, Vector3f& unit);

// An engine hit as a script sees it.
void HitToManaged(const RaycastHit& hit, ManagedRaycastHit& out);

// A new managed RaycastHit array with the hits, in order; an empty one.
MonoArray* HitsToManaged(const std::vector<RaycastHit>& hits);
MonoArray* EmptyManagedHits();

// get_<property> and set_<property> of a component or asset of Class through its engine getter
// and setter; booleans cross as MonoBoolean. A dead receiver raises the null-reference exception
// and changes nothing.
#define ORVIK_PHYSICS_PROPERTY(Class, property, Type, Getter, Setter)                                                  \
    static Type OrvikEngine_##Class##_get_##property(ScriptingObject* self)                                            \
    {                                                                                                                  \
        const Class* object = ScriptingObjectToNative<Class>(self);                                                    \
        return object ? static_cast<Type>(object->Getter()) : Type();                                                  \
    }                                                                                                                  \
    static void OrvikEngine_##Class##_set_##property(ScriptingObject* self, Type value)                                \
    {                                                                                                                  \
        if (Class* object = ScriptingObjectToNative<Class>(self))                                                      \
            object->Setter(value);                                                                                     \
    }

// INTERNAL_get_<property> and INTERNAL_set_<property> of a struct-valued property: the value
// crosses by reference.
#define ORVIK_PHYSICS_STRUCT_GETTER(Class, property, Type, Getter)                                                     \
    static void OrvikEngine_##Class##_INTERNAL_get_##property(ScriptingObject* self, Type* value)                      \
    {                                                                                                                  \
        if (const Class* object = ScriptingObjectToNative<Class>(self))                                                \
            *value = object->Getter();                                                                                 \
    }
#define ORVIK_PHYSICS_STRUCT_PROPERTY(Class, property, Type, Getter, Setter)                                           \
    ORVIK_PHYSICS_STRUCT_GETTER(Class, property, Type, Getter)                                                         \
    static void OrvikEngine_##Class##_INTERNAL_set_##property(ScriptingObject* self, const Type* value)                \
    {                                                                                                                  \
        if (Class* object = ScriptingObjectToNative<Class>(self))                                                      \
            object->Setter(*value);                                                                                    \
    }
