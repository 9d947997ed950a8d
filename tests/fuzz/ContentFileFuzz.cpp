// Fuzz target: the input as one content file of the data build, built twice: as level 0's
// scene (into "mainData") and as level 0's shared assets. A build either fails with one
// message or succeeds; every file a successful build makes must open with the engine's reader,
// and every object in it must decode through its class's type tree to the last byte.
// Single-threaded, like its callers (libFuzzer and the corpus replay).
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Thread.h"
#include "tools/databuild/ClassTypeTrees.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
const char* const kManifests[] = {
    R"({"levels": [{"scene": ["input.json"]}]})",
    R"({"levels": [{"scene": [], "sharedAssets": ["input.json"]}]})",
};
const int kManifestCount = 2;

struct Folders
{
    std::string m_Scratch;
    std::string m_Content[kManifestCount];
};
Folders s_Folders;

void RemoveScratchFolder()
{
    std::error_code code;
    std::filesystem::remove_all(s_Folders.m_Scratch, code);
}

void WriteText(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out)
        std::abort(); // the scratch folder must be writable
}

// One content folder per manifest in a scratch folder of this process, removed at exit.
const Folders& GetFolders()
{
    static bool s_Made = false;
    if (!s_Made)
    {
        s_Made = true;
        Thread::SetMainThreadID(Thread::CurrentThreadID());
        RegisterClassesForDataBuild();
        char pattern[] = "/tmp/orvik-contentfuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        s_Folders.m_Scratch = pattern;
        std::atexit(RemoveScratchFolder);
        for (int i = 0; i < kManifestCount; ++i)
        {
            s_Folders.m_Content[i] = std::string(pattern) + "/content" + std::to_string(i);
            if (mkdir(s_Folders.m_Content[i].c_str(), 0700) != 0)
                std::abort();
            WriteText(s_Folders.m_Content[i] + "/build.json", kManifests[i], std::strlen(kManifests[i]));
        }
    }
    return s_Folders;
}

// The engine's reader opens the built file and every object decodes.
class AnyReference : public ReferenceCodec
{
public:
    bool Encode(const nlohmann::ordered_json&, const std::string&, int32_t&, int32_t&, std::string&) override
    {
        return false;
    }
    nlohmann::ordered_json Decode(int32_t, int32_t) override { return nullptr; }
};

std::vector<uint8_t>* s_ObjectBytes = nullptr;

bool CaptureObject(const SerializedFile::ObjectReadRequest& request, Object*&, uint32_t& endPosition)
{
    s_ObjectBytes->resize(request.m_ByteSize);
    if (request.m_ByteSize > 0 &&
        !ReadFileCache(*request.m_Cache, s_ObjectBytes->data(), static_cast<int>(request.m_ByteStart),
                       static_cast<int>(request.m_ByteSize)))
        std::abort();
    endPosition = request.m_ByteStart + request.m_ByteSize;
    return true;
}

void CheckBuiltFile(const DataBuild::OutputFile& built, ClassTypeTrees& trees)
{
    std::vector<uint8_t> storage(built.m_Bytes);
    storage.resize((storage.size() / MemoryCacherReadBlocks::kBlockSize + 1) * MemoryCacherReadBlocks::kBlockSize);
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < storage.size(); at += MemoryCacherReadBlocks::kBlockSize)
        blocks.push_back(storage.data() + at);
    SerializedFile file;
    if (!file.InitializeMemory(built.m_Name, blocks, 0, static_cast<int>(built.m_Bytes.size()), 0x100))
        std::abort();
    std::vector<int> pathIDs;
    file.GetAllFileIDs(pathIDs, [](int) { return true; });
    if (pathIDs.size() != built.m_Objects.size())
        std::abort();
    std::vector<uint8_t> bytes;
    s_ObjectBytes = &bytes;
    SerializedFile::SetCreateAndTransferObject(CaptureObject);
    for (int pathID : pathIDs)
    {
        bool changed = false;
        Object* none = nullptr;
        bytes.clear();
        file.ReadObject(pathID, 2 * pathID, 0, true, changed, none);
        std::string error;
        const ClassTypeTrees::Entry* entry = trees.Find(file.GetClassID(pathID), error);
        AnyReference references;
        nlohmann::ordered_json fields;
        if (entry == nullptr ||
            !DecodeObjectFields(entry->m_Tree, bytes.data(), bytes.size(), references, fields, error))
            std::abort();
    }
    SerializedFile::SetCreateAndTransferObject(nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const Folders& folders = GetFolders();
    static ClassTypeTrees s_Trees;
    for (int i = 0; i < kManifestCount; ++i)
    {
        WriteText(folders.m_Content[i] + "/input.json", reinterpret_cast<const char*>(data), size);
        DataBuild build;
        std::string error;
        if (!build.Build(folders.m_Content[i], error))
        {
            // A refusal is one message.
            if (error.empty())
                std::abort();
            continue;
        }
        for (const DataBuild::OutputFile& file : build.GetFiles())
            CheckBuiltFile(file, s_Trees);
    }
    return 0;
}
