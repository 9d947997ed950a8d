// Persistent references. PPtr<T> names an engine object by instance ID and turns it into a
// pointer on use, loading the object from its file when it is not in memory. LazyPPtr<T> is one
// word that holds an unresolved ID until first use and the resolved pointer from then on.
// Threads: dereference and resolution read the object table without its lock and may load:
// main thread only. Other threads use LookupOrLoadObjectThreadSafe.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <cstdint>

// The object of a positive instance ID through the persistent manager (found or read from its
// file); null for IDs of 0 or below (run-time objects are never loaded) and without a loader.
Object* LoadPersistentObject(int instanceID);
// The main-thread dereference behind PPtr: 0 gives null without touching the table; then the
// table; then LoadPersistentObject.
Object* DereferenceInstanceId(int instanceID);

template <class T> class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int instanceID)
    {
        PPtr reference;
        reference.m_InstanceID = instanceID;
        return reference;
    }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

    // Null when the target is gone, cannot be loaded, or is not a T.
    operator T*() const { return ObjectDynamicCast<T>(DereferenceInstanceId(m_InstanceID)); }
    T* operator->() const { return *this; }
    T& operator*() const { return *static_cast<T*>(*this); }

    // Serialized as "m_FileID" and "m_PathID" (SerializeTraits.h).

private:
    int m_InstanceID;
};

// References compare by instance ID and never load: comparing the pointers would read the targets
// from their files (on the loading thread, outside its queue). Templates, so that a comparison
// with a pointer or null still takes the pointer conversion.
template <class T> bool operator==(const PPtr<T>& a, const PPtr<T>& b)
{
    return a.GetInstanceID() == b.GetInstanceID();
}
template <class T> bool operator!=(const PPtr<T>& a, const PPtr<T>& b)
{
    return a.GetInstanceID() != b.GetInstanceID();
}

template <class T> class LazyPPtr
{
public:
    LazyPPtr() : m_Word(0) {}

    // Until first use the word holds (ID | 1): instance IDs are even, so bit 0 is free.
    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID == 0 ? 0 : static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1u;
    }
    LazyPPtr& operator=(T* object)
    {
        m_Word = reinterpret_cast<uintptr_t>(object);
        return *this;
    }

    // Dereferences once and keeps the pointer (null when the target could not be found) for
    // good: owners of lazy links reset them before their targets go away.
    T* Resolve()
    {
        if (m_Word & 1u)
            m_Word = reinterpret_cast<uintptr_t>(static_cast<T*>(PPtr<T>::FromInstanceID(GetUnresolvedID())));
        return reinterpret_cast<T*>(m_Word);
    }

    bool IsResolved() const { return (m_Word & 1u) == 0; }
    // The pointer of a resolved link (may be null) without the resolving branch; only when IsResolved.
    T* GetResolved() const { return reinterpret_cast<T*>(m_Word); }
    // Resolved, and to null, in one test: an unresolved word is never 0.
    bool IsResolvedNull() const { return m_Word == 0; }
    int GetInstanceID() const
    {
        if (m_Word & 1u)
            return GetUnresolvedID();
        T* object = reinterpret_cast<T*>(m_Word);
        return object ? object->GetInstanceID() : 0;
    }

private:
    int GetUnresolvedID() const { return static_cast<int>(static_cast<intptr_t>(m_Word & ~uintptr_t(1))); }

    uintptr_t m_Word;
};
