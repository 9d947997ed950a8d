// The internal calls of OrvikEngine.MaterialPropertyBlock. Registered at runtime start-up through
// the list in Runtime/Export/BindingTables.cpp. Main thread, and the finalizer thread for
// DestroyBlock.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kMaterialPropertyBlockBindings;
