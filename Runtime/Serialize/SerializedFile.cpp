// Opening serialized files (header and metadata through the shared parser, then this player's
// checks) and the object-table operations. See SerializedFile.h for the threading rules.
#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFileMetadata.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace
{
// Starts null and is shared by all instances; ReadObject tests it on each call that finds a live
// entry, so a file can be opened and queried before a function is connected.
SerializedFile::CreateAndTransferObjectFunction s_CreateAndTransferObject = nullptr;

// The one log line of a file that does not open.
bool Reject(const std::string& pathName, const std::string& reason)
{
    // Logs and answers false in one step, so a failing check can simply return this call.
    ErrorString("Could not open serialized file \"" + pathName + "\": " + reason);
    return false;
}

// Adapts the block cache to the parser's read callback. The context must have been passed as a
// CacheBase*, because only that exact pointer type survives the round trip through void*. The
// parser checks its ranges against GetFileLength before asking, so no check is repeated here.
bool ReadFromCache(void* context, uint32_t position, uint8_t* into, uint32_t size)
{
    return ReadFileCache(*static_cast<CacheBase*>(context), into, static_cast<int>(position), static_cast<int>(size));
}

// Compares an entry with a bare path ID, in the argument order std::lower_bound needs, so a lookup
// builds no dummy entry.
bool PathIDLess(const std::pair<int, SerializedFile::ObjectInfo>& entry, int pathID)
{
    return entry.first < pathID;
}
} // namespace

void SerializedFile::SetCreateAndTransferObject(CreateAndTransferObjectFunction function)
{
    s_CreateAndTransferObject = function;
}

// The cache and images start null because the destructor and both initializers delete whatever
// these pointers hold.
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
    // Images are taken over before anything can fail, so the destructor frees them even when
    // opening does not succeed. A null array leaves every slot null.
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
    // Table offsets count from this base, and ReadObject adds it back: with base 4096, an entry
    // whose byteStart is 100 is read from stream position 4196.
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
    // The caller's bits are kept for the file's whole life and passed on with every object read.
    m_Options = options | kOptionSerializedFile;
    // Provisional: ReadHeader replaces it with the byte order the metadata names.
    m_Endianness = (options & kOptionSwapEndian) ? kBigEndianFile : kLittleEndianFile;
    return ReadHeader(pathName);
}

bool SerializedFile::ReadHeader(const std::string& pathName)
{
    SerializedFileMetadata metadata;
    SerializedFileParseOptions parseOptions;
    // Makes the parser stop right after the platform field when it differs, so the rest of such a
    // file is never interpreted.
    parseOptions.m_RequiredTargetPlatform = kSerializedFileTargetPlatform;
    std::string reason;
    const SerializedFileParseResult parsed = ParseSerializedFileMetadata(
        m_Cache->GetFileLength(), m_BaseOffset, ReadFromCache, m_Cache, parseOptions, metadata, reason);
    if (parsed == kSerializedFileMalformed)
        return Reject(pathName, reason);
    // These fields are copied before the player's checks, which use them; the object table and
    // externals are moved in only after every check has passed, so a refused file adds no objects.
    m_Version = static_cast<int>(metadata.m_Version);
    m_Endianness = metadata.m_Endianness;
    m_EngineVersion = metadata.m_EngineVersion;
    m_TargetPlatform = metadata.m_TargetPlatform;

    // What suits this player: its build target, its engine version and little-endian objects.
    if (parsed == kSerializedFileForAnotherTarget)
    {
        ErrorString("The file can not be loaded because it was created for another build target that is not "
                    "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                    "target platform that it is used by.");
        return false;
    }
    if (metadata.m_TypeTreeCount != 0)
        WarningString("Serialized file contains typetree's but the target can't use them. Will ignore typetrees.");
    // The engine version matters only when there are objects to read. An empty table, a type-tree
    // count other than zero or the built-in resources option each skip the comparison.
    if (!metadata.m_Objects.empty() && metadata.m_TypeTreeCount == 0 && !(m_Options & kOptionBuiltinResources) &&
        m_EngineVersion != kSerializedFileEngineVersion)
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: 1.0.0f1. Actual "
                                 "version: %s.",
                                 GetPathName().c_str(), m_EngineVersion.c_str()));
        return false;
    }
    // No class reads byte-swapped objects: every object of such a file would come out unread.
    if (m_Endianness == kBigEndianFile)
        return Reject(pathName, "the file is big-endian, which this player cannot read");
    m_Objects = std::move(metadata.m_Objects);
    m_Externals = std::move(metadata.m_Externals);
    m_TrailingString = std::move(metadata.m_TrailingString);
    return true;
}

// Gives the first entry whose ID is not below pathID, which is also where a new entry belongs.
// With IDs 2, 5 and 9, asking for 6 gives the entry of 9, so callers must compare the ID
// themselves.
SerializedFile::ObjectMap::iterator SerializedFile::LowerBound(int pathID)
{
    return std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, PathIDLess);
}

SerializedFile::ObjectMap::const_iterator SerializedFile::Find(int pathID) const
{
    // Turns a near miss into end(): with IDs 2, 5 and 9, the search for 6 lands on 9 and is
    // answered as absent.
    ObjectMap::const_iterator found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, PathIDLess);
    return found != m_Objects.end() && found->first == pathID ? found : m_Objects.end();
}

void SerializedFile::ReadObject(int pathID, int instanceID, int creationMode, bool isPersistent,
                                bool& didTypeTreeChange, Object*& object)
{
    ObjectMap::const_iterator found = Find(pathID);
    // Every early return leaves both `object` and `didTypeTreeChange` as the caller set them, so
    // the caller must initialise them.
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
    // The table stores the ID unsigned; the cast restores the sign, so 0xFFFF reaches the creation
    // step as -1.
    request.m_ClassID = static_cast<int16_t>(info.m_ClassID);
    request.m_InstanceID = instanceID;
    request.m_CreationMode = creationMode;
    request.m_IsPersistent = isPersistent;
    request.m_Cache = m_Cache;
    // The table check at open keeps byteStart + byteSize inside the stream.
    request.m_ByteStart = m_BaseOffset + static_cast<uint32_t>(info.m_ByteStart);
    request.m_ByteSize = static_cast<uint32_t>(info.m_ByteSize);
    request.m_ResourceImages = bigEndian ? nullptr : m_ResourceImages;
    // The per-read bits go into the request only; m_Options stays the same for the next read.
    request.m_Flags = m_Options | kOptionFileReferences;
    if (bigEndian)
        request.m_Flags |= kOptionSwapEndian;
    if (creationMode == 1)
        request.m_Flags |= kOptionLoaderThread;

    uint32_t endPosition = 0;
    if (!s_CreateAndTransferObject(request, object, endPosition))
        return;
    // Both positions are absolute: start 4196 and size 40 must end at 4236. The subtraction is
    // unsigned, so an end before the start wraps to a large number and is reported too.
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
    // A destroyed entry still answers with its stored class ID, which is 0 for one that
    // DestroyObject inserted.
    return found != m_Objects.end() ? found->second.m_ClassID : -1;
}

void SerializedFile::GetAllFileIDs(std::vector<int>& pathIDs, ClassIDPredicate isRegisteredWithFactory) const
{
    // Appends without clearing, so IDs already in the vector stay. The predicate is called only
    // for live entries.
    for (const std::pair<int, ObjectInfo>& entry : m_Objects)
    {
        if (entry.second.m_IsDestroyed == 0 && isRegisteredWithFactory(entry.second.m_ClassID))
            pathIDs.push_back(entry.first);
    }
}

int SerializedFile::GetHighestID() const
{
    // The ascending order makes the last entry the highest. Destroyed entries count too, so their
    // IDs still raise the result.
    return m_Objects.empty() ? 0 : m_Objects.back().first;
}

bool SerializedFile::DestroyObject(int pathID)
{
    // Set before the lookup, so the file becomes dirty even when the path ID was absent.
    m_IsDirty = true;
    ObjectMap::iterator found = LowerBound(pathID);
    if (found != m_Objects.end() && found->first == pathID)
    {
        // The entry stays in the table and only changes its mark, so no other entry moves.
        found->second.m_IsDestroyed = 1;
        return true;
    }
    ObjectInfo destroyed = {0, 0, 0, 0, 1};
    // `found` is the lower bound, so inserting there keeps the order the binary searches rely on:
    // destroying 5 in a table of 2 and 9 puts it between them. The insertion invalidates iterators
    // and references into the table.
    m_Objects.insert(found, std::make_pair(pathID, destroyed));
    return false;
}

void SerializedFile::AddExternalReference(const ExternalReference& reference)
{
    // Appending keeps the file IDs of earlier externals valid; after two existing entries the new
    // one is reached as m_FileID 3.
    m_Externals.push_back(reference);
}
