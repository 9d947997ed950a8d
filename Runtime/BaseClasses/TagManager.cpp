// TagManager. Main thread.
#include "Runtime/BaseClasses/TagManager.h"

ORVIK_IMPLEMENT_CLASS(TagManager);

TagManager::TagManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
