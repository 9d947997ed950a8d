// Replacement global operator new/delete that count allocations; see AllocationCounter.h.
#include "tests/bench/AllocationCounter.h"

#include <atomic>
#include <new>
#include <stdlib.h>

// Constant-initialised, so allocations made by static constructors in other source files are
// counted too, whatever order those run in.
static std::atomic<uint64_t> s_AllocationCount{0};

uint64_t AllocationCounter::GetCount()
{
    // Relaxed order is enough: the count is a plain total and publishes no other memory between
    // threads.
    return s_AllocationCount.load(std::memory_order_relaxed);
}

// Counts the request before trying it, so a failed one counts too. Returns null on failure; the
// throwing forms turn that into std::bad_alloc, the nothrow forms pass it on.
static void* CountedAllocate(size_t size)
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the callers would take for exhausted memory, so an empty
    // request asks for one byte.
    return malloc(size != 0 ? size : 1);
}

static void* CountedAllocateAligned(size_t size, std::align_val_t alignment)
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    // posix_memalign refuses alignments below the pointer size: with 8-byte pointers, a request
    // for 4 is raised to 8.
    size_t align = (size_t)alignment < sizeof(void*) ? sizeof(void*) : (size_t)alignment;
    if (posix_memalign(&p, align, size != 0 ? size : 1) != 0)
        return nullptr;
    return p;
}

void* operator new(size_t size)
{
    if (void* p = CountedAllocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    // Goes through the single-object form, which does the counting, so an array counts once.
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    if (void* p = CountedAllocateAligned(size, alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAllocateAligned(size, alignment);
}

// Memory from malloc and from posix_memalign both goes back through free, so each delete form
// ignores its size and alignment. None lowers the count: it is a total of requests, not of live
// blocks.
void operator delete(void* p) noexcept
{
    free(p);
}
void operator delete[](void* p) noexcept
{
    free(p);
}
void operator delete(void* p, size_t) noexcept
{
    free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    free(p);
}
