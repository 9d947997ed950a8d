// IntermediateRenderer: a one-frame renderer that scripts queue ("DrawMesh"). It carries its
// culling record inside, so culling never makes one for it. Queued for one camera it is drawn by
// that camera's next render only; queued for the scene, by every camera that renders in the same
// frame. Records come from the "IntermediateRenderer" pool.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class Camera;
class Mesh;

class IntermediateRenderer : public BaseRenderer
{
public:
    // From the pool. Layers outside 0..31 become 0, submesh indices outside the mesh's submeshes
    // 0. The mesh may be null (nothing is drawn, the bounds are a zero box). A property block is
    // copied: the caller may change or free it afterwards.
    static IntermediateRenderer* Create(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer,
                                        bool castShadows, bool receiveShadows, int submeshIndex,
                                        const MaterialPropertyBlock* properties = nullptr);
    // Back to the pool, after leaving the scene.
    static void Destroy(IntermediateRenderer* renderer);

    // Draws its own submesh while the mesh exists; the subset argument is not used.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool ApplyCustomProperties(int materialIndex) override;
    void GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation) override;
    void GetLocalToWorldAndInverse(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal) override;
    void GetLocalToWorldMatrix(Matrix4x4f& matrix) override { matrix = m_Slot.m_Matrix; }
    void GetWorldAABB(AABB& bounds) override;
    void GetLocalAABB(AABB& bounds) override { bounds = m_LocalBounds; }
    void UpdateRenderNode(SceneSlot& slot, int staleFlags) override;
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int index) const override { return m_Material; }
    virtual uint32_t GetLayerMask() const { return 1u << m_Layer; }

    int GetSubmeshIndex() const { return m_SubmeshIndex; }
    // Null once the mesh was destroyed.
    Mesh* GetMesh() const { return m_Mesh; }

private:
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
                         bool receiveShadows, int submeshIndex);
    ~IntermediateRenderer() override = default;

    SceneSlot m_Slot;
    AABB m_LocalBounds;
    int m_Layer;
    PPtr<Material> m_Material;
    Mesh* m_Mesh;
    ListNode<Mesh*> m_MeshNode{&m_Mesh}; // in the mesh's intermediate users
    int m_SubmeshIndex;
    int m_CustomPropertiesUsed = -1; // -1: no property block was given
    alignas(4) uint8_t m_CustomProperties[MaterialPropertyBlock::kCapacity];
};

// Appends to the camera's own list when a camera is given, else to the scene's.
void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera);
// Destroys every entry from index first on and shortens the list to first.
void ClearIntermediateRenderers(IntermediateRendererList& list, size_t first);
