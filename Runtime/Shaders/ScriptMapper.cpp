// ScriptMapper. Main thread.
#include "Runtime/Shaders/ScriptMapper.h"

ORVIK_IMPLEMENT_CLASS(ScriptMapper);

ScriptMapper::ScriptMapper(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
