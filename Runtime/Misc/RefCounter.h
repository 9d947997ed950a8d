// RefCounter: a reference count guarded by its own mutex, for objects that do their own freeing
// (download requests). Any thread.
#pragma once

#include "Runtime/Threads/Mutex.h"

class RefCounter
{
public:
    RefCounter() : m_Counter(0) {}
    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;

    // Each returns the new count.
    int Retain();
    int Release();
    int GetCount();

private:
    int m_Counter;
    Mutex m_Mutex;
};
