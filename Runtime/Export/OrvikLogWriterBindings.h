// The internal calls of OrvikEngine.OrvikLogWriter. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Any thread.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kOrvikLogWriterBindings;
