// The internal calls of OrvikEngine.GUIClip. Registered through Runtime/Export/BindingTables.cpp.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

extern const InternalCallTable kGUIClipBindings;
