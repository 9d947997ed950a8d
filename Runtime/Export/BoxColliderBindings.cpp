// The internal calls of OrvikEngine.BoxCollider, sorted by method name: getters read the stored
// fields (also before the collider has a shape), setters go through the collider's setters.
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/BoxColliderBindings.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

ORVIK_PHYSICS_STRUCT_PROPERTY(BoxCollider, center, Vector3f, GetCenter, SetCenter)
ORVIK_PHYSICS_STRUCT_PROPERTY(BoxCollider, size, Vector3f, GetSize, SetSize)

static const InternalCallEntry kBoxColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, BoxCollider, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, BoxCollider, INTERNAL_get_size),
    ORVIK_INTERNAL_CALL(OrvikEngine, BoxCollider, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, BoxCollider, INTERNAL_set_size),
};

const InternalCallTable kBoxColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kBoxColliderBindingsEntries);
