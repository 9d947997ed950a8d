// MeshParticleEmitter: vertex, triangle and strip placement.
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

// Spawns particles on a mesh by one of four routes: vertices in turn, triangles of a strip,
// triangles of a list, or random vertices. InitParticles hands the new tail of the array to
// InitFromMesh, which checks the mesh, gathers its data in an EmitSource and picks the route. The
// routes meet in InitParticleFromPoint, which turns a mesh-space point and normal into position
// and velocity. A particle's energy is drawn before that step, by InitParticleFromVertex or by the
// triangle loops.
ORVIK_IMPLEMENT_CLASS(MeshParticleEmitter);

namespace
{
Rand& MeshEmitterRand()
{
    static Rand s_Rand(4);
    return s_Rand;
}
} // namespace

// The mesh data and matrices of one emission call, fetched once.
struct MeshParticleEmitter::EmitSource
{
    const Mesh* mesh;
    // Points into the mesh's own index buffer, so it is valid only while that buffer stays
    // unchanged during the call.
    const uint16_t* indices;
    int indexCount;
    Matrix3x3f scale;     // the world scale, without rotation
    Matrix3x3f normalMatrix; // inverse transpose of rotation × scale
    Matrix3x3f rotation;
    Vector3f velocity;
    float deltaTime;
};

Vector3f RandomBarycentric(Rand& rand)
{
    float a = RandomFraction23(rand);
    float b = RandomFraction23(rand);
    // The two draws cover a square, and its far half lies outside the triangle. Folding it back
    // keeps the spread even: (0.7, 0.6) becomes (0.3, 0.4) with a third weight of 0.3 instead of
    // -0.3.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    return Vector3f(a, b, 1.0f - a - b);
}

template <class TransferFunction> void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
ORVIK_IMPLEMENT_TRANSFER(MeshParticleEmitter);

MeshParticleEmitter::MeshParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode)
    : ParticleEmitter(allocator, mode)
{
}

void MeshParticleEmitter::Reset()
{
    // The mesh and the systematic cursor keep their values; InitFromMesh checks the cursor before
    // using it.
    Super::Reset();
    m_InterpolateTriangles = m_Systematic = false;
    m_MinNormalVelocity = m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity,
                                        const Matrix3x3f& rotation, int first)
{
    // Particles that cannot be placed are taken back rather than left undefined.
    if (!InitFromMesh(particles, velocity, rotation, static_cast<size_t>(first)))
        particles.resize(static_cast<size_t>(first));
}

// The failing returns all come before the first particle is written, so the caller can simply cut
// the array back to first.
bool MeshParticleEmitter::InitFromMesh(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                       size_t first)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || mesh->m_SubMeshes.empty() || mesh->m_SubMeshes[0].indexCount == 0)
        return false;
    // The indices are read below as uint16_t, so a buffer of wider ones would be misread.
    if (mesh->m_Use16BitIndices == 0)
    {
        ErrorStringObject("Mesh particle emitter requires 16 bit index buffers. Please use a mesh with fewer vertices.",
                          GetInstanceID());
        return false;
    }
    const SubMesh& subMesh = mesh->m_SubMeshes[0];
    const int vertexCount = mesh->GetVertexCount();
    EmitSource source;
    source.mesh = mesh;
    // The offset is added before the cast, so it counts elements of the buffer, not 16-bit
    // indices.
    source.indices = reinterpret_cast<const uint16_t*>(mesh->m_IndexBuffer.data() + subMesh.firstByte);
    source.indexCount = static_cast<int>(subMesh.indexCount);
    Matrix4x4f scale;
    // The identity stands in as the scale when there is no Transform.
    scale.SetIdentity();
    if (Transform* transform = GetTransformOf(*GetGameObjectPtr()))
        transform->GetWorldScaleMatrix(scale);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            source.scale.Get(row, column) = scale.Get(row, column);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: with
    // scale (2, 1, 1) and no rotation, (1, 1, 0) becomes (0.5, 1, 0). Its length is restored
    // later.
    source.normalMatrix = rotation;
    source.normalMatrix *= source.scale;
    source.normalMatrix.InvertTranspose();
    source.rotation = rotation;
    source.velocity = velocity;
    source.deltaTime = GetTimeManager().GetDeltaTime();

    Rand& rand = MeshEmitterRand();
    // Systematic mode wins over m_InterpolateTriangles when both are set.
    if (m_Systematic)
    {
        if (vertexCount == 0)
            return false;
        // The cursor survives between calls, and the mesh may since have been swapped for one with
        // fewer vertices.
        if (m_SystematicCursor >= vertexCount)
            m_SystematicCursor = 0;
        for (size_t i = first; i < particles.size(); ++i)
        {
            InitParticleFromVertex(particles[i], source, m_SystematicCursor);
            // Wraps to the start: with 3 vertices and the cursor at 2, the order is 2, 0, 1. The
            // walk covers the vertices of the whole mesh, not just those of the first sub-mesh.
            m_SystematicCursor = m_SystematicCursor + 1 >= vertexCount ? 0 : m_SystematicCursor + 1;
        }
    }
    else if (m_InterpolateTriangles && subMesh.isTriStrip != 0)
    {
        const uint16_t* idx = source.indices;
        const int n = source.indexCount;
        // Strip triangle j uses indices j - 2 to j, so j starts at 2. A repeated index marks a
        // triangle without area, as used to join strips.
        auto degenerate = [idx](int j) { return idx[j - 2] == idx[j - 1] || idx[j - 1] == idx[j] || idx[j - 2] == idx[j]; };
        // The search below only ends on a triangle with area: without one, emit nothing.
        bool anyTriangle = false;
        for (int j = 2; j < n && !anyTriangle; ++j)
            anyTriangle = !degenerate(j);
        if (!anyTriangle)
            return false;
        for (size_t i = first; i < particles.size(); ++i)
        {
            Particle& particle = particles[i];
            // InitParticleFromTriangle does not set the energy, so both triangle loops do it
            // first.
            InitParticleEnergy(rand, particle, source.deltaTime);
            // Relies on the upper bound being excluded, as idx[n] lies past the sub-mesh.
            int j = RangedRandomInt(rand, 2, n);
            if (degenerate(j))
            {
                // A new draw, then forward to the first triangle with area; past the end, draw again.
                for (;;)
                {
                    // Ends once a draw lands at or before the last usable triangle. For indices 0
                    // 1 2 2 3 only j = 2 qualifies, so draws of 3 and 4 run off the end and
                    // repeat.
                    j = RangedRandomInt(rand, 2, n);
                    while (j < n && degenerate(j))
                        ++j;
                    if (j < n)
                        break;
                }
            }
            // Strips alternate their winding, which does not matter here because the normals come
            // from the vertices.
            InitParticleFromTriangle(particle, source, idx[j - 2], idx[j - 1], idx[j]);
        }
    }
    else if (m_InterpolateTriangles)
    {
        const int triangles = static_cast<int>(subMesh.triangleCount);
        // Guards the index reads below: 4 triangles need 12 indices.
        if (triangles <= 0 || triangles * 3 > source.indexCount)
            return false;
        for (size_t i = first; i < particles.size(); ++i)
        {
            InitParticleEnergy(rand, particles[i], source.deltaTime);
            // Triangle k owns indices 3k to 3k + 2, so k = 2 reads 6, 7 and 8.
            const int k = RangedRandomInt(rand, 0, triangles);
            InitParticleFromTriangle(particles[i], source, source.indices[3 * k], source.indices[3 * k + 1],
                                     source.indices[3 * k + 2]);
        }
    }
    else
    {
        if (vertexCount == 0)
            return false;
        for (size_t i = first; i < particles.size(); ++i)
            InitParticleFromVertex(particles[i], source, RangedRandomInt(rand, 0, vertexCount));
    }
    return true;
}

void MeshParticleEmitter::InitParticleFromVertex(Particle& particle, const EmitSource& source, int vertex)
{
    InitParticleEnergy(MeshEmitterRand(), particle, source.deltaTime);
    const Mesh& mesh = *source.mesh;
    // A mesh without normals passes a zero vector on, here and in the triangle case.
    const Vector3f normal = mesh.m_Normals.empty() ? Vector3f::zero : mesh.m_Normals[static_cast<size_t>(vertex)];
    InitParticleFromPoint(particle, source, mesh.m_Vertices[static_cast<size_t>(vertex)], normal);
}

void MeshParticleEmitter::InitParticleFromTriangle(Particle& particle, const EmitSource& source, int i0, int i1, int i2)
{
    const Mesh& mesh = *source.mesh;
    // The same weights blend the corner positions and normals, so the normal matches the chosen
    // point.
    const Vector3f w = RandomBarycentric(MeshEmitterRand());
    const auto& p = mesh.m_Vertices;
    const Vector3f point = p[i0] * w.x + p[i1] * w.y + p[i2] * w.z;
    Vector3f normal = Vector3f::zero;
    if (!mesh.m_Normals.empty())
    {
        const auto& n = mesh.m_Normals;
        // A blend of unit normals is generally shorter than 1; InitParticleFromPoint normalises
        // it.
        normal = n[i0] * w.x + n[i1] * w.y + n[i2] * w.z;
    }
    InitParticleFromPoint(particle, source, point, normal);
}

// The steps after the energy: placement, launch along the normal, and the common draws.
void MeshParticleEmitter::InitParticleFromPoint(Particle& particle, const EmitSource& source, const Vector3f& point,
                                                const Vector3f& normal)
{
    Rand& rand = MeshEmitterRand();
    // Scale alone comes first; the rotation follows when the position is set.
    const Vector3f w = source.scale.MultiplyVector3(point);
    // The normal matrix already contains the rotation, so n must not be rotated again. A plain
    // normalise would turn the zero normal of a mesh without normals into NaN.
    const Vector3f n = NormalizeSafe(source.normalMatrix.MultiplyVector3(normal));
    particle.position = PlaceAlongFrame(rand, source.velocity, source.deltaTime) + source.rotation.MultiplyVector3(w);
    particle.velocity = source.velocity + n * RangedRandomFloat(rand, m_MinNormalVelocity, m_MaxNormalVelocity);
    AddRandomVelocity(rand, particle, source.rotation);
    InitRotation(rand, particle);
    InitColorAndSize(rand, particle);
    // Grows the bounds here so that all four routes are covered.
    m_Info.bounds.Encapsulate(particle.position);
}
