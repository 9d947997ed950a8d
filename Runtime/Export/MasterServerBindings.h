// The internal calls of OrvikEngine.MasterServer. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

#include <vector>

struct HostData;
typedef struct _MonoArray MonoArray;

extern const InternalCallTable kMasterServerBindings;

// The master server's host list as a new managed HostData array; the fields are filled through
// the class's field accessors (no constructor runs), the addresses as a new string array.
MonoArray* CreateManagedHostList(const std::vector<HostData>& hosts);
