// The internal calls of OrvikEngine.Debug. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code); Internal_Log from any thread.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kDebugBindings;
