// ThreadSpecificValue: one pointer-sized value per thread, over a POSIX thread-specific key.
// Any thread may get and set its own value; construction and destruction belong to the
// owner. Every thread starts with null.
#pragma once

#include <pthread.h>

class ThreadSpecificValue
{
public:
    // Creates the key; a failure logs "rc != 0" and leaves a record whose value is
    // always null and whose SetValue does nothing.
    ThreadSpecificValue();
    // Deletes the key ("rc != 0" on failure). Values other threads still hold are dropped.
    ~ThreadSpecificValue();
    ThreadSpecificValue(const ThreadSpecificValue&) = delete;
    ThreadSpecificValue& operator=(const ThreadSpecificValue&) = delete;

    void* GetValue() const;
    void SetValue(void* value);

private:
    pthread_key_t m_Key;
    bool m_Valid;
};
