// RenderManager. Main thread.
#include "Runtime/Camera/RenderManager.h"

ORVIK_IMPLEMENT_CLASS(RenderManager);

RenderManager::RenderManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
