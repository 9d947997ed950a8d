// The internal calls of OrvikEngine.Network. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kNetworkBindings;
