// The internal calls of OrvikEngine.GUIUtility. Registered through Runtime/Export/BindingTables.cpp.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kGUIUtilityBindings;
