// The read-only block caches and the open-file table. See FileCache.h for the threading
// rules: nothing here is locked.
#include "Runtime/Serialize/FileCache.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// The open-file table: five slots of {handle, last-use stamp}; an empty slot has stamp 0.
const int kMaxOpenFiles = 5;
// The table does not own its files: a slot points at a File that lives elsewhere, such as the
// member of a FileCacherRead. The slot has to be emptied before that File is destroyed, which the
// cache's destructor does through CloseFileForRead.
struct OpenFileSlot
{
    File* m_File;
    unsigned m_Stamp;
};
OpenFileSlot s_OpenFiles[kMaxOpenFiles];
unsigned s_OpenFileCounter = 0;
} // namespace

bool OpenFileForRead(File& file, const std::string& path)
{
    // Raised before use, so the first stamp given out is 1 and sorts above the 0 of an empty slot.
    ++s_OpenFileCounter;
    for (OpenFileSlot& slot : s_OpenFiles)
    {
        if (slot.m_File == &file && file.IsOpen())
        {
            slot.m_Stamp = s_OpenFileCounter;
            return true;
        }
        // The file is listed but its handle is closed. Emptying the slot keeps the file from
        // ending up in two slots after the open below.
        if (slot.m_File == &file)
            slot = OpenFileSlot{nullptr, 0};
    }

    // The smallest stamp finds an empty slot before any open file. Stamps {7, 0, 9, 0, 8} pick the
    // second slot; {7, 6, 9, 10, 8} close the file stamped 6.
    OpenFileSlot* oldest = &s_OpenFiles[0];
    for (OpenFileSlot& slot : s_OpenFiles)
    {
        if (slot.m_Stamp < oldest->m_Stamp)
            oldest = &slot;
    }
    // Closed before the new file opens, so the table never has more than five open at once.
    if (oldest->m_File != nullptr)
        oldest->m_File->Close();

    if (!file.Open(path, File::kReadMode, File::kSilentFlag))
    {
        *oldest = OpenFileSlot{nullptr, 0};
        ErrorString(FormatString("Could not open file %s for read", path.c_str()));
        return false;
    }
    *oldest = OpenFileSlot{&file, s_OpenFileCounter};
    return true;
}

void CloseFileForRead(File& file)
{
    for (OpenFileSlot& slot : s_OpenFiles)
    {
        if (slot.m_File == &file)
            slot = OpenFileSlot{nullptr, 0};
    }
    file.Close();
}

FileCacherRead::FileCacherRead(const std::string& pathName, int blockSize, int maxBlocks)
    : m_BlockSize(blockSize), m_MaxBlocks(maxBlocks), m_FileSize(0), m_UseCounter(0),
      m_PathName(ToAbsolutePath(pathName))
{
    ORVIK_ASSERT(blockSize > 0 && blockSize % 4 == 0);
    if (m_BlockSize <= 0)
        m_BlockSize = 16384;
    const int64_t length = ::GetFileLength(m_PathName);
    // Positions are 32-bit signed throughout the format.
    if (length <= INT_MAX)
        m_FileSize = static_cast<int>(length);
}

FileCacherRead::~FileCacherRead()
{
    CloseFileForRead(m_File);
}

int FileCacherRead::ValidLength(int block) const
{
    // Computed in 64 bits, since a large block number times the block size can pass the int range.
    // A 20000-byte file in 16384-byte blocks gives 16384, 3616 and 0 for blocks 0, 1 and 2.
    const int64_t blockStart = static_cast<int64_t>(block) * m_BlockSize;
    if (block < 0 || blockStart >= m_FileSize)
        return 0;
    return static_cast<int>(std::min<int64_t>(m_BlockSize, m_FileSize - blockStart));
}

bool FileCacherRead::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    std::map<int, CacheBlock>::iterator found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        // EvictOne frees nothing when every block is locked; the map then grows past m_MaxBlocks
        // until UnlockCacheBlock shrinks it.
        if (static_cast<int>(m_Blocks.size()) >= m_MaxBlocks)
            EvictOne();
        CacheBlock& added = m_Blocks[block];
        added.m_Data.reset(new uint8_t[m_BlockSize]);
        added.m_Block = block;
        added.m_LockCount = 0;
        added.m_LastUse = 0;
        added.m_Complete = true;

        const int length = ValidLength(block);
        int bytesRead = 0;
        // Only a block that is not yet held gets here, so a file's stamp in the open-file table
        // follows its reads, not its locks. A negative read result counts as zero bytes.
        if (length > 0 && OpenFileForRead(m_File, m_PathName))
            bytesRead = std::max(0, m_File.Read(block * m_BlockSize, added.m_Data.get(), length));
        if (bytesRead < length)
        {
            // The file shrank or could not be read: zeros, never stale heap bytes.
            std::memset(added.m_Data.get() + bytesRead, 0, static_cast<size_t>(length - bytesRead));
            added.m_Complete = false;
        }
        found = m_Blocks.find(block);
    }

    CacheBlock& cached = found->second;
    cached.m_LastUse = ++m_UseCounter;
    ++cached.m_LockCount;
    *start = cached.m_Data.get();
    *end = *start + ValidLength(block);
    // A false answer still leaves the block held and its lock counted, even for a block outside
    // the file, so the caller must unlock it all the same.
    return cached.m_Complete && ValidLength(block) > 0;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    std::map<int, CacheBlock>::iterator found = m_Blocks.find(block);
    ORVIK_ASSERT(found != m_Blocks.end() && found->second.m_LockCount > 0);
    if (found == m_Blocks.end() || found->second.m_LockCount <= 0)
        return;
    // The block that goes is the least recently used of all unlocked ones, not necessarily the one
    // just unlocked.
    if (--found->second.m_LockCount == 0 && static_cast<int>(m_Blocks.size()) > m_MaxBlocks)
        EvictOne();
}

void FileCacherRead::EvictOne()
{
    std::map<int, CacheBlock>::iterator victim = m_Blocks.end();
    for (std::map<int, CacheBlock>::iterator it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        if (it->second.m_LockCount == 0 &&
            (victim == m_Blocks.end() || it->second.m_LastUse < victim->second.m_LastUse))
            victim = it;
    }
    if (victim != m_Blocks.end())
        m_Blocks.erase(victim);
}

// Works beside the block cache: no block is loaded, locked or evicted, but the file's stamp in the
// open-file table is refreshed.
bool FileCacherRead::DirectRead(void* destination, int position, int size)
{
    if (position < 0 || size <= 0)
        return size == 0 && position >= 0;
    if (m_FileSize - static_cast<int64_t>(position) < size)
        AssertString("m_FileSize - position < size");
    int bytesRead = 0;
    if (OpenFileForRead(m_File, m_PathName))
        bytesRead = std::max(0, m_File.Read(position, destination, size));
    if (bytesRead < size)
        std::memset(static_cast<uint8_t*>(destination) + bytesRead, 0, static_cast<size_t>(size - bytesRead));
    return bytesRead == size;
}

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const std::vector<uint8_t*>& blocks, int length)
    : m_Blocks(blocks), m_Length(length)
{
    const int64_t capacity = static_cast<int64_t>(m_Blocks.size()) * kBlockSize;
    ORVIK_ASSERT(length >= 0 && length <= capacity);
    // Clamped as well as asserted, so that any block LockCacheBlock accepts has an entry in
    // m_Blocks. Two blocks and a length of 300000 give 204800.
    m_Length = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(length, capacity)));
}

bool MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    const int64_t blockStart = static_cast<int64_t>(block) * kBlockSize;
    if (block < 0 || blockStart >= m_Length)
    {
        *start = *end = nullptr;
        return false;
    }
    *start = m_Blocks[static_cast<size_t>(block)];
    *end = *start + std::min<int64_t>(kBlockSize, m_Length - blockStart);
    return true;
}

bool MemoryCacherReadBlocks::DirectRead(void* destination, int position, int size)
{
    if (ReadFileCache(*this, destination, position, size))
        return true;
    // A range outside the stream: nothing of it is read, so all of it is zeros.
    if (size > 0)
        std::memset(destination, 0, static_cast<size_t>(size));
    return false;
}
