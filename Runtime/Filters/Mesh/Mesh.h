// Mesh: triangle geometry. Separate per-vertex channel arrays (positions, normals, colours, two
// UV sets, tangents, skin), sub-meshes whose indices share one index buffer (2 or 4 bytes per
// index), bind poses, local bounds and the triangle list for physics collision. Edits check their
// input and refuse it with one error line (source "Runtime/Filters/Mesh/LodMesh"), leaving the
// mesh as it was. Objects that depend on the mesh join its notify list and receive
// "OnDidModifyMesh", "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
//
// Derived data: the vertex buffer on the graphics device (rewritten on the next draw after an
// edit; none without a device), skin arrays for the skinning code, cooked collision meshes.
//
// Threads: main thread; construction, the binary read and AfterLoadOnLoaderThread (collision
// cooking) also on the loading thread.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <cstdint>
#include <vector>

class MemoryStream;
class MessageIdentifier;
class VBO;
struct PhysicsKitMesh;
struct VertexBufferData;

struct SubMesh
{
    uint32_t firstByte = 0; // offset of the first index in the index buffer
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;    // 0 list, else one strip
    uint32_t triangleCount = 0; // non-degenerate triangles of a strip
    uint32_t firstVertex = 0;   // lowest index used
    uint32_t vertexCount = 0;   // highest index - firstVertex + 1; 0 without indices
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BoneInfluence
{
    float weight[4];
    int boneIndex[4]; // into the bind poses

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(BoneInfluence) == 32, "BoneInfluence is four weights and four bone indices");

// The two strongest influences, weights renormalised to sum 1.
struct BoneInfluence2
{
    float weight[2];
    int boneIndex[2];
};

class Mesh : public NamedObject
{
    ORVIK_DECLARE_OBJECT(Mesh, NamedObject)

public:
    // Serialized fields (after the name), in transfer order.
    int m_Use16BitIndices; // 1: UInt16 indices; 0: UInt32
    std::vector<SubMesh> m_SubMeshes;
    uint8_t m_MeshCompression; // 0 plain; 1..3 bit-packed in the file
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<Vector3f> m_Vertices; // its length is the vertex count
    std::vector<BoneInfluence> m_Skin;
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<Vector2f> m_UV;
    std::vector<Vector2f> m_UV1;
    std::vector<Vector4f> m_Tangents; // w is 1 or -1
    std::vector<Vector3f> m_Normals;
    AABB m_LocalAABB;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<uint32_t> m_CollisionTriangles;
    int m_CollisionVertexCount; // highest collision index + 1
    int m_MeshUsageFlags;       // kCookConvexOnLoad | kCookTrianglesOnLoad
    ORVIK_DECLARE_TRANSFER(Mesh)

public:
    static constexpr int kMaxVertexCount = 65000;
    static constexpr int kMaxSubMeshCount = 65000;
    enum
    {
        kCookConvexOnLoad = 2,
        kCookTrianglesOnLoad = 4,
    };
    // Flags of SetSubMeshIndices.
    enum
    {
        kIndicesAre16Bit = 1,
        kIndicesAreStrip = 2,
        kRebuildCollisionTriangles = 4,
        kNoIndexSource = 8, // only resize and re-account
        kWholeMeshRangeAndBounds = 16,
    };

    Mesh(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadOnLoaderThread() override;
    // Loaded data is checked: one error naming the mesh, and its geometry emptied, for sub-meshes
    // outside the index buffer, indices or collision indices past the vertex count, channels of
    // another length or bone indices past the bind poses.
    void CheckConsistency() override;
    void Reset() override;
    bool IsLeafForUnusedAssetScan() const override { return true; }

    // Channels. Each refusal logs its line and returns false.
    bool SetVertices(const Vector3f* vertices, int count);
    bool SetNormals(const Vector3f* normals, int count);
    bool SetTangents(const Vector4f* tangents, int count);
    bool SetUV(const Vector2f* uv, int count);
    bool SetUV1(const Vector2f* uv, int count);
    bool SetColors(const ColorRGBA32* colors, int count);
    bool SetBoneWeights(const BoneInfluence* weights, int count);
    void SetBindposes(const Matrix4x4f* poses, int count);
    void SetBounds(const AABB& bounds);
    int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }

    // Indices.
    bool SetSubMeshIndices(const void* indices, int count, int subMesh, int flags);
    bool SetTriangles(const uint32_t* indices, int count, int subMesh, bool isStrip);
    bool SetTriangles16(const uint16_t* indices, int count, int subMesh, bool isStrip);
    // Above kMaxSubMeshCount: an error, nothing changed.
    void SetSubMeshCount(int count);
    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    int GetIndexSize() const { return m_Use16BitIndices ? 2 : 4; }
    int GetIndexCount() const { return static_cast<int>(m_IndexBuffer.size()) / GetIndexSize(); }
    // Index i of the buffer, read in the mesh's index width.
    uint32_t GetIndex(size_t i) const;
    void Clear();

    // Reading back, in the mesh's index width.
    void GetTriangles(std::vector<uint32_t>& out, int subMesh, bool append = false) const;
    int GetAllTriangles(std::vector<uint32_t>& out) const;
    void GetTriangleStrip(std::vector<uint32_t>& out, int subMesh) const;
    bool GetTriangle(int triangle, uint32_t out[3]) const;
    // Every index of the source (UInt16 with flag 1, else UInt32), or of the mesh's own buffer
    // when the source is null, is below the vertex count.
    bool ValidateIndices(int vertexCount, const void* source, int count, int flags) const;

    // Derived data.
    void RecalculateBounds();
    void RecalculateNormals();
    void Optimize();
    void RebuildCollisionTriangles();
    void MarkModified(bool vertices, bool indices);

    // Copies.
    void CopyTransformedFrom(const Mesh& source, const Matrix4x4f& matrix);
    // The filter's own mesh: the mesh itself when the filter owns it, else a copy named
    // "<name> Instance" (or a new empty mesh named after the filter when there is none).
    static Mesh* InstantiateForFilter(Mesh* mesh, Object& filter);
    int GetOwnerID() const { return m_OwnerID; }

    // Objects that depend on the mesh link a node of their own here.
    IntrusiveList<Object>& GetNotifyList() { return m_NotifyList; }
    // One-frame draws of the mesh (intermediate renderers) link a node whose owner is their mesh
    // pointer; the mesh's destructor nulls it, so a draw queued before the mesh died draws nothing.
    IntrusiveList<Mesh*>& GetIntermediateUsers() { return m_IntermediateUsers; }

    // Drawing. Channel bits: 1 position, 2 normal, 4 colour, 8 uv, 16 uv1, 32 tangent.
    VBO* AcquireVertexBuffer(int requestedChannels, int& missingChannels);
    bool UploadToVertexBuffer(int channels, int& missingChannels, VBO& buffer);
    void DescribeVertexStreams(int channels, VertexBufferData& out, int& missingChannels);
    int GetPresentChannels() const;
    VBO* GetVertexBuffer() const { return m_VertexBuffer; }
    // Per-vertex skin for 1, 2 or 4 bones; null without skin. The 1- and 2-bone arrays hold one
    // extra record past the last vertex.
    const void* GetSkinForBones(int bones);

    // Physics. Flags are transform-type bits: 2 uniform and 4 non-uniform scale bake the scale
    // matrix into the points, 8 (mirrored) flips the faces.
    bool CookCollisionMesh(bool convex, const Matrix4x4f& scale, int transformType, MemoryStream& out) const;
    PhysicsKitMesh* CreatePhysicsMesh(bool convex, const Matrix4x4f& scale, int transformType) const;
    PhysicsKitMesh* GetSharedConvexMesh();
    PhysicsKitMesh* GetSharedTriangleMesh();
    bool IsCollisionDataStale() const { return m_CollisionDataStale; }

protected:
    ~Mesh() override;

private:
    template <class TransferFunction>
    void TransferPlainChannels(TransferFunction& transfer, std::vector<uint8_t>& indexBuffer,
                               TransferMetaFlags indexFlags, std::vector<Vector3f>& vertices,
                               std::vector<BoneInfluence>& skin, std::vector<Vector2f>& uv, std::vector<Vector2f>& uv1,
                               std::vector<Vector4f>& tangents, std::vector<Vector3f>& normals);
    // The kept kit mesh of the kind, made once with no transform.
    PhysicsKitMesh* GetSharedPhysicsMesh(bool convex, PhysicsKitMesh*& kept);
    void SendToNotifyList(const MessageIdentifier& message);
    void BoundsChanged();
    // The sub-mesh's vertex range and bounds from its indices.
    void RecalculateSubMeshRange(SubMesh& subMesh);
    AABB CalculateSubMeshBounds(const SubMesh& subMesh) const;
    bool HasSharedPhysicsData() const;
    void ClearGeometry();
    // The reason the loaded data cannot be used, or empty.
    std::string FindInconsistency() const;
    // One error naming the mesh and the problem; the geometry is emptied.
    void ReportInvalidData(const std::string& problem);

    // Run-time state.
    IntrusiveList<Object> m_NotifyList;
    IntrusiveList<Mesh*> m_IntermediateUsers;
    int m_OwnerID;
    VBO* m_VertexBuffer;
    int m_BufferedChannels;
    int m_MissingChannels;
    bool m_VertexDataChanged;
    bool m_IndexDataChanged;
    bool m_CollisionDataStale;
    std::vector<BoneInfluence2> m_TwoBoneSkinCache;
    std::vector<int> m_OneBoneSkinCache;
    // Cooked streams while loading, then the kit's meshes.
    MemoryStream* m_CookedTriangleStream;
    MemoryStream* m_CookedConvexStream;
    PhysicsKitMesh* m_SharedTriangleMesh;
    PhysicsKitMesh* m_SharedConvexMesh;
};
