// Dumping serialized files. See DataDump.h.
#include "tools/databuild/DataDump.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using json = nlohmann::ordered_json;

namespace
{
// A bounds-checked little-endian cursor over the metadata.
class Cursor
{
public:
    Cursor(const uint8_t* at, const uint8_t* end) : m_At(at), m_End(end) {}

    template <class T> bool Read(T& value)
    {
        if (static_cast<size_t>(m_End - m_At) < sizeof(T))
            return false;
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= uint64_t(m_At[i]) << (8 * i);
        value = static_cast<T>(bits);
        m_At += sizeof(T);
        return true;
    }
    bool ReadString(std::string& text)
    {
        const void* terminator = std::memchr(m_At, 0, static_cast<size_t>(m_End - m_At));
        if (terminator == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(m_At), static_cast<const uint8_t*>(terminator) - m_At);
        m_At = static_cast<const uint8_t*>(terminator) + 1;
        return true;
    }

    // The last field: the rest of the block, without the terminator when there is one.
    void ReadRest(std::string& text)
    {
        text.assign(reinterpret_cast<const char*>(m_At), static_cast<size_t>(m_End - m_At));
        text.resize(std::strlen(text.c_str()));
        m_At = m_End;
    }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
};

uint32_t BigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

struct TableEntry
{
    int32_t m_PathID;
    int32_t m_ByteStart;
    int32_t m_ByteSize;
    int32_t m_TypeID;
    uint16_t m_ClassID;
    uint16_t m_IsDestroyed;
};

std::string DumpName(int classID, int pathID)
{
    return ClassIdToName(classID) + "#" + std::to_string(pathID);
}

// References as the content writes them: names for objects of this file, the external's path
// name and the path ID for the others.
class DumpReferences : public ReferenceCodec
{
public:
    DumpReferences(const std::string& fileName, const std::map<int, int>& classByPathID,
                   const std::vector<ExternalReference>& externals)
        : m_FileName(fileName), m_ClassByPathID(classByPathID), m_Externals(externals)
    {
    }
    bool Encode(const json&, const std::string&, int32_t&, int32_t&, std::string& error) override
    {
        error = "dump does not encode";
        return false;
    }
    json Decode(int32_t fileID, int32_t pathID) override
    {
        if (fileID == 0 && pathID == 0)
            return nullptr;
        if (fileID == 0)
        {
            std::map<int, int>::const_iterator found = m_ClassByPathID.find(pathID);
            if (found != m_ClassByPathID.end())
                return DumpName(found->second, pathID);
            return {{"file", m_FileName}, {"pathID", pathID}};
        }
        if (fileID > 0 && static_cast<size_t>(fileID) <= m_Externals.size())
            return {{"file", m_Externals[fileID - 1].m_PathName}, {"pathID", pathID}};
        // No such external: kept visible, though the build cannot resolve it.
        return {{"fileID", fileID}, {"pathID", pathID}};
    }

private:
    std::string m_FileName;
    const std::map<int, int>& m_ClassByPathID;
    const std::vector<ExternalReference>& m_Externals;
};
} // namespace

bool DumpSerializedFile(const std::string& path, ClassTypeTrees& trees, json& document, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        error = path + ": cannot be read";
        return false;
    }
    const std::string fault = path + ": ";
    if (bytes.size() < static_cast<size_t>(kSerializedFileHeaderSize))
    {
        error = fault + "shorter than the 12-byte header";
        return false;
    }
    const uint32_t metadataSize = BigEndian32(&bytes[0]);
    const uint32_t fileSize = BigEndian32(&bytes[4]);
    const uint32_t version = BigEndian32(&bytes[8]);
    if (fileSize != bytes.size() || metadataSize > fileSize - kSerializedFileHeaderSize)
    {
        error = fault + "the header's sizes do not match the file's " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    if (version < kFirstVersionWithTrailingString || version > kSerializedFileVersion)
    {
        error = fault + "format version " + std::to_string(version) + "; dump reads versions 5 to 8";
        return false;
    }
    const uint32_t metadataOffset = fileSize - metadataSize;
    Cursor cursor(bytes.data() + metadataOffset, bytes.data() + fileSize);
    json metadata = json::object();
    uint8_t endianness = 0;
    std::string engineVersion;
    uint32_t targetPlatform = 0;
    int32_t typeTreeCount = 0, longPathIDs = 0, objectCount = 0;
    bool ok = cursor.Read(endianness);
    if (ok && endianness != kLittleEndianFile)
    {
        error = fault + "big-endian metadata, which no player reads";
        return false;
    }
    if (ok && version >= kFirstVersionWithEngineVersion)
        ok = cursor.ReadString(engineVersion);
    if (ok && version >= kFirstVersionWithTargetPlatform)
        ok = cursor.Read(targetPlatform);
    ok = ok && cursor.Read(typeTreeCount);
    if (ok && typeTreeCount != 0)
    {
        error = fault + "the file carries type trees, which dump does not read";
        return false;
    }
    if (ok && version >= kFirstVersionWithEngineVersion)
        ok = cursor.Read(longPathIDs);
    ok = ok && cursor.Read(objectCount) && objectCount >= 0;

    std::vector<TableEntry> table;
    std::map<int, int> classByPathID;
    for (int32_t i = 0; ok && i < objectCount; ++i)
    {
        TableEntry entry;
        uint64_t pathID = 0;
        if (longPathIDs)
            ok = cursor.Read(pathID);
        else
        {
            uint32_t shortID = 0;
            ok = cursor.Read(shortID);
            pathID = shortID;
        }
        entry.m_PathID = static_cast<int32_t>(pathID);
        ok = ok && cursor.Read(entry.m_ByteStart) && cursor.Read(entry.m_ByteSize) && cursor.Read(entry.m_TypeID) &&
             cursor.Read(entry.m_ClassID) && cursor.Read(entry.m_IsDestroyed);
        if (ok && (entry.m_ByteStart < 0 || entry.m_ByteSize < 0 ||
                   int64_t(entry.m_ByteStart) + entry.m_ByteSize > int64_t(metadataOffset)))
        {
            error = fault + "object " + std::to_string(entry.m_PathID) + " lies outside the object data";
            return false;
        }
        if (ok)
        {
            table.push_back(entry);
            classByPathID[entry.m_PathID] = static_cast<int16_t>(entry.m_ClassID);
        }
    }
    int32_t externalCount = 0;
    ok = ok && cursor.Read(externalCount) && externalCount >= 0;
    std::vector<ExternalReference> externals;
    json externalsJson = json::array();
    for (int32_t i = 0; ok && i < externalCount; ++i)
    {
        ExternalReference reference;
        if (version >= kFirstVersionWithAssetPath)
            ok = cursor.ReadString(reference.m_AssetPath);
        for (uint32_t& word : reference.m_GUID.m_Data)
            ok = ok && cursor.Read(word);
        ok = ok && cursor.Read(reference.m_Type) && cursor.ReadString(reference.m_PathName);
        if (ok)
        {
            externals.push_back(reference);
            externalsJson.push_back({{"pathName", reference.m_PathName},
                                     {"type", reference.m_Type},
                                     {"guid", GUIDToString(reference.m_GUID)},
                                     {"assetPath", reference.m_AssetPath}});
        }
    }
    std::string trailing;
    if (ok)
        cursor.ReadRest(trailing);
    if (!ok)
    {
        error = fault + "the metadata ends early or holds a negative count";
        return false;
    }

    document = json::object();
    document["file"] = {
        {"header", {{"metadataSize", metadataSize}, {"fileSize", fileSize}, {"version", version}}},
        {"metadata",
         {{"endianness", endianness},
          {"engineVersion", engineVersion},
          {"targetPlatform", targetPlatform},
          {"typeTreeCount", typeTreeCount},
          {"longPathIDs", longPathIDs},
          {"objectCount", objectCount},
          {"trailingString", trailing}}},
        {"externals", externalsJson},
    };
    DumpReferences references(std::filesystem::path(path).filename().string(), classByPathID, externals);
    json objects = json::array();
    for (const TableEntry& entry : table)
    {
        const int classID = static_cast<int16_t>(entry.m_ClassID);
        const std::string where = fault + "object " + std::to_string(entry.m_PathID) + ": ";
        std::string problem;
        const ClassTypeTrees::Entry* tree = trees.Find(classID, problem);
        json fields;
        if (tree == nullptr || !DecodeObjectFields(tree->m_Tree, bytes.data() + entry.m_ByteStart,
                                                   static_cast<size_t>(entry.m_ByteSize), references, fields, problem))
        {
            error = where + problem;
            return false;
        }
        objects.push_back({{"class", ClassIdToName(classID)},
                           {"name", DumpName(classID, entry.m_PathID)},
                           {"table",
                            {{"pathID", entry.m_PathID},
                             {"byteStart", entry.m_ByteStart},
                             {"byteSize", entry.m_ByteSize},
                             {"typeID", entry.m_TypeID},
                             {"classID", entry.m_ClassID},
                             {"isDestroyed", entry.m_IsDestroyed}}},
                           {"fields", fields}});
    }
    document["objects"] = objects;
    return true;
}
