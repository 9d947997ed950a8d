// RefCounter: add and drop under the mutex.
#include "Runtime/Misc/RefCounter.h"

int RefCounter::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    return ++m_Counter;
}

int RefCounter::Release()
{
    Mutex::AutoLock lock(m_Mutex);
    return --m_Counter;
}

int RefCounter::GetCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Counter;
}
