// Opening serialized files (header and metadata) and the object-table operations. See
// SerializedFile.h for the threading rules.
#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>

namespace
{
SerializedFile::CreateAndTransferObjectFunction s_CreateAndTransferObject = nullptr;

const uint32_t kInvalidMetadataSize = 0xFFFFFFFF;

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// The one log line of a file that does not open.
bool Reject(const std::string& pathName, const std::string& reason)
{
    ErrorString("Could not open serialized file \"" + pathName + "\": " + reason);
    return false;
}

// A cursor over the little-endian metadata block. Every read checks the bytes left first,
// so a short or lying block fails instead of reading past its end.
class MetadataReader
{
public:
    MetadataReader(const uint8_t* begin, const uint8_t* end) : m_Cursor(begin), m_End(end) {}

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Cursor); }

    bool Read(uint8_t& value) { return ReadLittleEndian(value); }
    bool Read(uint16_t& value) { return ReadLittleEndian(value); }
    bool Read(uint32_t& value) { return ReadLittleEndian(value); }
    bool Read(uint64_t& value) { return ReadLittleEndian(value); }
    bool Read(int32_t& value)
    {
        uint32_t bits;
        if (!ReadLittleEndian(bits))
            return false;
        value = static_cast<int32_t>(bits);
        return true;
    }

    // The bytes up to the next 0 byte; the cursor then moves past it. Fails when the block
    // ends first, so that a cut block is not read as a shorter name.
    bool ReadString(std::string& text)
    {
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
        text.resize(std::strlen(text.c_str()));
        m_Cursor = m_End;
    }

private:
    template <class T> bool ReadLittleEndian(T& value)
    {
        if (Remaining() < sizeof(T))
            return false;
        T result = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            result |= static_cast<T>(static_cast<T>(m_Cursor[i]) << (8 * i));
        value = result;
        m_Cursor += sizeof(T);
        return true;
    }

    const uint8_t* m_Cursor;
    const uint8_t* m_End;
};

bool PathIDLess(const std::pair<int, SerializedFile::ObjectInfo>& entry, int pathID)
{
    return entry.first < pathID;
}
} // namespace

void SerializedFile::SetCreateAndTransferObject(CreateAndTransferObjectFunction function)
{
    s_CreateAndTransferObject = function;
}

SerializedFile::SerializedFile()
    : m_Version(kSerializedFileVersion), m_BaseOffset(0), m_EngineVersion(kSerializedFileEngineVersion),
      m_Endianness(kLittleEndianFile), m_IsDirty(false), m_IsMemoryStream(false), m_IsCachedDownload(false),
      m_Options(0), m_TargetPlatform(-2), m_Cache(nullptr), m_ResourceImages{nullptr, nullptr, nullptr}
{
}

SerializedFile::~SerializedFile()
{
    delete m_Cache;
    for (ResourceImage* image : m_ResourceImages)
        delete image;
}

std::string SerializedFile::GetPathName() const
{
    return m_Cache != nullptr ? m_Cache->GetPathName() : std::string();
}

bool SerializedFile::InitializeRead(const std::string& pathName, ResourceImage* resourceImages[kResourceImageCount],
                                    int cacheBlockSize, int cacheBlockCount, uint32_t options)
{
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        delete m_ResourceImages[i];
        m_ResourceImages[i] = resourceImages != nullptr ? resourceImages[i] : nullptr;
    }
    ORVIK_ASSERT(m_Cache == nullptr);
    delete m_Cache;
    m_Cache = new FileCacherRead(pathName, cacheBlockSize, cacheBlockCount);
    return Init(m_Cache->GetPathName(), options);
}

bool SerializedFile::InitializeMemory(const std::string& pathName, const std::vector<uint8_t*>& blocks,
                                      uint32_t baseOffset, int streamLength, uint32_t options)
{
    m_IsMemoryStream = true;
    m_BaseOffset = baseOffset;
    ORVIK_ASSERT(m_Cache == nullptr);
    delete m_Cache;
    m_Cache = new MemoryCacherReadBlocks(blocks, streamLength);
    return Init(pathName, options);
}

bool SerializedFile::Init(const std::string& pathName, uint32_t options)
{
    m_Version = kSerializedFileVersion;
    m_EngineVersion = kSerializedFileEngineVersion;
    m_Options = options | kOptionSerializedFile;
    m_Endianness = (options & kOptionSwapEndian) ? kBigEndianFile : kLittleEndianFile;
    return ReadHeader(pathName);
}

bool SerializedFile::ReadHeader(const std::string& pathName)
{
    const int64_t streamLength = m_Cache->GetFileLength();
    if (streamLength - static_cast<int64_t>(m_BaseOffset) < kSerializedFileHeaderSize)
        return Reject(pathName,
                      FormatString("the stream holds %lld bytes from offset %u, fewer than the %d-byte header",
                                   static_cast<long long>(streamLength), m_BaseOffset, kSerializedFileHeaderSize));

    uint8_t header[kSerializedFileHeaderSize];
    if (!ReadFileCache(*m_Cache, header, static_cast<int>(m_BaseOffset), kSerializedFileHeaderSize))
        return Reject(pathName, "the header could not be read");
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);

    if (metadataSize == kInvalidMetadataSize)
        return Reject(pathName, "the metadata size is 0xFFFFFFFF");
    if (static_cast<int64_t>(m_BaseOffset) + fileSize != streamLength)
        return Reject(pathName, FormatString("the header's file size %u at offset %u does not match the stream "
                                             "length %lld",
                                             fileSize, m_BaseOffset, static_cast<long long>(streamLength)));
    if (metadataSize > fileSize)
        return Reject(pathName,
                      FormatString("the metadata size %u is larger than the file size %u", metadataSize, fileSize));
    if (version == 1 || version > kSerializedFileVersion)
        return Reject(pathName, FormatString("unsupported format version %u", version));
    m_Version = static_cast<int>(version);
    if (metadataSize == 0)
        return Reject(pathName, "the metadata block is empty");

    // metadataSize <= fileSize == the bytes present, so this allocation is bounded by the stream.
    const uint32_t metadataOffset = fileSize - metadataSize;
    std::vector<uint8_t> metadata(metadataSize);
    if (!ReadFileCache(*m_Cache, metadata.data(), static_cast<int>(m_BaseOffset + metadataOffset),
                       static_cast<int>(metadataSize)))
        return Reject(pathName, "the metadata could not be read");
    if (metadata[0] == kBigEndianFile)
        return Reject(pathName, "the file is big-endian, which this player cannot read");
    if (metadata[0] != kLittleEndianFile)
        return Reject(pathName, FormatString("invalid endianness byte %u", metadata[0]));
    return ReadMetadata(pathName, metadata, metadataOffset);
}

bool SerializedFile::ReadMetadata(const std::string& pathName, const std::vector<uint8_t>& metadata,
                                  uint32_t metadataOffset)
{
    MetadataReader reader(metadata.data(), metadata.data() + metadata.size());
    const uint32_t version = static_cast<uint32_t>(m_Version);
    auto truncated = [&](const char* field) { return Reject(pathName, std::string("the metadata ends in ") + field); };

    if (!reader.Read(m_Endianness))
        return truncated("the endianness byte");

    m_EngineVersion.clear();
    if (version >= kFirstVersionWithEngineVersion && !reader.ReadString(m_EngineVersion))
        return truncated("the engine version");

    if (version >= kFirstVersionWithTargetPlatform)
    {
        int32_t targetPlatform;
        if (!reader.Read(targetPlatform))
            return truncated("the target platform");
        m_TargetPlatform = targetPlatform;
        if (targetPlatform != kSerializedFileTargetPlatform)
        {
            ErrorString("The file can not be loaded because it was created for another build target that is not "
                        "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                        "target platform that it is used by.");
            return false;
        }
    }

    int32_t typeTreeCount;
    if (!reader.Read(typeTreeCount))
        return truncated("the type-tree count");
    // No type-tree data is parsed: the next field follows the count directly.
    if (typeTreeCount != 0)
        WarningString("Serialized file contains typetree's but the target can't use them. Will ignore typetrees.");

    int32_t longPathIDs = 0;
    if (version >= kFirstVersionWithEngineVersion && !reader.Read(longPathIDs))
        return truncated("the path-ID width");

    int32_t objectCount;
    if (!reader.Read(objectCount))
        return truncated("the object count");
    const size_t entrySize = (longPathIDs != 0 ? 8 : 4) + kObjectEntryBodySize;
    if (objectCount < 0 || static_cast<size_t>(objectCount) > reader.Remaining() / entrySize)
        return Reject(pathName, FormatString("the object count %d does not fit in the metadata", objectCount));
    m_Objects.clear();
    m_Objects.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        // Cannot run short: the count was checked against the bytes left.
        uint32_t pathID = 0;
        if (longPathIDs != 0)
        {
            uint64_t widePathID = 0;
            reader.Read(widePathID);
            pathID = static_cast<uint32_t>(widePathID);
        }
        else
        {
            reader.Read(pathID);
        }
        ObjectInfo info;
        reader.Read(info.m_ByteStart);
        reader.Read(info.m_ByteSize);
        reader.Read(info.m_TypeID);
        reader.Read(info.m_ClassID);
        reader.Read(info.m_IsDestroyed);

        const int64_t byteEnd = static_cast<int64_t>(info.m_ByteStart) + info.m_ByteSize;
        if (info.m_ByteStart < 0 || info.m_ByteSize < 0 || byteEnd > INT32_MAX || byteEnd > metadataOffset)
            return Reject(pathName,
                          FormatString("object %d (path ID %d) has bytes [%d, %lld) outside the object data, which "
                                       "ends at %u",
                                       i, static_cast<int>(pathID), info.m_ByteStart, static_cast<long long>(byteEnd),
                                       metadataOffset));
        // Lookups binary-search the table: an entry out of order (or twice) could never be found.
        if (!m_Objects.empty() && static_cast<int>(pathID) <= m_Objects.back().first)
            return Reject(pathName, FormatString("the object table is not sorted by path ID: object %d has path ID %d "
                                                 "after path ID %d",
                                                 i, static_cast<int>(pathID), m_Objects.back().first));
        m_Objects.push_back(std::make_pair(static_cast<int>(pathID), info));
    }

    if (!m_Objects.empty() && typeTreeCount == 0 && !(m_Options & kOptionBuiltinResources) &&
        m_EngineVersion != kSerializedFileEngineVersion)
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: 1.0.0f1. Actual "
                                 "version: %s.",
                                 GetPathName().c_str(), m_EngineVersion.c_str()));
        return false;
    }

    int32_t externalCount;
    if (!reader.Read(externalCount))
        return truncated("the external-reference count");
    // The smallest entry: every string takes at least its terminator.
    size_t minimumEntrySize = 1;
    if (version >= kFirstVersionWithTrailingString)
        minimumEntrySize += sizeof(GUID::m_Data) + sizeof(int32_t);
    if (version >= kFirstVersionWithAssetPath)
        minimumEntrySize += 1;
    if (externalCount < 0 || static_cast<size_t>(externalCount) > reader.Remaining() / minimumEntrySize)
        return Reject(pathName,
                      FormatString("the external-reference count %d does not fit in the metadata", externalCount));
    m_Externals.assign(static_cast<size_t>(externalCount), ExternalReference());
    for (ExternalReference& external : m_Externals)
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
    m_TrailingString.clear();
    if (version >= kFirstVersionWithTrailingString)
        reader.ReadTrailingString(m_TrailingString);
    return true;
}

SerializedFile::ObjectMap::iterator SerializedFile::LowerBound(int pathID)
{
    return std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, PathIDLess);
}

SerializedFile::ObjectMap::const_iterator SerializedFile::Find(int pathID) const
{
    ObjectMap::const_iterator found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, PathIDLess);
    return found != m_Objects.end() && found->first == pathID ? found : m_Objects.end();
}

void SerializedFile::ReadObject(int pathID, int instanceID, int creationMode, bool isPersistent,
                                bool& didTypeTreeChange, Object*& object)
{
    ObjectMap::const_iterator found = Find(pathID);
    if (found == m_Objects.end() || found->second.m_IsDestroyed != 0)
        return;
    if (s_CreateAndTransferObject == nullptr)
    {
        AssertString("No create-and-transfer step is connected to SerializedFile::ReadObject");
        return;
    }

    const ObjectInfo& info = found->second;
    const bool bigEndian = m_Endianness != kLittleEndianFile;
    ObjectReadRequest request;
    request.m_ClassID = static_cast<int16_t>(info.m_ClassID);
    request.m_InstanceID = instanceID;
    request.m_CreationMode = creationMode;
    request.m_IsPersistent = isPersistent;
    request.m_Cache = m_Cache;
    // The table check at open keeps byteStart + byteSize inside the stream.
    request.m_ByteStart = m_BaseOffset + static_cast<uint32_t>(info.m_ByteStart);
    request.m_ByteSize = static_cast<uint32_t>(info.m_ByteSize);
    request.m_ResourceImages = bigEndian ? nullptr : m_ResourceImages;
    request.m_Flags = m_Options | kOptionFileReferences;
    if (bigEndian)
        request.m_Flags |= kOptionSwapEndian;
    if (creationMode == 1)
        request.m_Flags |= kOptionLoaderThread;

    uint32_t endPosition = 0;
    if (!s_CreateAndTransferObject(request, object, endPosition))
        return;
    if (endPosition - request.m_ByteStart != request.m_ByteSize)
        AssertString("position - byteStart != info.byteSize");
    didTypeTreeChange = false;
}

bool SerializedFile::IsAvailable(int pathID) const
{
    ObjectMap::const_iterator found = Find(pathID);
    return found != m_Objects.end() && found->second.m_IsDestroyed == 0;
}

int SerializedFile::GetClassID(int pathID) const
{
    ObjectMap::const_iterator found = Find(pathID);
    ORVIK_ASSERT(found != m_Objects.end());
    return found != m_Objects.end() ? found->second.m_ClassID : -1;
}

void SerializedFile::GetAllFileIDs(std::vector<int>& pathIDs, ClassIDPredicate isRegisteredWithFactory) const
{
    for (const std::pair<int, ObjectInfo>& entry : m_Objects)
    {
        if (entry.second.m_IsDestroyed == 0 && isRegisteredWithFactory(entry.second.m_ClassID))
            pathIDs.push_back(entry.first);
    }
}

int SerializedFile::GetHighestID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().first;
}

bool SerializedFile::DestroyObject(int pathID)
{
    m_IsDirty = true;
    ObjectMap::iterator found = LowerBound(pathID);
    if (found != m_Objects.end() && found->first == pathID)
    {
        found->second.m_IsDestroyed = 1;
        return true;
    }
    ObjectInfo destroyed = {0, 0, 0, 0, 1};
    m_Objects.insert(found, std::make_pair(pathID, destroyed));
    return false;
}

void SerializedFile::AddExternalReference(const ExternalReference& reference)
{
    m_Externals.push_back(reference);
}
