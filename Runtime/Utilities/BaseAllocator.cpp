#include "Runtime/Utilities/BaseAllocator.h"

#include <new>

OrvikDefaultAllocator& GetDefaultAllocator()
{
    // Never destroyed: objects may be freed during static destruction.
    static OrvikDefaultAllocator* s_Allocator = new OrvikDefaultAllocator();
    return *s_Allocator;
}
