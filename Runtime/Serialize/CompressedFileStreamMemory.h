// CompressedFileStreamMemory: a CompressedFileStream that keeps the decoded data in memory, in
// 102400-byte blocks (never one large allocation), each made when decoded data first reaches it.
// Written on the decompression thread; the main thread reads the directory from the first block
// and the blocks below the decoded size (every block once decoding has ended).
#pragma once

#include "Runtime/Serialize/CompressedFileStream.h"

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    static constexpr uint32_t kBlockSize = 102400;

    CompressedFileStreamMemory() {}
    ~CompressedFileStreamMemory() override;

    bool WritesToDisk() const override { return false; }
    bool ParseDirectory() override;
    const std::vector<uint8_t*>& GetBlocks() const { return m_Blocks; }
    // Blocks made so far (decompression thread; read it once decoding has ended).
    int GetBlocksMade() const { return m_BlocksMade; }

protected:
    bool WriteDecompressed(size_t count) override;
    void AddFile(const std::string& name, uint32_t offset, uint32_t end) override;

private:
    // expectedSize / kBlockSize + 1 entries, made at the first write; an entry stays null until
    // decoded data reaches its block.
    std::vector<uint8_t*> m_Blocks;
    int m_BlocksMade = 0;
    std::atomic<bool> m_HasBlocks{false};
};
