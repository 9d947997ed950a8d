// Scene: the current level's renderer registry and culling data (slot 17). Every renderer of the
// level sits in the dynamic list, or in the static list once the level's PVS binds it to a PVS
// object index. Culling tests layer, per-layer far distance, the frustum and, with a PVS, the
// visibility from the camera's cell, and hands what passes to a visit function (the culler's).
// The scene also keeps the one-frame intermediate renderers queued for every camera.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/SceneNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class BaseRenderer;
class PVSData;
struct Plane;

// The serialized element type of the PVS object list: a reference to a renderer component, a
// class built above this layer (Scene::SetRendererFromObject resolves it).
struct RendererReferenceTag
{
    static const char* GetClassStringStatic() { return "Renderer"; }
};

// visit(userData, node, alreadyTracked, frameStamp): alreadyTracked is true for intermediate
// renderers, whose records are their own.
typedef void (*SceneVisitFunction)(void* userData, SceneNode& node, bool alreadyTracked, uint16_t frameStamp);

class Scene : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(Scene, LevelGameManager)

    std::vector<uint8_t> m_PVSData; // the encoded PVS stream (empty without one); then aligned
    std::vector<PPtr<RendererReferenceTag>> m_PVSObjectsArray; // the renderers the stream numbers
    ORVIK_DECLARE_TRANSFER(Scene)

public:
    Scene(BaseAllocator* allocator, ObjectCreationMode mode);

    // Clears the PVS and decodes the stored stream; binding waits for the next cull.
    void AfterLoad(AfterLoadMode mode) override;

    void AddRenderer(BaseRenderer& renderer);
    void RemoveRenderer(SceneNode& node);
    void UpdateRendererBounds(SceneNode& node);
    void UpdateRendererLayer(SceneNode& node);

    // Per frame, before rendering: releases every record whose stamp is not this one.
    void ReleaseStaleCullNodes(uint16_t frameStamp);
    void ReleaseAllCullNodes();

    void CullScene(const Vector3f& position, SceneVisitFunction visit, void* userData, const Plane planes[6],
                   uint32_t cullingMask, const float layerFarDistances[32],
                   const IntermediateRendererList* extraIntermediate, bool useOcclusion, uint16_t frameStamp);

    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // Per frame, after all cameras rendered.
    void ClearIntermediateRenderers();

    // The PVS stream and its objects (the data build and tests).
    void SetPVSData(const std::vector<uint8_t>& data, const std::vector<int>& objectInstanceIDs);
    const PVSData* GetDecodedPVS() const { return m_DecodedPVS.get(); }
    int GetDynamicCount() const { return static_cast<int>(m_DynamicList.Count()); }
    int GetStaticCount() const { return static_cast<int>(m_StaticList.Count()); }

    // How a PVS object's instance ID becomes a renderer: installed by the renderer components;
    // without it nothing binds.
    typedef BaseRenderer* (*RendererFromObject)(Object* object);
    static void SetRendererFromObject(RendererFromObject function);
    static RendererFromObject GetRendererFromObject();

protected:
    ~Scene() override;

private:
    // The cull's hot data: an entry per renderer of a list, in list order, so the walk reads
    // bounds and layers in sequence instead of through each renderer. A renderer leaving makes
    // a hole (a layer no mask holds) that the next compaction outside a cull closes; walks go by
    // index, so visits that add or remove renderers never leave them on a stale entry.
    struct CullEntry
    {
        AABB bounds;
        uint32_t layer;
        SceneNode* node;
    };
    struct CullEntryList
    {
        std::vector<CullEntry> entries;
        size_t holes = 0;
    };

    void ClearPVS();
    void BindPVSObjects();
    void TestNode(SceneNode& node, bool alreadyTracked, int cell);
    void TestEntries(const CullEntryList& list, int cell);
    void ReleaseAll(IntrusiveList<SceneNode>& list);
    CullEntryList& EntriesOf(const SceneNode& node) { return node.m_PVSIndex >= 0 ? m_StaticEntries : m_DynamicEntries; }
    static void AddEntry(CullEntryList& list, SceneNode& node);
    static void RemoveEntry(CullEntryList& list, SceneNode& node);
    static void CompactEntries(CullEntryList& list);
    void CompactEntriesOutsideCull();

    IntrusiveList<SceneNode> m_DynamicList;
    IntrusiveList<SceneNode> m_StaticList;
    CullEntryList m_DynamicEntries;
    CullEntryList m_StaticEntries;
    std::vector<SceneNode*> m_PVSNodes;
    std::unique_ptr<PVSData> m_DecodedPVS;
    bool m_NeedsBinding;
    IntermediateRendererList m_IntermediateRenderers;
    int m_CullDepth;

    // The cull in progress.
    struct CullState
    {
        SceneVisitFunction visit;
        void* userData;
        Plane* planes;
        uint32_t cullingMask;
        const float* layerFar;
        uint16_t frameStamp;
    };
    CullState m_Cull;
};

Scene& GetScene();
Scene* GetScenePtr(); // null when the slot is empty
