// The internal calls of OrvikEngine.AnimationEvent. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code); Destroy also on the runtime's
// finalizer thread.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kAnimationEventBindings;
