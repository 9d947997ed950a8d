// The internal calls of OrvikEngine.GL: immediate drawing and the device's matrices. Registered
// at runtime start-up through the list in Runtime/Export/BindingTables.cpp. Main thread.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kGLBindings;
