// The read-only block caches: FileCacherRead over a disk file (a few blocks in memory,
// least recently used evicted) and MemoryCacherReadBlocks over caller-owned memory blocks,
// plus the process-wide table that keeps at most five files open for every
// FileCacherRead together.
//
// Threads: the caches and the open-file table are not locked. Serialized files use them only
// under the persistent manager's mutex; any other user must keep to one thread at a time.
#pragma once

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Utilities/File.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A disk file read through at most `maxBlocks` unlocked blocks of `blockSize` bytes.
// Serialized files use 16384-byte blocks, two per file. Lock counts are kept per block; a
// locked block is never evicted, so while every block is locked the cache holds one more.
class FileCacherRead : public CacheBase
{
public:
    // Makes the path absolute and measures the file once; a file that cannot be measured (or
    // is 2 GiB or longer) reads as length 0. The file is opened on the first block load.
    FileCacherRead(const std::string& pathName, int blockSize, int maxBlocks);
    // Frees every block and closes the file, emptying its slot in the open-file table.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    // Loads the block when it is not held: min(blockSize, fileSize - block * blockSize) bytes
    // at block * blockSize, evicting the least recently used unlocked block first when the
    // cache is full. A block the file could not fill is zero-filled and answers false on
    // every lock while it is held.
    bool LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end) override {}
    // When the last lock ends and more than maxBlocks blocks are held, evicts one.
    void UnlockCacheBlock(int block) override;

    bool SetFileLength(int length) override { return false; }
    int GetFileLength() const override { return m_FileSize; }
    // Reads straight from the file. A range past the end logs the assertion
    // "m_FileSize - position < size" and still reads; bytes not read are zeros.
    bool DirectRead(void* destination, int position, int size) override;
    int GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_PathName; }

    // Inspection for tests: blocks held in memory, and whether the file handle is open.
    bool IsBlockHeld(int block) const { return m_Blocks.count(block) != 0; }
    int GetHeldBlockCount() const { return static_cast<int>(m_Blocks.size()); }
    bool IsFileOpen() const { return m_File.IsOpen(); }

private:
    struct CacheBlock
    {
        std::unique_ptr<uint8_t[]> m_Data; // m_BlockSize bytes
        int m_Block;
        int m_LockCount;
        unsigned m_LastUse; // m_UseCounter at the last lock
        bool m_Complete;    // every valid byte came from the file
    };

    // Bytes of `block` inside the file: 0 for blocks outside it.
    int ValidLength(int block) const;
    // Frees the unlocked block with the smallest m_LastUse (the lowest block on a tie).
    void EvictOne();

    std::map<int, CacheBlock> m_Blocks;
    int m_BlockSize;
    int m_MaxBlocks;
    int m_FileSize;
    unsigned m_UseCounter;
    File m_File; // registered in the open-file table while open
    std::string m_PathName;
};

// Caller-owned 102400-byte memory blocks (a decompressed web stream) seen as a cache. The
// blocks must outlive the cache. Nothing is locked or counted; writes do nothing.
class MemoryCacherReadBlocks : public CacheBase
{
public:
    static const int kBlockSize = 102400;

    // `blocks` must hold ceil(length / kBlockSize) blocks.
    MemoryCacherReadBlocks(const std::vector<uint8_t*>& blocks, int length);

    // Block b is blocks[b], cut to the stream length; blocks outside the stream answer false.
    bool LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end) override {}
    void UnlockCacheBlock(int block) override {}
    bool SetFileLength(int length) override { return false; }
    int GetFileLength() const override { return m_Length; }
    // ReadFileCache over this cache; a range outside the stream reads as zeros and answers false.
    bool DirectRead(void* destination, int position, int size) override;
    int GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "none"; }

private:
    std::vector<uint8_t*> m_Blocks;
    int m_Length;
};

// Makes sure `file` is open for reading through the open-file table: at most five files are
// open at once; opening a sixth closes the least recently used one, which the next call for
// it opens again. Logs "Could not open file %s for read" and answers false when the file
// cannot be opened; the slot is then left empty so that the next call tries again.
bool OpenFileForRead(File& file, const std::string& path);
// Closes `file` and removes it from the open-file table.
void CloseFileForRead(File& file);
