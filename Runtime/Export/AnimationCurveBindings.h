// The internal calls of OrvikEngine.AnimationCurve. Registered at runtime start-up through the
// list in Runtime/Export/BindingTables.cpp. Main thread (script code); Cleanup also on the
// runtime's finalizer thread.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kAnimationCurveBindings;
