// TimeManager. Main thread.
#include "Runtime/Input/TimeManager.h"

ORVIK_IMPLEMENT_CLASS(TimeManager);

TimeManager::TimeManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
