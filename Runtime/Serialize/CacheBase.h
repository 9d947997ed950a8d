// The block-cache interface: a byte stream (a disk file, memory blocks, a growable buffer)
// seen as a sequence of equal-sized blocks that a reader or writer locks one at a time.
// Block b covers the bytes [b * GetCacheSize(), (b + 1) * GetCacheSize()); the last block
// may be shorter. The serialized-file reader and the transfer visitors see only this.
//
// Threads: a cache is not locked. It belongs to one reader; the caches of serialized files
// are used only under the persistent manager's mutex.
#pragma once

#include <cstdint>
#include <string>

class CacheBase
{
public:
    virtual ~CacheBase() {}

    // Makes block `block` readable; [*start, *end) are its valid bytes. Answers false when
    // the block lies outside the stream (then *start == *end) or its bytes could not all be
    // read (the missing bytes read as zeros). Every lock, failed or not, needs one
    // UnlockCacheBlock.
    virtual bool LockCacheBlock(int block, uint8_t** start, uint8_t** end) = 0;
    // The same for writing, growing the store to hold the block. Read caches do nothing.
    virtual void LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end) = 0;
    // Ends one lock of the block.
    virtual void UnlockCacheBlock(int block) = 0;

    // Writable caches resize their store; read caches answer false and do nothing.
    virtual bool SetFileLength(int length) = 0;
    // Total length of the stream in bytes.
    virtual int GetFileLength() const = 0;
    // Copies `size` bytes at `position` without going through locked blocks. Answers false
    // when not every byte could be read; the bytes not read are zeros.
    virtual bool DirectRead(void* destination, int position, int size) = 0;
    // Block size in bytes; a multiple of 4 for every cache in use.
    virtual int GetCacheSize() const = 0;
    // A name for messages.
    virtual std::string GetPathName() const = 0;
};

// Copies [position, position + size) of any cache through LockCacheBlock and
// UnlockCacheBlock, block by block. Answers false, touching nothing, when the range is not
// inside the stream, and false when a block could not be read (its bytes are then zeros).
bool ReadFileCache(CacheBase& cache, void* destination, int position, int size);
