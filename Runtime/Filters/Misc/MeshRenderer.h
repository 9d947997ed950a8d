// MeshRenderer: draws the mesh its game object's MeshFilter hands it, slot i with sub-mesh
// GetSubsetIndex(i). Under non-uniform scale it draws from a private pre-scaled copy of the mesh,
// so the device only ever gets rotation-translation-uniform-scale matrices; the copy is rebuilt
// only when the scale moved by 1e-5 or more in some matrix element or the mesh changed.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Graphics/TransformChange.h"
#include "Runtime/Math/Matrix4x4.h"

class Mesh;
class MaterialPropertyBlock;

class MeshRenderer : public Renderer
{
    ORVIK_DECLARE_OBJECT(MeshRenderer, Renderer)

public:
    MeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void AfterLoad(AfterLoadMode mode) override;

    // Stores the reference and resolves it (the filter calls this whenever its mesh changes).
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void UpdateCachedMesh();
    // The mesh every draw takes: the cached mesh, or its scaled copy under non-uniform scale.
    Mesh* GetMeshUsedForRendering() override;
    // The scaled copy, null when there is none (for tests and tools).
    Mesh* GetScaledCopy() const { return m_ScaledCopy; }

    void TransformChanged(TransformChangeMask mask);
    void MeshModified();
    void MeshDeleted() { m_CachedMesh = nullptr; }
    // Joining a static batch: the combined mesh is already in its root's space, so a scaled copy
    // made before would otherwise hide it for as long as the renderer stays a member.
    void SetSubsetIndex(int slot, int subMesh) override;

    // The renderer's own property values (made empty on first ask), applied over each material
    // it draws with.
    MaterialPropertyBlock& GetPropertyBlock();
    bool HasPropertyBlock() const { return m_PropertyBlock != nullptr; }

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool ApplyCustomProperties(int materialIndex) override;
    void GetLocalAABB(AABB& bounds) override;
    bool HasLocalBounds() const override { return GetSharedMesh().GetInstanceID() != 0; }
    // The combined mesh's instance ID for a static-batch member (shared by the batch); else none.
    const void* GetBatchMeshData() const override;

protected:
    ~MeshRenderer() override;

private:
    void DestroyScaledCopy();

    ListNode<Object> m_MeshNode{this}; // in the cached mesh's notify list
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh; // not serialized: the filter sets it
    MaterialPropertyBlock* m_PropertyBlock = nullptr;
    Mesh* m_ScaledCopy = nullptr;
    Matrix4x4f m_ScaledCopyMatrix;
    bool m_ScaleDirty = true;
    bool m_MeshChanged = false;
};
