// The internal calls of OrvikEngine.ConfigurableJoint, sorted by method name: the stored settings
// as given (degrees stay degrees, nothing is clamped), and setters that reach a live kit joint at
// once; the kit may refuse a combination, and the live joint then keeps its previous settings.
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

// Exposes the joint's settings to script entirely through macro-made accessors; there is no logic
// here beyond the choice of type and native method pair. Vectors, quaternions, limits and drives
// use the struct form, cross by pointer under INTERNAL_get_ and INTERNAL_set_ names, and so need
// the same field layout on both sides. Motions and modes cross as int, distances and angles as
// float, and the world-space flag as MonoBoolean, under plain get_ and set_ names. The entry array
// lists those generated names, and the table publishes the array for registration.
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, secondaryAxis, Vector3f, GetSecondaryAxis, SetSecondaryAxis)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, linearLimit, SoftJointLimit, GetLinearLimit, SetLinearLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, lowAngularXLimit, SoftJointLimit, GetLowAngularXLimit,
                              SetLowAngularXLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, highAngularXLimit, SoftJointLimit, GetHighAngularXLimit,
                              SetHighAngularXLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, angularYLimit, SoftJointLimit, GetAngularYLimit, SetAngularYLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, angularZLimit, SoftJointLimit, GetAngularZLimit, SetAngularZLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, targetPosition, Vector3f, GetTargetPosition, SetTargetPosition)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, targetVelocity, Vector3f, GetTargetVelocity, SetTargetVelocity)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, xDrive, JointDrive, GetXDrive, SetXDrive)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, yDrive, JointDrive, GetYDrive, SetYDrive)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, zDrive, JointDrive, GetZDrive, SetZDrive)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, targetRotation, Quaternionf, GetTargetRotation, SetTargetRotation)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, targetAngularVelocity, Vector3f, GetTargetAngularVelocity,
                              SetTargetAngularVelocity)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, angularXDrive, JointDrive, GetAngularXDrive, SetAngularXDrive)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, angularYZDrive, JointDrive, GetAngularYZDrive, SetAngularYZDrive)
ORVIK_PHYSICS_STRUCT_PROPERTY(ConfigurableJoint, slerpDrive, JointDrive, GetSlerpDrive, SetSlerpDrive)

ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, xMotion, int, GetXMotion, SetXMotion)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, yMotion, int, GetYMotion, SetYMotion)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, zMotion, int, GetZMotion, SetZMotion)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, angularXMotion, int, GetAngularXMotion, SetAngularXMotion)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, angularYMotion, int, GetAngularYMotion, SetAngularYMotion)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, angularZMotion, int, GetAngularZMotion, SetAngularZMotion)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, rotationDriveMode, int, GetRotationDriveMode, SetRotationDriveMode)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, projectionMode, int, GetProjectionMode, SetProjectionMode)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, projectionDistance, float, GetProjectionDistance, SetProjectionDistance)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, projectionAngle, float, GetProjectionAngle, SetProjectionAngle)
ORVIK_PHYSICS_PROPERTY(ConfigurableJoint, configuredInWorldSpace, MonoBoolean, GetConfiguredInWorldSpace,
                       SetConfiguredInWorldSpace)

static const InternalCallEntry kConfigurableJointBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_angularXDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_angularYLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_angularYZDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_angularZLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_highAngularXLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_linearLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_lowAngularXLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_secondaryAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_slerpDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_targetAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_targetPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_targetRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_targetVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_xDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_yDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_get_zDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_angularXDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_angularYLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_angularYZDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_angularZLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_highAngularXLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_linearLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_lowAngularXLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_secondaryAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_slerpDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_targetAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_targetPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_targetRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_targetVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_xDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_yDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, INTERNAL_set_zDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_angularXMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_angularYMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_angularZMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_configuredInWorldSpace),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_projectionAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_projectionDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_projectionMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_rotationDriveMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_xMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_yMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, get_zMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_angularXMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_angularYMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_angularZMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_configuredInWorldSpace),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_projectionAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_projectionDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_projectionMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_rotationDriveMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_xMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_yMotion),
    ORVIK_INTERNAL_CALL(OrvikEngine, ConfigurableJoint, set_zMotion),
};

// The sixteen struct properties and eleven scalar ones give 2 * (16 + 11) = 54 entries, which is a
// quick check after adding or removing a property. The form of the macro must agree with the
// entry: moving a property from the scalar to the struct form changes its function from
// get_xMotion to INTERNAL_get_xMotion, for instance, and both its entries and the managed
// declarations have to follow. Sorting puts the INTERNAL_ names first, so the scalar entries begin
// only after the last struct setter, INTERNAL_set_zDrive.
const InternalCallTable kConfigurableJointBindings = ORVIK_INTERNAL_CALL_TABLE(kConfigurableJointBindingsEntries);
