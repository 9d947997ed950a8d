// The internal calls of OrvikEngine.CharacterJoint, sorted by method name: every value crosses by
// reference and is stored as given (no clamping: that happens only when data is loaded). Main
// thread (script code); a dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

// Exposes the joint's own settings to script through macro-made getter and setter pairs, with no
// hand-written call among them. Each line names the managed property, the native type that
// crosses, and the two CharacterJoint methods that do the work. The struct form yields functions
// named INTERNAL_get_ and INTERNAL_set_ plus the property, which the entry array then lists by
// those names. As the structs cross by pointer, the managed SoftJointLimit, JointDrive, vector and
// quaternion must have the same field layout as the native types.
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, swingAxis, Vector3f, GetSwingAxis, SetSwingAxis)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, lowTwistLimit, SoftJointLimit, GetLowTwistLimit, SetLowTwistLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, highTwistLimit, SoftJointLimit, GetHighTwistLimit, SetHighTwistLimit)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, swing1Limit, SoftJointLimit, GetSwing1Limit, SetSwing1Limit)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, swing2Limit, SoftJointLimit, GetSwing2Limit, SetSwing2Limit)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, targetRotation, Quaternionf, GetTargetRotation, SetTargetRotation)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, targetAngularVelocity, Vector3f, GetTargetAngularVelocity,
                              SetTargetAngularVelocity)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterJoint, rotationDrive, JointDrive, GetRotationDrive, SetRotationDrive)

static const InternalCallEntry kCharacterJointBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_highTwistLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_lowTwistLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_rotationDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_swing1Limit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_swing2Limit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_swingAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_targetAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_get_targetRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_highTwistLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_lowTwistLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_rotationDrive),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_swing1Limit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_swing2Limit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_swingAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_targetAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterJoint, INTERNAL_set_targetRotation),
};

// The eight properties above give sixteen entries, one getter and one setter each. A new property
// needs its macro line and both entries, or script finds no native function behind the managed
// method.
const InternalCallTable kCharacterJointBindings = ORVIK_INTERNAL_CALL_TABLE(kCharacterJointBindingsEntries);
