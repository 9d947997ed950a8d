// RenderSettings. Main thread.
#include "Runtime/Camera/RenderSettings.h"

ORVIK_IMPLEMENT_CLASS(RenderSettings);

RenderSettings::RenderSettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
