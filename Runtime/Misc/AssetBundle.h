// AssetBundle: the object that owns a downloaded web stream's files (a bundle of assets, or the
// levels of a streamed game). Its container maps each asset's lower-case path to the asset and
// to the slice of the preload table that lists what loading the asset reads; the main asset is
// kept apart. The bundle holds one reference to its web stream, or a list of the names of the
// files it owns, and lives across level loads.
//
// Threads: the main thread, like every object.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OrvikWebStream;

// One asset of a bundle: its dependencies are the preload table's entries from preloadIndex,
// preloadSize of them.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class AssetBundle : public NamedObject
{
    ORVIK_DECLARE_OBJECT(AssetBundle, NamedObject)

public:
    // Equal paths keep their insertion (file) order.
    typedef std::multimap<std::string, AssetInfo> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

private:
    std::vector<PPtr<Object>> m_PreloadTable; // every asset's dependencies, concatenated
    Container m_Container;                    // lower-case path -> asset
    AssetInfo m_MainAsset;
    ORVIK_DECLARE_TRANSFER(AssetBundle)

public:
    static constexpr int kTypeTreeVersion = 2;
    // Kept across level unloads.
    static constexpr int kHideFlags = 4;

    AssetBundle(BaseAllocator* allocator, ObjectCreationMode mode);

    // The entries whose path equals `name` in lower case (ASCII letters), in container order.
    Range GetPathRange(const std::string& name) const;
    const Container& GetContainer() const { return m_Container; }
    const std::vector<PPtr<Object>>& GetPreloadTable() const { return m_PreloadTable; }
    const AssetInfo& GetMainAsset() const { return m_MainAsset; }

    // Filling a bundle in code (tests): an entry goes after the equal paths, its path as given.
    void AddAsset(const std::string& path, const AssetInfo& info) { m_Container.insert(std::make_pair(path, info)); }
    void SetPreloadTable(const std::vector<PPtr<Object>>& table) { m_PreloadTable = table; }
    void SetMainAsset(const AssetInfo& info) { m_MainAsset = info; }

    // The web stream the bundle's files live in; the bundle holds one reference to it, which a
    // new stream or the bundle's destruction gives back.
    void SetWebStream(OrvikWebStream* stream);
    OrvikWebStream* GetWebStream() const { return m_WebStream; }
    // The names of the bundle's files when they do not live in a web stream of memory blocks.
    void SetFileNames(const std::vector<std::string>& names);
    const std::vector<std::string>* GetFileNames() const { return m_FileNames.get(); }

    // Unloads the bundle's files, with every object loaded from them when `unloadLoadedObjects`;
    // otherwise the loaded objects stay alive, no longer tied to the files. Destroys the bundle.
    void Unload(bool unloadLoadedObjects);

    void Reset() override;
    // The unused-asset collection keeps a bundle without following its references: assets the
    // bundle lists are not kept loaded by the listing.
    bool IsLeafForUnusedAssetScan() const override { return true; }

protected:
    ~AssetBundle() override;

private:
    OrvikWebStream* m_WebStream;
    std::unique_ptr<std::vector<std::string>> m_FileNames; // null when the bundle has no list
    bool m_Unloading; // Unload runs: it closes the files itself
};
