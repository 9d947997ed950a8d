// The internal calls of OrvikEngine.RaycastCollider, sorted by method name: getters read the stored
// fields (also before the collider has a shape), setters go through the collider's setters.
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/RaycastColliderBindings.h"

#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

ORVIK_PHYSICS_STRUCT_PROPERTY(RaycastCollider, center, Vector3f, GetCenter, SetCenter)
ORVIK_PHYSICS_PROPERTY(RaycastCollider, length, float, GetLength, SetLength)

static const InternalCallEntry kRaycastColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, RaycastCollider, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, RaycastCollider, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, RaycastCollider, get_length),
    ORVIK_INTERNAL_CALL(OrvikEngine, RaycastCollider, set_length),
};

const InternalCallTable kRaycastColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kRaycastColliderBindingsEntries);
