// MemoryPoolAllocator: an STL allocator for node containers (lists, maps, sets) that takes
// single nodes from three shared "mempoolalloc" pools of 16-, 20- and 56-byte blocks
// (32768-byte bubbles); anything else comes from the heap.
// Main thread only: the shared pools take no lock, so a container using this allocator
// must only be changed on the main thread.
#pragma once

#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstdint>

// The smallest shared node pool whose blocks hold `size` bytes at `alignment`, made on
// first use and never destroyed (containers may outlive static destruction); null when
// none fits.
MemoryPool* GetNodeMemoryPool(size_t size, size_t alignment);

template <class T> class MemoryPoolAllocator
{
public:
    typedef T value_type;

    MemoryPoolAllocator() noexcept {}
    template <class U> MemoryPoolAllocator(const MemoryPoolAllocator<U>&) noexcept {}

    // Never null: containers have no failure path, so exhaustion ends the process.
    T* allocate(size_t count)
    {
        if (count == 1)
        {
            if (MemoryPool* pool = GetPool())
            {
                void* p = pool->Allocate();
                if (!p)
                    FatalOutOfMemory(sizeof(T), "MemoryPoolAllocator");
                return static_cast<T*>(p);
            }
        }
        if (count > SIZE_MAX / sizeof(T))
            FatalOutOfMemory(SIZE_MAX, "MemoryPoolAllocator");
        return static_cast<T*>(GetDefaultAllocator().Allocate(count * sizeof(T)));
    }

    void deallocate(T* p, size_t count)
    {
        MemoryPool* pool = count == 1 ? GetPool() : nullptr;
        if (pool)
            pool->Deallocate(p);
        else
            GetDefaultAllocator().Deallocate(p);
    }

    template <class U> bool operator==(const MemoryPoolAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const MemoryPoolAllocator<U>&) const noexcept { return false; }

private:
    static MemoryPool* GetPool()
    {
        static MemoryPool* s_Pool = GetNodeMemoryPool(sizeof(T), alignof(T));
        return s_Pool;
    }
};
