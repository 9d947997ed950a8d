// CompressedFileStream: the LZMA payload decoder of a web stream, with the directory of the
// files packed into the decoded data. Fed on the decompression thread; the decoded byte count
// (GetDecodedSize) is raised only after the bytes are stored, so the main thread may read any
// file or level that ends at or below it, and parse the directory from there.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WebStreamFileEntry
{
    uint32_t end;                        // offset + size in the decoded data
    const std::vector<uint8_t*>* blocks; // the decoded-data blocks holding the file
    uint32_t offset;
};

class CompressedFileStream
{
public:
    typedef std::map<std::string, WebStreamFileEntry> Directory; // byte-wise name order

    static constexpr int kOutputBufferSize = 262144;
    static constexpr int kLzmaHeaderSize = 13; // 5 property bytes, 64-bit little-endian size

    CompressedFileStream();
    virtual ~CompressedFileStream();
    CompressedFileStream(const CompressedFileStream&) = delete;
    CompressedFileStream& operator=(const CompressedFileStream&) = delete;

    // Decompression thread: decodes a range of payload bytes. Stops at the first error (GetError).
    void Decompress(const uint8_t* data, size_t length);
    // Frees the decoder state and the output buffer once the data is complete.
    virtual void Finish();
    virtual bool WritesToDisk() const = 0;

    // Main thread: re-reads the directory at the front of the decoded data. False with the
    // "Can't read Directory" error when it runs past the bytes decoded so far.
    virtual bool ParseDirectory() = 0;

    bool ArePropertiesDecoded() const { return m_PropertiesDecoded.load(std::memory_order_acquire); }
    uint32_t GetExpectedSize() const { return m_ExpectedSize; }
    uint32_t GetDecodedSize() const { return m_DecodedSize.load(std::memory_order_acquire); }
    const char* GetError() const { return m_Error.load(std::memory_order_acquire); }
    void SetError(const char* error) { m_Error.store(error, std::memory_order_release); }
    const Directory& GetDirectory() const { return m_Directory; }

protected:
    // Stores `count` bytes of the output buffer at GetDecodedSize(); false when out of memory.
    virtual bool WriteDecompressed(size_t count) = 0;
    virtual void AddFile(const std::string& name, uint32_t offset, uint32_t end) = 0;
    bool ParseDirectory(const uint8_t* data, size_t length);

    Directory m_Directory;
    uint8_t* m_Output; // kOutputBufferSize bytes once the properties are decoded

private:
    bool DecodeProperties(const uint8_t*& data, size_t& length);
    void FreeDecoder();

    void* m_Decoder; // the SDK's CLzmaDec, kept out of this header
    std::atomic<bool> m_PropertiesDecoded;
    uint32_t m_ExpectedSize;
    std::atomic<uint32_t> m_DecodedSize;
    std::atomic<const char*> m_Error;
    // The LZMA header may arrive split over ranges; it is gathered here first.
    uint8_t m_LzmaHeader[kLzmaHeaderSize];
    size_t m_LzmaHeaderBytes;
};
