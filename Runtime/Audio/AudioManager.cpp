// AudioManager. Main thread.
#include "Runtime/Audio/AudioManager.h"

ORVIK_IMPLEMENT_CLASS(AudioManager);

AudioManager::AudioManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
