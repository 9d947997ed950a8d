// The internal calls of OrvikEngine.CapsuleCollider, sorted by method name: getters read the stored
// fields (also before the collider has a shape), setters go through the collider's setters.
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/CapsuleColliderBindings.h"

#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

ORVIK_PHYSICS_STRUCT_PROPERTY(CapsuleCollider, center, Vector3f, GetCenter, SetCenter)
ORVIK_PHYSICS_PROPERTY(CapsuleCollider, radius, float, GetRadius, SetRadius)
ORVIK_PHYSICS_PROPERTY(CapsuleCollider, height, float, GetHeight, SetHeight)
ORVIK_PHYSICS_PROPERTY(CapsuleCollider, direction, int, GetDirection, SetDirection)

static const InternalCallEntry kCapsuleColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, get_direction),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, get_height),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, get_radius),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, set_direction),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, set_height),
    ORVIK_INTERNAL_CALL(OrvikEngine, CapsuleCollider, set_radius),
};

const InternalCallTable kCapsuleColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kCapsuleColliderBindingsEntries);
