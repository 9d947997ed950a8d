// Mesh: what it derives for others. The vertex buffer on the device, the skin arrays of the
// skinning code, the cooked collision meshes, and the after-load hooks that make them.
#include "External/physicskit/PhysicsCooking.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

#include <cstring>
#include <memory>

// The position bit is set even for a mesh without vertices; the other bits follow from whether
// their arrays hold anything.
int Mesh::GetPresentChannels() const
{
    int channels = kChannelMaskVertex;
    if (!m_Normals.empty())
        channels |= kChannelMaskNormal;
    if (!m_Colors.empty())
        channels |= kChannelMaskColor;
    if (!m_UV.empty())
        channels |= kChannelMaskTexCoord0;
    if (!m_UV1.empty())
        channels |= kChannelMaskTexCoord1;
    if (!m_Tangents.empty())
        channels |= kChannelMaskTangent;
    return channels;
}

// Fills out with pointers into the mesh's own arrays, without copying, so the description must be
// used before any of those arrays is resized. A requested channel without data gets its bit in
// missingChannels and no pointer. The call can change the mesh: a request for colours may fill
// m_Colors.
void Mesh::DescribeVertexStreams(int channels, VertexBufferData& out, int& missingChannels)
{
    out = VertexBufferData();
    missingChannels = 0;
    out.m_IndexData = m_IndexBuffer.empty() ? nullptr : m_IndexBuffer.data();
    out.m_IndexElementSize = GetIndexSize();
    out.m_VertexCount = GetVertexCount();
    out.m_IndexCount = GetIndexCount();

    if (channels & kChannelMaskVertex)
        out.m_Channels[kChannelVertex] = m_Vertices.empty() ? nullptr : m_Vertices.data();
    // Channel numbers are bit positions in the channel mask, so a missing tangent, channel 5, sets
    // bit 32. Positions do not go through here and are not reported as missing.
    auto describe = [&](int channel, void* data, int stride)
    {
        if (data == nullptr)
            missingChannels |= 1 << channel;
        else
        {
            out.m_Channels[channel] = data;
            out.m_Strides[channel] = static_cast<int16_t>(stride);
        }
    };
    if (channels & kChannelMaskNormal)
        describe(kChannelNormal, m_Normals.empty() ? nullptr : m_Normals.data(), 12);
    if (channels & kChannelMaskTangent)
        describe(kChannelTangent, m_Tangents.empty() ? nullptr : m_Tangents.data(), 16);
    if (channels & kChannelMaskTexCoord0)
        describe(kChannelTexCoord0, m_UV.empty() ? nullptr : m_UV.data(), 8);
    if (channels & kChannelMaskTexCoord1)
    {
        // The second UV set falls back to the first.
        std::vector<Vector2f>& uv1 = m_UV1.empty() ? m_UV : m_UV1;
        describe(kChannelTexCoord1, uv1.empty() ? nullptr : uv1.data(), 8);
    }
    if (channels & kChannelMaskColor)
    {
        // Meshes without colours draw white.
        if (m_Colors.empty() && !m_Vertices.empty())
        {
            const uint32_t white = 0xFFFFFFFFu;
            // The white colours stay in the mesh, because the description needs memory that
            // outlives this call. From then on GetPresentChannels reports colour as present.
            m_Colors.resize(m_Vertices.size());
            for (ColorRGBA32& color : m_Colors)
                std::memcpy(&color, &white, 4);
        }
        describe(kChannelColor, m_Colors.empty() ? nullptr : m_Colors.data(), 4);
    }
}

// Returns the mesh's buffer with at least the requested channels in it, writing it again when the
// data, the channel set or the device's copy has changed. Null means there is nothing to draw or
// no buffer could be had. missingChannels covers just the channels this caller asked for.
VBO* Mesh::AcquireVertexBuffer(int requestedChannels, int& missingChannels)
{
    missingChannels = 0;
    if (m_IndexBuffer.empty())
        return nullptr;
    if (m_VertexBuffer == nullptr)
    {
        // Made on first use on the main thread; a data build has no device and no buffer.
        if (!IsGfxDevice())
            return nullptr;
        m_VertexBuffer = GetGfxDevice().CreateVBO();
        if (m_VertexBuffer == nullptr)
            return nullptr;
    }
    // The channel set grows and does not shrink here, so two users with different needs do not
    // make each other rewrite the buffer. With 3 buffered and 9 requested, wanted is 11, and later
    // requests for 3 or 9 find everything in place.
    const int wanted = requestedChannels | m_BufferedChannels;
    if (!m_VertexDataChanged && !m_IndexDataChanged && wanted == m_BufferedChannels &&
        !m_VertexBuffer->IsVertexBufferLost())
    {
        // The stored mask belongs to the whole buffered set, so it is cut down to the caller's
        // channels.
        missingChannels = m_MissingChannels & requestedChannels;
        return m_VertexBuffer;
    }
    VertexBufferData data;
    int missing = 0;
    DescribeVertexStreams(wanted, data, missing);
    if (m_VertexDataChanged || wanted != m_BufferedChannels || m_VertexBuffer->IsVertexBufferLost())
        m_VertexBuffer->UpdateVertexData(data);
    if (m_IndexDataChanged || m_VertexBuffer->IsVertexBufferLost())
        m_VertexBuffer->UpdateIndexData(data);
    // Channels that turned out to be missing are remembered as buffered too. Asking for them again
    // takes the early return above instead of writing the same data once more.
    m_BufferedChannels = wanted;
    m_VertexDataChanged = false;
    m_IndexDataChanged = false;
    m_MissingChannels = missing;
    missingChannels = missing & requestedChannels;
    return m_VertexBuffer;
}

// Writes the geometry into a buffer of the caller's. The mesh's own buffer, its changed flags and
// its channel masks are left alone, so the next AcquireVertexBuffer behaves as if this call had
// not happened.
bool Mesh::UploadToVertexBuffer(int channels, int& missingChannels, VBO& buffer)
{
    missingChannels = 0;
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData data;
    DescribeVertexStreams(channels, data, missingChannels);
    buffer.UpdateVertexData(data);
    buffer.UpdateIndexData(data);
    return true;
}

// The reduced arrays are built on first request and kept until they are cleared, as AfterLoad
// does, so code that changes m_Skin must clear them. The pointers belong to the mesh and end with
// the next change of the array behind them. Any count other than 4 or 2 gets the one-bone array.
const void* Mesh::GetSkinForBones(int bones)
{
    if (m_Skin.empty())
        return nullptr;
    if (bones == 4)
        return m_Skin.data();
    const size_t n = m_Skin.size();
    if (bones == 2)
    {
        if (m_TwoBoneSkinCache.empty())
        {
            m_TwoBoneSkinCache.resize(n + 1);
            for (size_t i = 0; i < n; ++i)
            {
                const BoneInfluence& skin = m_Skin[i];
                BoneInfluence2& two = m_TwoBoneSkinCache[i];
                // The first two influences are taken as they stand, without sorting. Weights 0.6
                // and 0.2 sum to 0.8 and become 0.75 and 0.25.
                const float sum = skin.weight[0] + skin.weight[1];
                // Two zero weights would divide by zero: the first bone takes the vertex.
                two.weight[0] = sum != 0.0f ? skin.weight[0] / sum : 1.0f;
                two.weight[1] = sum != 0.0f ? skin.weight[1] / sum : 0.0f;
                two.boneIndex[0] = skin.boneIndex[0];
                two.boneIndex[1] = skin.boneIndex[1];
            }
            // The extra record has zero weights but takes its bone indices from the first vertex,
            // so they are as valid as that vertex's own.
            m_TwoBoneSkinCache[n] = BoneInfluence2{{0.0f, 0.0f}, {m_Skin[0].boneIndex[0], m_Skin[0].boneIndex[1]}};
        }
        return m_TwoBoneSkinCache.data();
    }
    if (m_OneBoneSkinCache.empty())
    {
        m_OneBoneSkinCache.resize(n + 1);
        for (size_t i = 0; i < n; ++i)
            m_OneBoneSkinCache[i] = m_Skin[i].boneIndex[0];
        // The extra entry repeats the last vertex's bone, which keeps it a usable index.
        m_OneBoneSkinCache[n] = m_Skin[n - 1].boneIndex[0];
    }
    return m_OneBoneSkinCache.data();
}

// Needs at least one whole triangle and a collision vertex count within the vertex array;
// otherwise it returns false before touching out. It changes nothing in the mesh, and the points
// passed to the kit are either the mesh's own or a local scaled copy.
bool Mesh::CookCollisionMesh(bool convex, const Matrix4x4f& scale, int transformType, MemoryStream& out) const
{
    if (m_CollisionTriangles.size() <= 2 || m_CollisionVertexCount <= 0 ||
        static_cast<size_t>(m_CollisionVertexCount) > m_Vertices.size())
        return false;
    // Vertices past the highest collision index are not handed over, since no collision triangle
    // uses them.
    const size_t vertexCount = static_cast<size_t>(m_CollisionVertexCount);
    std::vector<Vector3f> scaled;
    const Vector3f* points = m_Vertices.data();
    // Without a scale bit the matrix is not looked at, and the vertex array is used directly with
    // no copy.
    if (transformType & (2 | 4))
    {
        scaled.resize(vertexCount);
        scale.MultiplyVectors3Array(m_Vertices.data(), scaled.data(), vertexCount);
        points = scaled.data();
    }

    CookingMeshDesc desc;
    desc.vertexCount = static_cast<uint32_t>(vertexCount);
    desc.triangleCount = static_cast<uint32_t>(m_CollisionTriangles.size() / 3);
    desc.points = &points[0].x;
    desc.triangles = m_CollisionTriangles.data();
    // One triangle goes in twice; the buffer is this call's own, so cooking may run on the loading
    // and main threads at once.
    uint32_t doubled[6];
    if (desc.triangleCount == 1)
    {
        // i % 3 runs 0 1 2 0 1 2, so triangle {a, b, c} is stored as {a, b, c, a, b, c}.
        for (int i = 0; i < 6; ++i)
            doubled[i] = m_CollisionTriangles[i % 3];
        desc.triangles = doubled;
        desc.triangleCount = 2;
    }
    const bool mirrored = (transformType & 8) != 0;
    PhysicsCooking& cooking = GetPhysicsCooking();
    if (convex)
    {
        desc.flags = CookingMeshDesc::kComputeConvex | (mirrored ? CookingMeshDesc::kFlipNormals : 0);
        return cooking.CookConvexMesh(desc, out);
    }
    desc.flags = mirrored ? CookingMeshDesc::kFlipNormals : 0;
    return cooking.CookTriangleMesh(desc, out);
}

// Cooks into a temporary stream and builds the kit mesh from it. The result is not kept here;
// GetSharedPhysicsMesh is what stores one for reuse.
PhysicsKitMesh* Mesh::CreatePhysicsMesh(bool convex, const Matrix4x4f& scale, int transformType) const
{
    MemoryStream stream;
    if (!CookCollisionMesh(convex, scale, transformType, stream))
        return nullptr;
    PhysicsCooking& cooking = GetPhysicsCooking();
    return convex ? cooking.CreateConvexMesh(stream) : cooking.CreateTriangleMesh(stream);
}

PhysicsKitMesh* Mesh::GetSharedPhysicsMesh(bool convex, PhysicsKitMesh*& kept)
{
    // kept refers to the caller's member, so the assignment is what caches the mesh. A failed
    // attempt leaves null there and the next call cooks again.
    if (kept == nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        // Type 1 has neither a scale bit nor the mirror bit, so the points go in unscaled and the
        // faces unflipped.
        kept = CreatePhysicsMesh(convex, identity, 1);
    }
    return kept;
}

PhysicsKitMesh* Mesh::GetSharedConvexMesh()
{
    return GetSharedPhysicsMesh(true, m_SharedConvexMesh);
}

PhysicsKitMesh* Mesh::GetSharedTriangleMesh()
{
    return GetSharedPhysicsMesh(false, m_SharedTriangleMesh);
}

// Does the slow cooking ahead of time and parks the result in streams; AfterLoad later turns them
// into kit meshes. Each kind is cooked when its usage flag is set.
void Mesh::AfterLoadOnLoaderThread()
{
    Super::AfterLoadOnLoaderThread();
    Matrix4x4f identity;
    identity.SetIdentity();
    if (m_MeshUsageFlags & kCookTrianglesOnLoad)
    {
        std::unique_ptr<MemoryStream> stream(new MemoryStream());
        // The stream is stored only when cooking succeeds, so a non-null member means finished
        // data. On failure the local pointer frees it, and a stream from an earlier call is
        // replaced, not leaked.
        if (CookCollisionMesh(false, identity, 1, *stream))
        {
            delete m_CookedTriangleStream;
            m_CookedTriangleStream = stream.release();
        }
    }
    if (m_MeshUsageFlags & kCookConvexOnLoad)
    {
        std::unique_ptr<MemoryStream> stream(new MemoryStream());
        if (CookCollisionMesh(true, identity, 1, *stream))
        {
            delete m_CookedConvexStream;
            m_CookedConvexStream = stream.release();
        }
    }
}

void Mesh::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The skin may have been replaced by the load, and GetSkinForBones rebuilds these arrays only
    // when they are empty.
    m_TwoBoneSkinCache.clear();
    m_OneBoneSkinCache.clear();
    // When the data did not come from a file, physics data that already exists may no longer match
    // it, so it is marked stale. The test runs before the kit meshes are created below.
    if (HasSharedPhysicsData() && !(mode & kAfterLoadFromFile))
        m_CollisionDataStale = true;
    if (mode & kAfterLoadOnLoadingThread)
    {
        PhysicsCooking& cooking = GetPhysicsCooking();
        // An existing kit mesh is kept and its stream goes unused. Both streams are deleted and
        // nulled afterwards in either case, so a second call finds nothing to convert.
        if (m_CookedTriangleStream != nullptr && m_SharedTriangleMesh == nullptr)
            m_SharedTriangleMesh = cooking.CreateTriangleMesh(*m_CookedTriangleStream);
        if (m_CookedConvexStream != nullptr && m_SharedConvexMesh == nullptr)
            m_SharedConvexMesh = cooking.CreateConvexMesh(*m_CookedConvexStream);
        delete m_CookedTriangleStream;
        delete m_CookedConvexStream;
        m_CookedTriangleStream = nullptr;
        m_CookedConvexStream = nullptr;
    }
    int missing = 0;
    // Fills the vertex buffer now instead of at the first draw. Only channels the mesh has are
    // requested, so this request does not itself ask for white fill-in colours. The result is
    // ignored because having no device or no indices is fine here.
    AcquireVertexBuffer(GetPresentChannels(), missing);
}
