// IntermediateRenderer: pooled one-frame renderers. Main thread.
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstring>
#include <new>

namespace
{
const int kIntermediateRendererType = 7;

// The pool is built on the first call. Its blocks are sized for exactly this class, so a larger
// derived class could not be placed in them.
MemoryPool& IntermediatePool()
{
    static MemoryPool s_Pool(true, "IntermediateRenderer", sizeof(IntermediateRenderer), 64 * 1024);
    return s_Pool;
}
} // namespace

// Puts the renderer into a drawable state without a scene or camera. A submesh index is only
// accepted when the mesh has it: index 3 on a mesh with 3 submeshes becomes 0.
IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer,
                                           bool castShadows, bool receiveShadows, int submeshIndex)
    : BaseRenderer(kIntermediateRendererType),
      m_LocalBounds(mesh != nullptr ? mesh->m_LocalAABB : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))),
      m_Layer(layer >= 0 && layer < 32 ? layer : 0), m_Material(material), m_Mesh(mesh),
      m_SubmeshIndex(mesh != nullptr && submeshIndex >= 0 && submeshIndex < mesh->GetSubMeshCount() ? submeshIndex : 0)
{
    // Joins the mesh's list of users, through which m_Mesh is cleared when the mesh is destroyed
    // before this renderer.
    if (mesh != nullptr)
        mesh->GetIntermediateUsers().PushBack(m_MeshNode);
    SetCastShadows(castShadows);
    SetReceiveShadows(receiveShadows);
    // The matrix has to be stored before GetWorldAABB below, which transforms the local bounds by
    // it.
    m_Slot.m_Matrix = matrix;
    m_Slot.m_InvScale = 1.0f;
    m_Slot.m_Node = &m_SceneNode;
    m_Slot.m_Flags = 0;
    m_Slot.m_FrameStamp = 0;
    m_Slot.m_WantsWillRenderObject = 0;
    m_Slot.m_TransformType = 1;
    GetWorldAABB(m_SceneNode.m_WorldBounds);
    m_SceneNode.m_Slot = &m_Slot;
    m_SceneNode.m_Layer = m_Layer;
    // Passing the stale flag makes the call copy the local bounds into the slot. The slot thus
    // holds local bounds while the scene node holds world bounds.
    UpdateRenderNode(m_Slot, kSlotBoundsStale);
}

// Returns null when the pool has no memory to give. Otherwise the caller owns the renderer until
// it passes it to AddIntermediateRenderer or Destroy.
IntermediateRenderer* IntermediateRenderer::Create(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                   int layer, bool castShadows, bool receiveShadows, int submeshIndex,
                                                   const MaterialPropertyBlock* properties)
{
    void* memory = IntermediatePool().Allocate();
    if (!memory)
        return nullptr;
    IntermediateRenderer* renderer =
        new (memory) IntermediateRenderer(matrix, mesh, material, layer, castShadows, receiveShadows, submeshIndex);
    // Without a block m_CustomPropertiesUsed stays -1, which ApplyCustomProperties tells apart
    // from an empty block of 0 bytes. The copy relies on GetUsed() not exceeding kCapacity, the
    // size of the target array.
    if (properties)
    {
        renderer->m_CustomPropertiesUsed = properties->GetUsed();
        std::memcpy(renderer->m_CustomProperties, properties->GetData(), properties->GetUsed());
    }
    return renderer;
}

void IntermediateRenderer::Destroy(IntermediateRenderer* renderer)
{
    if (!renderer)
        return;
    // The embedded record is not the pool's: it must not be given back as one.
    renderer->m_SceneNode.m_Slot = nullptr;
    renderer->m_SceneNode.m_ListNode.RemoveFromList();
    // The culler is told while the slot still exists, since the slot is part of the object
    // destroyed next.
    Culler::ForgetSlot(&renderer->m_Slot);
    // The object was built with placement new, so it is destroyed by hand and its memory goes back
    // to the pool; delete would hand it to the wrong allocator.
    renderer->~IntermediateRenderer();
    IntermediatePool().Deallocate(renderer);
}

void IntermediateRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_Mesh != nullptr)
        MeshDrawing::DrawMesh(channels, *m_Mesh, m_SubmeshIndex);
}

// Returns true only when a block was given and the material still resolves, so false means that
// nothing was written to the material.
bool IntermediateRenderer::ApplyCustomProperties(int)
{
    if (m_CustomPropertiesUsed < 0)
        return false;
    Material* material = m_Material;
    if (!material)
        return false;
    ApplyMaterialPropertyRecords(m_CustomProperties, m_CustomPropertiesUsed, *material);
    if (IsGfxDevice())
        GetGfxDevice().InvalidateTextureCombiners();
    return true;
}

void IntermediateRenderer::GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation)
{
    const Matrix4x4f& m = m_Slot.m_Matrix;
    // The translation is the fourth column of the matrix, rows 0 to 2.
    position = Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    rotation = Matrix4x4ToQuaternion(m);
}

void IntermediateRenderer::GetLocalToWorldAndInverse(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal)
{
    localToWorld = m_Slot.m_Matrix;
    InvertAffineMatrix4x4(localToWorld, &worldToLocal);
}

void IntermediateRenderer::GetWorldAABB(AABB& bounds)
{
    bounds = TransformAABB(m_LocalBounds, m_Slot.m_Matrix);
}

// The local bounds are fixed at construction, so the slot needs them only when its bounds are
// flagged stale.
void IntermediateRenderer::UpdateRenderNode(SceneSlot& slot, int staleFlags)
{
    slot.m_WantsWillRenderObject = 0;
    if (staleFlags & kSlotBoundsStale)
        slot.m_Bounds = m_LocalBounds;
}

// Takes over the renderer. With neither a camera nor a scene there is no list to hold it and it is
// destroyed at once, so the caller must not use the pointer afterwards.
void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera)
{
    if (!renderer)
        return;
    if (camera)
        camera->GetOwnIntermediateRenderers().push_back(renderer);
    else if (Scene* scene = GetScenePtr())
        scene->GetIntermediateRenderers().push_back(renderer);
    else
        IntermediateRenderer::Destroy(renderer);
}

void ClearIntermediateRenderers(IntermediateRendererList& list, size_t first)
{
    for (size_t i = first; i < list.size(); ++i)
        IntermediateRenderer::Destroy(list[i]);
    // The check keeps resize from growing the list when first lies past the end. With 5 entries
    // and first 3, entries 3 and 4 are destroyed and 3 remain.
    if (first < list.size())
        list.resize(first);
}
