// MeshCollider: a collision shape made from a Mesh asset: a kit triangle mesh, or a convex one
// with m_Convex. Unscaled colliders share the mesh's cooked kit mesh; a scaled transform (or
// stale shared data) cooks a mesh of the collider's own, which it releases. While it has a shape
// the collider is one of the mesh's users, so a mesh being destroyed drops the shape first.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector2.h"

class Mesh;
struct PhysicsKitMesh;

class MeshCollider : public Collider
{
    ORVIK_DECLARE_OBJECT(MeshCollider, Collider)

    bool m_SmoothSphereCollisions;
    bool m_Convex; // then aligned to 4
    PPtr<Mesh> m_Mesh;
    ORVIK_DECLARE_TRANSFER(MeshCollider)

public:
    MeshCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    // Takes the MeshFilter's mesh when none is set.
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    void Create(Rigidbody* ignoreRigidbody) override;
    // A full rebuild: cooks again for the new scale.
    void ScaleChanged() override;
    // Also leaves the mesh's users and releases an own kit mesh.
    void Cleanup() override;
    // Keeps the kit mesh: no cooking.
    void Recreate() override;
    void TransformChanged(TransformChangeMask changeMask) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // True while the shape uses the mesh's shared kit mesh.
    bool UsesSharedKitMesh() const { return m_Shared; }

protected:
    ~MeshCollider() override;

private:
    void CreateShapeFromPhysicsMesh(PhysicsKitMesh* kitMesh, Rigidbody* ignoreRigidbody);
    PhysicsKitMesh* ShapeKitMesh() const;
    void ReleaseShape(bool keepKitMesh);

    bool m_Shared;
    int m_BuiltFromMesh; // instance ID, 0 when none
    ListNode<Object> m_MeshUserNode;
};

// The texture coordinate at a ray hit on triangle faceIndex of a mesh collider's mesh, from the
// hit's barycentric (u, v): u weights the triangle's second vertex, v its third. Channel 1 reads
// the second UV set when the mesh has one, else the first. (0, 0) for any other collider, a
// missing mesh or triangle, or an empty set.
Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& barycentric, int faceIndex, int channel);
