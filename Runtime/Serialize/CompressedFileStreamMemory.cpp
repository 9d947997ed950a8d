// CompressedFileStreamMemory: decoded data in 102400-byte blocks. Blocks are written on the
// decompression thread; the main thread reads the directory and the files below the decoded size.
#include "Runtime/Serialize/CompressedFileStreamMemory.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

CompressedFileStreamMemory::~CompressedFileStreamMemory()
{
    for (uint8_t* block : m_Blocks)
        delete[] block;
}

bool CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    const bool firstWrite = !m_HasBlocks.load(std::memory_order_relaxed);
    if (firstWrite)
    {
        // Room for one more block than the size needs (an exact multiple of the block size
        // leaves the last one empty). Only the table is made here: the announced size comes from
        // the download, so each block is made when decoded data reaches it.
        const size_t blockCount = GetExpectedSize() / kBlockSize + 1;
        try
        {
            m_Blocks.assign(blockCount, nullptr);
        }
        catch (const std::bad_alloc&)
        {
            char line[128];
            std::snprintf(line, sizeof(line), "Could not allocate decompress buffer blocks array (size %d)\n",
                          int(GetExpectedSize()));
            ErrorString(line);
            return false;
        }
    }
    uint32_t position = GetDecodedSize();
    const uint8_t* source = m_Output;
    while (count > 0)
    {
        const uint32_t index = position / kBlockSize;
        // The decoder never writes past the announced size, which the table covers.
        if (index >= m_Blocks.size())
            return false;
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = new (std::nothrow) uint8_t[kBlockSize];
            if (m_Blocks[index] == nullptr)
            {
                char line[128];
                std::snprintf(line, sizeof(line), "Could not allocate small decompress buffer block (size %d)\n",
                              int(kBlockSize));
                ErrorString(line);
                return false;
            }
            ++m_BlocksMade;
        }
        const uint32_t offset = position % kBlockSize;
        const size_t take = std::min(count, size_t(kBlockSize - offset));
        std::memcpy(m_Blocks[index] + offset, source, take);
        source += take;
        position += uint32_t(take);
        count -= take;
    }
    // From here on the main thread may read the first block (the directory).
    if (firstWrite)
        m_HasBlocks.store(true, std::memory_order_release);
    return true;
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t offset, uint32_t end)
{
    // Only files whose bytes are all decoded (and that lie inside the data) are listed.
    if (end < offset || GetDecodedSize() < end)
        return;
    m_Directory[name] = WebStreamFileEntry{end, &m_Blocks, offset};
}

bool CompressedFileStreamMemory::ParseDirectory()
{
    if (!m_HasBlocks.load(std::memory_order_acquire))
    {
        m_Directory.clear();
        return true;
    }
    const uint32_t length = std::min(GetDecodedSize(), kBlockSize);
    return CompressedFileStream::ParseDirectory(m_Blocks[0], length);
}
