// Pipeline. Main thread.
#include "Runtime/Misc/Pipeline.h"

// Registers the class; construction adds nothing to the base component's.
ORVIK_IMPLEMENT_CLASS(Pipeline);

Pipeline::Pipeline(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
