// HandleReferences: the references that managed handles own of one kind of counted object
// (T::Release drops one). A handle gives its reference up from any thread; off the main thread
// (a finalizer) the release waits in a queue for the main thread's drain, so no object is deleted
// while the main thread works with it. Shut-down releases what no handle gave back: a handle the
// collector never finalized (one a finished coroutine's enumerator or a static field still
// reaches) would otherwise leak its object. A handle that gives up its reference after that gives
// up nothing.
//
// Threads: Add, Take and QueueRelease from any thread; Drain and ReleaseAll on the main thread.
#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

template <class T>
class HandleReferences
{
public:
    void Add(T* object)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Held[object];
    }
    // Unlists one reference the caller then releases itself; false when none is listed (shut-down
    // released it already, and the object may be gone).
    bool Take(T* object)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return TakeLocked(object);
    }
    // Take, with the release left to the next drain.
    void QueueRelease(T* object)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (TakeLocked(object))
            m_Queue.push_back(object);
    }
    void Drain()
    {
        std::vector<T*> drained;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            drained.swap(m_Queue);
        }
        for (T* object : drained)
            object->Release();
    }
    // Shut-down: drains, then releases every reference still listed.
    void ReleaseAll()
    {
        Drain();
        std::unordered_map<T*, int> held;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            held.swap(m_Held);
        }
        for (const std::pair<T* const, int>& entry : held)
        {
            for (int i = 0; i < entry.second; ++i)
                entry.first->Release();
        }
    }

private:
    // An object is listed only while a reference of it is, so its address is not reused meanwhile.
    bool TakeLocked(T* object)
    {
        typename std::unordered_map<T*, int>::iterator found = m_Held.find(object);
        if (object == nullptr || found == m_Held.end())
            return false;
        if (--found->second == 0)
            m_Held.erase(found);
        return true;
    }

    std::mutex m_Mutex;
    std::unordered_map<T*, int> m_Held;
    std::vector<T*> m_Queue;
};
