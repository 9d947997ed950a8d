// BinaryWriteTransfer: the visitor that writes an object's fields into a block cache in the
// byte layout BinaryReadTransfer reads: fields in visiting order, counts before strings, arrays
// and typeless data, zero padding where a transfer aligns. Used for in-memory copies (cloning,
// CopySerialized) and by the tools that write serialized files.
//
// References: with kOptionFileReferences the instance ID becomes (m_FileID, m_PathID) through
// the installed persistent manager; without it the instance ID is written as m_FileID and 0 as
// m_PathID.
//
// Threads: one visitor per write; the cache belongs to it meanwhile.
#pragma once

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <utility>

class BinaryWriteTransfer
{
public:
    // Target platform of the in-memory writes of this engine.
    static constexpr int kInMemoryTargetPlatform = -2;

    explicit BinaryWriteTransfer(uint32_t flags = 0, int targetPlatform = kInMemoryTargetPlatform);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsTypeTree() { return false; }
    static constexpr bool IsRemapPPtr() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    int GetTargetPlatform() const { return m_TargetPlatform; }

    // Locks block 0 of the cache for writing; writing starts at position 0.
    void SetupWriting(CacheBase& cache) { m_Cache.InitWrite(cache); }
    // Unlocks the block and sets the cache's length to the final position; the cache's answer.
    bool CompleteWriting() { return m_Cache.CompleteWriting(); }
    int GetPosition() const { return m_Cache.GetPosition(); }

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferBasicData(T& data) { m_Cache.Write(&data, sizeof(T)); }
    template <class T> void TransferPPtr(T& reference) { WritePPtr(reference.GetInstanceID()); }

    template <class T> void TransferSTLStyleArray(T& container, TransferMetaFlags metaFlags)
    {
        typedef typename T::value_type Element;
        int32_t count = static_cast<int32_t>(container.size());
        m_Cache.Write(&count, sizeof(count));
        if (count == 0)
            return;
        if constexpr (SerializeTraits<Element>::kIsBasicType)
            WriteDirect(&container[0], count * static_cast<int>(sizeof(Element)));
        else
        {
            for (Element& element : container)
                Transfer(element, "data");
        }
    }
    template <class T> void TransferSTLStyleMap(T& map)
    {
        int32_t count = static_cast<int32_t>(map.size());
        m_Cache.Write(&count, sizeof(count));
        for (typename T::value_type& entry : map)
        {
            // Keys are const inside a map; a copy is written.
            std::pair<typename T::key_type, typename T::mapped_type> element(entry);
            Transfer(element, "data");
        }
    }

    void TransferTypelessDataHeader(int32_t& size, const char* name = "",
                                    TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        m_Cache.Write(&size, sizeof(size));
    }
    // The bytes, then padding.
    void TransferTypelessData(int32_t size, const void* data, const char* name = "",
                              TransferMetaFlags metaFlags = kNoTransferFlags);

    void WriteDirect(const void* source, int size) { m_Cache.Write(source, size); }
    void Align() { m_Cache.Align(); }
    void SetVersion(int) {}
    void AddMetaFlag(TransferMetaFlags) {}

private:
    void WritePPtr(int instanceID);

    CacheWrapWriter m_Cache;
    uint32_t m_Flags;
    int m_TargetPlatform;
};
