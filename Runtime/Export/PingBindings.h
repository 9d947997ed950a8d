// The internal calls of OrvikEngine.Ping. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code), and the finalizer thread for
// DestroyPing.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kPingBindings;
