// Parsing the header and the metadata of a serialized file. See SerializedFileMetadata.h.
#include "Runtime/Serialize/SerializedFileMetadata.h"

#include "Runtime/Utilities/StringUtility.h"

#include <cstring>

namespace
{
const uint32_t kInvalidMetadataSize = 0xFFFFFFFF;

// The header is big-endian whatever the metadata's byte order, so it does not go through
// MetadataReader. Each byte is widened before the shift, which keeps a high top byte out of the
// sign bit of an int.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// Stores the reason and returns the malformed result together, so each check can fail in a single
// return.
SerializedFileParseResult Fail(std::string& error, const std::string& reason)
{
    error = reason;
    return kSerializedFileMalformed;
}

// A cursor over the metadata block, reading numbers in the byte order its first byte names.
// Every read checks the bytes left first, so a short or lying block fails instead of reading
// past its end.
class MetadataReader
{
public:
    // The endianness byte has no byte order of its own and can be read with this default;
    // SetBigEndian must be called before any wider number is read.
    MetadataReader(const uint8_t* begin, const uint8_t* end) : m_Cursor(begin), m_End(end), m_BigEndian(false) {}

    void SetBigEndian(bool bigEndian) { m_BigEndian = bigEndian; }

    // The cursor never passes m_End, so the difference is not negative and the cast is exact.
    size_t Remaining() const { return static_cast<size_t>(m_End - m_Cursor); }

    bool Read(uint8_t& value) { return ReadNumber(value); }
    bool Read(uint16_t& value) { return ReadNumber(value); }
    bool Read(uint32_t& value) { return ReadNumber(value); }
    bool Read(uint64_t& value) { return ReadNumber(value); }
    bool Read(int32_t& value)
    {
        // Signed values are assembled as unsigned bits and then converted: little-endian bytes FE
        // FF FF FF give 0xFFFFFFFE, which is -2. A failed read leaves `value` unchanged.
        uint32_t bits;
        if (!ReadNumber(bits))
            return false;
        value = static_cast<int32_t>(bits);
        return true;
    }

    // The bytes up to the next 0 byte; the cursor then moves past it. Fails when the block
    // ends first, so that a cut block is not read as a shorter name.
    bool ReadString(std::string& text)
    {
        // The search is limited to the bytes left. A 0 byte at the cursor is a valid empty string
        // and uses up one byte.
        const uint8_t* terminator = static_cast<const uint8_t*>(std::memchr(m_Cursor, 0, Remaining()));
        if (terminator == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(terminator - m_Cursor));
        m_Cursor = terminator + 1;
        return true;
    }
    // The last field of the block: the rest of it, without the terminator when there is one.
    void ReadTrailingString(std::string& text)
    {
        text.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(m_End - m_Cursor));
        // Cuts the text at its first 0 byte. The string's own terminator stops strlen when the
        // block holds none, so a missing terminator is not an error here.
        text.resize(std::strlen(text.c_str()));
        m_Cursor = m_End;
    }

private:
    // Builds the number byte by byte, so the result depends neither on the machine's byte order
    // nor on the alignment of the cursor. On failure neither the cursor nor `value` changes.
    template <class T> bool ReadNumber(T& value)
    {
        if (Remaining() < sizeof(T))
            return false;
        T result = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
        {
            // For a 16-bit value with bytes 12 34, big-endian shifts by 8 then 0 and gives 0x1234;
            // little-endian shifts by 0 then 8 and gives 0x3412.
            const size_t shift = m_BigEndian ? 8 * (sizeof(T) - 1 - i) : 8 * i;
            // The inner cast widens the byte first, since a 64-bit value needs shifts up to 56,
            // more than an int can take. The outer cast narrows the promoted result again for the
            // small types.
            result |= static_cast<T>(static_cast<T>(m_Cursor[i]) << shift);
        }
        value = result;
        m_Cursor += sizeof(T);
        return true;
    }

    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_BigEndian;
};

// Fields have no offsets of their own, so they must be read in exactly this order, each one
// included or skipped by version. The caller has already stored the version in `metadata`. A
// failure part way leaves the fields read so far filled in.
SerializedFileParseResult ParseMetadataBlock(const std::vector<uint8_t>& block, uint32_t metadataOffset,
                                             const SerializedFileParseOptions& options,
                                             SerializedFileMetadata& metadata, std::string& error)
{
    MetadataReader reader(block.data(), block.data() + block.size());
    const uint32_t version = metadata.m_Version;
    auto truncated = [&](const char* field) { return Fail(error, std::string("the metadata ends in ") + field); };

    if (!reader.Read(metadata.m_Endianness))
        return truncated("the endianness byte");
    if (metadata.m_Endianness != kLittleEndianFile && metadata.m_Endianness != kBigEndianFile)
        return Fail(error, FormatString("invalid endianness byte %u", metadata.m_Endianness));
    reader.SetBigEndian(metadata.m_Endianness == kBigEndianFile);

    if (version >= kFirstVersionWithEngineVersion && !reader.ReadString(metadata.m_EngineVersion))
        return truncated("the engine version");
    if (version >= kFirstVersionWithTargetPlatform)
    {
        // A negative required platform accepts every target; the field is still read, because the
        // cursor must move past it. Stopping for another target sets no error text.
        if (!reader.Read(metadata.m_TargetPlatform))
            return truncated("the target platform");
        // The rest of a file made for another target need not follow this reader's layout.
        if (options.m_RequiredTargetPlatform >= 0 && metadata.m_TargetPlatform != options.m_RequiredTargetPlatform)
            return kSerializedFileForAnotherTarget;
    }
    if (!reader.Read(metadata.m_TypeTreeCount))
        return truncated("the type-tree count");
    if (version >= kFirstVersionWithEngineVersion && !reader.Read(metadata.m_LongPathIDs))
        return truncated("the path-ID width");

    int32_t objectCount;
    if (!reader.Read(objectCount))
        return truncated("the object count");
    // 20 bytes per entry with 32-bit path IDs, 24 with 64-bit ones.
    const size_t entrySize = (metadata.m_LongPathIDs != 0 ? 8 : 4) + kObjectEntryBodySize;
    // Dividing the bytes left avoids a product that could overflow: 100 bytes with 20-byte entries
    // allow 5 objects, so a count of 6 fails. The sign is tested first because a negative count
    // would become huge in the cast. This also bounds the reserve below.
    if (objectCount < 0 || static_cast<size_t>(objectCount) > reader.Remaining() / entrySize)
        return Fail(error, FormatString("the object count %d does not fit in the metadata", objectCount));
    std::vector<std::pair<int, SerializedObjectInfo>>& objects = metadata.m_Objects;
    objects.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        // Cannot run short: the count was checked against the bytes left.
        uint32_t pathID = 0;
        if (metadata.m_LongPathIDs != 0)
        {
            uint64_t widePathID = 0;
            reader.Read(widePathID);
            // Only the low 32 bits are kept, and the order check below works on this narrowed
            // value: two wide IDs with equal low halves fail it as duplicates.
            pathID = static_cast<uint32_t>(widePathID);
        }
        else
        {
            reader.Read(pathID);
        }
        SerializedObjectInfo info;
        reader.Read(info.m_ByteStart);
        reader.Read(info.m_ByteSize);
        reader.Read(info.m_TypeID);
        reader.Read(info.m_ClassID);
        reader.Read(info.m_IsDestroyed);

        // Summed in 64 bits, because two valid 32-bit values can exceed INT32_MAX, such as
        // 2147483000 + 1000.
        const int64_t byteEnd = static_cast<int64_t>(info.m_ByteStart) + info.m_ByteSize;
        // Objects must end at or before the metadata. With metadataOffset 500, start 480 and size
        // 20 pass, while size 21 fails. An object of size 0 is accepted.
        if (info.m_ByteStart < 0 || info.m_ByteSize < 0 || byteEnd > INT32_MAX || byteEnd > metadataOffset)
            return Fail(error, FormatString("object %d (path ID %d) has bytes [%d, %lld) outside the object data, "
                                            "which ends at %u",
                                            i, static_cast<int>(pathID), info.m_ByteStart,
                                            static_cast<long long>(byteEnd), metadataOffset));
        // Lookups binary-search the table: an entry out of order (or twice) could never be found.
        if (!objects.empty() && static_cast<int>(pathID) <= objects.back().first)
            return Fail(error, FormatString("the object table is not sorted by path ID: object %d has path ID %d "
                                            "after path ID %d",
                                            i, static_cast<int>(pathID), objects.back().first));
        objects.push_back(std::make_pair(static_cast<int>(pathID), info));
    }

    int32_t externalCount;
    if (!reader.Read(externalCount))
        return truncated("the external-reference count");
    // The smallest entry: every string takes at least its terminator.
    size_t minimumEntrySize = 1;
    // Version 8 needs at least 1 + 16 + 4 + 1 = 22 bytes per entry, version 5 needs 21, and older
    // versions only the path's terminator.
    if (version >= kFirstVersionWithTrailingString)
        minimumEntrySize += sizeof(GUID::m_Data) + sizeof(int32_t);
    if (version >= kFirstVersionWithAssetPath)
        minimumEntrySize += 1;
    // Guards the allocation below in the same way as the object count. It proves only that minimal
    // entries would fit, so every read in the loop still needs its own check, since longer strings
    // can use up the block.
    if (externalCount < 0 || static_cast<size_t>(externalCount) > reader.Remaining() / minimumEntrySize)
        return Fail(error, FormatString("the external-reference count %d does not fit in the metadata", externalCount));
    metadata.m_Externals.assign(static_cast<size_t>(externalCount), ExternalReference());
    // The asset path comes first and the path name last in the data, unlike the member order of
    // ExternalReference, so the reads must not be rearranged to match the struct.
    for (ExternalReference& external : metadata.m_Externals)
    {
        if (version >= kFirstVersionWithAssetPath && !reader.ReadString(external.m_AssetPath))
            return truncated("an external reference");
        if (version >= kFirstVersionWithTrailingString)
        {
            for (uint32_t& word : external.m_GUID.m_Data)
            {
                if (!reader.Read(word))
                    return truncated("an external reference");
            }
            if (!reader.Read(external.m_Type))
                return truncated("an external reference");
        }
        if (!reader.ReadString(external.m_PathName))
            return truncated("an external reference");
    }

    // The trailing string may be cut or missing at the end of the block; nothing reads it.
    if (version >= kFirstVersionWithTrailingString)
        reader.ReadTrailingString(metadata.m_TrailingString);
    return kSerializedFileParsed;
}

// The context for ReadMemory: a borrowed buffer, which must stay alive for the whole parse.
struct MemoryFile
{
    const uint8_t* m_Bytes;
    size_t m_Size;
};

bool ReadMemory(void* context, uint32_t position, uint8_t* into, uint32_t size)
{
    const MemoryFile& file = *static_cast<const MemoryFile*>(context);
    // The first test keeps the subtraction from wrapping, and comparing with the bytes left avoids
    // a position + size sum that could overflow. In a 10-byte file, position 4 allows up to 6
    // bytes.
    if (position > file.m_Size || size > file.m_Size - position)
        return false;
    // An empty read may come with null pointers, which memcpy does not accept even for zero bytes.
    if (size > 0)
        std::memcpy(into, file.m_Bytes + position, size);
    return true;
}
} // namespace

// Checks the header's sizes against the stream, then loads the metadata as one block and parses it
// from memory, so `read` is called at most twice. Object data is never read, only its ranges are
// checked. `error` is written only for a malformed result.
SerializedFileParseResult ParseSerializedFileMetadata(int64_t streamLength, uint32_t baseOffset,
                                                      SerializedFileReadFunction read, void* context,
                                                      const SerializedFileParseOptions& options,
                                                      SerializedFileMetadata& metadata, std::string& error)
{
    // Clears the results of an earlier parse, since fields that the version lacks are not assigned
    // later.
    metadata = SerializedFileMetadata();
    // The signed 64-bit subtraction goes negative when the base lies beyond the stream, so that
    // case fails here as well.
    if (streamLength - static_cast<int64_t>(baseOffset) < kSerializedFileHeaderSize)
        return Fail(error, FormatString("the stream holds %lld bytes from offset %u, fewer than the %d-byte header",
                                        static_cast<long long>(streamLength), baseOffset, kSerializedFileHeaderSize));

    uint8_t header[kSerializedFileHeaderSize];
    if (!read(context, baseOffset, header, kSerializedFileHeaderSize))
        return Fail(error, "the header could not be read");
    metadata.m_MetadataSize = ReadBigEndian32(header);
    metadata.m_FileSize = ReadBigEndian32(header + 4);
    metadata.m_Version = ReadBigEndian32(header + 8);
    const uint32_t metadataSize = metadata.m_MetadataSize;
    const uint32_t fileSize = metadata.m_FileSize;

    if (metadataSize == kInvalidMetadataSize)
        return Fail(error, "the metadata size is 0xFFFFFFFF");
    // The file must end exactly where the stream does: base 4096 with file size 1000 needs a
    // stream of 5096 bytes. Bytes after the file are refused just like missing ones.
    if (static_cast<int64_t>(baseOffset) + fileSize != streamLength)
        return Fail(error, FormatString("the header's file size %u at offset %u does not match the stream length %lld",
                                        fileSize, baseOffset, static_cast<long long>(streamLength)));
    // Keeps the subtraction that gives metadataOffset from wrapping below zero.
    if (metadataSize > fileSize)
        return Fail(error,
                    FormatString("the metadata size %u is larger than the file size %u", metadataSize, fileSize));
    if (metadata.m_Version == 1 || metadata.m_Version > kSerializedFileVersion)
        return Fail(error, FormatString("unsupported format version %u", metadata.m_Version));
    if (metadataSize == 0)
        return Fail(error, "the metadata block is empty");

    // metadataSize <= fileSize == the bytes present, so this allocation is bounded by the stream.
    const uint32_t metadataOffset = fileSize - metadataSize;
    std::vector<uint8_t> block(metadataSize);
    // The callback takes stream positions, so the base is added here. ParseMetadataBlock gets the
    // offset without it, because the byteStart values it is compared with also count from the
    // base.
    if (!read(context, baseOffset + metadataOffset, block.data(), metadataSize))
        return Fail(error, "the metadata could not be read");
    return ParseMetadataBlock(block, metadataOffset, options, metadata, error);
}

SerializedFileParseResult ParseSerializedFileMetadata(const uint8_t* bytes, size_t size,
                                                      const SerializedFileParseOptions& options,
                                                      SerializedFileMetadata& metadata, std::string& error)
{
    MemoryFile file = {bytes, size};
    // The whole buffer is treated as one file at base 0. `file` can live on the stack because the
    // callback runs only during this call.
    return ParseSerializedFileMetadata(static_cast<int64_t>(size), 0, ReadMemory, &file, options, metadata, error);
}
