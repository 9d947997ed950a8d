// CompressedFileStreamMemory: a CompressedFileStream that keeps the decoded data in memory, in
// 102400-byte blocks (never one large allocation). Written on the decompression thread; the
// directory is parsed on the main thread from the first block.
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

protected:
    bool WriteDecompressed(size_t count) override;
    void AddFile(const std::string& name, uint32_t offset, uint32_t end) override;

private:
    // expectedSize / kBlockSize + 1 blocks, made at the first write.
    std::vector<uint8_t*> m_Blocks;
    std::atomic<bool> m_HasBlocks{false};
};
