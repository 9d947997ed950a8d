// Dumping serialized files. See DataDump.h.
#include "tools/databuild/DataDump.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFileMetadata.h"
#include "tools/databuild/ScriptAssembly.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using json = nlohmann::ordered_json;

namespace
{
// Turns a serialized file into a JSON document that names objects by class and path ID.
// DumpSerializedFile parses the header and object table, indexes the classes by path ID, then
// decodes each object through its class's type tree, with DumpReferences writing the references it
// meets. A behaviour that does not decode fully gets a second pass with the tree of its script
// class, found through the m_Script field of the first pass. Bytes that still do not decode are
// kept as hex and reported as a warning.
std::string DumpName(int classID, int pathID)
{
    return ClassIdToName(classID) + "#" + std::to_string(pathID);
}

// References as the content writes them: names for objects of this file, the external's path
// name and the path ID for the others.
class DumpReferences : public ReferenceCodec
{
public:
    // Copies the file name but keeps references to the map and the externals, so both must outlive
    // this object.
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
        // File 0 with path 0 is the null reference; file 0 with any other path ID means this same
        // file.
        if (fileID == 0 && pathID == 0)
            return nullptr;
        if (fileID == 0)
        {
            // Path ID 5 of a class named "Mesh" becomes "Mesh#5", the same text the object's own
            // "name" entry gets. An ID that is not in the table has no class to name, so it is
            // written as file and path ID.
            std::map<int, int>::const_iterator found = m_ClassByPathID.find(pathID);
            if (found != m_ClassByPathID.end())
                return DumpName(found->second, pathID);
            return {{"file", m_FileName}, {"pathID", pathID}};
        }
        // File IDs count from 1, because 0 is the file itself: file ID 1 is m_Externals[0].
        // Negative IDs and IDs beyond the list fall through to the last return.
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

// The header and metadata of a file held in memory. Its objects are decoded as little-endian
// bytes, so a big-endian file is refused here.
bool ParseDumpedFile(const std::vector<uint8_t>& bytes, SerializedFileMetadata& metadata, std::string& error)
{
    if (ParseSerializedFileMetadata(bytes.data(), bytes.size(), SerializedFileParseOptions(), metadata, error) !=
        kSerializedFileParsed)
        return false;
    if (metadata.m_Endianness == kBigEndianFile)
    {
        error = "the file is big-endian; its objects cannot be decoded";
        return false;
    }
    return true;
}

// The full class name ("Ns.Class") of the script asset at (file, path ID), the file being one of
// the Data folder's; "" when it cannot be read.
std::string ReadScriptClassName(const std::filesystem::path& file, int pathID, ClassTypeTrees& trees)
{
    // A file that does not open yields an empty vector here, and it is left to the parse below to
    // refuse it.
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SerializedFileMetadata metadata;
    std::string problem;
    if (!ParseDumpedFile(bytes, metadata, problem))
        return std::string();
    // Points into metadata.m_Objects, so metadata must stay alive and unchanged until the fields
    // are decoded.
    const SerializedObjectInfo* found = nullptr;
    for (const std::pair<int, SerializedObjectInfo>& entry : metadata.m_Objects)
    {
        if (entry.first == pathID)
            found = &entry.second;
    }
    const ClassTypeTrees::Entry* tree = trees.Find(kClassIDMonoScript, problem);
    // The class is checked before decoding because the path ID comes from a reference and may
    // point at an object of another class, whose bytes would not fit this tree.
    if (found == nullptr || static_cast<int16_t>(found->m_ClassID) != kClassIDMonoScript || tree == nullptr)
        return std::string();
    // Only two strings of the script asset are wanted, so any references in it can decode to null.
    class NoReferences : public ReferenceCodec
    {
    public:
        bool Encode(const json&, const std::string&, int32_t&, int32_t&, std::string&) override { return false; }
        json Decode(int32_t, int32_t) override { return nullptr; }
    } references;
    json fields;
    if (!DecodeObjectFields(tree->m_Tree, bytes.data() + found->m_ByteStart, found->m_ByteSize, references, fields,
                            problem))
        return std::string();
    const std::string className = fields.value("m_ClassName", std::string());
    const std::string nameSpace = fields.value("m_Namespace", std::string());
    // Namespace "Game" and class "Player" give "Game.Player"; with no namespace the result is just
    // "Player", without a leading dot.
    return nameSpace.empty() ? className : nameSpace + "." + className;
}

// The type tree of a behaviour whose engine fields decoded into `fields`: its script class's,
// from the Data folder's Managed/ assemblies; null when the script or its class is not found
// (the object then decodes as far as the engine fields go).
const ClassTypeTrees::Entry* FindBehaviourTree(const std::filesystem::path& dataFile, const json& fields,
                                               ClassTypeTrees& trees, std::string& problem)
{
    // Reads the reference in the two forms DumpReferences::Decode writes: a name string for this
    // file, or an object with file and path ID for another. A missing or null m_Script matches
    // neither and ends in the null return.
    const json script = fields.value("m_Script", json());
    std::filesystem::path scriptFile;
    int pathID = 0;
    if (script.is_string())
    {
        // "MonoScript#<path ID>" in this file.
        const std::string& name = script.get_ref<const std::string&>();
        // The number follows the last '#', so "MonoScript#42" gives 42. Text that is no number
        // gives 0 from atoi.
        const size_t hash = name.rfind('#');
        if (hash == std::string::npos)
            return nullptr;
        pathID = std::atoi(name.c_str() + hash + 1);
        scriptFile = dataFile;
    }
    else if (script.is_object() && script.contains("file") && script["file"].is_string() && script.contains("pathID"))
    {
        // Only files of the same Data folder: the external's own folder part is not followed.
        scriptFile = dataFile.parent_path() / std::filesystem::path(script["file"].get<std::string>()).filename();
        pathID = script["pathID"].get<int>();
    }
    else
        return nullptr;
    const std::string className = ReadScriptClassName(scriptFile, pathID, trees);
    if (className.empty())
        return nullptr;
    // The assemblies are started before FindScript looks for the class in them. This comes after
    // the name lookup, so a behaviour whose script cannot be read never gets as far as the Managed
    // folder.
    if (!ScriptAssembly::StartScripts((dataFile.parent_path() / "Managed").string(), problem))
        return nullptr;
    return trees.FindScript(className, problem);
}
} // namespace

// An unreadable or unparsable file returns false before the document is touched. From there on
// nothing returns false: an object that does not decode only adds a warning and an "undecoded"
// entry.
bool DumpSerializedFile(const std::string& path, ClassTypeTrees& trees, json& document,
                        std::vector<std::string>& warnings, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream neither good nor at its end, which is what this test
    // catches.
    if (!in.good() && !in.eof())
    {
        error = path + ": cannot be read";
        return false;
    }
    const std::string fault = path + ": ";
    SerializedFileMetadata file;
    if (!ParseDumpedFile(bytes, file, error))
    {
        error = fault + error;
        return false;
    }

    // Filled completely before any object is decoded, because an object may refer to one that
    // comes later in the table.
    std::map<int, int> classByPathID;
    for (const std::pair<int, SerializedObjectInfo>& entry : file.m_Objects)
        classByPathID[entry.first] = static_cast<int16_t>(entry.second.m_ClassID);
    json externals = json::array();
    for (const ExternalReference& reference : file.m_Externals)
        externals.push_back({{"pathName", reference.m_PathName},
                             {"type", reference.m_Type},
                             {"guid", GUIDToString(reference.m_GUID)},
                             {"assetPath", reference.m_AssetPath}});
    document = json::object();
    document["file"] = {
        {"header", {{"metadataSize", file.m_MetadataSize}, {"fileSize", file.m_FileSize}, {"version", file.m_Version}}},
        {"metadata",
         {{"endianness", file.m_Endianness},
          {"engineVersion", file.m_EngineVersion},
          {"targetPlatform", file.m_TargetPlatform},
          {"typeTreeCount", file.m_TypeTreeCount},
          {"longPathIDs", file.m_LongPathIDs},
          {"objectCount", file.m_Objects.size()},
          {"trailingString", file.m_TrailingString}}},
        {"externals", externals},
    };
    // Only the file name is passed, without its folder, so references to path IDs missing from the
    // table carry the bare name.
    DumpReferences references(std::filesystem::path(path).filename().string(), classByPathID, file.m_Externals);
    json objects = json::array();
    for (const std::pair<int, SerializedObjectInfo>& row : file.m_Objects)
    {
        const int pathID = row.first;
        const SerializedObjectInfo& entry = row.second;
        // The class ID is narrowed to a signed 16-bit value for lookups and names, as in
        // classByPathID, so 65535 becomes -1. The "table" entry keeps the value as stored.
        const int classID = static_cast<int16_t>(entry.m_ClassID);
        const uint8_t* objectBytes = bytes.data() + entry.m_ByteStart;
        const size_t objectSize = static_cast<size_t>(entry.m_ByteSize);
        std::string problem;
        const ClassTypeTrees::Entry* tree = trees.Find(classID, problem);
        json fields = json::object();
        size_t decodedSize = 0;
        // On a partial decode, fields holds what was read and decodedSize says where reading
        // stopped. With no tree for the class both keep their initial values, so the whole object
        // ends up under "undecoded".
        bool decoded = tree != nullptr && DecodeObjectFieldsPartially(tree->m_Tree, objectBytes, objectSize, references,
                                                                      fields, decodedSize, problem);
        // A behaviour's script fields follow its engine fields.
        if (!decoded && classID == kClassIDMonoBehaviour)
        {
            std::string scriptProblem;
            // Needs the m_Script field that the first pass left in fields. Its own problem text
            // goes to a separate string, so when no script tree is found the warning still tells
            // why the first pass stopped.
            if (const ClassTypeTrees::Entry* script = FindBehaviourTree(path, fields, trees, scriptProblem))
            {
                json scriptFields = json::object();
                size_t scriptSize = 0;
                // Starts again at the object's first byte, since the script class's tree covers
                // the engine fields as well as the script's own.
                if (DecodeObjectFieldsPartially(script->m_Tree, objectBytes, objectSize, references, scriptFields,
                                                scriptSize, problem))
                {
                    // Fields and size are replaced together, and only after a full decode.
                    // Otherwise the first pass's pair stays, so that "undecoded" begins exactly
                    // where the shown fields end.
                    fields = std::move(scriptFields);
                    decodedSize = scriptSize;
                    decoded = true;
                }
            }
        }
        if (!decoded)
            warnings.push_back(fault + "object " + std::to_string(pathID) + " (" + DumpName(classID, pathID) +
                               "): " + problem + "; its bytes from " + std::to_string(decodedSize) +
                               " on are shown under \"undecoded\"");
        // Pushed before the path ID test below, so objects.size() is by then this object's place
        // counted from 1. The third object gets no "pathID" when its ID is 3, but does when it is
        // 9.
        objects.push_back({{"class", ClassIdToName(classID)},
                           {"name", DumpName(classID, pathID)},
                           {"table",
                            {{"pathID", pathID},
                             {"byteStart", entry.m_ByteStart},
                             {"byteSize", entry.m_ByteSize},
                             {"typeID", entry.m_TypeID},
                             {"classID", entry.m_ClassID},
                             {"isDestroyed", entry.m_IsDestroyed}}},
                           {"fields", fields}});
        // A path ID the build would not give by order was pinned: a rebuild pins it again.
        if (pathID != static_cast<int>(objects.size()))
            objects.back()["pathID"] = pathID;
        // A 40-byte object whose decoding stopped at 24 gets offset 24 and the remaining 16 bytes
        // in hex.
        if (!decoded)
            objects.back()["undecoded"] = {{"offset", decodedSize},
                                           {"bytes", BytesToHex(objectBytes + decodedSize, objectSize - decodedSize)}};
    }
    document["objects"] = objects;
    return true;
}
