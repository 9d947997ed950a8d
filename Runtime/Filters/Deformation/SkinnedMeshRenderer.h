// SkinnedMeshRenderer: draws a mesh deformed by a list of bone transforms. It owns a device
// vertex buffer that CPU skinning rewrites: once per frame for every enabled renderer of an active
// game object that is visible, kept updated off screen or still without bounds (the skin list),
// and at a draw that needs channels the buffer lacks, right after becoming visible or after the
// mesh changed. Its bounds come from skinning: at the first skinning after a mesh is assigned,
// then at every skinning only when kept updated off screen. Errors log with the source
// "Runtime/Filters/Deformation/SkinnedMeshFilter".
//
// Threads: main thread only (the skin list is unguarded).
#pragma once

#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Math/AABB.h"

#include <vector>

class Mesh;
class VBO;
struct SkinMeshInfo;

class SkinnedMeshRenderer : public Renderer
{
    ORVIK_DECLARE_OBJECT(SkinnedMeshRenderer, Renderer)

    int m_Quality = 0; // bones per vertex; 0 follows the quality level
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform>> m_Bones; // bone i pairs with bind pose i of the mesh
    ORVIK_DECLARE_TRANSFER(SkinnedMeshRenderer)

public:
    SkinnedMeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateMode mode) override;
    void UpdateSceneRegistration() override;

    // Script access.
    void SetSharedMesh(Mesh* mesh);
    Mesh* GetSharedMesh() const;
    void SetQuality(int quality) { m_Quality = quality; }
    int GetQuality() const { return m_Quality; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetBones(const std::vector<PPtr<Transform>>& bones) { m_Bones = bones; }
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }

    // m_Quality, or the quality level's blend weights for 0 (or an unsupported value, with one
    // warning).
    int GetBonesPerVertex();
    void UpdateSkinList(bool active);
    void UpdateCachedMesh();
    void SkinMesh(int requestedChannels);
    // Skins every renderer of the skin list, first to last, unless skip.
    static void UpdateAllSkinnedMeshes(bool skip = false);

    void OnSkinBecameVisible();
    void OnSkinBecameInvisible();
    void MeshDeleted() { m_CachedMesh = nullptr; }
    void MeshModified()
    {
        m_MeshDirty = true;
        m_CheckedMesh = nullptr;
    }

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void GetLocalAABB(AABB& bounds) override;
    void GetWorldAABB(AABB& bounds) override;
    void UpdateRenderNode(SceneSlot& slot, int staleFlags) override;

    const AABB& GetSkinnedBounds() const { return m_Bounds; }
    bool IsInSkinList() const { return m_SkinNode.IsInList(); }
    bool IsVisibleForSkinning() const { return m_Visible; }
    int GetBufferChannels() const { return m_BufferChannels; }

protected:
    ~SkinnedMeshRenderer() override;

private:
    bool PrepareSkin(int requestedChannels, SkinMeshInfo& info);
    void FinishSkin(const SkinMeshInfo& info);
    int GetBoundsChannels() const;
    // False (with one error) when a bone index reaches past the bones.
    bool CheckBoneIndices(int boneCount);

    Mesh* m_CachedMesh = nullptr;
    AABB m_Bounds = AABB(Vector3f::zero, Vector3f::zero);
    bool m_NeedsBounds = true;
    bool m_Visible = false;
    VBO* m_VBO = nullptr;
    std::vector<uint8_t> m_SourceVertices; // the mesh's streams interleaved in the buffer's layout
    int m_SourceStride = 0;
    int m_BufferChannels = 0;
    int m_MissingChannels = 0;
    bool m_MeshDirty = false;
    bool m_BecameVisible = false;
    // The mesh and bone count whose bone indices were last checked, and the answer.
    const Mesh* m_CheckedMesh = nullptr;
    int m_CheckedBoneCount = -1;
    bool m_BoneIndicesValid = true;
    bool m_WarnedQuality = false;
    ListNode<Object> m_MeshNode{this};
    ListNode<SkinnedMeshRenderer> m_SkinNode{this};
};
