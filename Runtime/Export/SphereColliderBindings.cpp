// The internal calls of OrvikEngine.SphereCollider, sorted by method name: getters read the stored
// fields (also before the collider has a shape), setters go through the collider's setters.
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/SphereColliderBindings.h"

#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

ORVIK_PHYSICS_STRUCT_PROPERTY(SphereCollider, center, Vector3f, GetCenter, SetCenter)
ORVIK_PHYSICS_PROPERTY(SphereCollider, radius, float, GetRadius, SetRadius)

static const InternalCallEntry kSphereColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, SphereCollider, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, SphereCollider, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, SphereCollider, get_radius),
    ORVIK_INTERNAL_CALL(OrvikEngine, SphereCollider, set_radius),
};

const InternalCallTable kSphereColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kSphereColliderBindingsEntries);
