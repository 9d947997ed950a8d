// CompressedFileStream: LZMA decoding of a web stream's payload in 262144-byte output steps,
// and the directory reader. Decoding runs on the decompression thread, the directory read on the
// main thread.
#include "Runtime/Serialize/CompressedFileStream.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
void* LzmaAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void LzmaFree(void*, void* address)
{
    std::free(address);
}
ISzAlloc s_LzmaAllocator = {LzmaAlloc, LzmaFree};

const char* const kPropertiesError = "Invalid Orvik Web File (Couldn't Decode Properties).";
const char* const kDecodeError = "Invalid Orvik Web File (Decompression Failure).";
const char* const kDirectoryError = "Invalid Orvik Web File (Can't read Directory).";

// The data build packs with at most a 64 MiB dictionary (its strongest level).
const uint32_t kMaxDictionarySize = 64u << 20;
// The decoder's own floor.
const uint32_t kMinDictionarySize = 4096;

uint32_t ReadLittleEndian(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t ReadBigEndian(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace

CompressedFileStream::CompressedFileStream()
    : m_Output(nullptr), m_Decoder(nullptr), m_PropertiesDecoded(false), m_ExpectedSize(0), m_DecodedSize(0),
      m_Error(nullptr), m_LzmaHeaderBytes(0)
{
}

CompressedFileStream::~CompressedFileStream()
{
    FreeDecoder();
}

void CompressedFileStream::FreeDecoder()
{
    if (m_Decoder != nullptr)
    {
        CLzmaDec* decoder = static_cast<CLzmaDec*>(m_Decoder);
        LzmaDec_Free(decoder, &s_LzmaAllocator);
        delete decoder;
        m_Decoder = nullptr;
    }
    std::free(m_Output);
    m_Output = nullptr;
}

void CompressedFileStream::Finish()
{
    FreeDecoder();
}

bool CompressedFileStream::DecodeProperties(const uint8_t*& data, size_t& length)
{
    const size_t take = std::min(length, size_t(kLzmaHeaderSize) - m_LzmaHeaderBytes);
    std::memcpy(m_LzmaHeader + m_LzmaHeaderBytes, data, take);
    m_LzmaHeaderBytes += take;
    data += take;
    length -= take;
    if (m_LzmaHeaderBytes < size_t(kLzmaHeaderSize))
        return false; // the rest of the header comes with the next range

    // A 64-bit size of which only the low 32 bits count.
    const uint32_t expectedSize = ReadLittleEndian(m_LzmaHeader + 5);
    // The decoder reserves its whole dictionary at once, and both numbers come with the download.
    // No match reaches further back than the data decoded so far, so a dictionary larger than
    // the data is cut to its size; beyond that, nothing the data build packs needs more than
    // kMaxDictionarySize.
    uint8_t properties[LZMA_PROPS_SIZE];
    std::memcpy(properties, m_LzmaHeader, LZMA_PROPS_SIZE);
    const uint32_t dictionarySize =
        std::min(ReadLittleEndian(properties + 1), std::max(expectedSize, kMinDictionarySize));
    if (dictionarySize > kMaxDictionarySize)
    {
        SetError(kPropertiesError);
        return false;
    }
    for (int i = 0; i < 4; ++i)
        properties[1 + i] = uint8_t(dictionarySize >> (8 * i));

    CLzmaDec* decoder = new (std::nothrow) CLzmaDec;
    if (decoder == nullptr)
    {
        SetError(kPropertiesError);
        return false;
    }
    LzmaDec_Construct(decoder);
    if (LzmaDec_Allocate(decoder, properties, LZMA_PROPS_SIZE, &s_LzmaAllocator) != SZ_OK)
    {
        delete decoder;
        SetError(kPropertiesError);
        return false;
    }
    LzmaDec_Init(decoder);
    m_Decoder = decoder;
    m_ExpectedSize = expectedSize;
    m_Output = static_cast<uint8_t*>(std::malloc(kOutputBufferSize));
    if (m_Output == nullptr)
    {
        SetError(kPropertiesError);
        return false;
    }
    m_PropertiesDecoded.store(true, std::memory_order_release);
    return true;
}

void CompressedFileStream::Decompress(const uint8_t* data, size_t length)
{
    if (GetError() != nullptr)
        return;
    if (!ArePropertiesDecoded() && !DecodeProperties(data, length))
        return;

    // Goes on while input is left, and also while the last step filled the output: the decoder
    // may hold the rest of a match that needs no further input.
    bool outputFull = true;
    while ((length > 0 || outputFull) && GetError() == nullptr)
    {
        const uint32_t decoded = m_DecodedSize.load(std::memory_order_relaxed);
        const uint32_t remaining = m_ExpectedSize - decoded;
        if (remaining == 0)
            return; // bytes after the announced size are ignored
        SizeT outSize = remaining <= uint32_t(kOutputBufferSize) ? remaining : kOutputBufferSize;
        const ELzmaFinishMode mode = remaining <= uint32_t(kOutputBufferSize) ? LZMA_FINISH_END : LZMA_FINISH_ANY;
        const SizeT outLimit = outSize;
        SizeT inSize = length;
        ELzmaStatus status;
        if (LzmaDec_DecodeToBuf(static_cast<CLzmaDec*>(m_Decoder), m_Output, &outSize, data, &inSize, mode, &status) !=
            SZ_OK)
        {
            SetError(kDecodeError);
            return;
        }
        if (outSize > 0)
        {
            if (!WriteDecompressed(outSize))
            {
                SetError(kDecodeError); // out of memory: the stream stops without writing
                return;
            }
            m_DecodedSize.store(decoded + uint32_t(outSize), std::memory_order_release);
        }
        data += inSize;
        length -= inSize;
        // A step that neither takes input nor gives output would repeat forever.
        if (outSize == 0 && inSize == 0)
            return;
        outputFull = outSize == outLimit;
    }
}

bool CompressedFileStream::ParseDirectory(const uint8_t* data, size_t length)
{
    m_Directory.clear();
    size_t position = 0;
    auto readWord = [&](uint32_t& value)
    {
        if (length - position < 4)
            return false;
        value = ReadBigEndian(data + position);
        position += 4;
        return true;
    };
    uint32_t count;
    if (!readWord(count))
    {
        SetError(kDirectoryError);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const void* nul = std::memchr(data + position, 0, length - position);
        if (nul == nullptr)
        {
            SetError(kDirectoryError);
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(data + position));
        position = static_cast<const uint8_t*>(nul) - data + 1;
        uint32_t offset, size;
        if (!readWord(offset) || !readWord(size))
        {
            SetError(kDirectoryError);
            return false;
        }
        AddFile(name, offset, offset + size);
    }
    return true;
}
