// Scene: the renderer registry, PVS binding and the scene walk of culling. Main thread.
#include "Runtime/Camera/Scene.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/PVSData.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <alloca.h>

// Registers renderers and reports the ones a camera may see through a visit callback. A registered
// node sits in the dynamic or the static list, and a parallel entry array holds a copy of its
// bounds and layer, found through m_CullIndex. AfterLoad decodes the PVS and only requests
// binding; the next CullScene moves the matching renderers to the static side. Removal leaves a
// hole in the entry array, and holes are squeezed out only while no cull runs, so a visit may add
// or remove renderers during the walk.
ORVIK_IMPLEMENT_CLASS(Scene);

namespace
{
// Shared by all scenes and null until SetRendererFromObject installs it. Without it BindPVSObjects
// binds nothing and the renderers stay dynamic.
Scene::RendererFromObject s_RendererFromObject = nullptr;
// Index buffers for visible PVS objects stay on the stack below this size.
const size_t kStackIndexBufferBytes = 2000;
// The layer of a hole in the cull entries: outside every culling mask.
const uint32_t kHoleLayer = 0xFFFFFFFFu;

} // namespace

Scene::Scene(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_NeedsBinding(false), m_CullDepth(0), m_Cull()
{
}

Scene::~Scene()
{
    ClearIntermediateRenderers();
    ClearPVS();
    // Renderers still registered keep their nodes; they only leave the lists.
    ReleaseAllCullNodes();
    // ClearPVS has moved the static nodes over, so this one array covers them too; holes have no
    // node and are skipped.
    for (const CullEntry& entry : m_DynamicEntries.entries)
        if (entry.node)
            entry.node->m_CullIndex = -1;
    m_DynamicList.Clear();
    m_StaticList.Clear();
}

template <class TransferFunction> void Scene::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PVSData, "m_PVSData");
    transfer.Align();
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
}
ORVIK_IMPLEMENT_TRANSFER(Scene);

void Scene::SetRendererFromObject(RendererFromObject function)
{
    s_RendererFromObject = function;
}

Scene::RendererFromObject Scene::GetRendererFromObject()
{
    return s_RendererFromObject;
}

void Scene::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    ClearPVS();
    if (!m_PVSData.empty())
    {
        m_DecodedPVS = PVSData::Decode(m_PVSData.data(), m_PVSData.size());
        if (!m_DecodedPVS)
            ErrorStringObject("The level's PVS data is unusable; culling runs without it", GetInstanceID());
        // Only a request: binding waits for the next CullScene. If decoding failed there is no
        // cell to look up, and culling falls back to layers and frustum.
        m_NeedsBinding = m_DecodedPVS != nullptr;
    }
}

// Stores the raw data only; the decoded PVS and its bindings stay as they are until AfterLoad
// runs. The position of an ID is the object index the PVS uses, so the order must match the data.
void Scene::SetPVSData(const std::vector<uint8_t>& data, const std::vector<int>& objectInstanceIDs)
{
    m_PVSData = data;
    m_PVSObjectsArray.clear();
    for (int id : objectInstanceIDs)
        m_PVSObjectsArray.push_back(PPtr<RendererReferenceTag>::FromInstanceID(id));
}

void Scene::ClearPVS()
{
    m_DecodedPVS.reset();
    m_NeedsBinding = false;
    // Ends only because PushBack takes the node out of the static list. Each node gets a fresh
    // dynamic entry, which leaves nothing but holes in the static array for the clear below.
    while (ListNode<SceneNode>* listNode = m_StaticList.GetFirst())
    {
        SceneNode& node = *listNode->GetOwner();
        RemoveEntry(m_StaticEntries, node);
        node.m_PVSIndex = -1;
        m_DynamicList.PushBack(*listNode);
        AddEntry(m_DynamicEntries, node);
    }
    m_StaticEntries.entries.clear();
    m_StaticEntries.holes = 0;
    m_PVSNodes.clear();
}

// Slot i of m_PVSNodes stands for PVS object i. An object that is not in memory, has no renderer
// or is not registered leaves its slot null, and a renderer registered later joins the dynamic
// side.
void Scene::BindPVSObjects()
{
    m_NeedsBinding = false;
    m_PVSNodes.assign(m_PVSObjectsArray.size(), nullptr);
    if (!s_RendererFromObject)
        return;
    for (size_t i = 0; i < m_PVSObjectsArray.size(); ++i)
    {
        // Only what is already in memory: binding starts no loading.
        Object* object = LookupObjectByInstanceIdNoLock(m_PVSObjectsArray[i].GetInstanceID());
        BaseRenderer* renderer = object ? s_RendererFromObject(object) : nullptr;
        if (!renderer)
            continue;
        SceneNode& node = renderer->GetSceneNode();
        if (!node.m_ListNode.IsInList())
            continue;
        // The old entry must go first: AddEntry overwrites m_CullIndex, and the old entry could
        // not be found after that.
        RemoveEntry(EntriesOf(node), node);
        m_StaticList.PushBack(node.m_ListNode);
        node.m_PVSIndex = static_cast<int>(i);
        AddEntry(m_StaticEntries, node);
        m_PVSNodes[i] = &node;
    }
}

void Scene::AddRenderer(BaseRenderer& renderer)
{
    SceneNode& node = renderer.GetSceneNode();
    if (node.m_ListNode.IsInList())
    {
        // Already registered: a refresh, never a second entry.
        UpdateRendererBounds(node);
        UpdateRendererLayer(node);
        return;
    }
    renderer.GetWorldAABB(node.m_WorldBounds);
    node.m_Slot = nullptr;
    node.m_Renderer = &renderer;
    node.m_Layer = renderer.GetLayer();
    node.m_PVSIndex = -1;
    m_DynamicList.PushBack(node.m_ListNode);
    // Waits until holes exceed half the array, so the cost is spread over many removals: of 10
    // entries, 5 holes stay and 6 trigger a squeeze. It is barred during a cull, because moving
    // entries under an index walk would make it miss some.
    if (m_CullDepth == 0 && m_DynamicEntries.holes > m_DynamicEntries.entries.size() / 2)
        CompactEntries(m_DynamicEntries);
    AddEntry(m_DynamicEntries, node);
}

void Scene::RemoveRenderer(SceneNode& node)
{
    if (node.m_Slot)
    {
        // Marked before the release, since releasing may run became-invisible handlers and this
        // renderer is leaving the scene.
        node.m_Slot->m_Flags |= kSlotReleaseWithoutEvent;
        ReleaseCullNode(node);
    }
    RemoveEntry(EntriesOf(node), node);
    node.m_ListNode.RemoveFromList();
    if (node.m_PVSIndex >= 0 && node.m_PVSIndex < static_cast<int>(m_PVSNodes.size()))
        m_PVSNodes[node.m_PVSIndex] = nullptr;
    node.m_PVSIndex = -1;
}

// Bounds live in two places: the walk over visible PVS objects reads the node, TestEntries reads
// the entry, so both must change together. The back-pointer check keeps a stale index from
// overwriting another renderer's entry.
void Scene::UpdateRendererBounds(SceneNode& node)
{
    node.m_Renderer->GetWorldAABB(node.m_WorldBounds);
    if (node.m_Slot)
        node.m_Slot->m_Flags |= kSlotMatrixStale | kSlotBoundsStale;
    CullEntryList& list = EntriesOf(node);
    if (node.m_CullIndex >= 0 && static_cast<size_t>(node.m_CullIndex) < list.entries.size() &&
        list.entries[node.m_CullIndex].node == &node)
        list.entries[node.m_CullIndex].bounds = node.m_WorldBounds;
}

void Scene::UpdateRendererLayer(SceneNode& node)
{
    node.m_Layer = node.m_Renderer->GetLayer();
    CullEntryList& list = EntriesOf(node);
    if (node.m_CullIndex >= 0 && static_cast<size_t>(node.m_CullIndex) < list.entries.size() &&
        list.entries[node.m_CullIndex].node == &node)
        list.entries[node.m_CullIndex].layer = static_cast<uint32_t>(node.m_Layer);
}

// Copies bounds and layer, so both must be set on the node beforehand. A negative layer turns into
// a huge unsigned one, which fails the layer test.
void Scene::AddEntry(CullEntryList& list, SceneNode& node)
{
    node.m_CullIndex = static_cast<int>(list.entries.size());
    list.entries.push_back(CullEntry{node.m_WorldBounds, static_cast<uint32_t>(node.m_Layer), &node});
}

// The entry stays in place so that other indices remain valid. Its layer makes a walk skip it
// before the null node is touched, and a second removal does nothing because m_CullIndex is
// already -1.
void Scene::RemoveEntry(CullEntryList& list, SceneNode& node)
{
    const int index = node.m_CullIndex;
    node.m_CullIndex = -1;
    if (index < 0 || static_cast<size_t>(index) >= list.entries.size() || list.entries[index].node != &node)
        return;
    list.entries[index].node = nullptr;
    list.entries[index].layer = kHoleLayer;
    ++list.holes;
}

// Entries A, hole, C, hole, E become A, C, E with indices 0, 1, 2. The write position never passes
// the read position, so no unread entry is overwritten.
void Scene::CompactEntries(CullEntryList& list)
{
    if (list.holes == 0)
        return;
    // Stable, so the walk keeps the order renderers joined in.
    size_t kept = 0;
    for (size_t i = 0; i < list.entries.size(); ++i)
    {
        if (!list.entries[i].node)
            continue;
        list.entries[kept] = list.entries[i];
        list.entries[kept].node->m_CullIndex = static_cast<int>(kept);
        ++kept;
    }
    list.entries.resize(kept);
    list.holes = 0;
}

void Scene::CompactEntriesOutsideCull()
{
    if (m_CullDepth != 0)
        return;
    CompactEntries(m_DynamicEntries);
    CompactEntries(m_StaticEntries);
}

void Scene::ReleaseAll(IntrusiveList<SceneNode>& list)
{
    // Releasing may run became-invisible handlers; the node itself stays in its list.
    for (ListNode<SceneNode>* listNode = list.GetFirst(); listNode;)
    {
        ListNode<SceneNode>* next = list.GetNextOf(*listNode);
        SceneNode& node = *listNode->GetOwner();
        if (node.m_Slot)
            ReleaseCullNode(node);
        listNode = next;
    }
}

// The leading :: is needed: without it the call would find this member and recurse without end.
void Scene::ReleaseStaleCullNodes(uint16_t frameStamp)
{
    // Only this scene's renderers hold pooled records.
    ::ReleaseStaleCullNodes(frameStamp);
}

void Scene::ReleaseAllCullNodes()
{
    ReleaseAll(m_StaticList);
    ReleaseAll(m_DynamicList);
}

void Scene::ClearIntermediateRenderers()
{
    ::ClearIntermediateRenderers(m_IntermediateRenderers, 0);
}

// Tests from the node itself, for intermediate renderers, which have no cull entry. The range
// check comes before the shift because shifting a 32-bit value by 32 or more is undefined.
void Scene::TestNode(SceneNode& node, bool alreadyTracked, int cell)
{
    const unsigned layer = static_cast<unsigned>(node.m_Layer);
    if (layer >= 32 || (m_Cull.cullingMask & (1u << layer)) == 0)
        return;
    m_Cull.planes[kFrustumPlaneFar].m_Distance = m_Cull.layerFar[layer];
    if (!TestAABBAgainstFrustumPlanes(node.m_WorldBounds, m_Cull.planes))
        return;
    if (m_DecodedPVS && cell != -1)
    {
        const AABB& box = node.m_WorldBounds;
        if (!m_DecodedPVS->IsAABBVisible(cell, box.m_Center - box.m_Extent, box.m_Center + box.m_Extent))
            return;
    }
    m_Cull.visit(m_Cull.userData, node, alreadyTracked, m_Cull.frameStamp);
}

void Scene::TestEntries(const CullEntryList& list, int cell)
{
    const uint32_t cullingMask = m_Cull.cullingMask;
    Plane* const planes = m_Cull.planes;
    const float* const layerFar = m_Cull.layerFar;
    const bool testPVS = m_DecodedPVS && cell != -1;
    uint32_t farLayer = kHoleLayer; // the layer whose distance the far plane holds
    // By index, the entry read anew each time: a visit may add renderers (the vector may move)
    // or remove them (their entries become holes, which fail the layer test).
    for (size_t i = 0; i < list.entries.size(); ++i)
    {
        const CullEntry& entry = list.entries[i];
        const uint32_t layer = entry.layer;
        if (layer >= 32 || (cullingMask & (1u << layer)) == 0)
            continue;
        // The far plane is rewritten only when the layer changes. This holds because a cull
        // started from a visit works on its own copy of the planes; the start value matches no
        // real layer, so the first candidate sets the plane.
        if (layer != farLayer)
        {
            planes[kFrustumPlaneFar].m_Distance = layerFar[layer];
            farLayer = layer;
        }
        if (!TestAABBAgainstFrustumPlanes(entry.bounds, planes))
            continue;
        if (testPVS)
        {
            const AABB& box = entry.bounds;
            if (!m_DecodedPVS->IsAABBVisible(cell, box.m_Center - box.m_Extent, box.m_Center + box.m_Extent))
                continue;
        }
        m_Cull.visit(m_Cull.userData, *entry.node, false, m_Cull.frameStamp);
    }
}

void Scene::CullScene(const Vector3f& position, SceneVisitFunction visit, void* userData, const Plane planes[6],
                      uint32_t cullingMask, const float layerFarDistances[32],
                      const IntermediateRendererList* extraIntermediate, bool useOcclusion, uint16_t frameStamp)
{
    // Binding comes before compaction because each renderer it moves leaves a hole in the dynamic
    // entries.
    if (m_NeedsBinding)
        BindPVSObjects();
    CompactEntriesOutsideCull();
    ++m_CullDepth;
    // A visit may start another cull, which replaces m_Cull; the saved state lets the outer walk
    // go on with its own visitor and mask.
    const CullState saved = m_Cull;
    // A private copy, since the far distance is rewritten for each layer and the caller's planes
    // are const.
    Plane cullPlanes[6];
    for (int i = 0; i < 6; ++i)
        cullPlanes[i] = planes[i];
    m_Cull = CullState{visit, userData, cullPlanes, cullingMask, layerFarDistances, frameStamp};

    // The cell is -1 without PVS data, with occlusion off or when the position lies in no cell.
    // Static renderers are then all tested one by one against layers and frustum.
    const int cell = (m_DecodedPVS && useOcclusion) ? m_DecodedPVS->FindCell(position) : -1;
    if (cell != -1)
    {
        const int count = m_DecodedPVS->CountVisibleObjects(cell);
        if (count > 0)
        {
            const size_t bytes = sizeof(int) * static_cast<size_t>(count);
            std::vector<int> heapIndices;
            int* indices;
            // With 4-byte ints, 499 objects take 1996 bytes and stay on the stack; 500 take 2000
            // and go to the heap. The stack block lasts until CullScene returns.
            if (bytes < kStackIndexBufferBytes)
                indices = static_cast<int*>(alloca(bytes));
            else
            {
                heapIndices.resize(static_cast<size_t>(count));
                indices = heapIndices.data();
            }
            m_DecodedPVS->GetVisibleObjects(cell, indices);
            for (int i = 0; i < count; ++i)
            {
                const int index = indices[i];
                // Null slots are objects that were not bound or whose renderer has since been
                // removed.
                if (index < 0 || index >= static_cast<int>(m_PVSNodes.size()) || !m_PVSNodes[index])
                    continue;
                SceneNode& node = *m_PVSNodes[index];
                const unsigned layer = static_cast<unsigned>(node.m_Layer);
                if (layer >= 32 || (cullingMask & (1u << layer)) == 0)
                    continue;
                cullPlanes[kFrustumPlaneFar].m_Distance = layerFarDistances[layer];
                if (TestAABBAgainstFrustumPlanes(node.m_WorldBounds, cullPlanes))
                    visit(userData, node, false, frameStamp);
            }
        }
    }
    else
        TestEntries(m_StaticEntries, -1);

    // Dynamic renderers have no object index in the PVS, so their boxes are tested against the
    // cell instead. Renderers a visit adds are reached in this same walk, as the size is read anew
    // each step.
    TestEntries(m_DynamicEntries, cell);
    // Walk by index: a visit may not add intermediate renderers, but copying would allocate.
    for (size_t i = 0; i < m_IntermediateRenderers.size(); ++i)
        TestNode(m_IntermediateRenderers[i]->GetSceneNode(), true, cell);
    if (extraIntermediate)
        for (size_t i = 0; i < extraIntermediate->size(); ++i)
            TestNode((*extraIntermediate)[i]->GetSceneNode(), true, cell);

    m_Cull = saved;
    --m_CullDepth;
}

Scene& GetScene()
{
    return *static_cast<Scene*>(GetManagerPtrFromContext(ManagerContext::kScene));
}

Scene* GetScenePtr()
{
    return static_cast<Scene*>(GetManagerPtrFromContext(ManagerContext::kScene));
}
