// Tags and layers. Every game object carries a tag (a number with a name, used to find objects)
// and a layer (0-31, a bit position in the layer masks of cameras, lights and physics). The
// names live in process-wide tables: the built-ins are registered at engine start, and the
// TagManager, a global manager in slot 2 loaded from "mainData", adds the project's tags
// (numbered from 20000) and the names of layers 8-31.
// Main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kLayerCount = 32;
constexpr int kFirstUserLayer = 8; // layers 0-7 are the engine's
constexpr uint32_t kFirstProjectTag = 20000;
constexpr uint32_t kLastProjectTag = 29999;
constexpr uint32_t kUndefinedTag = 0xFFFFFFFFu; // StringToTag's answer for an unknown name

// The built-in tags; 4 is not assigned.
enum BuiltinTag : uint32_t
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
};

class TagManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(TagManager, GlobalGameManager)

    std::vector<std::string> m_Tags;       // "tags": project tag names from 20000 on (metaflags 0x800)
    std::string m_LayerNames[kLayerCount]; // "Builtin Layer %d" 0-7 (0x810), "User Layer %d" 8-31 (0x800)
    // Writing (and the type tree) collects the tables first; reading registers them afterwards.
    ORVIK_DECLARE_TRANSFER(TagManager)

public:
    TagManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Before writing: the fields take the names of tags 20000-29999 in tag order, then one
    // empty name unless the last is already empty, and the 32 layer names.
    void CollectTablesForWrite();
    // After reading: RegisterProjectTagsAndLayers with the fields.
    void RegisterTablesAfterRead();
    // Resets the tables to the built-ins, then registers tags[i] as tag 20000 + i (empty names
    // too) and the names of layers 8-31; names read for layers 0-7 are ignored.
    static void RegisterProjectTagsAndLayers(const std::vector<std::string>& tags,
                                             const std::string (&layerNames)[kLayerCount]);

    const std::vector<std::string>& GetSerializedTags() const { return m_Tags; }
    const std::string& GetSerializedLayerName(int layer) const { return m_LayerNames[layer]; } // layer in 0-31

protected:
    ~TagManager() override {}
};

// The tag's name; "" when the tag has none.
std::string TagToString(uint32_t tag);
// The tag of a name; kUndefinedTag (all bits set, -1 to scripts) when no tag has it.
uint32_t StringToTag(const std::string& name);

// Adds name -> tag and tag -> name; an existing entry is never replaced. A name already present
// (and not empty) logs "Default GameObject Tag: <name> already registered", a number already
// present "Default GameObject Tag for name: <name> already registered".
void RegisterTag(uint32_t tag, const std::string& name);
// Adds name -> layer and names the layer. A name already present (and not empty) logs "Default
// GameObject BitMask: <name> already registered"; a layer that already has a name logs
// "Default GameObject BitMask for name: <name> already registered" and keeps it. A layer
// outside 0-31 is refused with an error.
void RegisterLayerName(int layer, const std::string& name);
// Engine start (before the TagManager loads) and every TagManager read: empties the tables,
// then registers the built-in tags and the layers "Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2 and "Water" 4.
void RegisterDefaultTagsAndLayers();
// The layer a game object gets on reset.
inline int GetDefaultLayer()
{
    return 0;
}
