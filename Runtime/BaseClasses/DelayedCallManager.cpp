// DelayedCallManager. Main thread.
#include "Runtime/BaseClasses/DelayedCallManager.h"

ORVIK_IMPLEMENT_CLASS(DelayedCallManager);

DelayedCallManager::DelayedCallManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
