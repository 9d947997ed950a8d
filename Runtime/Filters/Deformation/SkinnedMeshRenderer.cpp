// SkinnedMeshRenderer: the skin list, buffer set-up, skinning calls and bounds.
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Deformation/Skinning.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <algorithm>
#include <cstring>
#include <memory>

ORVIK_IMPLEMENT_CLASS(SkinnedMeshRenderer);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass,
                                &SkinnedMeshRenderer::CleanupClass);

namespace
{
// PrepareSkin stores this on each path that gives up, so a renderer that cannot be skinned gets an
// empty box instead of keeping stale bounds.
const AABB kZeroBounds(Vector3f::zero, Vector3f::zero);

// Built at first use, so the list exists whenever a renderer first links itself. It chains nodes
// that are members of the renderers and does not own them.
IntrusiveList<SkinnedMeshRenderer>& SkinList()
{
    static IntrusiveList<SkinnedMeshRenderer> s_List;
    return s_List;
}

// The casts in these handlers rely on InitializeClass registering them under this class's ID.
void HandleBecameVisible(Object* receiver, int, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnSkinBecameVisible();
}
void HandleBecameInvisible(Object* receiver, int, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnSkinBecameInvisible();
}
void HandleMeshDeleted(Object* receiver, int, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->MeshDeleted();
}
void HandleMeshModified(Object* receiver, int, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->MeshModified();
}

// These are the counts for which the skinning code has a loop. With another count
// DeformSkinnedMesh returns before it writes a vertex or the bounds.
bool IsSupportedBoneCount(int bones)
{
    return bones == 1 || bones == 2 || bones == 4;
}
} // namespace

// Only settings and references are transferred. The cached mesh pointer, the bounds and the buffer
// state are derived again, starting in AfterLoad.
template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaFlagSetting);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaFlagSetting);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaFlagHidden);
}
ORVIK_IMPLEMENT_TRANSFER(SkinnedMeshRenderer);

// Without a graphics device m_VBO stays null. Skinning can still produce bounds then, through the
// temporary array in PrepareSkin, while Render draws nothing.
SkinnedMeshRenderer::SkinnedMeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode)
    : Renderer(allocator, mode, 2)
{
    if (IsGfxDevice())
    {
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO != nullptr)
        {
            m_VBO->SetUsage(kVBOUsageDynamic);
            m_VBO->SetSkinned(true);
        }
    }
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_VBO != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    // Both nodes are members of this object that outside lists may link to, so they leave those
    // lists before its memory goes.
    m_MeshNode.RemoveFromList();
    m_SkinNode.RemoveFromList();
}

// The visibility messages drive membership of the skin list. The mesh messages keep derived state
// honest: deletion clears the raw m_CachedMesh pointer, and modification marks the buffer and the
// bone index check as stale.
void SkinnedMeshRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDSkinnedMeshRenderer, kOnBecameVisible, &HandleBecameVisible,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDSkinnedMeshRenderer, kOnBecameInvisible, &HandleBecameInvisible,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDSkinnedMeshRenderer, kOnDidModifyMeshDelete, &HandleMeshDeleted,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDSkinnedMeshRenderer, kOnDidModifyMesh, &HandleMeshModified,
                                       kMessageParameterNone);
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

void SkinnedMeshRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The mesh comes first because a new one sets m_NeedsBounds, which UpdateSkinList reads to
    // decide membership.
    UpdateCachedMesh();
    UpdateSkinList(IsActive());
}

void SkinnedMeshRenderer::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    UpdateSkinList(false);
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    UpdateSkinList(GetEnabled());
    Super::UpdateSceneRegistration();
}

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetSharedMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    UpdateSkinList(IsActive());
}

// Returns 1, 2 or 4 in every case. A quality of 3, for instance, warns once per renderer and then
// counts as 0; if the quality level's own value is unsupported or there are no quality settings,
// the result is 4.
int SkinnedMeshRenderer::GetBonesPerVertex()
{
    int quality = m_Quality;
    if (quality != 0 && !IsSupportedBoneCount(quality))
    {
        // Any other value would skin nothing and leave unusable bounds.
        if (!m_WarnedQuality)
            LogAtSite(kLogSiteSkinQuality,
                      "Skinned mesh quality must be 0, 1, 2 or 4; the quality level's blend weights are used.",
                      kLogModeWarning, GetInstanceID());
        m_WarnedQuality = true;
        quality = 0;
    }
    if (quality != 0)
        return quality;
    GameManager* settings = GetManagerPtrFromContext(ManagerContext::kQualitySettings);
    const int level = settings != nullptr ? static_cast<QualitySettings*>(settings)->GetCurrent().m_BlendWeights : 4;
    return IsSupportedBoneCount(level) ? level : 4;
}

// Call this after changing any of the flags it reads, because membership is not re-evaluated by
// itself. The IsInList tests make repeated calls harmless. A renderer that is invisible and not
// updated off screen stays only until its bounds are known.
void SkinnedMeshRenderer::UpdateSkinList(bool active)
{
    const bool want = (m_UpdateWhenOffscreen || m_Visible || m_NeedsBounds) && GetEnabled() && active;
    if (want && !m_SkinNode.IsInList())
        SkinList().PushBack(m_SkinNode);
    else if (!want && m_SkinNode.IsInList())
        m_SkinNode.RemoveFromList();
}

// Brings the raw pointer, the dirty flags and the mesh's notify list in line with m_Mesh.
// Assigning the same mesh again does nothing, so existing bounds and buffer contents survive.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_MeshDirty = true;
    m_NeedsBounds = true;
    if (mesh != nullptr)
        mesh->GetNotifyList().PushBack(m_MeshNode);
    else
        m_MeshNode.RemoveFromList();
    // A renderer that is not persistent gets its bounds at once: GetLocalAABB skins because
    // m_NeedsBounds was just set. The local box is discarded; the result that matters is m_Bounds.
    // A persistent one waits until its bounds are asked for or the skin list reaches it.
    if (!IsPersistent())
    {
        AABB bounds;
        GetLocalAABB(bounds);
    }
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool skip)
{
    if (skip)
        return;
    IntrusiveList<SkinnedMeshRenderer>& list = SkinList();
    // A renderer may leave the list while it is skinned (it got its bounds and is not visible).
    for (ListNode<SkinnedMeshRenderer>* node = list.GetFirst(); node != nullptr;)
    {
        ListNode<SkinnedMeshRenderer>* next = list.GetNextOf(*node);
        SkinnedMeshRenderer* renderer = node->GetOwner();
        // Requesting the channels the buffer already has means the frame update never widens the
        // layout. With no channels yet, PrepareSkin takes its positions-only path.
        renderer->SkinMesh(renderer->m_BufferChannels);
        node = next;
    }
}

void SkinnedMeshRenderer::OnSkinBecameVisible()
{
    m_Visible = true;
    if (!m_UpdateWhenOffscreen)
    {
        UpdateSkinList(IsActive());
        // The pose in the buffer may date from before the renderer left the skin list. This flag
        // makes Render skin again if the draw comes before the next list update; PrepareSkin
        // clears it.
        m_BecameVisible = true;
    }
}

void SkinnedMeshRenderer::OnSkinBecameInvisible()
{
    m_Visible = false;
    if (!m_UpdateWhenOffscreen)
        UpdateSkinList(IsActive());
}

// Runs the three stages in a fixed order: PrepareSkin gathers input and maps the buffer,
// DeformSkinnedMesh writes vertices and perhaps bounds, and FinishSkin unmaps and announces the
// bounds. When preparation fails, the other two are skipped.
void SkinnedMeshRenderer::SkinMesh(int requestedChannels)
{
    SkinMeshInfo info;
    if (!PrepareSkin(requestedChannels, info))
        return;
    // PrepareSkin hands over raw pointers, and these owners free them at the end of the call. The
    // output array is owned only when it is the temporary one; device memory must not be deleted
    // here.
    std::unique_ptr<const Matrix4x4f[]> boneMatrices(info.boneWorldMatrices);
    std::unique_ptr<uint8_t[]> temporary(info.outIsDeviceBuffer ? nullptr : static_cast<uint8_t*>(info.outVertices));
    DeformSkinnedMesh(info);
    FinishSkin(info);
}

// Scans all four indices of each vertex, including those with zero weight, since blending looks up
// a matrix for each slot it uses whatever the weight. Valid indices run from 0 to boneCount - 1.
// The answer is cached per mesh and bone count, so a bad mesh logs once rather than at each
// skinning; MeshModified drops the cache.
bool SkinnedMeshRenderer::CheckBoneIndices(int boneCount)
{
    if (m_CheckedMesh == m_CachedMesh && m_CheckedBoneCount == boneCount)
        return m_BoneIndicesValid;
    m_CheckedMesh = m_CachedMesh;
    m_CheckedBoneCount = boneCount;
    m_BoneIndicesValid = true;
    for (const BoneInfluence& influence : m_CachedMesh->m_Skin)
        for (int k = 0; k < 4; ++k)
            if (influence.boneIndex[k] < 0 || influence.boneIndex[k] >= boneCount)
                m_BoneIndicesValid = false;
    if (!m_BoneIndicesValid)
        LogAtSite(kLogSiteSkinBoneIndices, "Skinned mesh has bone indices outside its bones; it is not skinned.",
                  kLogModeError, GetInstanceID());
    return m_BoneIndicesValid;
}

// Fills info for one skinning pass, or returns false with zero bounds and nothing left for the
// caller to free. On failure m_NeedsBounds is not cleared, so a renderer that is still waiting for
// bounds is tried again.
bool SkinnedMeshRenderer::PrepareSkin(int requestedChannels, SkinMeshInfo& info)
{
    m_BecameVisible = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->m_Skin.empty())
    {
        m_Bounds = kZeroBounds;
        return false;
    }

    // The channel set only grows: a request is merged with what the buffer already holds, so
    // materials with different needs can share one buffer without forcing a rebuild at each draw.
    const int channels = requestedChannels | m_BufferChannels;
    if (channels != 0 && m_VBO != nullptr &&
        (m_MeshDirty || m_BufferChannels != channels || m_VBO->IsVertexBufferLost()))
    {
        m_MeshDirty = false;
        m_BufferChannels = channels;
        mesh->UploadToVertexBuffer(channels, m_MissingChannels, *m_VBO);
        // Besides filling the device buffer, the mesh's streams are interleaved into a CPU copy.
        // Skinning reads from that copy, so each pass starts from the undeformed vertices instead
        // of deforming the previous result.
        VertexBufferData streams;
        mesh->DescribeVertexStreams(m_BufferChannels, streams, m_MissingChannels);
        const size_t size = CalculateVertexDataSize(streams);
        if (m_SourceVertices.size() < size)
            m_SourceVertices.resize(size);
        m_SourceStride = CopyVertexStreams(streams, m_SourceVertices.data());
    }

    const int boneCount = static_cast<int>(m_Bones.size());
    // At least one matrix is allocated even without bones. The array stays with this local owner
    // until the last step, so each early return below frees it.
    std::unique_ptr<Matrix4x4f[]> boneMatrices(new Matrix4x4f[static_cast<size_t>(std::max(boneCount, 1))]);
    bool anyBone = false;
    for (int i = 0; i < boneCount; ++i)
    {
        Transform* bone = m_Bones[static_cast<size_t>(i)];
        if (bone != nullptr)
        {
            boneMatrices[static_cast<size_t>(i)] = bone->GetLocalToWorldMatrixByValue();
            anyBone = true;
        }
        else
            boneMatrices[static_cast<size_t>(i)].SetIdentity();
    }
    // Missing bones count as identity, but if none exists there is no pose to follow and the skin
    // is given up.
    if (!anyBone)
    {
        m_Bounds = kZeroBounds;
        return false;
    }

    // Zeroing turns normals, tangents, bounds and copying off, so the code below only sets what
    // applies.
    std::memset(static_cast<void*>(&info), 0, sizeof(info));
    info.bonesPerVertex = GetBonesPerVertex();
    // Leaving the scale out of the inverse root matrix keeps it in the skinned vertices.
    // GetWorldAABB and UpdateRenderNode depend on this and apply only rotation and position.
    info.rootMatrix = GetTransformOf(*GetGameObjectPtr())->GetWorldToLocalMatrixNoScale();
    info.bindPoses = mesh->m_BindPose.empty() ? nullptr : mesh->m_BindPose.data();
    if (static_cast<int>(mesh->m_BindPose.size()) != boneCount)
    {
        LogAtSite(kLogSiteSkinBindPoses, "Number of bind poses doesn't match number of bones in skinned mesh.",
                  kLogModeError, GetInstanceID());
        m_Bounds = kZeroBounds;
        return false;
    }
    if (!CheckBoneIndices(boneCount))
    {
        m_Bounds = kZeroBounds;
        return false;
    }
    info.boneCount = boneCount;
    info.vertexCount = mesh->GetVertexCount();

    // Channels the mesh could not supply are not in the interleaved layout, so they must not count
    // towards the offsets below.
    const int present = m_BufferChannels & ~m_MissingChannels;
    if (present == 0 || m_VBO == nullptr || m_SourceStride == 0)
    {
        // No buffer set up yet: positions only, into a temporary array, for the bounds.
        info.inVertices = mesh->m_Vertices.data();
        info.outVertices = new uint8_t[static_cast<size_t>(info.vertexCount) * 12];
        info.inStride = info.outStride = 12;
        info.copyOffset = 12;
        info.outIsDeviceBuffer = false;
    }
    else
    {
        VertexBufferData mapped;
        if (!m_VBO->MapVertexStream(mapped) || mapped.m_Channels[kChannelVertex] == nullptr)
        {
            m_Bounds = kZeroBounds;
            return false;
        }
        info.inVertices = m_SourceVertices.data();
        info.outVertices = mapped.m_Channels[kChannelVertex];
        info.inStride = info.outStride = m_SourceStride;
        info.outIsDeviceBuffer = true;
        // Each offset is the total size of the present channels before it. With position (12),
        // normal (12), 8 other bytes and tangent (16), the total is 48 and the normal starts at
        // 12. The copied block begins as 36 bytes at 12, then shrinks to 24 at 24 for the normal
        // and to 8 at 24 for the tangent. This relies on the tangent following the copied
        // channels.
        int offset = 0;
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            if (channel == kChannelNormal)
                info.normalOffset = offset;
            if (channel == kChannelTangent)
                info.tangentOffset = offset;
            if (present & (1 << channel))
                offset += GetChannelByteSize(channel);
        }
        info.copyOffset = info.normalOffset;
        info.copySize = offset - info.normalOffset;
        if (present & kChannelMaskNormal)
        {
            info.hasNormals = true;
            info.copyOffset += 12;
            info.copySize -= 12;
        }
        if (present & kChannelMaskTangent)
        {
            info.hasTangents = true;
            info.copySize -= 16;
        }
    }
    // The record type behind this pointer depends on the bone count, so it must be requested with
    // the same bonesPerVertex that later selects the loop.
    info.influences = mesh->GetSkinForBones(info.bonesPerVertex);
    // Bounds are computed only when needed because they rule out the vector routines. The flag is
    // cleared before UpdateSkinList so that a renderer which was listed just for its bounds can
    // leave.
    if (m_NeedsBounds || m_UpdateWhenOffscreen)
    {
        info.bounds = &m_Bounds;
        m_NeedsBounds = false;
        UpdateSkinList(IsActive());
    }
    info.renderer = this;
    info.boneWorldMatrices = boneMatrices.release();
    return true;
}

// BoundsChanged runs only when this pass was asked for bounds, after DeformSkinnedMesh has written
// them into m_Bounds.
void SkinnedMeshRenderer::FinishSkin(const SkinMeshInfo& info)
{
    if (info.outIsDeviceBuffer && m_VBO != nullptr && m_VBO->IsMapped())
        m_VBO->UnmapVertexStream();
    if (info.bounds != nullptr)
        BoundsChanged();
}

int SkinnedMeshRenderer::GetBoundsChannels() const
{
    return m_CachedMesh == nullptr ? 9 : m_CachedMesh->GetPresentChannels() & 9;
}

// May skin as a side effect, when bounds are still missing. Otherwise it returns the box of the
// last pass that computed one.
void SkinnedMeshRenderer::GetLocalAABB(AABB& bounds)
{
    if (m_NeedsBounds)
        SkinMesh(GetBoundsChannels());
    bounds = m_Bounds;
}

void SkinnedMeshRenderer::GetWorldAABB(AABB& bounds)
{
    Vector3f position;
    Quaternionf rotation;
    GetTransformOf(*GetGameObjectPtr())->GetPositionAndRotation(position, rotation);
    if (m_NeedsBounds)
        SkinMesh(GetBoundsChannels());
    // Rotated and moved, never scaled: the scale is in the skinned vertices.
    bounds = TransformAABBByTR(m_Bounds, rotation, position);
}

void SkinnedMeshRenderer::UpdateRenderNode(SceneSlot& slot, int staleFlags)
{
    // The base class is called with no stale flags because the matrix and the bounds are filled in
    // below from this class's own rules.
    Renderer::UpdateRenderNode(slot, 0);
    if (staleFlags & kSlotMatrixStale)
    {
        const int type = GetRenderTransform().GetLocalToWorldMatrixNoScaleWithType(slot.m_Matrix);
        // Blended bones scale normals: the device renormalizes them.
        slot.m_TransformType = static_cast<uint16_t>((type & kNegativeScaleTransform) |
                                                     (GetBonesPerVertex() != 1 ? kNonUniformScaleTransform : 0));
    }
    if (staleFlags & kSlotBoundsStale)
        slot.m_Bounds = m_Bounds;
}

// Skins first if the buffer cannot serve this draw. If the shader needs bits 1011 and the buffer
// has 1001, the missing 0010 triggers a pass that adds it.
void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    const int required = static_cast<int>(channels.GetSourceMap());
    if ((required & ~m_BufferChannels) != 0 || m_BecameVisible || m_MeshDirty)
        SkinMesh(required);
    if (m_VBO == nullptr || mesh->m_SubMeshes.empty() || m_BufferChannels == 0)
        return;
    const int count = mesh->GetSubMeshCount();
    // An index out of range is clamped: with two submeshes, 5 draws submesh 1 and -1 draws submesh
    // 0. The emptiness test above keeps the upper limit from becoming -1.
    const SubMesh& subMesh = mesh->m_SubMeshes[static_cast<size_t>(std::min(std::max(subsetIndex, 0), count - 1))];
    m_VBO->DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.isTriStrip ? 1 : 0,
                   static_cast<int>(subMesh.triangleCount), static_cast<int>(subMesh.firstVertex),
                   static_cast<int>(subMesh.vertexCount), m_MissingChannels & required);
}
