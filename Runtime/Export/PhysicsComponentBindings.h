// The internal-call tables of the joint classes, OrvikEngine.CharacterController and
// OrvikEngine.WheelCollider: one binding unit (<Class>Bindings.cpp) and one sorted table per
// managed class, declared together here. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kJointBindings;
extern const InternalCallTable kHingeJointBindings;
extern const InternalCallTable kSpringJointBindings;
extern const InternalCallTable kCharacterJointBindings;
extern const InternalCallTable kConfigurableJointBindings;
extern const InternalCallTable kCharacterControllerBindings;
extern const InternalCallTable kWheelColliderBindings;
