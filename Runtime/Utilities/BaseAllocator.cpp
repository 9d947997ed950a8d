// The process-wide heap allocator and the out-of-memory stop shared by the allocators
// that cannot answer null. Any thread.
#include "Runtime/Utilities/BaseAllocator.h"

#include <cstdio>
#include <unistd.h>

void* OrvikDefaultAllocator::Allocate(size_t size)
{
    void* p = std::malloc(size);
    // malloc(0) may legally answer null; only a real request can run the heap dry.
    if (!p && size != 0)
        FatalOutOfMemory(size, "OrvikDefaultAllocator");
    return p;
}

OrvikDefaultAllocator& GetDefaultAllocator()
{
    // Never destroyed: objects may be freed during static destruction.
    static OrvikDefaultAllocator* s_Allocator = new OrvikDefaultAllocator();
    return *s_Allocator;
}

void FatalOutOfMemory(size_t size, const char* user)
{
    // A stack buffer and write(2): the heap is exhausted, so neither the logger nor stdio
    // buffering may be relied on here.
    char line[256];
    int length =
        std::snprintf(line, sizeof(line), "Out of memory: the heap could not supply %zu bytes for %s\n", size, user);
    if (length > 0)
    {
        size_t toWrite = length < (int)sizeof(line) ? (size_t)length : sizeof(line) - 1;
        ssize_t written = write(STDERR_FILENO, line, toWrite);
        (void)written;
    }
    std::abort();
}
