// QualitySettings. Main thread.
#include "Runtime/Misc/QualitySettings.h"

ORVIK_IMPLEMENT_CLASS(QualitySettings);

QualitySettings::QualitySettings(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
