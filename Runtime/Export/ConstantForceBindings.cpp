// The internal calls of OrvikEngine.ConstantForce, sorted by method name: the four vectors are the
// component's fields, read and written directly; the component applies them from the next fixed
// step on. Main thread (script code); a dead receiver raises System.NullReferenceException as the
// call returns.
#include "Runtime/Export/ConstantForceBindings.h"

#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Export/ScriptingObjectToNative.h"

// A single macro body generates both accessors of a vector, so the handling of the receiver is the
// same for all four. Each function resolves the script wrapper to a native ConstantForce and then
// copies a whole Vector3f between the component's field and the caller's storage. If the wrapper
// does not resolve, the getter leaves *value unwritten and the setter drops the new value. The
// functions are static and are reached through the entry table below, which the exported table
// wraps.
#define ORVIK_CONSTANT_FORCE_VECTOR(property, field)                                                                   \
    static void OrvikEngine_ConstantForce_INTERNAL_get_##property(ScriptingObject* self, Vector3f* value)              \
    {                                                                                                                  \
        if (const ConstantForce* force = ScriptingObjectToNative<ConstantForce>(self))                                 \
            *value = force->field;                                                                                     \
    }                                                                                                                  \
    static void OrvikEngine_ConstantForce_INTERNAL_set_##property(ScriptingObject* self, const Vector3f* value)        \
    {                                                                                                                  \
        if (ConstantForce* force = ScriptingObjectToNative<ConstantForce>(self))                                       \
            force->field = *value;                                                                                     \
    }

// The first argument is pasted into the function names and the second selects the field: this line
// yields the functions ending in INTERNAL_get_force and INTERNAL_set_force, both on m_Force. A
// mismatched pair would still compile, and script would read and write the wrong vector.
ORVIK_CONSTANT_FORCE_VECTOR(force, m_Force)
ORVIK_CONSTANT_FORCE_VECTOR(relativeForce, m_RelativeForce)
ORVIK_CONSTANT_FORCE_VECTOR(torque, m_Torque)
ORVIK_CONSTANT_FORCE_VECTOR(relativeTorque, m_RelativeTorque)
#undef ORVIK_CONSTANT_FORCE_VECTOR

static const InternalCallEntry kConstantForceBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_get_force),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_get_relativeForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_get_relativeTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_get_torque),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_set_force),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_set_relativeForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_set_relativeTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConstantForce, INTERNAL_set_torque),
};

// A new accessor needs its own entry in the array as well as a macro line. The entries go by name,
// not in macro order: relativeTorque comes before torque there, but after it above.
const InternalCallTable kConstantForceBindings = ORVIK_INTERNAL_CALL_TABLE(kConstantForceBindingsEntries);
