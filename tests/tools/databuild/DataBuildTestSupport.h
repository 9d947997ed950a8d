// Test support for the data build: a scratch folder with content written by the test, the
// engine reader's view of a built file (each object's bytes as SerializedFile::ReadObject hands
// them to the create-and-transfer step, decoded through the class's type tree), and the
// round trip through live engine objects.
// Test binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/PersistentObjectLoader.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/databuild/ClassTypeTrees.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/ScriptAssembly.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/orvik-databuild-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(nullptr, made);
        m_Path = made ? made : "/tmp";
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_Path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& relative) const { return m_Path + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::string m_Path;
};

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files below a folder and their bytes (folders map to no bytes).
inline std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] =
            entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : std::vector<uint8_t>();
    return files;
}

// Every object of a serialized file as the engine's reader delivers it.
class ReaderView
{
public:
    struct Object
    {
        int m_PathID;
        int m_ClassID;
        std::vector<uint8_t> m_Bytes;
        nlohmann::ordered_json m_Fields; // references as {"fileID", "pathID"}
    };

    // False when the reader does not open the file or an object does not decode.
    bool Read(const std::string& path, std::vector<ExternalReference>* externals = nullptr)
    {
        RegisterClassesForDataBuild();
        SerializedFile file;
        ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
        if (!file.InitializeRead(path, images, 16384, 2, 0))
            return false;
        if (externals)
            *externals = file.GetExternalReferences();
        m_EngineVersion = file.GetEngineVersion();
        std::vector<int> pathIDs;
        file.GetAllFileIDs(pathIDs, [](int classID) { return FindClassInfo(classID) != nullptr; });
        SerializedFile::SetCreateAndTransferObject(&Capture);
        std::vector<size_t> pending;
        for (int pathID : pathIDs)
        {
            Object object = {pathID, file.GetClassID(pathID), {}, nullptr};
            bool changed = false;
            ::Object* none = nullptr;
            s_Bytes.clear();
            file.ReadObject(pathID, 2 * pathID, 0, true, changed, none);
            object.m_Bytes = s_Bytes;
            std::string error;
            const ClassTypeTrees::Entry* entry = m_Trees.Find(object.m_ClassID, error);
            RawReferences references;
            // A script behaviour's own fields follow its script, which may come later in the file.
            if (object.m_ClassID == kClassIDMonoBehaviour && entry != nullptr &&
                !DecodeObjectFields(entry->m_Tree, object.m_Bytes.data(), object.m_Bytes.size(), references,
                                    object.m_Fields, error))
            {
                size_t decoded = 0;
                DecodeObjectFieldsPartially(entry->m_Tree, object.m_Bytes.data(), object.m_Bytes.size(), references,
                                            object.m_Fields, decoded, error);
                pending.push_back(m_Objects.size());
                m_Objects.push_back(std::move(object));
                continue;
            }
            if (entry == nullptr || !DecodeObjectFields(entry->m_Tree, object.m_Bytes.data(), object.m_Bytes.size(),
                                                        references, object.m_Fields, error))
            {
                ADD_FAILURE() << path << " object " << pathID << ": " << error;
                SerializedFile::SetCreateAndTransferObject(nullptr);
                return false;
            }
            m_Objects.push_back(std::move(object));
        }
        SerializedFile::SetCreateAndTransferObject(nullptr);
        return DecodeScriptFields(path, pending);
    }

    std::vector<Object> m_Objects;
    std::string m_EngineVersion;

private:
    // Behaviours whose fields did not decode as plain behaviours: again with their script's
    // class, from the assemblies in the Data folder's Managed/ (scripts of this file only). One
    // whose script asset sits in another file keeps the plain behaviour's fields (a prefab's
    // game behaviour: its script asset is in the level that brings the scripts).
    bool DecodeScriptFields(const std::string& path, const std::vector<size_t>& pending)
    {
        for (size_t index : pending)
        {
            Object& object = m_Objects[index];
            std::string error;
            const nlohmann::ordered_json script = object.m_Fields.value("m_Script", nlohmann::ordered_json());
            if (script.is_object() && script.value("fileID", 0) != 0)
                continue;
            const Object* asset = nullptr;
            for (const Object& other : m_Objects)
            {
                if (script.is_object() && script.value("fileID", -1) == 0 &&
                    other.m_PathID == script.value("pathID", 0) && other.m_ClassID == kClassIDMonoScript)
                    asset = &other;
            }
            const ClassTypeTrees::Entry* entry = nullptr;
            if (asset != nullptr &&
                ScriptAssembly::StartScripts((std::filesystem::path(path).parent_path() / "Managed").string(), error))
            {
                const std::string nameSpace = asset->m_Fields.value("m_Namespace", std::string());
                const std::string className = asset->m_Fields.value("m_ClassName", std::string());
                entry = m_Trees.FindScript(nameSpace.empty() ? className : nameSpace + "." + className, error);
            }
            RawReferences references;
            object.m_Fields = nlohmann::ordered_json();
            if (entry == nullptr || !DecodeObjectFields(entry->m_Tree, object.m_Bytes.data(), object.m_Bytes.size(),
                                                        references, object.m_Fields, error))
            {
                ADD_FAILURE() << path << " object " << object.m_PathID << ": " << error;
                return false;
            }
        }
        return true;
    }

    class RawReferences : public ReferenceCodec
    {
    public:
        bool Encode(const nlohmann::ordered_json&, const std::string&, int32_t&, int32_t&, std::string&) override
        {
            return false;
        }
        nlohmann::ordered_json Decode(int32_t fileID, int32_t pathID) override
        {
            return {{"fileID", fileID}, {"pathID", pathID}};
        }
    };

    // The create-and-transfer step: takes the object's bytes from the reader's cache.
    static bool Capture(const SerializedFile::ObjectReadRequest& request, ::Object*&, uint32_t& endPosition)
    {
        s_Bytes.resize(request.m_ByteSize);
        if (request.m_ByteSize > 0 &&
            !ReadFileCache(*request.m_Cache, s_Bytes.data(), static_cast<int>(request.m_ByteStart),
                           static_cast<int>(request.m_ByteSize)))
            return false;
        endPosition = request.m_ByteStart + request.m_ByteSize;
        return true;
    }

    static inline std::vector<uint8_t> s_Bytes;
    ClassTypeTrees m_Trees;
};

// A stand-in for the persistent manager while one file is read and written back: (m_FileID,
// m_PathID) and instance IDs map one to one, so references survive the round trip exactly.
class FileReferenceLoader : public PersistentObjectLoader
{
public:
    static constexpr int kBase = 1 << 24;

    FileReferenceLoader() { SetPersistentObjectLoader(this); }
    ~FileReferenceLoader() override { SetPersistentObjectLoader(nullptr); }

    static int ToInstanceID(int fileID, int pathID) { return 2 * (kBase + fileID * 65536 + pathID); }

    ::Object* LoadObject(int) override { return nullptr; }
    ::Object* ReadObjectThreaded(int) override { return nullptr; }
    bool IsObjectAvailable(int) override { return false; }
    void MakeObjectUnpersistent(int, UnpersistMode) override {}
    int FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier) override
    {
        return identifier.localIdentifierInFile == 0
                   ? 0
                   : ToInstanceID(identifier.localSerializedFileIndex, identifier.localIdentifierInFile);
    }
    LocalSerializedObjectIdentifier InstanceIdToFileAndPathId(int instanceID) override
    {
        LocalSerializedObjectIdentifier identifier;
        if (instanceID != 0)
        {
            const int key = instanceID / 2 - kBase;
            identifier.localSerializedFileIndex = key / 65536;
            identifier.localIdentifierInFile = key % 65536;
        }
        return identifier;
    }
};

// Reads every object of the file with the engine's reader into a live object, writes it back
// and expects the file's bytes: the reader saw every field value the build wrote.
inline void ExpectEngineReadsBackEveryObject(const std::string& path)
{
    SCOPED_TRACE(path);
    // A tag manager read registers its tags and layers for the process, and a build writes the
    // registered ones: the built-in set again afterwards, however the read ends.
    struct DefaultTagsAfterwards
    {
        ~DefaultTagsAfterwards() { RegisterDefaultTagsAndLayers(); }
    } defaultTagsAfterwards;
    ReaderView view;
    ASSERT_TRUE(view.Read(path));
    FileReferenceLoader loader;
    InstallSerializedObjectCreation();
    SerializedFile file;
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    ASSERT_TRUE(file.InitializeRead(path, images, 16384, 2, 0));
    ClassTypeTrees trees;
    for (const ReaderView::Object& expected : view.m_Objects)
    {
        ::Object* object = nullptr;
        bool changed = false;
        file.ReadObject(expected.m_PathID, FileReferenceLoader::ToInstanceID(0, expected.m_PathID), 0, true, changed,
                        object);
        ASSERT_NE(nullptr, object) << "path ID " << expected.m_PathID;
        std::vector<uint8_t> written;
        WriteObjectToBuffer(*object, written, kOptionFileReferences);
        // This reader loads no scripts, so a script behaviour reads and writes its engine fields
        // only: those must lead the bytes. Its script fields' round trip is the data build's
        // engine-script test and the managed skin tests.
        const bool scriptFields = expected.m_ClassID == kClassIDMonoBehaviour && expected.m_Fields.size() > 4 &&
                                  written.size() < expected.m_Bytes.size();
        if (scriptFields)
        {
            EXPECT_EQ(std::vector<uint8_t>(expected.m_Bytes.begin(), expected.m_Bytes.begin() + written.size()),
                      written)
                << "path ID " << expected.m_PathID << ": the engine fields";
            DestroyEngineObject(object);
            continue;
        }
        EXPECT_EQ(expected.m_Bytes, written) << "path ID " << expected.m_PathID << " (" << object->GetClassName()
                                             << "), fields " << expected.m_Fields.dump();
        DestroyEngineObject(object);
    }
    SerializedFile::SetCreateAndTransferObject(nullptr);
}
