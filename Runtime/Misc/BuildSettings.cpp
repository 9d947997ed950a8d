// BuildSettings. Main thread.
#include "Runtime/Misc/BuildSettings.h"

ORVIK_IMPLEMENT_CLASS(BuildSettings);

BuildSettings::BuildSettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
