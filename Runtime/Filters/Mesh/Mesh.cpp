// Mesh: data, editing, the file form and the checks of loaded data.
#include "Runtime/Filters/Mesh/Mesh.h"

#include "External/physicskit/PhysicsCooking.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/MeshUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

// Keeps a mesh's vertex channels, one shared index buffer and the sub-meshes that slice it, and
// reads, writes, edits and checks them. The setters check their input before they touch the data,
// so a refused call leaves the mesh as it was; accepted geometry edits go through MarkModified,
// which raises the changed flags and tells the notify list. Sub-meshes lie back to back in the
// index buffer in their own order, and SetSubMeshIndices and SetSubMeshCount keep them so.
// Vertices come first: the other per-vertex setters and the index setter measure their input
// against the current vertex count. Loaded data passes through FindInconsistency, and data that
// fails is replaced by an empty mesh.
ORVIK_IMPLEMENT_CLASS(Mesh);

// Every line of the mesh names this source, wherever the code lives.
#define ORVIK_MESH_ERROR_OBJECT(message, instanceID)                                                                   \
    LogMessageString(message, 0, "Runtime/Filters/Mesh/LodMesh", __LINE__, kLogModeError, instanceID)
#define ORVIK_MESH_ERROR(message) ORVIK_MESH_ERROR_OBJECT(message, 0)

namespace
{
const AABB kZeroBox(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Per-vertex channels are optional: a channel is either absent (empty) or has exactly one entry
// per vertex. With 4 vertices, lengths 0 and 4 pass and 3 fails.
template <class T> bool HasLengthZeroOr(const std::vector<T>& channel, size_t count)
{
    return channel.empty() || channel.size() == count;
}

// Grows or shrinks a channel, filling new entries with copies of its last element.
template <class T> void ResizeWithLast(std::vector<T>& channel, size_t count)
{
    // back() needs at least one element, so callers test for an empty channel first. Three normals
    // ending in (0, 1, 0) and grown to five get (0, 1, 0) as entries 3 and 4; shrinking just drops
    // the tail.
    const T last = channel.back();
    channel.resize(count, last);
}

// Keeps count entries of a setter's source, or empties the channel for none.
template <class T> void AssignChannel(std::vector<T>& channel, const T* source, int count)
{
    if (source == nullptr || count <= 0)
        channel.clear();
    else
        channel.assign(source, source + count);
}
} // namespace

template <class TransferFunction> void SubMesh::Transfer(TransferFunction& transfer)
{
    // The names and their order make up the stored form of each sub-mesh, so a change here changes
    // the file form that Mesh::Transfer versions.
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(isTriStrip, "isTriStrip");
    transfer.Transfer(triangleCount, "triangleCount");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

template <class TransferFunction> void BoneInfluence::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(weight[0], "weight[0]");
    transfer.Transfer(weight[1], "weight[1]");
    transfer.Transfer(weight[2], "weight[2]");
    transfer.Transfer(weight[3], "weight[3]");
    transfer.Transfer(boneIndex[0], "boneIndex[0]");
    transfer.Transfer(boneIndex[1], "boneIndex[1]");
    transfer.Transfer(boneIndex[2], "boneIndex[2]");
    transfer.Transfer(boneIndex[3], "boneIndex[3]");
}

// The plain channel arrays, the bind poses among them, in file order.
template <class TransferFunction>
void Mesh::TransferPlainChannels(TransferFunction& transfer, std::vector<uint8_t>& indexBuffer,
                                 TransferMetaFlags indexFlags, std::vector<Vector3f>& vertices,
                                 std::vector<BoneInfluence>& skin, std::vector<Vector2f>& uv,
                                 std::vector<Vector2f>& uv1, std::vector<Vector4f>& tangents,
                                 std::vector<Vector3f>& normals)
{
    transfer.Transfer(indexBuffer, "m_IndexBuffer", indexFlags);
    transfer.Transfer(vertices, "m_Vertices", kMetaFlagHidden);
    transfer.Transfer(skin, "m_Skin", kMetaFlagHidden);
    // Unlike the channels around it, this is the mesh's own member and not a parameter, so bind
    // poses travel plain and unquantized in a compressed mesh too.
    transfer.Transfer(m_BindPose, "m_BindPose", kMetaFlagHidden);
    transfer.Transfer(uv, "m_UV", kMetaFlagHidden);
    transfer.Transfer(uv1, "m_UV1", kMetaFlagHidden);
    transfer.Transfer(tangents, "m_Tangents", kMetaFlagHidden);
    transfer.Transfer(normals, "m_Normals", kMetaFlagHidden);
}

// Version 5. A compressed mesh stores empty plain arrays and its channels packed; the packing is
// made from the live data on every write, so rewriting a loaded compressed mesh quantizes again.
template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    TransferAsInt(transfer, m_Use16BitIndices, "m_Use16BitIndices", kMetaFlagHidden);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kMetaFlagHidden);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Align();
    // The compression level has to be transferred before this test, because when reading it
    // decides whether the plain arrays land in the mesh or in temporaries.
    if (m_MeshCompression == 0)
        TransferPlainChannels(transfer, m_IndexBuffer, kMetaFlagHidden, m_Vertices, m_Skin, m_UV, m_UV1, m_Tangents,
                              m_Normals);
    else
    {
        // Empty arrays in the file; the channels travel packed.
        std::vector<uint8_t> indexBuffer;
        std::vector<Vector3f> vertices, normals;
        std::vector<BoneInfluence> skin;
        std::vector<Vector2f> uv, uv1;
        std::vector<Vector4f> tangents;
        TransferPlainChannels(transfer, indexBuffer, kNoTransferFlags, vertices, skin, uv, uv1, tangents, normals);
    }
    transfer.Align();

    // The packed block is transferred for uncompressed meshes as well, just unfilled, so that the
    // sequence of fields is the same for both kinds. Packing has to come before the transfer when
    // writing, and unpacking after it when reading.
    CompressedMesh compressed;
    if (transfer.IsWriting() && m_MeshCompression != 0)
        compressed.PackMesh(*this, m_MeshCompression);
    transfer.Transfer(compressed, "m_CompressedMesh", kMetaFlagHidden);
    if (transfer.IsReading() && m_MeshCompression != 0)
    {
        std::string problem;
        // A failed unpack empties the geometry through ReportInvalidData, but the function does
        // not return: the fields below still have to be read to keep the stream in step.
        if (!compressed.UnpackMesh(*this, problem))
        {
            ReportInvalidData(problem);
        }
    }

    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMetaFlagHidden);
    // Colours are transferred plain whatever the compression level, as are the collision triangles
    // after them.
    transfer.Transfer(m_Colors, "m_Colors", kMetaFlagHidden);
    transfer.Transfer(m_CollisionTriangles, "m_CollisionTriangles", kMetaFlagHidden);
    TransferAsInt(transfer, m_CollisionVertexCount, "m_CollisionVertexCount", kMetaFlagHidden);
    TransferAsInt(transfer, m_MeshUsageFlags, "m_MeshUsageFlags", kMetaFlagHidden);
}
ORVIK_IMPLEMENT_TRANSFER(Mesh);

// A new mesh has 16-bit indices and one empty sub-mesh, the same state that Clear leaves, so
// indices can be set for sub-mesh 0 without calling SetSubMeshCount. Both changed flags start
// raised, as nothing has been put into a vertex buffer yet.
Mesh::Mesh(BaseAllocator* allocator, ObjectCreationMode mode)
    : NamedObject(allocator, mode), m_Use16BitIndices(1), m_SubMeshes(1), m_MeshCompression(0), m_LocalAABB(kZeroBox),
      m_CollisionVertexCount(0), m_MeshUsageFlags(0), m_OwnerID(0), m_VertexBuffer(nullptr), m_BufferedChannels(0),
      m_MissingChannels(0), m_VertexDataChanged(true), m_IndexDataChanged(true), m_CollisionDataStale(false),
      m_CookedTriangleStream(nullptr), m_CookedConvexStream(nullptr), m_SharedTriangleMesh(nullptr),
      m_SharedConvexMesh(nullptr)
{
}

Mesh::~Mesh()
{
    // Receivers are told first, while all members are still alive, and only then is the list
    // emptied.
    SendToNotifyList(kOnDidModifyMeshDelete);
    m_NotifyList.Clear();
    // Each node's owner is a pointer variable that refers to this mesh. It is set to null so that
    // it does not dangle, and the loop ends only because each pass takes the first node off the
    // list.
    while (IntrusiveList<Mesh*>::Node* user = m_IntermediateUsers.GetFirst())
    {
        *user->GetOwner() = nullptr;
        user->RemoveFromList();
    }
    delete m_CookedTriangleStream;
    delete m_CookedConvexStream;
    PhysicsCooking& cooking = GetPhysicsCooking();
    cooking.ReleaseMesh(m_SharedConvexMesh);
    cooking.ReleaseMesh(m_SharedTriangleMesh);
    // The buffer is deleted through the device, so this can only be done while a device exists.
    if (m_VertexBuffer != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VertexBuffer);
}

// Resets only the import-style settings; vertices, indices and sub-meshes stay. Clear is the call
// that empties the geometry.
void Mesh::Reset()
{
    Super::Reset();
    m_MeshUsageFlags = 0;
    m_MeshCompression = 0;
}

void Mesh::SendToNotifyList(const MessageIdentifier& message)
{
    // A receiver may leave the list while it is told: take the next node first.
    IntrusiveList<Object>::Node* node = m_NotifyList.GetFirst();
    // Fetching the successor early covers a receiver that removes its own node. The successor
    // itself has to stay in the list until its turn.
    while (node != nullptr)
    {
        IntrusiveList<Object>::Node* next = m_NotifyList.GetNextOf(*node);
        SendMessageToObject(node->GetOwner(), message, MessageData());
        node = next;
    }
}

void Mesh::BoundsChanged()
{
    SendToNotifyList(kOnDidModifyMeshBounds);
}

// The flags are only ever raised here, so a pending vertex change survives a later index-only
// edit. The message goes out even when both arguments are false, which SetBoneWeights uses to
// announce a change that touches neither buffer.
void Mesh::MarkModified(bool vertices, bool indices)
{
    m_VertexDataChanged = m_VertexDataChanged || vertices;
    m_IndexDataChanged = m_IndexDataChanged || indices;
    SendToNotifyList(kOnDidModifyMesh);
}

// True once cooked or shared collision data exists in either form. Geometry edits test it before
// raising m_CollisionDataStale, since without such data there is nothing to go stale.
bool Mesh::HasSharedPhysicsData() const
{
    return m_SharedTriangleMesh != nullptr || m_SharedConvexMesh != nullptr || m_CookedTriangleStream != nullptr ||
           m_CookedConvexStream != nullptr;
}

// The position counts indices from the start of the whole buffer, not of a sub-mesh, so callers
// add firstByte / index size. There is no range check. With 16-bit indices, i = 3 reads bytes 6
// and 7. The copy by memcpy avoids reading a byte array through a pointer of another type.
uint32_t Mesh::GetIndex(size_t i) const
{
    if (m_Use16BitIndices)
    {
        uint16_t value;
        std::memcpy(&value, &m_IndexBuffer[i * 2], 2);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, &m_IndexBuffer[i * 4], 4);
    return value;
}

bool Mesh::SetVertices(const Vector3f* vertices, int count)
{
    if (count < 0 || (count > 0 && vertices == nullptr))
        return false;
    const size_t n = static_cast<size_t>(count);
    // With an unchanged count the indices and the other channels still fit, so the positions are
    // simply overwritten without validation or resizing. The bounding box is left alone on this
    // path.
    if (n == m_Vertices.size())
    {
        std::copy(vertices, vertices + n, m_Vertices.begin());
        MarkModified(true, false);
        return true;
    }
    if (count > kMaxVertexCount)
    {
        ORVIK_MESH_ERROR("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return false;
    }
    // A null source makes ValidateIndices test the mesh's own indices against the new count. If
    // the highest index in use is 9, a count of 9 is refused and 10 is accepted. This has to
    // happen before any channel is resized, so that a refusal changes nothing.
    if (!ValidateIndices(count, nullptr, 0, 0))
    {
        ORVIK_MESH_ERROR("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                         "referenced by the triangles array.");
        return false;
    }
    // Remembered before the assignment below, which would otherwise hide whether the mesh was
    // empty.
    const bool hadVertices = !m_Vertices.empty();
    // Channels that are present follow the new count to keep one entry per vertex; absent ones
    // stay absent. New texture coordinates are zero and new colours white, while skin, tangents
    // and normals repeat their last entry, which keeps them usable where a zero vector or zero
    // weights would not be.
    if (!m_UV.empty())
        m_UV.resize(n, Vector2f(0.0f, 0.0f));
    if (!m_UV1.empty())
        m_UV1.resize(n, Vector2f(0.0f, 0.0f));
    if (!m_Colors.empty())
    {
        ColorRGBA32 white;
        // All four bytes are 0xFF, so the channel order of the colour and the byte order of the
        // processor do not matter.
        std::memcpy(&white, &kOpaqueWhite, 4);
        m_Colors.resize(n, white);
    }
    if (!m_Skin.empty())
        ResizeWithLast(m_Skin, n);
    if (!m_Tangents.empty())
        ResizeWithLast(m_Tangents, n);
    if (!m_Normals.empty())
        ResizeWithLast(m_Normals, n);
    m_Vertices.assign(vertices, vertices + n);
    // Only the first fill of an empty mesh computes the box; later calls leave it to
    // RecalculateBounds or SetBounds. It must follow the assignment, because it reads m_Vertices.
    if (!hadVertices)
        RecalculateBounds();
    MarkModified(true, true);
    if (HasSharedPhysicsData())
        m_CollisionDataStale = true;
    return true;
}

// Makes one setter per optional channel. A non-empty source must have exactly one entry per
// vertex, so set the vertices first: a mesh of 4 vertices refuses 3 normals and keeps those it
// had. A null source or a count of zero or less empties the channel and succeeds.
#define ORVIK_CHANNEL_SETTER(Function, Type, channel, name)                                                            \
    bool Mesh::Function(const Type* source, int count)                                                                 \
    {                                                                                                                  \
        if (source != nullptr && count > 0 && static_cast<size_t>(count) != m_Vertices.size())                         \
        {                                                                                                              \
            ORVIK_MESH_ERROR("Mesh." name " is out of bounds. The supplied array needs to be the same size as the "    \
                             "Mesh.vertices array.");                                                                  \
            return false;                                                                                              \
        }                                                                                                              \
        const bool filled = source != nullptr && count > 0;                                                            \
        AssignChannel(channel, source, count);                                                                         \
        if (filled)                                                                                                    \
            MarkModified(true, false);                                                                                 \
        return true;                                                                                                   \
    }

ORVIK_CHANNEL_SETTER(SetNormals, Vector3f, m_Normals, "normals")
ORVIK_CHANNEL_SETTER(SetTangents, Vector4f, m_Tangents, "tangents")
ORVIK_CHANNEL_SETTER(SetUV, Vector2f, m_UV, "uv")
ORVIK_CHANNEL_SETTER(SetUV1, Vector2f, m_UV1, "uv1")
ORVIK_CHANNEL_SETTER(SetColors, ColorRGBA32, m_Colors, "colors")
#undef ORVIK_CHANNEL_SETTER

bool Mesh::SetBoneWeights(const BoneInfluence* weights, int count)
{
    if (count <= 0 || weights == nullptr)
        m_Skin.clear();
    else if (static_cast<size_t>(count) != m_Vertices.size())
    {
        ORVIK_MESH_ERROR("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                         "Mesh.vertices array.");
        return false;
    }
    else
        m_Skin.assign(weights, weights + count);
    // Both caches belong to the weights just replaced, so they are emptied in the same step and no
    // entry from the old weights outlives them.
    m_TwoBoneSkinCache.clear();
    m_OneBoneSkinCache.clear();
    MarkModified(false, false);
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, int count)
{
    AssignChannel(m_BindPose, poses, count);
}

// Replaces the box of the mesh as a whole; the sub-meshes keep their own boxes.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    BoundsChanged();
}

// Answers whether every index is below vertexCount. With a null source it walks the mesh's own
// buffer and ignores count and flags; otherwise flags give the width of the source's elements,
// which need not be the width the mesh stores. No indices at all pass, and a negative vertexCount
// counts as zero, so that any index fails.
bool Mesh::ValidateIndices(int vertexCount, const void* source, int count, int flags) const
{
    const uint32_t limit = static_cast<uint32_t>(std::max(vertexCount, 0));
    if (source == nullptr)
    {
        const size_t total = static_cast<size_t>(GetIndexCount());
        for (size_t i = 0; i < total; ++i)
        {
            if (GetIndex(i) >= limit)
                return false;
        }
        return true;
    }
    for (int i = 0; i < count; ++i)
    {
        const uint32_t index = (flags & kIndicesAre16Bit) ? static_cast<const uint16_t*>(source)[i]
                                                          : static_cast<const uint32_t*>(source)[i];
        if (index >= limit)
            return false;
    }
    return true;
}

// Replaces the indices of one sub-mesh in three stages: check everything, resize its slice of the
// shared buffer and move the later sub-meshes, then write the indices and refresh the derived
// fields. With kNoIndexSource the slice is only resized and the caller supplies the contents,
// which are therefore not validated here.
bool Mesh::SetSubMeshIndices(const void* source, int count, int sub, int flags)
{
    if (count < 0)
        count = 0;
    if (count > 0 && source == nullptr && (flags & kNoIndexSource) == 0)
    {
        ORVIK_MESH_ERROR("failed setting triangles. triangles is NULL");
        return false;
    }
    if (sub < 0 || sub >= GetSubMeshCount())
    {
        ORVIK_MESH_ERROR("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    // Only triangle lists need a multiple of 3; a strip may have any length.
    if ((flags & kIndicesAreStrip) == 0 && count % 3 != 0)
    {
        ORVIK_MESH_ERROR("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    if ((flags & kNoIndexSource) == 0 && !ValidateIndices(GetVertexCount(), source, count, flags))
    {
        ORVIK_MESH_ERROR("Failed setting triangles. Some indices are referencing out of bounds vertices.");
        return false;
    }

    const size_t indexSize = static_cast<size_t>(GetIndexSize());
    SubMesh& subMesh = m_SubMeshes[sub];
    // Both sizes are in bytes at the mesh's own index width. Going from 6 to 9 indices of 16 bits
    // changes 12 bytes into 18, so 6 zero bytes are inserted at firstByte + 12 and the data of
    // later sub-meshes moves up by 6. When shrinking, bytes are cut from the front of the slice,
    // which is harmless with a source because the rest is overwritten.
    const size_t oldBytes = subMesh.indexCount * indexSize;
    const size_t newBytes = static_cast<size_t>(count) * indexSize;
    const auto start = m_IndexBuffer.begin() + subMesh.firstByte;
    if (newBytes <= oldBytes)
        m_IndexBuffer.erase(start, start + static_cast<long>(oldBytes - newBytes));
    else
        m_IndexBuffer.insert(start + static_cast<long>(oldBytes), newBytes - oldBytes, 0);

    subMesh.indexCount = static_cast<uint32_t>(count);
    subMesh.isTriStrip = flags & kIndicesAreStrip;
    // Each later sub-mesh starts where the one before it ends, so the starts are recomputed in a
    // chain from the one just resized. Without this they would point into their neighbours'
    // indices. In the example of 6 to 9 indices in sub-mesh 0, the start of sub-mesh 1 goes from
    // 12 to 18.
    for (size_t i = static_cast<size_t>(sub) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte =
            m_SubMeshes[i - 1].firstByte + m_SubMeshes[i - 1].indexCount * static_cast<uint32_t>(indexSize);

    if ((flags & kNoIndexSource) == 0)
    {
        // Taken only after the resize, since inserting may move the buffer and invalidate earlier
        // pointers and iterators.
        uint8_t* destination = m_IndexBuffer.data() + subMesh.firstByte;
        for (int i = 0; i < count; ++i)
        {
            // Source width and stored width are independent, so each index is widened to 32 bits
            // first and then written at the width of the mesh.
            const uint32_t index = (flags & kIndicesAre16Bit) ? static_cast<const uint16_t*>(source)[i]
                                                              : static_cast<const uint32_t*>(source)[i];
            if (indexSize == 2)
            {
                // The cast loses nothing for a checked index: it is below the vertex count, and
                // SetVertices allows at most 65000 vertices, which is less than 65536.
                const uint16_t narrow = static_cast<uint16_t>(index);
                std::memcpy(destination + i * 2, &narrow, 2);
            }
            else
                std::memcpy(destination + i * 4, &index, 4);
        }
    }

    // A strip's triangles cannot be had from count / 3, so they are counted from the indices. They
    // are read from the stored buffer rather than from source, which may be null.
    if (subMesh.isTriStrip)
    {
        const uint8_t* indices = m_IndexBuffer.data() + subMesh.firstByte;
        subMesh.triangleCount = static_cast<uint32_t>(
            indexSize == 2 ? CountTrianglesInStrip(reinterpret_cast<const uint16_t*>(indices), count)
                           : CountTrianglesInStrip(reinterpret_cast<const uint32_t*>(indices), count));
    }
    else
        subMesh.triangleCount = static_cast<uint32_t>(count / 3);

    // Takes the vertex range and box from the whole mesh and so spares two passes over the
    // indices. The other branch derives both from the indices, and needs them to be in the buffer
    // already.
    if (flags & kWholeMeshRangeAndBounds)
    {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = static_cast<uint32_t>(GetVertexCount());
        m_SubMeshes[0].localAABB = m_LocalAABB;
    }
    else
    {
        RecalculateSubMeshRange(subMesh);
        subMesh.localAABB = CalculateSubMeshBounds(subMesh);
        BoundsChanged();
    }
    if (flags & kRebuildCollisionTriangles)
        RebuildCollisionTriangles();
    MarkModified(false, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, int count, int subMesh, bool isStrip)
{
    // Asking for a strip adds 2 to the base value of 4; the 16-bit setter below adds a further 1,
    // giving 5 and 7.
    return SetSubMeshIndices(indices, count, subMesh, isStrip ? 6 : 4);
}

bool Mesh::SetTriangles16(const uint16_t* indices, int count, int subMesh, bool isStrip)
{
    return SetSubMeshIndices(indices, count, subMesh, isStrip ? 7 : 5);
}

// Finds the span of vertices the sub-mesh refers to, including unused ones in between. Indices 4,
// 7, 5 give firstVertex 4 and vertexCount 7 - 4 + 1 = 4, although vertex 6 is not referenced. No
// indices give an empty range, which also keeps the starting values of lowest and highest out of
// the subtraction.
void Mesh::RecalculateSubMeshRange(SubMesh& subMesh)
{
    if (subMesh.indexCount == 0)
    {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = 0;
        return;
    }
    const size_t first = subMesh.firstByte / static_cast<size_t>(GetIndexSize());
    uint32_t lowest = 0xFFFFFFFFu, highest = 0;
    for (size_t i = first; i < first + subMesh.indexCount; ++i)
    {
        const uint32_t index = GetIndex(i);
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    subMesh.firstVertex = lowest;
    subMesh.vertexCount = highest - lowest + 1;
}

// Encloses only the vertices this sub-mesh refers to, so the box can be smaller than that of the
// mesh. An empty sub-mesh gets the zero box and not an unfilled minimum and maximum.
AABB Mesh::CalculateSubMeshBounds(const SubMesh& subMesh) const
{
    if (subMesh.indexCount == 0)
        return kZeroBox;
    MinMaxAABB box;
    const size_t first = subMesh.firstByte / static_cast<size_t>(GetIndexSize());
    for (size_t i = first; i < first + subMesh.indexCount; ++i)
    {
        const uint32_t index = GetIndex(i);
        // Indices may not have been checked when they were set with kNoIndexSource, so one past
        // the vertices is skipped here and not read.
        if (index < m_Vertices.size())
            box.Encapsulate(m_Vertices[index]);
    }
    return AABB(box);
}

// Too large a count is logged and changes nothing; a negative one counts as zero and removes all
// sub-meshes together with their indices.
void Mesh::SetSubMeshCount(int count)
{
    if (count > kMaxSubMeshCount)
    {
        ORVIK_MESH_ERROR_OBJECT("Mesh.subMeshCount is too large. A mesh may not have more than 65000 sub-meshes.",
                                GetInstanceID());
        return;
    }
    count = std::max(count, 0);
    const size_t n = static_cast<size_t>(count);
    if (n == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (n < m_SubMeshes.size())
    {
        // Relies on the back-to-back order: everything from the start of the first dropped
        // sub-mesh onwards belongs to dropped ones. With starts 0, 12 and 30, a count of 2 cuts
        // the buffer to 30 bytes. The start has to be read before the sub-meshes are resized.
        m_IndexBuffer.resize(m_SubMeshes[n].firstByte);
        m_SubMeshes.resize(n);
    }
    else
    {
        while (m_SubMeshes.size() < n)
        {
            SubMesh subMesh;
            // A new sub-mesh is empty and starts at the end of the buffer, so several added at
            // once share that start until indices are set, which then moves the later ones.
            subMesh.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
            m_SubMeshes.push_back(subMesh);
        }
    }
}

// Empties the data without raising flags or sending messages; Clear and ReportInvalidData each do
// their own signalling. One empty sub-mesh is left, as in a new mesh.
void Mesh::ClearGeometry()
{
    m_IndexBuffer.clear();
    m_Vertices.clear();
    m_UV.clear();
    m_UV1.clear();
    m_Colors.clear();
    m_Normals.clear();
    m_Tangents.clear();
    m_Skin.clear();
    m_CollisionTriangles.clear();
    m_CollisionVertexCount = 0;
    m_SubMeshes.assign(1, SubMesh());
    m_TwoBoneSkinCache.clear();
    m_OneBoneSkinCache.clear();
}

void Mesh::Clear()
{
    // The width can only change together with the buffer's contents, since the same bytes read at
    // another width are different indices. Here the buffer is emptied right after.
    m_Use16BitIndices = 1;
    ClearGeometry();
    MarkModified(true, true);
    if (HasSharedPhysicsData())
        m_CollisionDataStale = true;
}

// Delivers a triangle list whatever the stored form, widened to 32 bits. With append set, earlier
// contents of out stay, even when the sub-mesh number is refused.
void Mesh::GetTriangles(std::vector<uint32_t>& out, int sub, bool append) const
{
    if (!append)
        out.clear();
    if (sub < 0 || sub >= GetSubMeshCount())
    {
        ORVIK_MESH_ERROR("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[sub];
    const uint8_t* indices = m_IndexBuffer.data() + subMesh.firstByte;
    const int count = static_cast<int>(subMesh.indexCount);
    // Destripify has to add to out and not replace it, because GetAllTriangles gathers several
    // sub-meshes in one list.
    if (subMesh.isTriStrip)
    {
        if (m_Use16BitIndices)
            Destripify(reinterpret_cast<const uint16_t*>(indices), count, out);
        else
            Destripify(reinterpret_cast<const uint32_t*>(indices), count, out);
        return;
    }
    const size_t first = subMesh.firstByte / static_cast<size_t>(GetIndexSize());
    for (size_t i = first; i < first + subMesh.indexCount; ++i)
        out.push_back(GetIndex(i));
}

// Joins the lists of all sub-meshes in order. The answer is the number of sub-meshes, not of
// triangles; those are out.size() / 3.
int Mesh::GetAllTriangles(std::vector<uint32_t>& out) const
{
    out.clear();
    for (int sub = 0; sub < GetSubMeshCount(); ++sub)
        GetTriangles(out, sub, true);
    return GetSubMeshCount();
}

// Gives the strip as stored, without unrolling it. A sub-mesh that holds a triangle list leaves
// out empty and is not reported as an error.
void Mesh::GetTriangleStrip(std::vector<uint32_t>& out, int sub) const
{
    out.clear();
    if (sub < 0 || sub >= GetSubMeshCount())
    {
        ORVIK_MESH_ERROR("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[sub];
    if (!subMesh.isTriStrip)
        return;
    const size_t first = subMesh.firstByte / static_cast<size_t>(GetIndexSize());
    for (size_t i = first; i < first + subMesh.indexCount; ++i)
        out.push_back(GetIndex(i));
}

// Numbers triangles across all sub-meshes, strips unrolled. Triangle 2 needs at least 9 entries
// and takes entries 6 to 8. The full list is built on each call, so a loop over many triangles
// should fetch GetAllTriangles once instead.
bool Mesh::GetTriangle(int triangle, uint32_t out[3]) const
{
    std::vector<uint32_t> all;
    GetAllTriangles(all);
    if (triangle < 0 || all.size() < static_cast<size_t>(triangle) * 3 + 3)
        return false;
    std::copy(all.begin() + triangle * 3, all.begin() + triangle * 3 + 3, out);
    return true;
}

void Mesh::RecalculateBounds()
{
    if (m_Vertices.empty())
        m_LocalAABB = kZeroBox;
    else
    {
        MinMaxAABB box;
        for (const Vector3f& v : m_Vertices)
            box.Encapsulate(v);
        m_LocalAABB = AABB(box);
    }
    // The sub-mesh boxes depend on the same positions, so they are refreshed along with the mesh's
    // box before the single notification.
    for (SubMesh& subMesh : m_SubMeshes)
        subMesh.localAABB = CalculateSubMeshBounds(subMesh);
    BoundsChanged();
}

void Mesh::RecalculateNormals()
{
    // Resizing first keeps one normal per vertex and gives the calculation its output storage; a
    // mesh without vertices ends up without normals.
    m_Normals.resize(m_Vertices.size());
    if (!m_Vertices.empty())
    {
        std::vector<uint32_t> triangles;
        GetAllTriangles(triangles);
        CalculateVertexNormals(m_Vertices.data(), triangles.data(), GetVertexCount(),
                               static_cast<int>(triangles.size() / 3), m_Normals.data());
    }
    MarkModified(true, false);
}

void Mesh::Optimize()
{
    RecalculateBounds();
    for (int sub = 0; sub < GetSubMeshCount(); ++sub)
    {
        // Sub-meshes that are already strips, or empty, are passed over, so a second call does not
        // convert them again.
        if (m_SubMeshes[sub].isTriStrip || m_SubMeshes[sub].indexCount == 0)
            continue;
        std::vector<uint32_t> triangles, strip;
        GetTriangles(triangles, sub);
        // When Stripify declines, the sub-mesh keeps its triangle list. Otherwise the strip goes
        // through SetSubMeshIndices, which also moves the later sub-meshes, so the loop reads each
        // one afresh by its number.
        if (Stripify(triangles.data(), static_cast<int>(triangles.size()), strip))
            SetSubMeshIndices(strip.data(), static_cast<int>(strip.size()), sub, kIndicesAreStrip | 4);
    }
    MarkModified(false, true);
}

void Mesh::RebuildCollisionTriangles()
{
    GetAllTriangles(m_CollisionTriangles);
    uint32_t highest = 0;
    // Collects the highest index plus one, that is, how many leading vertices the collision
    // triangles need. Indices 0, 2 and 5 give 6, and no triangles give 0.
    for (uint32_t index : m_CollisionTriangles)
        highest = std::max(highest, index + 1);
    m_CollisionVertexCount = static_cast<int>(highest);
    if (HasSharedPhysicsData())
        m_CollisionDataStale = true;
}

void Mesh::CopyTransformedFrom(const Mesh& source, const Matrix4x4f& matrix)
{
    m_Vertices.resize(source.m_Vertices.size());
    matrix.MultiplyPoints3Array(source.m_Vertices.data(), m_Vertices.data(), source.m_Vertices.size());
    Matrix3x3f normalMatrix = Matrix3x3f::FromMatrix4x4(matrix);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0), where the plain matrix would give (2, 1, 0).
    // The length changes as well, hence the normalizing below.
    normalMatrix.InvertTranspose();
    m_Normals.resize(source.m_Normals.size());
    for (size_t i = 0; i < m_Normals.size(); ++i)
        m_Normals[i] = NormalizeSafe(normalMatrix.MultiplyVector3(source.m_Normals[i]));
    m_Tangents.resize(source.m_Tangents.size());
    for (size_t i = 0; i < m_Tangents.size(); ++i)
    {
        const Vector4f& t = source.m_Tangents[i];
        const Vector3f v = NormalizeSafe(normalMatrix.MultiplyVector3(Vector3f(t.x, t.y, t.z)));
        m_Tangents[i] = Vector4f{v.x, v.y, v.z, t.w};
    }
    // Width flag, buffer and sub-meshes have to be copied together: firstByte and GetIndex both
    // depend on the width.
    m_Use16BitIndices = source.m_Use16BitIndices;
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_UV = source.m_UV;
    m_UV1 = source.m_UV1;
    m_Colors = source.m_Colors;
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionVertexCount = source.m_CollisionVertexCount;
    m_CollisionTriangles = source.m_CollisionTriangles;
    m_TwoBoneSkinCache.clear();
    m_OneBoneSkinCache.clear();
    MarkModified(true, true);
    if (HasSharedPhysicsData())
        m_CollisionDataStale = true;
}

// Gives a filter a mesh of its own. A mesh that already carries the filter's instance ID is
// returned as it is, so repeated calls do not pile up copies; any other mesh is copied and the
// original stays unchanged. Null gives a new empty mesh named after the filter, and null is
// returned only when creation fails.
Mesh* Mesh::InstantiateForFilter(Mesh* mesh, Object& filter)
{
    if (mesh != nullptr && mesh->m_OwnerID == filter.GetInstanceID())
        return mesh;
    Mesh* instance = static_cast<Mesh*>(CreateObjectFromClassId(kClassID, 0, nullptr, kCreateObjectDefault));
    if (instance == nullptr)
        return nullptr;
    if (mesh != nullptr)
    {
        CopySerialized(*mesh, *instance);
        instance->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        // m_OwnerID is not among the transferred fields, so it is set by hand. Without it the next
        // call would copy the copy.
        instance->m_OwnerID = filter.GetInstanceID();
    }
    else
    {
        instance->Reset();
        instance->SetName(filter.GetName());
        instance->m_OwnerID = filter.GetInstanceID();
        instance->AfterLoad(kAfterLoadMadeByCode);
    }
    return instance;
}

// Answers a description of the first problem found, or an empty string for consistent data. The
// order matters: the width flag and buffer size are checked before anything reads indices through
// them.
std::string Mesh::FindInconsistency() const
{
    const size_t n = m_Vertices.size();
    const size_t indexSize = static_cast<size_t>(GetIndexSize());
    if (m_Use16BitIndices != 0 && m_Use16BitIndices != 1)
        return "index width flag " + std::to_string(m_Use16BitIndices);
    if (m_IndexBuffer.size() % indexSize != 0)
        return "index buffer of " + std::to_string(m_IndexBuffer.size()) + " bytes";
    for (size_t i = 0; i < m_SubMeshes.size(); ++i)
    {
        const SubMesh& s = m_SubMeshes[i];
        // Computed in 64 bits because loaded values can be anything: 0x40000000 indices of 4 bytes
        // would wrap to 0 in 32 bits and seem to fit.
        const uint64_t end = static_cast<uint64_t>(s.firstByte) + static_cast<uint64_t>(s.indexCount) * indexSize;
        if (s.firstByte % indexSize != 0 || end > m_IndexBuffer.size())
            return "sub-mesh " + std::to_string(i) + " outside the index buffer";
        // The vertex range matters only for a sub-mesh that has indices; an empty one may carry
        // any range.
        if (s.indexCount != 0 && static_cast<uint64_t>(s.firstVertex) + s.vertexCount > n)
            return "sub-mesh " + std::to_string(i) + " vertex range past the vertices";
    }
    const size_t indexCount = m_IndexBuffer.size() / indexSize;
    // Goes through the whole buffer, including indices that no sub-mesh covers, since
    // ValidateIndices with a null source reads those as well.
    for (size_t i = 0; i < indexCount; ++i)
    {
        if (GetIndex(i) >= n)
            return "index " + std::to_string(GetIndex(i)) + " past " + std::to_string(n) + " vertices";
    }
    for (uint32_t index : m_CollisionTriangles)
    {
        if (index >= n)
            return "collision index " + std::to_string(index) + " past " + std::to_string(n) + " vertices";
    }
    // The count may be less than the number of vertices, as trailing vertices can be unused by
    // collision, but never more.
    if (m_CollisionVertexCount < 0 || static_cast<size_t>(m_CollisionVertexCount) > n)
        return "collision vertex count " + std::to_string(m_CollisionVertexCount);
    if (!HasLengthZeroOr(m_Normals, n) || !HasLengthZeroOr(m_Tangents, n) || !HasLengthZeroOr(m_UV, n) ||
        !HasLengthZeroOr(m_UV1, n) || !HasLengthZeroOr(m_Colors, n) || !HasLengthZeroOr(m_Skin, n))
        return "a vertex channel whose length is not the vertex count";
    for (const BoneInfluence& influence : m_Skin)
    {
        for (int bone : influence.boneIndex)
        {
            // A negative bone is refused in any case; the upper limit applies only when there are
            // bind poses to compare with.
            if (bone < 0 || (!m_BindPose.empty() && static_cast<size_t>(bone) >= m_BindPose.size()))
                return "bone index " + std::to_string(bone);
        }
    }
    return std::string();
}

void Mesh::CheckConsistency()
{
    Super::CheckConsistency();
    const std::string problem = FindInconsistency();
    if (problem.empty())
        return;
    ReportInvalidData(problem);
}

// Logs the problem against this object and then drops the geometry as a whole, because a partial
// repair could leave channels and indices that disagree.
void Mesh::ReportInvalidData(const std::string& problem)
{
    ORVIK_MESH_ERROR_OBJECT("Mesh '" + std::string(GetName()) + "' has invalid data (" + problem +
                                "); its geometry is cleared.",
                            GetInstanceID());
    m_Use16BitIndices = 1;
    ClearGeometry();
    // The flags are set directly and not through MarkModified, so no message goes to the notify
    // list from here.
    m_VertexDataChanged = true;
    m_IndexDataChanged = true;
}
