// Cooking and cooked meshes. The kit's own format, host byte order:
//   dword magic ("OKTM" triangle mesh, "OKCV" convex mesh), dword version 1,
//   dword vertex count, dword triangle count, the vertices (3 floats each), the indices (3 dwords
//   per triangle).
// Cooking shares no state and may run on any thread; mesh creation belongs to the SDK's thread.
#include "External/physicskit/KitInternal.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

namespace
{
// Read from the low byte up, 0x4F 0x4B 0x54 0x4D spells the tag, so the letters stand in reading
// order at the start of the file on a little-endian host.
const uint32_t kTriangleMeshMagic = 0x4D544B4F; // "OKTM"
const uint32_t kConvexMeshMagic = 0x56434B4F;   // "OKCV"
// ReadMesh compares this for equality, so raising it makes meshes cooked earlier unreadable until
// they are cooked again.
const uint32_t kFormatVersion = 1;

// The index list must hold whole triangles, because the header stores its length divided by three:
// 36 indices are written as 12 triangles.
bool WriteMesh(uint32_t magic, const float* vertices, uint32_t vertexCount, const std::vector<uint32_t>& indices,
               KitStream& out)
{
    out.StoreDword(magic)
        .StoreDword(kFormatVersion)
        .StoreDword(vertexCount)
        .StoreDword(static_cast<uint32_t>(indices.size() / 3));
    if (vertexCount != 0)
        out.StoreBuffer(vertices, vertexCount * 3 * sizeof(float));
    // A convex mesh may be cooked from points alone; the stored mesh then ends after its vertices.
    if (!indices.empty())
        out.StoreBuffer(indices.data(), static_cast<uint32_t>(indices.size() * sizeof(uint32_t)));
    return true;
}

bool ValidInput(const float* vertices, uint32_t vertexCount, const uint32_t* indices, uint32_t triangleCount)
{
    // The counts are bounded before the loops, whose ends multiply them by three in 32 bits. A
    // null array passes only with a count of zero.
    if (vertexCount > kKitMaxMeshElements || triangleCount > kKitMaxMeshElements || (vertexCount != 0 && !vertices) ||
        (triangleCount != 0 && !indices))
        return false;
    for (uint32_t i = 0; i < vertexCount * 3; ++i)
    {
        if (!std::isfinite(vertices[i]))
            return false;
    }
    // With no vertices the first index already fails, so triangles that pass here imply at least
    // one vertex. CookTriangleMesh relies on that and tests only the triangle count.
    for (uint32_t i = 0; i < triangleCount * 3; ++i)
    {
        if (indices[i] >= vertexCount)
            return false;
    }
    return true;
}

// The triangles as cooked: turned round when the normals flip.
std::vector<uint32_t> CookedIndices(const uint32_t* indices, uint32_t triangleCount, uint32_t flags)
{
    std::vector<uint32_t> cooked(indices, indices + triangleCount * 3);
    if (flags & kKitCookFlipNormals)
    {
        // Swapping the last two corners reverses the winding and keeps the first corner: (0, 1, 2)
        // becomes (0, 2, 1).
        for (uint32_t t = 0; t < triangleCount; ++t)
            std::swap(cooked[3 * t + 1], cooked[3 * t + 2]);
    }
    return cooked;
}

// Reads a mesh of the given magic; false on anything short or out of range.
bool ReadMesh(KitStream& stream, uint32_t magic, std::vector<KitVec3>& vertices, std::vector<uint32_t>& indices)
{
    uint32_t header[4] = {0, 0, 0, 0};
    // The counts are held to the kit's limit before the vectors are sized from them, so a damaged
    // header cannot ask for an arbitrarily large allocation.
    if (!stream.ReadBuffer(header, sizeof(header)) || header[0] != magic || header[1] != kFormatVersion ||
        header[2] > kKitMaxMeshElements || header[3] > kKitMaxMeshElements)
        return false;
    vertices.resize(header[2]);
    indices.resize(static_cast<size_t>(header[3]) * 3);
    // The vertices are read straight into the vector, which needs KitVec3 to be exactly three
    // packed floats, the 12 bytes per vertex that WriteMesh stores.
    if (!vertices.empty() &&
        !stream.ReadBuffer(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(KitVec3))))
        return false;
    if (!indices.empty() &&
        !stream.ReadBuffer(indices.data(), static_cast<uint32_t>(indices.size() * sizeof(uint32_t))))
        return false;
    for (const KitVec3& v : vertices)
    {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
    }
    // Bullet later follows these indices into the vertex array without a check of its own, so an
    // index equal to the vertex count must already fail here.
    for (uint32_t index : indices)
    {
        if (index >= vertices.size())
            return false;
    }
    return true;
}
} // namespace

bool CookTriangleMesh(const float* vertices, uint32_t vertexCount, const uint32_t* indices, uint32_t triangleCount,
                      uint32_t flags, KitStream& out)
{
    if (!ValidInput(vertices, vertexCount, indices, triangleCount) || triangleCount == 0)
        return false;
    return WriteMesh(kTriangleMeshMagic, vertices, vertexCount, CookedIndices(indices, triangleCount, flags), out);
}

bool CookConvexMesh(const float* vertices, uint32_t vertexCount, const uint32_t* indices, uint32_t triangleCount,
                    uint32_t flags, KitStream& out)
{
    if (!ValidInput(vertices, vertexCount, indices, triangleCount) || vertexCount == 0)
        return false;
    // Without the hull flag the points and triangles are stored as the caller gave them, and no
    // hull is built from them.
    if (!(flags & kKitCookComputeConvex))
        return WriteMesh(kConvexMeshMagic, vertices, vertexCount, CookedIndices(indices, triangleCount, flags), out);
    // The hull of the points, its faces as triangle fans.
    btConvexHullComputer hull;
    // The two zeros ask for no shrinking, so the hull keeps the full extent of the points. A
    // negative result means an empty hull.
    if (hull.compute(vertices, 3 * sizeof(float), static_cast<int>(vertexCount), 0.0f, 0.0f) < 0 ||
        hull.vertices.size() == 0)
        return false;
    std::vector<float> points;
    for (int i = 0; i < hull.vertices.size(); ++i)
    {
        points.push_back(hull.vertices[i].x());
        points.push_back(hull.vertices[i].y());
        points.push_back(hull.vertices[i].z());
    }
    std::vector<uint32_t> cooked;
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        // A face is stored as the index of one of its edges; following getNextEdgeOfFace walks
        // round the face until that edge comes up again.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const int a = first->getSourceVertex();
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        int b = edge->getSourceVertex();
        edge = edge->getNextEdgeOfFace();
        // The first corner stays fixed while b and c move on, so a face a, b, c, d gives (a, b, c)
        // and (a, c, d), or (a, c, b) and (a, d, c) when flipped.
        while (edge != first)
        {
            const int c = edge->getSourceVertex();
            cooked.push_back(a);
            cooked.push_back((flags & kKitCookFlipNormals) ? c : b);
            cooked.push_back((flags & kKitCookFlipNormals) ? b : c);
            b = c;
            edge = edge->getNextEdgeOfFace();
        }
    }
    // The hull numbers its vertices anew, so the caller's triangles are checked but not stored on
    // this path.
    return WriteMesh(kConvexMeshMagic, points.data(), static_cast<uint32_t>(hull.vertices.size()), cooked, out);
}

KitTriangleMesh::~KitTriangleMesh()
{
    // The shape refers to the index array, and that in turn to the mesh's vectors, so they go in
    // this order; the vectors follow after this body.
    delete static_cast<btBvhTriangleMeshShape*>(m_Bvh);
    delete static_cast<btTriangleIndexVertexArray*>(m_IndexArray);
}

KitTriangleMesh* KitSdk::CreateTriangleMesh(KitStream& stream)
{
    KitTriangleMesh* mesh = new KitTriangleMesh();
    // A mesh with triangles whose indices passed ReadMesh has at least one vertex, which makes
    // taking the address of vertex 0 below valid.
    if (!ReadMesh(stream, kTriangleMeshMagic, mesh->m_Vertices, mesh->m_Indices) || mesh->m_Indices.empty())
    {
        delete mesh;
        return nullptr;
    }
    // Indices are below 2^24, so Bullet's int indices read them unchanged.
    btTriangleIndexVertexArray* array = new btTriangleIndexVertexArray(
        static_cast<int>(mesh->GetTriangleCount()), reinterpret_cast<int*>(mesh->m_Indices.data()), 3 * sizeof(int),
        static_cast<int>(mesh->m_Vertices.size()), &mesh->m_Vertices[0].x, sizeof(KitVec3));
    mesh->m_IndexArray = array;
    // Bullet keeps pointers into m_Vertices and m_Indices instead of copies, so neither vector may
    // be resized while the shape lives.
    mesh->m_Bvh = new btBvhTriangleMeshShape(array, true);
    return mesh;
}

void KitSdk::ReleaseTriangleMesh(KitTriangleMesh* mesh)
{
    KitMeshLife::Release(mesh);
}

KitConvexMesh* KitSdk::CreateConvexMesh(KitStream& stream)
{
    KitConvexMesh* mesh = new KitConvexMesh();
    // Points are enough for a convex mesh; unlike the triangle mesh, an empty index list is
    // accepted.
    if (!ReadMesh(stream, kConvexMeshMagic, mesh->m_Vertices, mesh->m_Indices) || mesh->m_Vertices.empty())
    {
        delete mesh;
        return nullptr;
    }
    return mesh;
}

void KitSdk::ReleaseConvexMesh(KitConvexMesh* mesh)
{
    KitMeshLife::Release(mesh);
}

KitCCDSkeleton* KitSdk::CreateCCDSkeleton(const float* points, uint32_t vertexCount, const uint32_t* triangles,
                                          uint32_t triangleCount)
{
    if (!points || vertexCount == 0 || vertexCount > kKitMaxMeshElements || triangleCount > kKitMaxMeshElements)
        return nullptr;
    KitCCDSkeleton* skeleton = new KitCCDSkeleton();
    for (uint32_t i = 0; i < vertexCount; ++i)
        skeleton->m_Vertices.push_back(KitVec3{points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    // The triangles are optional: with a null pointer the skeleton consists of its points.
    if (triangles)
        skeleton->m_Indices.assign(triangles, triangles + 3 * triangleCount);
    return skeleton;
}

void KitSdk::ReleaseCCDSkeleton(KitCCDSkeleton* skeleton)
{
    delete skeleton;
}
