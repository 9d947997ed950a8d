// LightmapSettings. Main thread.
#include "Runtime/Graphics/LightmapSettings.h"

ORVIK_IMPLEMENT_CLASS(LightmapSettings);

LightmapSettings::LightmapSettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
