// Tag and layer tables, the TagManager and LayerMask's lookups. Main thread only.
#include "Runtime/BaseClasses/TagManager.h"

#include "Runtime/BaseClasses/LayerMask.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <map>

ORVIK_IMPLEMENT_CLASS(TagManager);

namespace
{
// Process-wide and outliving every TagManager; made on first use.
struct TagTables
{
    // The two tag maps are filled separately and need not mirror each other: several tags may
    // share a name, and this map then keeps the first.
    std::map<std::string, uint32_t> m_TagByName;
    // Ordered by tag, which lets CollectTablesForWrite walk the project tags as one range.
    std::map<uint32_t, std::string> m_NameByTag;
    std::map<std::string, int> m_LayerByName;
    std::string m_LayerNames[kLayerCount]; // "" = unnamed
};

TagTables& GetTables()
{
    static TagTables s_Tables;
    return s_Tables;
}

// Registry messages concern the loaded TagManager, when there is one.
void LogRegistry(const std::string& message)
{
    // Without a loaded manager the message is logged with ID 0, so registering works before any
    // TagManager exists.
    GameManager* manager = GetManagerPtrFromContext(ManagerContext::kTagManager);
    ORVIK_LOG_AT(message, kLogModeLog, manager ? manager->GetInstanceID() : 0);
}
} // namespace

TagManager::TagManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The members are only a copy for serialization, while the tables hold the real state. They
    // must be refreshed before the fields below are transferred, or old names would be written.
    if (TransferFunction::IsWriting() || TransferFunction::IsTypeTree())
        CollectTablesForWrite();
    transfer.Transfer(m_Tags, "tags", kMetaFlagSetting);
    // Large enough for the longest result, "Builtin Layer " with two digits and the terminator.
    char name[32];
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        const bool builtin = layer < kFirstUserLayer;
        // Each layer is a property of its own, and its number is part of the property name, so
        // changing these formats changes the serialized layout.
        std::snprintf(name, sizeof(name), builtin ? "Builtin Layer %d" : "User Layer %d", layer);
        transfer.Transfer(m_LayerNames[layer], name, builtin ? kMetaFlagSetting | kMetaFlagReadOnly : kMetaFlagSetting);
    }
    // Must follow the loop, since registering needs the tags and all the layer names.
    if (TransferFunction::IsReading())
        RegisterTablesAfterRead();
}
ORVIK_IMPLEMENT_TRANSFER(TagManager);

void TagManager::CollectTablesForWrite()
{
    const TagTables& tables = GetTables();
    m_Tags.clear();
    // Starting at kFirstProjectTag leaves out the default tags, which are registered by code. Only
    // names are stored and the position stands for the number, so project tags must be consecutive
    // to come back with the same values.
    for (std::map<uint32_t, std::string>::const_iterator it = tables.m_NameByTag.lower_bound(kFirstProjectTag);
         it != tables.m_NameByTag.end() && it->first <= kLastProjectTag; ++it)
        m_Tags.push_back(it->second);
    // The list always ends in one empty name.
    if (m_Tags.empty() || !m_Tags.back().empty())
        m_Tags.push_back(std::string());
    // Copies every layer, built-in ones included, since Transfer writes them all.
    for (int layer = 0; layer < kLayerCount; ++layer)
        m_LayerNames[layer] = tables.m_LayerNames[layer];
}

void TagManager::RegisterTablesAfterRead()
{
    RegisterProjectTagsAndLayers(m_Tags, m_LayerNames);
}

void TagManager::RegisterProjectTagsAndLayers(const std::vector<std::string>& tags,
                                              const std::string (&layerNames)[kLayerCount])
{
    // Comes first because it clears the tables. Otherwise a second read would meet the names of
    // the first one and report them as duplicates.
    RegisterDefaultTagsAndLayers();
    // An empty name takes a number too. Reading "Enemy" and "" registers kFirstProjectTag and the
    // tag after it, so the next write collects both, finds the list already ending in an empty
    // name, and does not grow it.
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterTag(kFirstProjectTag + static_cast<uint32_t>(i), tags[i]);
    // Names read for layers below kFirstUserLayer are ignored, so the defaults set above stand
    // whatever the file says.
    for (int layer = kFirstUserLayer; layer < kLayerCount; ++layer)
        RegisterLayerName(layer, layerNames[layer]);
}

std::string TagToString(uint32_t tag)
{
    const TagTables& tables = GetTables();
    std::map<uint32_t, std::string>::const_iterator found = tables.m_NameByTag.find(tag);
    // An unknown tag and a tag registered with an empty name give the same result.
    return found != tables.m_NameByTag.end() ? found->second : std::string();
}

uint32_t StringToTag(const std::string& name)
{
    const TagTables& tables = GetTables();
    std::map<std::string, uint32_t>::const_iterator found = tables.m_TagByName.find(name);
    return found != tables.m_TagByName.end() ? found->second : kUndefinedTag;
}

void RegisterTag(uint32_t tag, const std::string& name)
{
    TagTables& tables = GetTables();
    // The insert never replaces, so the first tag of a name wins. If a project tag is also called
    // "Player", StringToTag still gives kPlayerTag, while TagToString gives "Player" for both.
    // Empty names may repeat without a message.
    if (!tables.m_TagByName.insert(std::make_pair(name, tag)).second && !name.empty())
        LogRegistry("Default GameObject Tag: " + name + " already registered");
    if (!tables.m_NameByTag.insert(std::make_pair(tag, name)).second)
        LogRegistry("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterLayerName(int layer, const std::string& name)
{
    // Guards the array index further down, and returns before either table is changed.
    if (layer < 0 || layer >= kLayerCount)
    {
        ErrorString("Layer " + std::to_string(layer) + " is outside the range [0...31]; the name " + name +
                    " is not registered");
        return;
    }
    TagTables& tables = GetTables();
    if (!tables.m_LayerByName.insert(std::make_pair(name, layer)).second && !name.empty())
        LogRegistry("Default GameObject BitMask: " + name + " already registered");
    // An empty slot counts as free, so a layer can be named once until
    // RegisterDefaultTagsAndLayers clears the tables.
    if (!tables.m_LayerNames[layer].empty())
        LogRegistry("Default GameObject BitMask for name: " + name + " already registered");
    else
        tables.m_LayerNames[layer] = name;
}

void RegisterDefaultTagsAndLayers()
{
    TagTables& tables = GetTables();
    // All four tables are emptied together, since a name left in one of them would be reported as
    // a duplicate or give a stale lookup.
    tables.m_TagByName.clear();
    tables.m_NameByTag.clear();
    tables.m_LayerByName.clear();
    for (std::string& name : tables.m_LayerNames)
        name.clear();

    RegisterTag(kUntagged, "Untagged");
    RegisterTag(kRespawnTag, "Respawn");
    RegisterTag(kFinishTag, "Finish");
    RegisterTag(kEditorOnlyTag, "EditorOnly");
    RegisterTag(kMainCameraTag, "MainCamera");
    RegisterTag(kGameControllerTag, "GameController");
    RegisterTag(kPlayerTag, "Player");

    RegisterLayerName(0, "Default");
    RegisterLayerName(1, "TransparentFX");
    RegisterLayerName(2, "Ignore Raycast");
    // Layer 3 is skipped and keeps its empty name, so LayerToName gives an empty string for it.
    RegisterLayerName(4, "Water");
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return std::string();
    return GetTables().m_LayerNames[layer];
}

int LayerMask::NameToLayer(const std::string& name)
{
    const TagTables& tables = GetTables();
    std::map<std::string, int>::const_iterator found = tables.m_LayerByName.find(name);
    // -1 marks an unknown name, because 0 is a real layer. Callers must test for it before
    // shifting a bit by the result.
    return found != tables.m_LayerByName.end() ? found->second : -1;
}
