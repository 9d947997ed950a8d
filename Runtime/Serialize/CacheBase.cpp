// ReadFileCache: byte ranges of any block cache. Threads: those of the cache it reads.
#include "Runtime/Serialize/CacheBase.h"

#include <algorithm>
#include <cstring>

bool ReadFileCache(CacheBase& cache, void* destination, int position, int size)
{
    if (size == 0)
        return true;
    const int64_t rangeEnd = static_cast<int64_t>(position) + size;
    if (position < 0 || size < 0 || rangeEnd > cache.GetFileLength())
        return false;

    const int64_t blockSize = cache.GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    bool complete = true;
    for (int64_t block = position / blockSize; block <= (rangeEnd - 1) / blockSize; ++block)
    {
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        complete &= cache.LockCacheBlock(static_cast<int>(block), &start, &end);

        // The part of [position, rangeEnd) inside this block, relative to the block start.
        const int64_t blockStart = block * blockSize;
        const int64_t from = std::max<int64_t>(position, blockStart) - blockStart;
        const int64_t to = std::min<int64_t>(rangeEnd, blockStart + blockSize) - blockStart;
        const int64_t available = std::max<int64_t>(0, std::min<int64_t>(to, end - start) - from);
        uint8_t* target = out + (blockStart + from - position);
        if (available > 0)
            std::memcpy(target, start + from, static_cast<size_t>(available));
        if (available < to - from)
        {
            // A block shorter than the stream says: never hand out stale destination bytes.
            std::memset(target + available, 0, static_cast<size_t>(to - from - available));
            complete = false;
        }
        cache.UnlockCacheBlock(static_cast<int>(block));
    }
    return complete;
}
