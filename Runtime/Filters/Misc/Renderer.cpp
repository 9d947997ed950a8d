// Renderer: slots, sub-mesh choice, the render transform and lazy scene membership.
#include "Runtime/Filters/Misc/Renderer.h"

#include "Runtime/Camera/Camera.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

// Tracks whether a renderer belongs in the scene, which materials and sub-meshes it draws, and
// which transform places it. Setters and message handlers either update the scene at once or leave
// flags and a link in the shared dirty list. UpdateAllDirtyRenderers later drains that list and
// lets UpdateSceneRegistration settle each entry. Once a renderer has a scene slot,
// UpdateRenderNode fills its matrix, bounds and message flag, and GetLocalToWorldMatrix reads the
// matrix back from there. InitializeClass has to run first, because it connects the transform and
// layer messages, the Scene cast and the Camera update to this code.
ORVIK_IMPLEMENT_CLASS_CALLBACKS(Renderer, &Renderer::InitializeClass, &Renderer::CleanupClass);

namespace
{
// Renderers waiting for their scene registration to be refreshed.
IntrusiveList<Renderer>& DirtyRenderers()
{
    // A function-local static is built on the first call, so the list exists for whoever asks
    // first, whatever the order of static initialisation.
    static IntrusiveList<Renderer> s_List;
    return s_List;
}

// Kept as a reference, not a pointer: a clean-up that deletes every object takes the transform
// with it, and the next use then makes a new one instead of reading the freed one.
PPtr<Transform>& IdentityTransform()
{
    static PPtr<Transform> s_Identity;
    return s_Identity;
}

// The bit of the supported-messages mask that asks for "OnWillRenderObject".
constexpr int kSupportsWillRenderObject = 16;

void HandleTransformChanged(Object* receiver, int, const MessageData&)
{
    // The static cast holds because the handler is registered under kClassIDRenderer.
    static_cast<Renderer*>(receiver)->TransformChanged();
}

void HandleLayersChanged(Object* receiver, int, const MessageData&)
{
    static_cast<Renderer*>(receiver)->LayerChanged();
}

BaseRenderer* RendererFromObject(Object* object)
{
    // BaseRenderer is the second base of Renderer, so its address differs from that of the Object.
    // The cast has to go through Renderer for the compiler to adjust the pointer.
    return ObjectDynamicCast<Renderer>(object);
}

// The one-byte fields are bools in the file and bytes in memory.
template <class TransferFunction>
void TransferByteAsBool(TransferFunction& transfer, uint8_t& value, const char* name, TransferMetaFlags metaFlags)
{
    // The byte is written back even when the transfer only saves, so any nonzero value, say 5,
    // ends up as 1.
    bool flag = value != 0;
    transfer.Transfer(flag, name, metaFlags);
    value = flag ? 1 : 0;
}
} // namespace

template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagHidden);
    TransferByteAsBool(transfer, m_CastShadows, "m_CastShadows", kNoTransferFlags);
    TransferByteAsBool(transfer, m_ReceiveShadows, "m_ReceiveShadows", kNoTransferFlags);
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kMetaFlagHidden);
    // The four floats travel as one vector. The setter below takes them back through the address
    // of x, which relies on x, y, z and w lying next to each other in that order.
    Vector4f tilingOffset = {m_LightmapTilingOffset[0], m_LightmapTilingOffset[1], m_LightmapTilingOffset[2],
                             m_LightmapTilingOffset[3]};
    transfer.Transfer(tilingOffset, "m_LightmapTilingOffset", kMetaFlagHidden);
    SetLightmapTilingOffset(&tilingOffset.x);
    transfer.Transfer(m_Materials, "m_Materials", kMetaFlagNeverRemapped);
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kMetaFlagHidden);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaFlagHidden);
}
ORVIK_IMPLEMENT_TRANSFER(Renderer);

Renderer::Renderer(BaseAllocator* allocator, ObjectCreationMode mode, int rendererType)
    : Component(allocator, mode), BaseRenderer(rendererType)
{
}

namespace
{
Renderer::AnimationVisibilityHook s_AnimationBecameVisible = nullptr;
Renderer::AnimationVisibilityHook s_AnimationVisibilityLost = nullptr;
Renderer::AnimationRendererGoneHook s_AnimationRendererGone = nullptr;
} // namespace

void Renderer::SetAnimationCullingHooks(AnimationVisibilityHook becameVisible, AnimationVisibilityHook visibilityLost,
                                        AnimationRendererGoneHook destroyed)
{
    // One set of hooks serves all renderers. A null hook is allowed, since each call site tests it
    // first.
    s_AnimationBecameVisible = becameVisible;
    s_AnimationVisibilityLost = visibilityLost;
    s_AnimationRendererGone = destroyed;
}

// Several paths lead here, such as BecameInvisible followed by Deactivate, so the hook must
// tolerate being told of the same loss more than once.
void Renderer::TellCullingAnimationVisibilityLost()
{
    if (m_CullingAnimation != nullptr && s_AnimationVisibilityLost != nullptr)
        s_AnimationVisibilityLost(*m_CullingAnimation);
}

Renderer::~Renderer()
{
    // A node left in the list would make the next pass call UpdateSceneRegistration on freed
    // memory.
    m_DirtyNode.RemoveFromList();
    LeaveSceneSilently();
    // Derived parts are already destroyed at this point, so the hook may treat the object only as
    // a plain Renderer.
    if (m_CullingAnimation != nullptr && s_AnimationRendererGone != nullptr)
        s_AnimationRendererGone(*m_CullingAnimation, *this);
}

void Renderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDRenderer, kOnTransformChanged, &HandleTransformChanged,
                                       kMessageParameterInt);
    GameObject::RegisterMessageHandler(kClassIDRenderer, kOnLayersChanged, &HandleLayersChanged,
                                       kMessageParameterNone);
    Scene::SetRendererFromObject(&RendererFromObject);
    Camera::SetDirtyRendererUpdater(&Renderer::UpdateAllDirtyRenderers);
}

void Renderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Passing the current value back in changes nothing by itself, but makes SetVisible compare
    // membership with an m_Enabled that the transfer may have altered.
    if (!(mode & kAfterLoadFromFile))
        SetVisible(m_Renderable);
    // An active but disabled renderer is queued here too; the pass then finds that ShouldBeInScene
    // is false and takes it out.
    SetDirty(IsActive());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    // An empty list means the renderer is not in a static batch, and it has to stay empty: filling
    // it would change the result of GetRenderTransform.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t previous = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // Kept entries are untouched and new ones draw their own number: {4, 5} with four materials
    // becomes {4, 5, 2, 3}. With fewer materials the tail is cut off.
    for (size_t i = previous; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
}

void Renderer::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    SetMaterialCount(1);
}

void Renderer::SupportedMessagesDidChange(int mask)
{
    // Without a slot nothing is lost, because UpdateRenderNode reads the mask again when it fills
    // one.
    if (m_SceneNode.m_Slot != nullptr)
        m_SceneNode.m_Slot->m_WantsWillRenderObject = (mask & kSupportsWillRenderObject) != 0 ? 1 : 0;
}

void Renderer::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    RemoveFromScene();
    // Dropping the link keeps a pending pass from visiting a renderer that has just been
    // deactivated.
    SetDirty(false);
    TellCullingAnimationVisibilityLost();
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Renderable && IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetVisible(m_Renderable);
}

void Renderer::SetVisible(bool renderable)
{
    m_Renderable = renderable;
    const bool want = ShouldBeInScene();
    // The test is against actual membership, not the previous flag. A renderer enabled and then
    // disabled before the pass returns here still queued, and the pass rechecks ShouldBeInScene
    // and does not add it.
    if (want == m_SceneNode.m_ListNode.IsInList())
        return;
    if (want)
    {
        SetDirty(true);
        return;
    }
    RemoveFromScene();
    SetDirty(false);
    TellCullingAnimationVisibilityLost();
}

void Renderer::SetDirty(bool dirty)
{
    // The node can also sit in the local list of a running pass. Marking it dirty then does
    // nothing, as its turn is still to come, while clearing it takes it out of that pass.
    if (dirty == m_DirtyNode.IsInList())
        return;
    if (!dirty)
    {
        m_DirtyNode.RemoveFromList();
        return;
    }
    IntrusiveList<Renderer>& list = DirtyRenderers();
    // New entries go to the front, so the renderer marked last is refreshed first.
    if (IntrusiveList<Renderer>::Node* first = list.GetFirst())
        IntrusiveList<Renderer>::InsertBefore(*first, m_DirtyNode);
    else
        list.PushBack(m_DirtyNode);
}

void Renderer::UpdateSceneRegistration()
{
    Scene* scene = GetScenePtr();
    if (ShouldBeInScene() && scene != nullptr)
    {
        // A renderer added here skips the bounds and layer updates. Both flags are cleared below
        // on every path, including removal.
        if (!m_SceneNode.m_ListNode.IsInList())
            scene->AddRenderer(*this);
        else
        {
            if (m_BoundsDirty)
                scene->UpdateRendererBounds(m_SceneNode);
            if (m_LayerDirty)
                scene->UpdateRendererLayer(m_SceneNode);
        }
    }
    else
        RemoveFromScene();
    m_BoundsDirty = false;
    m_LayerDirty = false;
}

void Renderer::UpdateAllDirtyRenderers()
{
    // One pass over the renderers dirty when it starts: one that marks itself dirty again while
    // it refreshes (a trail does, every frame) waits for the next pass instead of looping here.
    IntrusiveList<Renderer> pass;
    pass.Swap(DirtyRenderers());
    while (IntrusiveList<Renderer>::Node* node = pass.GetFirst())
    {
        // Unlinking comes before the refresh: it moves the loop on, and it lets the renderer put
        // itself into the global list again while it refreshes.
        node->RemoveFromList();
        node->GetOwner()->UpdateSceneRegistration();
    }
}

// Updates the scene directly when the renderer is in it, and otherwise leaves a flag for
// UpdateSceneRegistration. Setting the flag does not queue the renderer.
void Renderer::BoundsChanged()
{
    Scene* scene = GetScenePtr();
    if (m_SceneNode.m_ListNode.IsInList() && scene != nullptr)
    {
        scene->UpdateRendererBounds(m_SceneNode);
        m_BoundsDirty = false;
    }
    else
        m_BoundsDirty = true;
}

void Renderer::TransformChanged()
{
    // A renderer that should not be in the scene only records the change, even if it is still
    // listed there.
    if (ShouldBeInScene())
        BoundsChanged();
    else
        m_BoundsDirty = true;
}

void Renderer::LayerChanged()
{
    Scene* scene = GetScenePtr();
    if (ShouldBeInScene() && m_SceneNode.m_ListNode.IsInList() && scene != nullptr)
    {
        scene->UpdateRendererLayer(m_SceneNode);
        m_LayerDirty = false;
    }
    else
        m_LayerDirty = true;
}

PPtr<Material> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Material>();
    // The slots store a tag type, so the reference is rebuilt from its instance ID, which is the
    // same for both types.
    return PPtr<Material>::FromInstanceID(m_Materials[index].GetInstanceID());
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || count == GetMaterialCount())
        return;
    m_Materials.resize(count);
    // Brings a non-empty sub-mesh list to the new slot count. The call is virtual, so checks in
    // derived classes run too.
    CheckConsistency();
}

void Renderer::SetMaterial(PPtr<Material> material, int slot)
{
    if (slot < 0 || slot >= GetMaterialCount())
        return;
    m_Materials[slot] = PPtr<MaterialReferenceTag>::FromInstanceID(material.GetInstanceID());
}

Material* Renderer::GetInstantiatedMaterial(int slot)
{
    if (slot < 0)
        return nullptr;
    Material* current = slot < GetMaterialCount() ? static_cast<Material*>(GetMaterial(slot)) : nullptr;
    Material* result = Material::InstantiateForOwner(current, this);
    // A result equal to the current material is already in its slot, so nothing is written.
    if (result != current)
    {
        // The maximum keeps the list from shrinking. With one slot, asking for slot 2 gives max(3,
        // 1) = 3 slots; with three, asking for slot 0 leaves three.
        SetMaterialCount(std::max(slot + 1, GetMaterialCount()));
        SetMaterial(PPtr<Material>(result), slot);
    }
    return result;
}

int Renderer::GetSubsetIndex(int index) const
{
    // Outside the list the index maps to itself, so callers get a negative or too large index back
    // unchanged.
    if (m_SubsetIndices.empty() || index < 0 || index >= static_cast<int>(m_SubsetIndices.size()))
        return index;
    return static_cast<int>(m_SubsetIndices[index]);
}

void Renderer::SetSubsetIndex(int slot, int subMesh)
{
    if (slot < 0)
        return;
    // The first call turns the renderer into a static-batch member, even if it sets a slot to its
    // own number. With three materials, slot 1 set to 7 gives {0, 7, 2}.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    // Callers grow the slots first; a slot past them grows the list rather than writing outside it.
    if (slot >= static_cast<int>(m_SubsetIndices.size()))
    {
        const size_t previous = m_SubsetIndices.size();
        m_SubsetIndices.resize(slot + 1);
        for (size_t i = previous; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    m_SubsetIndices[slot] = static_cast<uint32_t>(subMesh);
}

Transform& Renderer::GetRenderTransform() const
{
    // Outside a batch the renderer must be attached to a game object, since the pointer is
    // dereferenced directly.
    if (m_SubsetIndices.empty())
        return *GetTransformOf(*GetGameObjectPtr());
    if (Transform* root = m_StaticBatchRoot)
        return *root;
    CreateIdentityTransform();
    return *static_cast<Transform*>(IdentityTransform());
}

void Renderer::CreateIdentityTransform()
{
    // Makes repeated calls cheap and keeps a single shared transform; a new one is made only when
    // the reference no longer resolves.
    if (static_cast<Transform*>(IdentityTransform()) != nullptr)
        return;
    Transform* identity =
        static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
    identity->SetHideFlags(13);
    identity->Reset();
    IdentityTransform() = PPtr<Transform>(identity);
}

void Renderer::DestroyIdentityTransform()
{
    if (Transform* identity = IdentityTransform())
        DestroyEngineObject(identity);
    // With the reference cleared, a later GetRenderTransform that needs the identity creates it
    // afresh.
    IdentityTransform() = PPtr<Transform>();
}

void Renderer::GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation)
{
    GetRenderTransform().GetPositionAndRotation(position, rotation);
}

void Renderer::GetLocalToWorldAndInverse(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal)
{
    GetLocalToWorldMatrix(localToWorld);
    Vector3f position;
    Quaternionf rotation;
    GetRenderTransform().GetPositionAndRotation(position, rotation);
    worldToLocal.SetTRInverse(position, rotation);
}

void Renderer::GetLocalToWorldMatrix(Matrix4x4f& matrix)
{
    // Drawing asks only while the renderer is seen; otherwise the identity.
    if (m_SceneNode.m_Slot != nullptr)
        matrix = m_SceneNode.m_Slot->m_Matrix;
    else
        matrix.SetIdentity();
}

void Renderer::GetWorldAABB(AABB& bounds)
{
    AABB local;
    GetLocalAABB(local);
    Matrix4x4f matrix;
    // Reads the live transform rather than the slot, so the result does not depend on the renderer
    // being in the scene. The outcome is an axis-aligned box around the transformed one.
    GetRenderTransform().GetLocalToWorldMatrix(matrix);
    bounds = TransformAABB(local, matrix);
}

void Renderer::UpdateRenderNode(SceneSlot& slot, int staleFlags)
{
    GameObject* gameObject = GetGameObjectPtr();
    // A mask of -1 means it has not been worked out yet, so it is computed before use.
    if (gameObject != nullptr && gameObject->GetSupportedMessages() == -1)
        gameObject->UpdateSupportedMessages();
    const int supported = gameObject != nullptr ? gameObject->GetSupportedMessages() : 0;
    // The -1 test is needed because -1 has all bits set and would pass the bit test by itself.
    slot.m_WantsWillRenderObject = supported != -1 && (supported & kSupportsWillRenderObject) != 0 ? 1 : 0;
    Transform& transform = GetRenderTransform();
    if (staleFlags & kSlotMatrixStale)
    {
        float scale = 1.0f;
        // One call fills the slot's matrix and the scale and returns the transform type. A scale
        // of 2 gives an m_InvScale of 0.5.
        slot.m_TransformType = static_cast<uint16_t>(transform.GetLocalToWorldMatrixUniformScale(slot.m_Matrix, scale));
        slot.m_InvScale = 1.0f / scale;
    }
    if (staleFlags & kSlotBoundsStale)
    {
        GetLocalAABB(slot.m_Bounds);
        Matrix4x4f scaleMatrix;
        // The slot's bounds stay in local space unless the scale is non-uniform; then that scale
        // is applied to the box itself.
        if (transform.GetNonUniformWorldScaleMatrix(scaleMatrix) & kNonUniformScaleTransform)
            slot.m_Bounds = TransformAABB(slot.m_Bounds, scaleMatrix);
    }
}

void Renderer::BecameVisible()
{
    // The animation is told before the message goes out, so it has already reacted when the game
    // object's handlers run.
    if (m_CullingAnimation != nullptr && s_AnimationBecameVisible != nullptr)
        s_AnimationBecameVisible(*m_CullingAnimation);
    SendMessageToGameObject(kOnBecameVisible, MessageData());
}

void Renderer::BecameInvisible()
{
    TellCullingAnimationVisibilityLost();
    SendMessageToGameObject(kOnBecameInvisible, MessageData());
}

int Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    // Without a game object the renderer counts as being on layer 0.
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}
