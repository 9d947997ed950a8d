// MeshRenderer: the cached mesh, its scaled copy, static-batch bounds and the draw.
#include "Runtime/Filters/Misc/MeshRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cmath>

ORVIK_IMPLEMENT_CLASS(MeshRenderer);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(MeshRenderer, &MeshRenderer::InitializeClass, &MeshRenderer::CleanupClass);

namespace
{
// A scale change below this in every matrix element keeps the scaled copy.
constexpr float kScaleCopyTolerance = 1e-5f;

void HandleMeshRendererTransformChanged(Object* receiver, int, const MessageData& data)
{
    // The change mask travels as the message's int, which is why this handler is registered with
    // kMessageParameterInt.
    static_cast<MeshRenderer*>(receiver)->TransformChanged(TransformChangeMask::FromBits(data.GetInt()));
}
void HandleMeshBounds(Object* receiver, int, const MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->BoundsChanged();
}
void HandleMeshDeleted(Object* receiver, int, const MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MeshDeleted();
}
void HandleMeshModified(Object* receiver, int, const MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MeshModified();
}

// Written as a negated "less than" so that a NaN element counts as different and forces a rebuild.
// With one element going from 2 to 2.000001 the matrices are close; at 2.1 they are not.
bool MatricesClose(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < kScaleCopyTolerance))
            return false;
    return true;
}
} // namespace

MeshRenderer::MeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode) : Renderer(allocator, mode, 1) {}

// The scaled copy belongs to this renderer and goes with it. The node must leave the mesh's notify
// list, or the mesh would keep a link to a dead renderer. The property block is given up by
// Release rather than deleted.
MeshRenderer::~MeshRenderer()
{
    DestroyScaledCopy();
    m_MeshNode.RemoveFromList();
    if (m_PropertyBlock)
        m_PropertyBlock->Release();
}

MaterialPropertyBlock& MeshRenderer::GetPropertyBlock()
{
    if (!m_PropertyBlock)
        m_PropertyBlock = MaterialPropertyBlock::Create();
    return *m_PropertyBlock;
}

// Writes the values into the slot's material itself, so they stay there after the draw. Without a
// block, or with an empty slot, it returns false and changes nothing.
bool MeshRenderer::ApplyCustomProperties(int materialIndex)
{
    if (!m_PropertyBlock)
        return false;
    Material* material = GetMaterial(materialIndex);
    if (!material)
        return false;
    ApplyMaterialPropertyBlock(*m_PropertyBlock, *material);
    if (IsGfxDevice())
        GetGfxDevice().InvalidateTextureCombiners();
    return true;
}

void MeshRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDMeshRenderer, kOnTransformChanged, &HandleMeshRendererTransformChanged,
                                       kMessageParameterInt);
    // These three messages concern the cached mesh, whose notify list the renderer joins in
    // UpdateCachedMesh.
    GameObject::RegisterMessageHandler(kClassIDMeshRenderer, kOnDidModifyMeshBounds, &HandleMeshBounds,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDMeshRenderer, kOnDidModifyMeshDelete, &HandleMeshDeleted,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDMeshRenderer, kOnDidModifyMesh, &HandleMeshModified,
                                       kMessageParameterNone);
}

void MeshRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Resolves the reference to a pointer and does the follow-up work only when that pointer changed.
// The node can be in one list at a time, so it leaves the old mesh's list before joining the new
// one's.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_ScaleDirty = true;
    // Needed beside the scale flag: under an unchanged scale the matrix comparison alone would
    // keep the copy made from the previous mesh.
    m_MeshChanged = true;
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetNotifyList().PushBack(m_MeshNode);
    BoundsChanged();
}

void MeshRenderer::TransformChanged(TransformChangeMask mask)
{
    Renderer::TransformChanged();
    // Moving or rotating keeps the scaled copy. A scale change just sets the flag; the work waits
    // for the next call of GetMeshUsedForRendering.
    if (mask & Transform::kScaleChanged)
        m_ScaleDirty = true;
}

// The scale flag gets past the early return in GetMeshUsedForRendering, and the mesh flag gets
// past the matrix comparison, so the copy is refilled even though the scale stood still.
void MeshRenderer::MeshModified()
{
    m_ScaleDirty = true;
    m_MeshChanged = true;
}

void MeshRenderer::SetSubsetIndex(int slot, int subMesh)
{
    Super::SetSubsetIndex(slot, subMesh);
    DestroyScaledCopy();
    // Without the flag, a renderer outside a batch would go on with the unscaled mesh after losing
    // its copy.
    m_ScaleDirty = true;
}

void MeshRenderer::DestroyScaledCopy()
{
    if (m_ScaledCopy == nullptr)
        return;
    DestroyEngineObject(m_ScaledCopy);
    m_ScaledCopy = nullptr;
}

Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // A static-batch member's combined mesh is already placed in its root's space.
    if (!m_ScaleDirty || IsPartOfStaticBatch())
        return m_ScaledCopy != nullptr ? m_ScaledCopy : m_CachedMesh;

    m_ScaleDirty = false;
    Matrix4x4f scale;
    // A uniform scale such as (2, 2, 2) can stay in the draw matrix, so the source mesh serves and
    // any copy is dropped; (2, 1, 1) needs the copy.
    if ((GetRenderTransform().GetNonUniformWorldScaleMatrix(scale) & kNonUniformScaleTransform) == 0)
    {
        DestroyScaledCopy();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // Compares with the matrix the copy was built from, not with the last one seen, so small
    // changes add up: with steps of 4e-6 the third, at 1.2e-5, rebuilds.
    if (m_ScaledCopy != nullptr && !m_MeshChanged && MatricesClose(scale, m_ScaledCopyMatrix))
        return m_ScaledCopy;

    if (m_ScaledCopy == nullptr)
    {
        m_ScaledCopy = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        if (m_ScaledCopy == nullptr)
            return m_CachedMesh;
        m_ScaledCopy->Reset();
        m_ScaledCopy->AfterLoad(kAfterLoadMadeByCode);
        m_ScaledCopy->SetHideFlags(13);
    }
    m_MeshChanged = false;
    m_ScaledCopyMatrix = scale;
    // Refills the existing copy from the source mesh, so scales never pile up on each other and
    // the copy's pointer stays the same.
    m_ScaledCopy->CopyTransformedFrom(*m_CachedMesh, scale);
    return m_ScaledCopy;
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (Mesh* mesh = GetMeshUsedForRendering())
        MeshDrawing::DrawMesh(channels, *mesh, subsetIndex);
}

// Outside a batch the box is the whole mesh's. A static-batch member shares the combined mesh with
// others, so its box covers just the sub-meshes its own slots draw.
void MeshRenderer::GetLocalAABB(AABB& bounds)
{
    if (m_CachedMesh == nullptr)
    {
        bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (!IsPartOfStaticBatch())
    {
        bounds = m_CachedMesh->m_LocalAABB;
        return;
    }
    const int subMeshCount = m_CachedMesh->GetSubMeshCount();
    if (subMeshCount == 0)
    {
        bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // A sub-mesh index past the mesh's sub-meshes reads the last, as drawing does.
    auto subMeshBox = [&](int slot) -> const AABB& {
        // With three sub-meshes, index 5 and index -1 both read box 2.
        const int index = GetSubsetIndex(slot);
        return m_CachedMesh->m_SubMeshes[index >= 0 && index < subMeshCount ? index : subMeshCount - 1].localAABB;
    };
    if (GetMaterialCount() == 1)
    {
        bounds = subMeshBox(0);
        return;
    }
    MinMaxAABB box;
    for (int slot = 0; slot < GetMaterialCount(); ++slot)
    {
        const AABB& part = subMeshBox(slot);
        // The two opposite corners are enough to grow an axis-aligned box by the whole part.
        box.Encapsulate(part.m_Center - part.m_Extent);
        box.Encapsulate(part.m_Center + part.m_Extent);
    }
    // With no slots the box was never grown, so the zero box is given instead.
    bounds = GetMaterialCount() == 0 ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) : AABB(box);
}

const void* MeshRenderer::GetBatchMeshData() const
{
    // Gives the mesh's address, so members drawing the same combined mesh return equal values.
    return IsPartOfStaticBatch() ? m_CachedMesh : nullptr;
}
