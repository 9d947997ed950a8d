// AnimationManager. Main thread.
#include "Runtime/Animation/AnimationManager.h"

ORVIK_IMPLEMENT_CLASS(AnimationManager);

AnimationManager::AnimationManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
