// HaloManager. Main thread.
#include "Runtime/Camera/HaloManager.h"

ORVIK_IMPLEMENT_CLASS(HaloManager);

HaloManager::HaloManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
