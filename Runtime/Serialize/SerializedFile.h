// SerializedFile: one opened serialized file (layout in SerializedFileFormat.h). Opening
// parses the header and the metadata and keeps the object table and the external
// references; objects are read one at a time on request through a block cache.
//
// Files are outside input: every count, length and offset is checked against the bytes
// present before it is used, and a file that fails a check does not open (one log line
// names the file and the fault). Big-endian files, which no class can read, are refused.
//
// Threads: the persistent manager owns every SerializedFile and calls it only under its
// mutex, from the main thread or the loading thread.
#pragma once

#include "Runtime/Serialize/SerializedFileFormat.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CacheBase;
class Object;
class ResourceImage;

class SerializedFile
{
public:
    typedef SerializedObjectInfo ObjectInfo;
    // Path ID and entry in ascending path-ID order, as the file stores them: a file whose
    // table is not strictly ascending does not open, since lookups are binary searches.
    typedef std::vector<std::pair<int, ObjectInfo>> ObjectMap;

    // The create-and-transfer step of ReadObject: what it needs to produce one object.
    struct ObjectReadRequest
    {
        int m_ClassID; // the entry's class ID as a signed 16-bit value
        int m_InstanceID;
        int m_CreationMode; // 0 main thread, 1 loading thread
        bool m_IsPersistent;
        CacheBase* m_Cache;
        uint32_t m_ByteStart; // absolute position of the object's bytes in the cache
        uint32_t m_ByteSize;
        ResourceImage* const* m_ResourceImages; // kResourceImageCount entries, each may be null
        uint32_t m_Flags;                       // the read visitor's flags: options | kOptionFileReferences, ...
    };
    // Makes the object when `object` is null (class factory, m_ClassID, m_InstanceID,
    // m_CreationMode; when the factory gives nothing it logs "Could not produce class with
    // ID <classID>" and answers false), sets its persistent flag, runs its binary read over
    // [m_ByteStart, m_ByteStart + m_ByteSize) of m_Cache with the resource images and
    // m_Flags, sets hide flags 15 when m_Flags has kOptionBuiltinResources, and stores the
    // visitor's final absolute position in `endPosition`.
    typedef bool (*CreateAndTransferObjectFunction)(const ObjectReadRequest& request, Object*& object,
                                                    uint32_t& endPosition);
    // Connects that step; until a function is connected ReadObject logs an assertion and
    // makes nothing. Set at start-up, before any file is read.
    static void SetCreateAndTransferObject(CreateAndTransferObjectFunction function);

    // Answers whether the class ID is registered with the class factory.
    typedef bool (*ClassIDPredicate)(int classID);

    SerializedFile();
    // Deletes the cache and the resource images.
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Opens a disk file through a FileCacherRead of `cacheBlockCount` blocks of
    // `cacheBlockSize` bytes. Takes ownership of the kResourceImageCount images (each may
    // be null), also when opening fails. False when the file does not open.
    bool InitializeRead(const std::string& pathName, ResourceImage* resourceImages[kResourceImageCount],
                        int cacheBlockSize, int cacheBlockCount, uint32_t options);
    // Opens a file that lives at `baseOffset` in a stream of caller-owned 102400-byte
    // blocks (MemoryCacherReadBlocks), which must outlive this object.
    bool InitializeMemory(const std::string& pathName, const std::vector<uint8_t*>& blocks, uint32_t baseOffset,
                          int streamLength, uint32_t options);

    // Reads one object. Nothing happens for an absent or destroyed path ID. `object` may
    // hold an object to read into; when null, a new object is made and stored there. When
    // the object's bytes do not end where the table says, logs the assertion
    // "position - byteStart != info.byteSize" and keeps the object as read.
    void ReadObject(int pathID, int instanceID, int creationMode, bool isPersistent, bool& didTypeTreeChange,
                    Object*& object);

    // The entry exists and is not destroyed.
    bool IsAvailable(int pathID) const;
    // The entry's class ID; -1 (with an assertion) for an absent path ID, which callers
    // never ask for: they ask IsAvailable first.
    int GetClassID(int pathID) const;
    // Path IDs of the entries that are not destroyed and whose class is registered, in
    // table order.
    void GetAllFileIDs(std::vector<int>& pathIDs, ClassIDPredicate isRegisteredWithFactory) const;
    // The last (highest) path ID of the table, 0 when it is empty.
    int GetHighestID() const;
    // Marks the entry destroyed, inserting a zeroed destroyed entry at its sorted place when
    // there is none; answers whether the entry existed. Sets the dirty flag.
    bool DestroyObject(int pathID);
    void AddExternalReference(const ExternalReference& reference);

    const std::vector<ExternalReference>& GetExternalReferences() const { return m_Externals; }
    int GetVersion() const { return m_Version; }
    const std::string& GetEngineVersion() const { return m_EngineVersion; }
    const std::string& GetTrailingString() const { return m_TrailingString; }
    bool IsMemoryStream() const { return m_IsMemoryStream; }
    bool IsCachedDownload() const { return m_IsCachedDownload; }
    void SetIsCachedDownload(bool cached) { m_IsCachedDownload = cached; }
    bool IsDirty() const { return m_IsDirty; }
    std::string GetPathName() const; // the cache's path name

private:
    // Resets the fields a read sets, then reads the header and the metadata.
    bool Init(const std::string& pathName, uint32_t options);
    // Parses the header and the metadata, then checks the build target and the engine version.
    bool ReadHeader(const std::string& pathName);
    ObjectMap::iterator LowerBound(int pathID);
    ObjectMap::const_iterator Find(int pathID) const;

    int m_Version;
    uint32_t m_BaseOffset;
    std::string m_EngineVersion;
    std::string m_TrailingString;
    ObjectMap m_Objects;
    uint8_t m_Endianness;
    bool m_IsDirty;
    bool m_IsMemoryStream;
    bool m_IsCachedDownload;
    uint32_t m_Options;
    int m_TargetPlatform;
    std::vector<ExternalReference> m_Externals;
    CacheBase* m_Cache;
    ResourceImage* m_ResourceImages[kResourceImageCount];
};
