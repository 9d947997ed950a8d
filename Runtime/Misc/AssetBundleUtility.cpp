// Asset-bundle extraction, background loads from a bundle, and unloading a bundle's file.
// Main thread.
#include "Runtime/Misc/AssetBundleUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace
{
// The bundle object of a bundle's first file.
const int kAssetBundlePathID = 1;

void (*s_KeepBundle)(Object& bundle) = nullptr;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

void LogWithUrl(const char* format, const char* url)
{
    const std::string text = url;
    std::vector<char> line(std::char_traits<char>::length(format) + text.size() + 1);
    std::snprintf(line.data(), line.size(), format, text.c_str());
    ErrorString(line.data());
}

// A directory name a bundle may register: a level or bundle file name that stays a plain path
// inside the data folder (no empty, "." or ".." part, not absolute).
bool IsBundleFileName(const std::string& name)
{
    if (!StartsWith(name, "BuildPlayer-") && !StartsWith(name, "CustomAssetBundle"))
        return false;
    for (size_t start = 0; start <= name.size();)
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Whether the name is one of the player's own files: anything at its place in the data folder
// (after remapping), in any letter case, since streams are named ignoring case.
bool IsPlayerFile(PersistentManager& persistentManager, const std::string& name)
{
    const std::string path = persistentManager.RemapToAbsolutePath(name);
    struct stat info;
    if (lstat(path.c_str(), &info) == 0)
        return true;
    std::set<std::string> siblings;
    if (!ListDirectory(ParentPath(path), siblings))
        return false;
    const std::string leaf = LastPathComponent(path);
    for (const std::string& sibling : siblings)
    {
        if (CompareIgnoreCase(LastPathComponent(sibling).c_str(), leaf.c_str()) == 0)
            return true;
    }
    return false;
}

PreloadLevelOperation* NewFinishedOperation()
{
    PreloadLevelOperation* operation =
        new PreloadLevelOperation("", "", -1, PreloadLevelOperation::kLoadAssetBundle, false);
    operation->MarkFinished();
    return operation;
}
} // namespace

AssetBundle* ExtractAssetBundle(WWW& download)
{
    if (!download.HasDownloaded())
        return nullptr;
    download.WaitForWebStream();
    // Cached requests would answer the bundle of the download cache, which this platform does not
    // keep: they never reach here with data.
    if (download.GetType() == WWW::kCachedRequest)
        return nullptr;

    OrvikWebStream* stream = download.GetWebStream();
    if (stream == nullptr)
    {
        ErrorString("Failed to load asset bundle");
        return nullptr;
    }
    const CompressedFileStream& decompressor = stream->GetDecompressor();
    const CompressedFileStream::Directory& directory = decompressor.GetDirectory();
    if (directory.empty())
    {
        ErrorString("The orvik3d file is not a valid asset bundle.");
        return nullptr;
    }
    if (AssetBundle* existing = PPtr<AssetBundle>::FromInstanceID(stream->GetAssetBundleInstanceID()))
        return existing;
    const std::string& firstName = directory.begin()->first;
    // Every file becomes a stream of the persistent manager under its name, and unloading the
    // bundle unloads every object of those streams: a name must not reach the player's own
    // files. Streams are named ignoring case, so names equal but for case are one file.
    std::set<std::string> lowerNames;
    for (const CompressedFileStream::Directory::value_type& file : directory)
    {
        if (!IsBundleFileName(file.first) || !lowerNames.insert(ToLowerString(file.first)).second)
        {
            ErrorString("The orvik3d file is not a valid asset bundle.");
            return nullptr;
        }
    }

    PersistentManager& persistentManager = GetPersistentManager();
    persistentManager.Lock();
    for (const CompressedFileStream::Directory::value_type& file : directory)
    {
        if (IsPlayerFile(persistentManager, file.first))
        {
            persistentManager.Unlock();
            LogWithUrl("The asset bundle '%s' can't be loaded because it holds a file of the same name as a file of "
                       "the player",
                       download.GetUrl().c_str());
            return nullptr;
        }
        if (persistentManager.IsStreamLoaded(file.first))
        {
            persistentManager.Unlock();
            LogWithUrl("The asset bundle '%s' can't be loaded because another asset bundle with the same files are "
                       "already loaded",
                       download.GetUrl().c_str());
            return nullptr;
        }
    }
    std::vector<std::string> registered;
    // Files registered by a failed extraction would read from blocks that go with the stream.
    auto unregister = [&]
    {
        for (const std::string& name : registered)
        {
            persistentManager.ForgetObjectsOfFile(name);
            persistentManager.UnloadStream(name);
        }
    };
    for (const CompressedFileStream::Directory::value_type& file : directory)
    {
        const WebStreamFileEntry& entry = file.second;
        // The file's bytes run from its offset to its end in the decoded data.
        if (!persistentManager.LoadMemoryStream(file.first, *entry.blocks, entry.offset, int(entry.end)))
        {
            unregister();
            persistentManager.Unlock();
            LogWithUrl("The asset bundle '%s' can't be loaded because it was not built with the right version or "
                       "build target.",
                       download.GetUrl().c_str());
            return nullptr;
        }
        registered.push_back(file.first);
    }
    persistentManager.Unlock();

    AssetBundle* bundle = nullptr;
    if (persistentManager.GetClassIDFromPathAndFileID(firstName, kAssetBundlePathID) == kClassIDAssetBundle)
        bundle = PPtr<AssetBundle>::FromInstanceID(
            persistentManager.GetInstanceIDFromPathAndFileID(firstName, kAssetBundlePathID));
    const bool made = bundle == nullptr;
    if (made)
    {
        // A stream of levels has no bundle object: an empty one owns its files.
        bundle =
            static_cast<AssetBundle*>(CreateObjectFromClassId(kClassIDAssetBundle, 0, nullptr, kCreateObjectDefault));
        if (bundle == nullptr)
        {
            unregister();
            ErrorString("Failed to load asset bundle");
            return nullptr;
        }
        bundle->Reset();
    }
    bundle->SetWebStream(stream);
    stream->SetAssetBundleInstanceID(bundle->GetInstanceID());
    if (made)
        bundle->AfterLoad(kAfterLoadMadeByCode);
    if (IsWorldPlaying() && s_KeepBundle != nullptr)
        s_KeepBundle(*bundle);
    return bundle;
}

void SetAssetBundleKeeper(void (*keep)(Object& bundle))
{
    s_KeepBundle = keep;
}

AsyncOperation* LoadAssetBundleAsync(AssetBundle& bundle, const std::string& name)
{
    AssetInfo info = bundle.GetMainAsset();
    if (!name.empty())
    {
        const AssetBundle::Range range = bundle.GetPathRange(name);
        if (range.first == range.second)
            return NewFinishedOperation();
        info = range.first->second;
    }
    if (LookupObjectByInstanceId(info.asset.GetInstanceID()) != nullptr || info.preloadSize <= 0)
        return NewFinishedOperation();

    // A slice reaching past the table (a damaged file) loads what lies inside it.
    const std::vector<PPtr<Object>>& table = bundle.GetPreloadTable();
    std::vector<int> preload;
    for (int64_t i = info.preloadIndex; i < int64_t(info.preloadIndex) + info.preloadSize; ++i)
    {
        if (i >= 0 && i < int64_t(table.size()))
            preload.push_back(table[size_t(i)].GetInstanceID());
    }
    PreloadLevelOperation* operation =
        new PreloadLevelOperation("", "", -1, PreloadLevelOperation::kLoadAssetBundle, false);
    operation->SetPreloadList(preload);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void UnloadAssetBundle(const std::string& path)
{
    PersistentManager& persistentManager = GetPersistentManager();
    std::set<int> loaded;
    persistentManager.GetLoadedInstanceIDsAtPath(path, loaded);
    BulkObjectDeletion deletion;
    for (int instanceID : loaded)
    {
        // Deleting one object may delete others of the set (a game object's components).
        if (Object* object = LookupObjectByInstanceIdNoLock(instanceID))
            deletion.Delete(object);
    }
    deletion.Finish();
    loaded.clear();
    persistentManager.GetLoadedInstanceIDsAtPath(path, loaded);
    if (!loaded.empty())
        ErrorString("UnloadAssetBundle failed");
    persistentManager.ForgetObjectsOfFile(path);
}
