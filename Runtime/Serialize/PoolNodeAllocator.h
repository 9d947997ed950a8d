// PoolNodeAllocator: an STL allocator for node containers (maps, sets, lists) that takes single
// nodes from one given MemoryPool, so that the containers of one owner share its pool. Requests
// the pool's blocks cannot hold (arrays, nodes larger or more aligned than a block) go to the
// default heap allocator.
// Threads: the pool takes no lock; every container using it must be changed under its owner's
// lock (the persistent manager's mutex for the remapper).
#pragma once

#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstddef>
#include <cstdint>

template <class T> class PoolNodeAllocator
{
public:
    typedef T value_type;

    // The pool must outlive every container that allocates through it.
    explicit PoolNodeAllocator(MemoryPool* pool) noexcept : m_Pool(pool) {}
    template <class U> PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.GetPool()) {}

    // Never null: containers have no failure path, so exhaustion ends the process.
    T* allocate(size_t count)
    {
        if (count == 1 && FitsPool())
        {
            void* p = m_Pool->Allocate();
            if (!p)
                FatalOutOfMemory(sizeof(T), "PoolNodeAllocator");
            return static_cast<T*>(p);
        }
        if (count > SIZE_MAX / sizeof(T))
            FatalOutOfMemory(SIZE_MAX, "PoolNodeAllocator");
        return static_cast<T*>(GetDefaultAllocator().Allocate(count * sizeof(T)));
    }

    void deallocate(T* p, size_t count)
    {
        if (count == 1 && FitsPool())
            m_Pool->Deallocate(p);
        else
            GetDefaultAllocator().Deallocate(p);
    }

    MemoryPool* GetPool() const { return m_Pool; }

    template <class U> bool operator==(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool == other.GetPool();
    }
    template <class U> bool operator!=(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool != other.GetPool();
    }

private:
    // Blocks sit at multiples of the block size from a heap-aligned bubble start, so a block
    // size that is a multiple of T's alignment keeps every block aligned for T.
    bool FitsPool() const
    {
        return m_Pool && sizeof(T) <= m_Pool->GetBlockSize() && m_Pool->GetBlockSize() % alignof(T) == 0;
    }

    MemoryPool* m_Pool;
};
