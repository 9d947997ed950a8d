// The internal calls of OrvikEngine.WheelCollider, sorted by method name. The shape parameters
// read the stored fields (also before the wheel has a shape); torques, steering, grounding and rpm
// come from the kit wheel (0 or false without one). A ground hit crosses as the 72-byte managed
// WheelHit, its collider replaced by the wrapper. Main thread (script code); a dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

#include <cstddef>
#include <cstring>

// The managed WheelHit: the engine record with the collider's wrapper in its place.
typedef WheelHitRecord<MonoObject*> ManagedWheelHit;
static_assert(sizeof(ManagedWheelHit) == sizeof(WheelHit), "one layout on both sides");

ORVIK_PHYSICS_STRUCT_PROPERTY(WheelCollider, center, Vector3f, GetCenter, SetCenter)
ORVIK_PHYSICS_PROPERTY(WheelCollider, radius, float, GetRadius, SetRadius)
ORVIK_PHYSICS_PROPERTY(WheelCollider, suspensionDistance, float, GetSuspensionDistance, SetSuspensionDistance)
ORVIK_PHYSICS_STRUCT_PROPERTY(WheelCollider, suspensionSpring, JointSpring, GetSuspensionSpring, SetSuspensionSpring)
ORVIK_PHYSICS_PROPERTY(WheelCollider, mass, float, GetMass, SetMass)
ORVIK_PHYSICS_STRUCT_PROPERTY(WheelCollider, forwardFriction, WheelFrictionCurve, GetForwardFriction,
                              SetForwardFriction)
ORVIK_PHYSICS_STRUCT_PROPERTY(WheelCollider, sidewaysFriction, WheelFrictionCurve, GetSidewaysFriction,
                              SetSidewaysFriction)
ORVIK_PHYSICS_PROPERTY(WheelCollider, motorTorque, float, GetMotorTorque, SetMotorTorque)
ORVIK_PHYSICS_PROPERTY(WheelCollider, brakeTorque, float, GetBrakeTorque, SetBrakeTorque)
ORVIK_PHYSICS_PROPERTY(WheelCollider, steerAngle, float, GetSteerAngle, SetSteerAngle)

static MonoBoolean OrvikEngine_WheelCollider_get_isGrounded(ScriptingObject* self)
{
    const WheelCollider* wheel = ScriptingObjectToNative<WheelCollider>(self);
    return wheel && wheel->GetIsGrounded() ? 1 : 0;
}

static float OrvikEngine_WheelCollider_get_rpm(ScriptingObject* self)
{
    const WheelCollider* wheel = ScriptingObjectToNative<WheelCollider>(self);
    return wheel ? wheel->GetRpm() : 0.0f;
}

// In the air (or without a shape) false, and the script's record keeps what it held.
static MonoBoolean OrvikEngine_WheelCollider_GetGroundHit(ScriptingObject* self, ManagedWheelHit* hit)
{
    const WheelCollider* wheel = ScriptingObjectToNative<WheelCollider>(self);
    WheelHit found;
    if (!wheel || !wheel->GetGroundHit(found))
        return 0;
    std::memcpy(hit, &found, offsetof(WheelHit, collider));
    hit->collider = PhysicsObjectToScripting(found.collider);
    return 1;
}

namespace
{
const InternalCallEntry kWheelColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, GetGroundHit),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_get_forwardFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_get_sidewaysFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_get_suspensionSpring),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_set_forwardFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_set_sidewaysFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, INTERNAL_set_suspensionSpring),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_brakeTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_isGrounded),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_mass),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_motorTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_radius),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_rpm),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_steerAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, get_suspensionDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, set_brakeTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, set_mass),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, set_motorTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, set_radius),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, set_steerAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, WheelCollider, set_suspensionDistance),
};
} // namespace

const InternalCallTable kWheelColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kWheelColliderBindingsEntries);
