// The internal calls of OrvikEngine.HingeJoint, sorted by method name. The motor's free-spin flag
// crosses as 16 bits: a read leaves the two bytes after it as the script's record held them, a
// write sign-extends them. Angle and velocity come from the kit joint (degrees; 0 without one).
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/HingeJointBindings.h"

#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

#include <cstddef>

namespace
{
// The managed JointMotor as the bindings see it.
struct ManagedJointMotor
{
    float targetVelocity;
    float force;
    int16_t freeSpin;
    int16_t unused;
};
static_assert(sizeof(ManagedJointMotor) == sizeof(JointMotor) &&
                  offsetof(ManagedJointMotor, freeSpin) == offsetof(JointMotor, freeSpin),
              "the managed motor shares the engine record's layout");
} // namespace

static void OrvikEngine_HingeJoint_INTERNAL_get_motor(ScriptingObject* self, ManagedJointMotor* value)
{
    if (const HingeJoint* hinge = ScriptingObjectToNative<HingeJoint>(self))
    {
        const JointMotor& motor = hinge->GetMotor();
        value->targetVelocity = motor.targetVelocity;
        value->force = motor.force;
        value->freeSpin = static_cast<int16_t>(motor.freeSpin);
    }
}

static void OrvikEngine_HingeJoint_INTERNAL_set_motor(ScriptingObject* self, const ManagedJointMotor* value)
{
    if (HingeJoint* hinge = ScriptingObjectToNative<HingeJoint>(self))
    {
        JointMotor motor;
        motor.targetVelocity = value->targetVelocity;
        motor.force = value->force;
        motor.freeSpin = value->freeSpin;
        hinge->SetMotor(motor);
    }
}

ORVIK_PHYSICS_STRUCT_PROPERTY(HingeJoint, limits, JointLimits, GetLimits, SetLimits)
ORVIK_PHYSICS_STRUCT_PROPERTY(HingeJoint, spring, JointSpring, GetSpring, SetSpring)
ORVIK_PHYSICS_PROPERTY(HingeJoint, useMotor, MonoBoolean, GetUseMotor, SetUseMotor)
ORVIK_PHYSICS_PROPERTY(HingeJoint, useLimits, MonoBoolean, GetUseLimits, SetUseLimits)
ORVIK_PHYSICS_PROPERTY(HingeJoint, useSpring, MonoBoolean, GetUseSpring, SetUseSpring)

static float OrvikEngine_HingeJoint_get_angle(ScriptingObject* self)
{
    const HingeJoint* hinge = ScriptingObjectToNative<HingeJoint>(self);
    return hinge ? hinge->GetAngle() : 0.0f;
}

static float OrvikEngine_HingeJoint_get_velocity(ScriptingObject* self)
{
    const HingeJoint* hinge = ScriptingObjectToNative<HingeJoint>(self);
    return hinge ? hinge->GetVelocity() : 0.0f;
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, INTERNAL_get_limits),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, INTERNAL_get_motor),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, INTERNAL_get_spring),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, INTERNAL_set_limits),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, INTERNAL_set_motor),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, INTERNAL_set_spring),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, get_angle),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, get_useLimits),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, get_useMotor),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, get_useSpring),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, get_velocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, set_useLimits),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, set_useMotor),
    ORVIK_INTERNAL_CALL(OrvikEngine, HingeJoint, set_useSpring),
};

const InternalCallTable kHingeJointBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
