// Fuzz target: web streams and the asset bundles made from them. An input that starts with the
// stream signature is a whole download (header, LZMA payload); any other input is the decoded
// data (the directory and the files), compressed and put behind a header of one level, so that
// mutations reach the directory and the files.
//
// Each stream is decoded to its end and asked for its bundle. An accepted bundle has every asset
// of its container, its main asset and its preload table loaded, and is unloaded with its
// objects. Whatever the input, the player's own files stay intact (objects of "mainData", of a
// level that stays open, and of a data-folder file named like a bundle file), a refused bundle
// registers no stream, and none of the stream's files stays registered after the unload.
//
// Single-threaded, like its callers (libFuzzer and the corpus replay); the stream's
// decompression thread runs inside each input.
#include "tests/fuzz/FuzzEngineSetUp.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tests/PackedStreamDownload.h"
#include "tests/WebStreamBuilder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Objects the player owns, by instance ID, and the files they belong to.
std::vector<std::pair<int, Object*>> s_PlayerObjects;
const char* const kPlayerFiles[] = {"mainData", "level1", "CustomAssetBundle-Local"};

// A scratch base folder holding the player's own files, whose objects a bundle must not replace.
void SetUpPlayerFiles()
{
    InstallSerializedObjectCreation();
    char pattern[] = "/tmp/orvik-webstream-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    SetBaseDirectory(pattern);
    new PathNamePersistentManager(0, 2); // lives for the process
    for (const char* name : kPlayerFiles)
    {
        std::ofstream(std::string(pattern) + "/" + name) << "the player's own";
        TextAsset* asset =
            static_cast<TextAsset*>(CreateObjectFromClassId(TextAsset::kClassID, 0, nullptr, kCreateObjectDefault));
        if (!GetPersistentManager().MakeObjectPersistent(asset->GetInstanceID(), name, 1))
            std::abort();
        s_PlayerObjects.push_back(std::make_pair(asset->GetInstanceID(), static_cast<Object*>(asset)));
    }
}

// Dereferencing a reference loads its object from the bundle's files.
void LoadEverything(AssetBundle& bundle)
{
    std::vector<Object*> loaded;
    for (const AssetBundle::Container::value_type& entry : bundle.GetContainer())
    {
        loaded.push_back(entry.second.asset);
        bundle.GetPathRange(entry.first);
    }
    loaded.push_back(bundle.GetMainAsset().asset);
    for (const PPtr<Object>& preload : bundle.GetPreloadTable())
        loaded.push_back(preload);
}

void CheckPlayerObjects()
{
    for (const std::pair<int, Object*>& object : s_PlayerObjects)
    {
        if (LookupObjectByInstanceId(object.first) != object.second)
            std::abort(); // a download reached the player's own objects
    }
}

std::vector<uint8_t> MakeDownload(const uint8_t* data, size_t size)
{
    static const char kSignature[] = "OrvikWeb";
    if (size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0)
        return std::vector<uint8_t>(data, data + size);
    const std::vector<uint8_t> decoded(data, data + size);
    return WebStreamBuilder::MakeStream(WebStreamBuilder::Compress(decoded), uint32_t(decoded.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    SetUpFuzzEngineOnce(SetUpPlayerFiles);
    std::vector<uint8_t> bytes = MakeDownload(data, size);
    if (bytes.empty())
        return 0;

    // Streams open before the input, so that a refused bundle can be seen to add none.
    PackedStreamDownload::Ptr download = PackedStreamDownload::FromBytes("fuzz.orvik3d", std::move(bytes));
    OrvikWebStream* stream = download->GetWebStream();
    std::set<std::string> names;
    std::set<std::string> openBefore;
    if (stream != nullptr)
    {
        download->WaitForWebStream();
        for (const CompressedFileStream::Directory::value_type& file : stream->GetDecompressor().GetDirectory())
        {
            names.insert(file.first);
            if (GetPersistentManager().IsStreamLoaded(file.first))
                openBefore.insert(file.first);
        }
    }

    AssetBundle* bundle = ExtractAssetBundle(*download);
    if (bundle != nullptr)
    {
        if (ExtractAssetBundle(*download) != bundle)
            std::abort(); // the same download gives the same bundle
        LoadEverything(*bundle);
        CheckPlayerObjects();
        bundle->Unload(true);
    }
    CheckPlayerObjects();
    for (const std::string& name : names)
    {
        if (openBefore.count(name) == 0 && GetPersistentManager().IsStreamLoaded(name))
            std::abort(); // a stream outlived its bundle, or a refused bundle left one behind
    }
    download.reset();
    return 0;
}
