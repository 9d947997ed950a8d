// The internal calls of OrvikEngine.iPhoneUtils: vibration and full-screen movies. Registered at
// runtime start-up through the list in Runtime/Export/BindingTables.cpp. Main thread.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kiPhoneUtilsBindings;
