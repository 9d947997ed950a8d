// PhysicsManager. Main thread.
#include "Runtime/Dynamics/PhysicsManager.h"

ORVIK_IMPLEMENT_CLASS(PhysicsManager);

PhysicsManager::PhysicsManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
