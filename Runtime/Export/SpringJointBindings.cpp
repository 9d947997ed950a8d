// The internal calls of OrvikEngine.SpringJoint, sorted by method name: the stored settings, and
// setters that reach a live kit joint at once. Main thread (script code); a dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

ORVIK_PHYSICS_PROPERTY(SpringJoint, spring, float, GetSpring, SetSpring)
ORVIK_PHYSICS_PROPERTY(SpringJoint, damper, float, GetDamper, SetDamper)
ORVIK_PHYSICS_PROPERTY(SpringJoint, minDistance, float, GetMinDistance, SetMinDistance)
ORVIK_PHYSICS_PROPERTY(SpringJoint, maxDistance, float, GetMaxDistance, SetMaxDistance)

static const InternalCallEntry kSpringJointBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, get_damper),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, get_maxDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, get_minDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, get_spring),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, set_damper),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, set_maxDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, set_minDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, SpringJoint, set_spring),
};

const InternalCallTable kSpringJointBindings = ORVIK_INTERNAL_CALL_TABLE(kSpringJointBindingsEntries);
