// ResourceManager. Main thread.
#include "Runtime/Misc/ResourceManager.h"

ORVIK_IMPLEMENT_CLASS(ResourceManager);

ResourceManager::ResourceManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
