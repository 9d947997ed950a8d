// ResourceManager: the global manager (slot 14, loaded from "mainData") whose container maps the
// lower-case path of every asset of the project's resources folders to that asset. The script
// calls that load resources by path read it; callers lower-case the path before asking.
// Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <map>
#include <string>
#include <utility>

class ResourceManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(ResourceManager, GlobalGameManager)

public:
    // Equal paths keep their insertion (file) order: a new entry goes after the equal ones.
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

private:
    Container m_Container; // "m_Container": lower-case path -> asset
    // Reading clears the container and inserts the pairs in file order.
    ORVIK_DECLARE_TRANSFER(ResourceManager)

public:
    ResourceManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // The entries whose path equals `path` (already lower-case), in insertion order.
    Range GetPathRange(const std::string& path) const { return m_Container.equal_range(path); }
    // Every entry, ordered by path.
    const Container& GetContainer() const { return m_Container; }
    // Appends an entry after those with the same path (the data build and tests fill it).
    void AddResource(const std::string& path, PPtr<Object> asset) { m_Container.insert(std::make_pair(path, asset)); }

    void Reset() override { m_Container.clear(); }
    // The unused-asset collection keeps the manager without following its references, so an
    // asset listed here is not kept loaded by the listing.
    bool IsLeafForUnusedAssetScan() const override { return true; }

protected:
    ~ResourceManager() override {}
};

// The manager in slot 14; null before the global managers are loaded.
ResourceManager* GetResourceManager();
