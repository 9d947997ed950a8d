// NotificationManager. Main thread.
#include "Runtime/BaseClasses/NotificationManager.h"

ORVIK_IMPLEMENT_CLASS(NotificationManager);

NotificationManager::NotificationManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
