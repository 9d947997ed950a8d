// Transfer utilities. Main thread.
#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

// Moves objects to and from plain byte vectors by running the transfer visitors over in-memory
// caches. Writing goes through MemoryCacher, which grows the caller's vector block by block and is
// cut to length at the end; reading uses a cache that shows the whole vector as one block.
// CopySerialized chains the two. The remaining functions run the type tree and reference visitors,
// to describe an object's fields and to gather the objects it owns. The caches only refer to the
// vector, which has to outlive them.
MemoryCacher::MemoryCacher(std::vector<uint8_t>& buffer, int length)
    : m_Buffer(buffer), m_Length(length), m_LockCount(0)
{
}

bool MemoryCacher::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    // Counted before the range test, so a refused lock adds to the count too.
    ++m_LockCount;
    const int64_t begin = static_cast<int64_t>(block) * kBlockSize;
    // The stream ends at the smaller of the set length and the vector's size. With 600 bytes and
    // 256-byte blocks, block 2 covers 512 to 600, 88 bytes, and block 3 is refused.
    const int64_t available = std::min<int64_t>(m_Length, static_cast<int64_t>(m_Buffer.size()));
    if (block < 0 || begin >= available)
    {
        *start = *end = m_Buffer.data();
        return false;
    }
    *start = m_Buffer.data() + begin;
    *end = *start + std::min<int64_t>(kBlockSize, available - begin);
    return true;
}

void MemoryCacher::LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end)
{
    ++m_LockCount;
    const size_t needed = (static_cast<size_t>(block) + 1) * kBlockSize;
    // Grows by whole zeroed blocks: block 2 needs 768 bytes. Growth may move the vector, so
    // pointers from an earlier lock hold only until then.
    if (m_Buffer.size() < needed)
        m_Buffer.resize(needed, 0);
    *start = m_Buffer.data() + static_cast<size_t>(block) * kBlockSize;
    *end = *start + kBlockSize;
}

bool MemoryCacher::SetFileLength(int length)
{
    m_Length = length;
    // Cuts off the unused rest of the last block, or pads with zeros when the new length is
    // larger.
    m_Buffer.resize(static_cast<size_t>(length), 0);
    return true;
}

// Fills all of `destination`, with zeros where the buffer has no bytes, and answers true only if
// every byte came from the buffer. With 100 bytes, position -4 and size 10 give 4 zeros, 6 bytes
// and false; position 95 and size 10 give 5 bytes, 5 zeros and false.
bool MemoryCacher::DirectRead(void* destination, int position, int size)
{
    const int64_t available = static_cast<int64_t>(m_Buffer.size());
    // Clamped at both ends, so a position past the end yields a count of 0 and not a pointer
    // beyond the data.
    const int64_t from = std::min<int64_t>(std::max(position, 0), available);
    const int64_t count =
        std::max<int64_t>(0, std::min<int64_t>(static_cast<int64_t>(position) + size, available) - from);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const int64_t lead = from - position; // bytes before the buffer, for a negative position
    if (lead > 0)
        std::memset(out, 0, static_cast<size_t>(std::min<int64_t>(lead, size)));
    if (count > 0)
        std::memcpy(out + std::max<int64_t>(lead, 0), m_Buffer.data() + from, static_cast<size_t>(count));
    const int64_t done = std::max<int64_t>(lead, 0) + count;
    if (done < size)
        std::memset(out + done, 0, static_cast<size_t>(size - done));
    return lead <= 0 && done == size;
}

void WriteObjectToBuffer(Object& object, std::vector<uint8_t>& buffer, int options)
{
    buffer.clear();
    MemoryCacher cacher(buffer, 0);
    BinaryWriteTransfer transfer(static_cast<uint32_t>(options));
    transfer.SetupWriting(cacher);
    object.TransferBinaryWrite(transfer);
    const int position = transfer.GetPosition();
    // The vector grew in whole blocks, so its size equals the position only once it has been cut
    // back to the bytes written.
    if (!transfer.CompleteWriting() || static_cast<size_t>(position) != buffer.size())
        ErrorString("Error while writing serialized data.");
}

namespace
{
// Reading a byte vector back needs no blocks: the whole buffer is one, so every read inside it
// stays on the reader's inline path (256-byte blocks sent every array and every field that
// straddles a boundary through the checked slow path). The stream, its name and every answer at
// its bounds are those of a MemoryCacher over the same bytes. Never written.
class WholeBufferReadCache : public CacheBase
{
public:
    explicit WholeBufferReadCache(const std::vector<uint8_t>& buffer)
        : m_Data(const_cast<uint8_t*>(buffer.data())), m_Length(static_cast<int>(buffer.size()))
    {
    }

    bool LockCacheBlock(int block, uint8_t** start, uint8_t** end) override
    {
        // Block 0 is the only block, and an empty buffer has none; the refused range is empty
        // because start equals end.
        if (block != 0 || m_Length == 0)
        {
            *start = *end = m_Data;
            return false;
        }
        *start = m_Data;
        *end = m_Data + m_Length;
        return true;
    }
    void LockCacheBlockForWrite(int, uint8_t** start, uint8_t** end) override { *start = *end = nullptr; }
    void UnlockCacheBlock(int) override {}
    bool SetFileLength(int) override { return false; }
    int GetFileLength() const override { return m_Length; }
    bool DirectRead(void* destination, int position, int size) override
    {
        // An empty read succeeds without touching the destination; a negative size fails before it
        // could be cast to a huge one.
        if (size <= 0)
            return size == 0;
        const int64_t from = std::max<int64_t>(position, 0);
        const int64_t to = std::min<int64_t>(static_cast<int64_t>(position) + size, m_Length);
        // Zeroing everything first covers the parts before and after the buffer at once; the
        // overlap is then copied over it.
        std::memset(destination, 0, static_cast<size_t>(size));
        if (to > from)
            std::memcpy(static_cast<uint8_t*>(destination) + (from - position), m_Data + from,
                        static_cast<size_t>(to - from));
        return position >= 0 && static_cast<int64_t>(position) + size <= m_Length;
    }
    // The block size covers the whole buffer, so every position inside it falls into block 0. The
    // lower bound keeps it above zero for an empty buffer.
    int GetCacheSize() const override { return std::max(m_Length, MemoryCacher::kBlockSize); }
    std::string GetPathName() const override { return "MemoryStream"; }

private:
    uint8_t* m_Data;
    int m_Length;
};
} // namespace

void ReadObjectFromBuffer(Object& object, const std::vector<uint8_t>& buffer, int options)
{
    WholeBufferReadCache cacher(buffer);
    BinaryReadTransfer transfer(static_cast<uint32_t>(options));
    transfer.SetupReading(cacher, 0, static_cast<int>(buffer.size()));
    object.TransferBinaryRead(transfer);
    // Only running past the end is reported; an object that stops earlier raises no error here.
    if (static_cast<size_t>(transfer.EndReading()) > buffer.size())
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    std::vector<uint8_t> buffer;
    WriteObjectToBuffer(source, buffer, 0);
    ReadObjectFromBuffer(destination, buffer, 0);
    // Done after the read, so that nothing the stream may carry for these survives in the copy.
    // AfterLoad comes last and sees the finished state.
    destination.ClearHideFlagsAndOwner();
    destination.AfterLoad(kAfterLoadMadeByCode);
}

void GenerateTypeTree(Object& object, TypeTree& tree, int options)
{
    // Starts from an empty tree, so a caller may pass one that was used before.
    tree = TypeTree();
    const ClassInfo* info = FindClassInfo(object.GetInstanceClassID());
    TypeTreeTransfer transfer(tree, options, &object, info ? info->m_Size : 0);
    object.TransferTypeTree(transfer);
}

// Walks down one dot-separated name at a time. For "a.bc" the first round compares 1 character
// from 0, the second 2 characters from 2, and the node reached last is returned. The first child
// with a matching name wins, and the root's own name is not part of the path. The pointer leads
// into `tree` and is valid only as long as that is unchanged.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& tree, const std::string& path)
{
    const TypeTree* node = &tree;
    size_t begin = 0;
    for (;;)
    {
        const size_t dot = path.find('.', begin);
        const size_t length = (dot == std::string::npos ? path.size() : dot) - begin;
        const TypeTree* found = nullptr;
        for (const TypeTree& child : node->m_Children)
        {
            if (child.m_Name.size() == length && child.m_Name.compare(0, length, path, begin, length) == 0)
            {
                found = &child;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        node = found;
        if (dot == std::string::npos)
            return node;
        begin = dot + 1;
    }
}

// Gathers IDs and changes nothing: every path returns the ID it was given, so remapping with this
// functor leaves references as they are.
int IDCollectorFunctor::GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags)
{
    if (!(metaFlags & kMetaFlagOwnedReference))
        return instanceID;
    // An ID that leads to no object is not added to the set.
    if (static_cast<Object*>(PPtr<Object>::FromInstanceID(instanceID)) == nullptr)
        return instanceID;
    // The set is the result and also the visited mark, so objects that own each other are each
    // queued once and the walk ends.
    if (!m_IDs.insert(instanceID).second)
        return instanceID;
    m_Pending.push_back(instanceID);
    if (m_Collecting)
        return instanceID; // the outermost call visits it

    // The remap below calls back into this function for the references it meets. Those nested
    // calls only queue IDs, so a long ownership chain lengthens the list and not the call stack.
    m_Collecting = true;
    while (!m_Pending.empty())
    {
        const int id = m_Pending.back();
        m_Pending.pop_back();
        Object* object = PPtr<Object>::FromInstanceID(id);
        // Looked up again because the object may have gone since its ID was queued.
        if (object == nullptr)
            continue;
        PPtrRemapTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(this);
        object->TransferPPtrRemap(transfer);
    }
    m_Collecting = false;
    return instanceID;
}

void CollectOwnedObjects(Object& object, std::set<int>& ids)
{
    IDCollectorFunctor collector(ids);
    // The object is passed as if it were owned, so its own ID lands in `ids` too. If `ids` already
    // holds it, nothing is visited.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaFlagOwnedReference);
}
