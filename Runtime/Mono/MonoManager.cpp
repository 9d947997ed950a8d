// MonoManager. Main thread.
#include "Runtime/Mono/MonoManager.h"

ORVIK_IMPLEMENT_CLASS(MonoManager);

MonoManager::MonoManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
