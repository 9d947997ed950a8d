// PPtrRemapTransfer: the visitor that visits only the persistent references of an object and
// passes each instance ID to a GenerateIDFunctor, storing the answer back when writeBack is set.
// The functor sees the meta flags of the field that holds the reference: the flags of every
// enclosing field with flags are ORed onto a stack as the visit descends. Fields that cannot
// hold a reference are not visited at all.
//
// Threads: the meta-flag stack comes from the temporary allocator, so main thread only (cloning,
// the unused-asset collection, owned-object collection).
#pragma once

#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/TemporaryAllocator.h"

#include <cstdint>
#include <utility>

class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(uint32_t flags, bool writeBack);
    PPtrRemapTransfer(const PPtrRemapTransfer&) = delete;
    PPtrRemapTransfer& operator=(const PPtrRemapTransfer&) = delete;

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTypeTree() { return false; }
    static constexpr bool IsRemapPPtr() { return true; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsWriteBack() const { return m_WriteBack; }

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags)
                PopMetaFlag();
        }
    }
    template <class T> void TransferBasicData(T&) {}
    template <class T> void TransferPPtr(T& reference)
    {
        const int instanceID = reference.GetInstanceID();
        const int remapped = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        // An unchanged ID is not stored: a resolved lazy reference stays resolved.
        if (m_WriteBack && remapped != instanceID)
            reference.SetInstanceID(remapped);
    }

    template <class T> void TransferSTLStyleArray(T& container, TransferMetaFlags metaFlags)
    {
        if constexpr (SerializeTraits<typename T::value_type>::kMightContainPPtr)
        {
            if (metaFlags)
                PushMetaFlag(metaFlags);
            for (typename T::value_type& element : container)
                Transfer(element, "data");
            if (metaFlags)
                PopMetaFlag();
        }
    }
    template <class T> void TransferSTLStyleMap(T& map)
    {
        // Keys are const inside a map: only the values are remapped.
        for (typename T::value_type& entry : map)
            Transfer(entry.second, "second");
    }

    void TransferTypelessDataHeader(int32_t&, const char* = "", TransferMetaFlags = kNoTransferFlags) {}
    void TransferTypelessData(int32_t, const void*, const char* = "", TransferMetaFlags = kNoTransferFlags) {}
    void Align() {}
    void SetVersion(int) {}
    void AddMetaFlag(TransferMetaFlags) {}

    // Pushes flags | the current flags and makes them current; Pop restores the previous.
    void PushMetaFlag(TransferMetaFlags flags);
    void PopMetaFlag();
    TransferMetaFlags GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }

private:
    TemporaryAllocator m_Allocator;
    TransferMetaFlags* m_MetaFlagStack;
    int m_StackSize;
    int m_StackCapacity;
    TransferMetaFlags m_CurrentMetaFlags;
    GenerateIDFunctor* m_Functor;
    uint32_t m_Flags;
    bool m_WriteBack;
};
