// Allocator objects: the interface the class factory and the engine's containers
// allocate through, and the heap allocator behind every engine object.
// OrvikDefaultAllocator relies on the heap's own thread safety; any thread may use it.
#pragma once

#include <cstddef>
#include <cstdlib>

// What malloc guarantees on this platform: a fresh block's start needs no padding up to here.
constexpr size_t kHeapAlignment = alignof(std::max_align_t);

class BaseAllocator
{
public:
    virtual ~BaseAllocator() {}
    virtual void* Allocate(size_t size) = 0;
    virtual void Deallocate(void* p) = 0;
    // Asked by containers before they allocate: true means "take the storage from the
    // plain heap instead" (the container then tags its allocator reference).
    virtual bool UseHeapInstead(size_t elementCount, size_t extra) = 0;
};

class OrvikDefaultAllocator : public BaseAllocator
{
public:
    // Never answers null: callers have no failure path, so a heap that cannot supply the
    // block ends the process through FatalOutOfMemory.
    void* Allocate(size_t size) override;
    void Deallocate(void* p) override { std::free(p); }
    bool UseHeapInstead(size_t, size_t) override { return false; }
};

// The one heap allocator of the process: made on first use, never destroyed.
OrvikDefaultAllocator& GetDefaultAllocator();

// The end of the road for allocations whose callers cannot handle null: prints
// "Out of memory: the heap could not supply <size> bytes for <user>" to standard error
// (without touching the heap or the console gate) and aborts. Any thread.
[[noreturn]] void FatalOutOfMemory(size_t size, const char* user);
