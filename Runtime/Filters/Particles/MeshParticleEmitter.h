// MeshParticleEmitter: spawns particles on the vertices (in order or at random) or on the
// triangles of a mesh's first sub-mesh, launched along the vertex normals. Errors log with the
// source "Runtime/Filters/Particles/MeshParticleEmitter".
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"

class Mesh;

class MeshParticleEmitter : public ParticleEmitter
{
    ORVIK_DECLARE_OBJECT(MeshParticleEmitter, ParticleEmitter)

public:
    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;
    PPtr<Mesh> m_Mesh;
    ORVIK_DECLARE_TRANSFER(MeshParticleEmitter)

public:
    MeshParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }

protected:
    ~MeshParticleEmitter() override {}
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                       int first) override;

private:
    struct EmitSource;
    // False when the mesh gives nothing to emit from.
    bool InitFromMesh(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, size_t first);
    void InitParticleFromPoint(Particle& particle, const EmitSource& source, const Vector3f& point,
                               const Vector3f& normal);
    void InitParticleFromVertex(Particle& particle, const EmitSource& source, int vertex);
    void InitParticleFromTriangle(Particle& particle, const EmitSource& source, int i0, int i1, int i2);

    int m_SystematicCursor = 0; // the next vertex of a systematic emitter
};

// A uniform point over a triangle: (a, b, c) with a + b + c = 1.
Vector3f RandomBarycentric(Rand& rand);
