// Fuzz target: the input as a serialized file in memory blocks, opened at base offset 0 and
// again behind a 3-byte prefix. When a file opens, the whole table is walked and every
// object's byte range is read back through the cache, which must always succeed: the open
// has checked that every range lies in the stream. Single-threaded, like its callers
// (libFuzzer and the corpus replay).
#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
bool ReadObjectRange(const SerializedFile::ObjectReadRequest& request, Object*&, uint32_t& endPosition)
{
    std::vector<uint8_t> bytes(request.m_ByteSize);
    if (!ReadFileCache(*request.m_Cache, bytes.data(), static_cast<int>(request.m_ByteStart),
                       static_cast<int>(request.m_ByteSize)))
        std::abort(); // an accepted table named bytes outside the stream
    if (request.m_ByteSize > 0 && !request.m_Cache->DirectRead(bytes.data(), static_cast<int>(request.m_ByteStart),
                                                               static_cast<int>(request.m_ByteSize)))
        std::abort();
    endPosition = request.m_ByteStart + request.m_ByteSize;
    return true;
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
    for (int id : ids)
    {
        if (!file.IsAvailable(id))
            continue;
        file.GetClassID(id);
        Object* object = nullptr;
        bool changed = true;
        file.ReadObject(id, 2, 0, true, changed, object);
    }
    for (const ExternalReference& external : file.GetExternalReferences())
    {
        if (external.m_PathName.size() > size)
            std::abort();
    }
    // The table's order is the file's: an unsorted table makes lookups miss, so the results
    // of these are not checked, only that they stay safe.
    file.DestroyObject(file.GetHighestID() + 1);
    if (!ids.empty())
        file.DestroyObject(ids[0]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX / 2)
        return 0;
    SerializedFile::SetCreateAndTransferObject(ReadObjectRange);
    OpenAndWalk(data, size, 0);
    OpenAndWalk(data, size, 3);
    return 0;
}
