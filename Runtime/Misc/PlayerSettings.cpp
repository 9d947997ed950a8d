// PlayerSettings. Main thread.
#include "Runtime/Misc/PlayerSettings.h"

ORVIK_IMPLEMENT_CLASS(PlayerSettings);

PlayerSettings::PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
