// Culler, the rendering section and the culling records' pool. Main thread.
#include "Runtime/Camera/Culler.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <algorithm>

namespace
{
// Keeps the culling records that say which renderers are seen, and fills a camera's visible list
// with them. Cull hands Visit to the scene walk; Visit makes or refreshes a record through
// EnsureCullNodeInline, lists it, and queues those that want a message for sending after the walk.
// Records come from one pool, are entered in s_LiveSlots and are linked from their node, and each
// release has to undo all three. Releasing goes through ForgetSlot, which searches every culler in
// s_Cullers, so no list keeps a pointer to returned memory. The section counter nests, so each
// enter needs its leave.
int s_RenderingSection = 0;
std::vector<SceneSlot*> s_LiveSlots; // each at its m_LiveIndex
std::vector<Culler*> s_Cullers;

MemoryPool& SlotPool()
{
    static MemoryPool s_Pool(true, "SceneSlot", sizeof(SceneSlot), 64 * 1024);
    return s_Pool;
}

const char kFlushWhileRendering[] =
    "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";

uint16_t WantsWillRenderObject(const BaseRenderer& renderer)
{
    GameObject* gameObject = renderer.GetOwnerGameObject();
    if (!gameObject)
        return 0;
    // -1 means the message set has not been worked out yet. It has every bit set, so testing it
    // without the update would report the message as wanted by all.
    if (gameObject->GetSupportedMessages() == -1)
        gameObject->UpdateSupportedMessages();
    return (gameObject->GetSupportedMessages() & Component::kWantsWillRenderObject) != 0 ? 1 : 0;
}
} // namespace

void EnterRenderingSection()
{
    ++s_RenderingSection;
}

void LeaveRenderingSection()
{
    --s_RenderingSection;
}

bool IsInRenderingSection()
{
    return s_RenderingSection > 0;
}

int GetLiveSceneSlotCount()
{
    return static_cast<int>(s_LiveSlots.size());
}

void ReleaseStaleCullNodes(uint16_t frameStamp)
{
    // A release takes the last record into the released one's place: look at that place again.
    // Became-invisible handlers may release others; the index stays within the shrinking list.
    for (size_t i = 0; i < s_LiveSlots.size();)
    {
        SceneSlot* slot = s_LiveSlots[i];
        // The test is for inequality, not age, so a 16-bit stamp that wraps from 65535 to 0 needs
        // no special case.
        if (slot->m_FrameStamp != frameStamp)
            ReleaseCullNode(*slot->m_Node);
        else
            ++i;
    }
}

namespace
{
void RefreshCullNode(SceneNode& node, SceneSlot& slot, int stale)
{
    node.m_Renderer->UpdateRenderNode(slot, stale);
    // Cleared only after the renderer has updated the record. Other bits, such as
    // kSlotReleaseWithoutEvent, stay as they were.
    slot.m_Flags &= ~(kSlotMatrixStale | kSlotBoundsStale);
}

void MakeCullNode(SceneNode& node, uint16_t frameStamp);

// The cull's visit runs this for every renderer it sees: the common case, a record that exists
// and is current, stays inline.
inline void EnsureCullNodeInline(SceneNode& node, uint16_t frameStamp)
{
    if (SceneSlot* slot = node.m_Slot)
    {
        // Stamping is what keeps the record alive: ReleaseStaleCullNodes gives back those whose
        // stamp differs.
        slot->m_FrameStamp = frameStamp;
        if (const int stale = slot->m_Flags & (kSlotMatrixStale | kSlotBoundsStale))
            RefreshCullNode(node, *slot, stale);
        return;
    }
    MakeCullNode(node, frameStamp);
}
} // namespace

void EnsureCullNode(SceneNode& node, uint16_t frameStamp)
{
    EnsureCullNodeInline(node, frameStamp);
}

namespace
{
void MakeCullNode(SceneNode& node, uint16_t frameStamp)
{
    // When the pool has nothing to give, the node stays without a record and Visit leaves it out
    // of the list.
    SceneSlot* slot = static_cast<SceneSlot*>(SlotPool().Allocate());
    if (!slot)
        return;
    // No constructor runs on the pool's memory, so the bookkeeping fields are set by hand here.
    slot->m_InvScale = 1.0f;
    slot->m_FrameStamp = frameStamp;
    slot->m_Node = &node;
    slot->m_Flags = 0;
    slot->m_WantsWillRenderObject = 0;
    slot->m_TransformType = 0;
    slot->m_LiveIndex = static_cast<uint32_t>(s_LiveSlots.size());
    s_LiveSlots.push_back(slot);
    // Linked before the renderer is called, so a handler that comes back to this node finds the
    // record instead of making a second one.
    node.m_Slot = slot;
    node.m_Renderer->UpdateRenderNode(*slot, kSlotMatrixStale | kSlotBoundsStale);
    slot->m_WantsWillRenderObject = WantsWillRenderObject(*node.m_Renderer);
    // Comes last because the handler may take the renderer out of the scene and so release this
    // record; slot must not be touched afterwards.
    node.m_Renderer->BecameVisible();
}
} // namespace

void ReleaseCullNode(SceneNode& node)
{
    SceneSlot* slot = node.m_Slot;
    if (!slot)
        return;
    // Unlinked first, so a second release of the same node returns at the null test above.
    node.m_Slot = nullptr;
    // Read now, because the record is back in the pool by the time the event is due.
    const bool silent = (slot->m_Flags & kSlotReleaseWithoutEvent) != 0;
    Culler::ForgetSlot(slot);
    SceneSlot* last = s_LiveSlots.back();
    // Fills the gap with the last record to avoid shifting: releasing place 1 of 5 moves the
    // record at place 4 to place 1. If the released record is itself the last, it is written over
    // itself and then popped.
    s_LiveSlots[slot->m_LiveIndex] = last;
    last->m_LiveIndex = slot->m_LiveIndex;
    s_LiveSlots.pop_back();
    SlotPool().Deallocate(slot);
    // Sent when the node and the lists no longer know the record, so the handler sees a finished
    // release.
    if (!silent)
        node.m_Renderer->BecameInvisible();
}

Culler::Culler() : m_Output(nullptr), m_Busy(false)
{
    s_Cullers.push_back(this);
}

Culler::~Culler()
{
    Flush(*this);
    s_Cullers.erase(std::remove(s_Cullers.begin(), s_Cullers.end(), this), s_Cullers.end());
}

void Culler::Visit(void* userData, SceneNode& node, bool alreadyTracked, uint16_t frameStamp)
{
    Culler& culler = *static_cast<Culler*>(userData);
    if (alreadyTracked)
    {
        // A tracked node's record is listed as it is, with no stamp, refresh or message.
        if (node.m_Slot)
            culler.m_Output->push_back(node.m_Slot);
        return;
    }
    EnsureCullNodeInline(node, frameStamp);
    // Read again from the node, since the allocation may have failed or a became-visible handler
    // may have released the record.
    if (SceneSlot* slot = node.m_Slot)
    {
        if (slot->m_WantsWillRenderObject)
            culler.m_MessageList.push_back(slot);
        culler.m_Output->push_back(slot);
    }
}

void Culler::Cull(Culler& culler, const Vector3f& position, const Matrix4x4f& worldToClip, uint32_t cullingMask,
                  const float layerOffsets[32], const IntermediateRendererList* extraIntermediate,
                  VisibleSlotList& output, bool useOcclusion, uint16_t frameStamp)
{
    EnterRenderingSection();
    // The section is already entered at this point, so the refusal has to leave it too. The
    // running cull's output and message list stay untouched.
    if (culler.m_Busy)
    {
        ErrorString("Recursive culling with the same camera is not possible");
        LeaveRenderingSection();
        return;
    }
    culler.m_Busy = true;
    // Still set after the cull, so that ForgetSlot can remove released records from the list
    // between culls. The caller's list must therefore outlive the culler or be replaced by a later
    // cull.
    culler.m_Output = &output;
    culler.m_MessageList.clear();

    if (cullingMask != 0)
    {
        Plane planes[6];
        ExtractProjectionPlanes(worldToClip, planes);
        float layerFar[32];
        // Offsets are relative to the far plane: with a plane distance of 1000, an offset of -950
        // gives 50 and an offset of 0 keeps 1000.
        for (int i = 0; i < 32; ++i)
            layerFar[i] = planes[kFrustumPlaneFar].m_Distance + layerOffsets[i];
        if (Scene* scene = GetScenePtr())
            scene->CullScene(position, &Culler::Visit, &culler, planes, cullingMask, layerFar, extraIntermediate,
                             useOcclusion, frameStamp);
    }

    // A receiver may destroy renderers (their records then become null here) or queue more.
    for (size_t i = 0; i < culler.m_MessageList.size(); ++i)
    {
        SceneSlot* slot = culler.m_MessageList[i];
        if (!slot)
            continue;
        if (GameObject* gameObject = slot->m_Node->m_Renderer->GetOwnerGameObject())
            gameObject->SendMessageToComponents(kOnWillRenderObject, MessageData());
    }
    culler.m_MessageList.clear();
    culler.m_Busy = false;
    LeaveRenderingSection();
}

void Culler::Flush(Culler& culler)
{
    if (culler.m_Output)
    {
        if (IsInRenderingSection() && !culler.m_Output->empty())
            WarningString(kFlushWhileRendering);
        culler.m_Output->clear();
    }
}

void Culler::FlushAll()
{
    if (IsInRenderingSection())
        WarningString(kFlushWhileRendering);
    // The lists are emptied before the records are released, so ForgetSlot then finds no output
    // entries to erase.
    for (Culler* culler : s_Cullers)
        Flush(*culler);
    if (Scene* scene = GetScenePtr())
        scene->ReleaseAllCullNodes();
}

void Culler::ForgetSlot(SceneSlot* slot)
{
    for (Culler* culler : s_Cullers)
    {
        // One record can be in the lists of several cameras. The remaining entries keep their
        // order.
        if (culler->m_Output)
            culler->m_Output->erase(std::remove(culler->m_Output->begin(), culler->m_Output->end(), slot),
                                    culler->m_Output->end());
        // The message list is being walked: blank the entry instead of moving the others.
        std::replace(culler->m_MessageList.begin(), culler->m_MessageList.end(), slot, static_cast<SceneSlot*>(nullptr));
    }
}
