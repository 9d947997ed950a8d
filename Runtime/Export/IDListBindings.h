// The internal calls of OrvikEngine.IDList. Registered through Runtime/Export/BindingTables.cpp.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kIDListBindings;
