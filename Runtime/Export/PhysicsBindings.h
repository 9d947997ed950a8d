// The internal calls of OrvikEngine.Physics and OrvikEngine.RaycastHit, and the conversion of the
// collision record of collision messages into a managed Collision. Registered at runtime start-up
// through the list in Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

typedef struct _MonoObject MonoObject;

extern const InternalCallTable kPhysicsBindings;
extern const InternalCallTable kRaycastHitBindings;

// A new managed Collision from a ContactPairRecord, as the side its flipped flag names sees it.
MonoObject* ContactPairRecordToCollision(const void* record);
