// Fuzz target: the input as a serialized file in memory blocks, opened at base offset 0 and
// again behind a 3-byte prefix. When a file opens, the whole table is walked: every object's
// byte range is read back through the cache, which must always succeed (the open has checked
// that every range lies in the stream), and every object is then made and read through the
// engine's create-and-transfer step with the engine classes registered. Each object read is
// written, read into a fresh object of its class and written again: the two writes must be
// equal, whatever the file held. Single-threaded, like its callers (libFuzzer and the corpus
// replay).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
bool ReadObjectRange(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    std::vector<uint8_t> bytes(request.m_ByteSize);
    if (!ReadFileCache(*request.m_Cache, bytes.data(), static_cast<int>(request.m_ByteStart),
                       static_cast<int>(request.m_ByteSize)))
        std::abort(); // an accepted table named bytes outside the stream
    if (request.m_ByteSize > 0 && !request.m_Cache->DirectRead(bytes.data(), static_cast<int>(request.m_ByteStart),
                                                               static_cast<int>(request.m_ByteSize)))
        std::abort();
    return CreateAndTransferObject(request, object, endPosition);
}

// Write, read into a fresh object, write again: the same bytes, or the read and write visitors
// disagree about some state the file could put in the object.
void CheckWriteReadWrite(Object& object)
{
    std::vector<uint8_t> first;
    WriteObjectToBuffer(object, first);
    Object* copy = CreateObjectFromClassId(object.GetInstanceClassID(), 0, nullptr, kCreateObjectDefault);
    if (!copy)
        std::abort();
    ReadObjectFromBuffer(*copy, first);
    std::vector<uint8_t> second;
    WriteObjectToBuffer(*copy, second);
    DestroyObjectLocked(copy);
    if (first != second)
        std::abort();
}

bool AnyClass(int)
{
    return true;
}

void OpenAndWalk(const uint8_t* data, size_t size, uint32_t baseOffset)
{
    // Block storage past the stream end stays uninitialised: the cache never hands it out.
    const size_t streamLength = baseOffset + size;
    const size_t blockSize = MemoryCacherReadBlocks::kBlockSize;
    std::vector<std::unique_ptr<uint8_t[]>> storage;
    std::vector<uint8_t*> blocks;
    for (size_t start = 0; start < streamLength || blocks.empty(); start += blockSize)
    {
        storage.emplace_back(new uint8_t[blockSize]);
        blocks.push_back(storage.back().get());
    }
    std::memset(blocks[0], 0x5A, baseOffset);
    for (size_t at = 0; at < size;)
    {
        const size_t position = baseOffset + at;
        const size_t count = std::min(size - at, blockSize - position % blockSize);
        std::memcpy(blocks[position / blockSize] + position % blockSize, data + at, count);
        at += count;
    }

    SerializedFile file;
    if (!file.InitializeMemory("fuzz", blocks, baseOffset, static_cast<int>(streamLength), 0x100))
        return;

    std::vector<int> ids;
    file.GetAllFileIDs(ids, AnyClass);
    std::vector<Object*> objects;
    for (int id : ids)
    {
        // An opened table is sorted by path ID, so every listed entry is found.
        if (!file.IsAvailable(id))
            std::abort();
        file.GetClassID(id);
        Object* object = nullptr;
        bool changed = true;
        // Instance IDs of the file's objects: even, positive, one per entry.
        file.ReadObject(id, 2 * static_cast<int>(objects.size() + 1), 0, true, changed, object);
        if (object)
        {
            CheckWriteReadWrite(*object);
            objects.push_back(object);
        }
    }
    for (Object* object : objects)
        DestroyObjectLocked(object);
    for (const ExternalReference& external : file.GetExternalReferences())
    {
        if (external.m_PathName.size() > size)
            std::abort();
    }
    if (file.GetHighestID() < INT_MAX && file.DestroyObject(file.GetHighestID() + 1))
        std::abort();
    if (!ids.empty() && !file.DestroyObject(ids[0]))
        std::abort();
}

// Engine start without graphics, as far as reading objects needs it.
void InitializeEngineOnce()
{
    static bool s_Initialized = false;
    if (s_Initialized)
        return;
    s_Initialized = true;
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    RegisterAllClasses();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIds();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX / 2)
        return 0;
    InitializeEngineOnce();
    SerializedFile::SetCreateAndTransferObject(ReadObjectRange);
    OpenAndWalk(data, size, 0);
    OpenAndWalk(data, size, 3);
    // A tag manager read registers the file's tags and layers; each input starts from the defaults.
    RegisterDefaultTagsAndLayers();
    return 0;
}
