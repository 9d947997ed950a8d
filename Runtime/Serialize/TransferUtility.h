// Transfer utilities: a memory stream over a growable byte buffer (MemoryCacher), an object's
// serialized state written into a byte buffer and read back, one object's state copied into
// another, an object's type tree and field lookup by dotted path in it, and the collection of
// everything an object owns through its references.
//
// Threads: main thread (the reference visitors and dereferences are main-thread only). A
// MemoryCacher is used by one visitor at a time.
#pragma once

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Object;
class TypeTree;

// A block cache over a caller-owned byte vector: 256-byte blocks, block i at bytes i * 256.
// The buffer is never freed here.
class MemoryCacher : public CacheBase
{
public:
    static constexpr int kBlockSize = 256;

    MemoryCacher(std::vector<uint8_t>& buffer, int length);

    // [begin, begin + min(256, length - block * 256)); false, with start == end, outside the stream.
    bool LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    // Grows the buffer, zero-filled, to hold the whole block; the stream length is kept.
    void LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    // The length, and the buffer resized to it (zero-filled when it grows); true.
    bool SetFileLength(int length) override;
    int GetFileLength() const override { return m_Length; }
    // From the buffer; false, with zeros, for bytes outside it.
    bool DirectRead(void* destination, int position, int size) override;
    int GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }

    int GetLockCount() const { return m_LockCount; }

private:
    std::vector<uint8_t>& m_Buffer;
    int m_Length;
    int m_LockCount;
};

// The buffer receives the object's binary state (options: the write visitor's flags). Logs
// "Error while writing serialized data." when the stream cannot be finished at its length.
void WriteObjectToBuffer(Object& object, std::vector<uint8_t>& buffer, int options = 0);
// The object's fields are read from the buffer (options: the read visitor's flags). Logs
// "Error while reading serialized data." when the read ran past the buffer.
void ReadObjectFromBuffer(Object& object, const std::vector<uint8_t>& buffer, int options = 0);
// The source's state into the destination (references keep their instance IDs); then the
// destination's hide flags and owner are cleared and it wakes with AfterLoad mode 4.
void CopySerialized(Object& source, Object& destination);

// Replaces the tree with the object's type tree (options: kTypeTreeOmitNoIndex), offsets taken
// against the object's registered class size.
void GenerateTypeTree(Object& object, TypeTree& tree, int options);
// The node reached by following the dot-separated field names from `tree` (each the first child
// of that exact name); null when a name is missing.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& tree, const std::string& path);

// Collects the objects reached through owned references (fields with kMetaFlagOwnedReference: a game
// object's components, a component's game object, a transform's links). Returns every ID
// unchanged. Objects are visited from a work list, so deep hierarchies need no deep stack.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int>& ids) : m_IDs(ids), m_Collecting(false) {}
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override;

private:
    std::set<int>& m_IDs;
    std::vector<int> m_Pending; // collected, references not visited yet
    bool m_Collecting;
};

// Adds the object and everything it owns, transitively, to the set (loading file objects that
// are referenced but not loaded yet).
void CollectOwnedObjects(Object& object, std::set<int>& ids);
