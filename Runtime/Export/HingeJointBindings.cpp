// The internal calls of OrvikEngine.HingeJoint, sorted by method name. The motor's free-spin flag
// crosses as 16 bits: a read leaves the two bytes after it as the script's record held them, a
// write sign-extends them. Angle and velocity come from the kit joint (degrees; 0 without one).
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

#include <cstdint>
#include <cstring>

// The script's record has the engine's layout; only the flag's first two bytes cross.
static void OrvikEngine_HingeJoint_INTERNAL_get_motor(ScriptingObject* self, JointMotor* value)
{
    if (const HingeJoint* hinge = ScriptingObjectToNative<HingeJoint>(self))
    {
        const JointMotor& motor = hinge->GetMotor();
        value->targetVelocity = motor.targetVelocity;
        value->force = motor.force;
        const int16_t flag = static_cast<int16_t>(motor.freeSpin);
        std::memcpy(&value->freeSpin, &flag, sizeof(flag));
    }
}

static void OrvikEngine_HingeJoint_INTERNAL_set_motor(ScriptingObject* self, const JointMotor* value)
{
    if (HingeJoint* hinge = ScriptingObjectToNative<HingeJoint>(self))
    {
        JointMotor motor = *value;
        int16_t flag = 0;
        std::memcpy(&flag, &value->freeSpin, sizeof(flag));
        motor.freeSpin = flag;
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

static const InternalCallEntry kHingeJointBindingsEntries[] = {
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

const InternalCallTable kHingeJointBindings = ORVIK_INTERNAL_CALL_TABLE(kHingeJointBindingsEntries);
