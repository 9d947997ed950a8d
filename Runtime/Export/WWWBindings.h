// The internal calls of OrvikEngine.WWW. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread, except DestroyWWW from the finalizer.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kWWWBindings;

// Seconds the static fetch waits for its transfer before failing it.
const double kGetURLTimeoutSeconds = 30.0;
