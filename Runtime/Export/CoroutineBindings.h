// The internal calls of OrvikEngine.Coroutine. Registered at runtime start-up through the list
// in Runtime/Export/BindingTables.cpp. Finalizer thread (ReleaseCoroutine).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kCoroutineBindings;
