// The physics kit's cooking interface: collision meshes are cooked into a MemoryStream and the
// kit makes triangle or convex meshes from such a stream. Until a kit is installed the null form
// answers false and null to everything. Tests install a recording stand-in.
//
// Threads: cooking may run on the loading thread; an installed kit must allow that. Installing
// happens on the main thread before loading starts.
#pragma once

#include "External/physicskit/MemoryStream.h"

#include <cstdint>

// A collision mesh to cook: points (stride bytes apart) and 32-bit triangle indices.
struct CookingMeshDesc
{
    enum
    {
        kFlipNormals = 1,   // mirrored transforms turn the faces round
        kComputeConvex = 4, // convex meshes: build the hull of the points
    };
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const float* points = nullptr;
    const uint32_t* triangles = nullptr;
    uint32_t flags = 0;
};

// A kit mesh; opaque outside the kit.
struct PhysicsKitMesh;

class PhysicsCooking
{
public:
    virtual ~PhysicsCooking() {}
    virtual bool CookTriangleMesh(const CookingMeshDesc& desc, MemoryStream& out) = 0;
    virtual bool CookConvexMesh(const CookingMeshDesc& desc, MemoryStream& out) = 0;
    virtual PhysicsKitMesh* CreateTriangleMesh(const MemoryStream& stream) = 0;
    virtual PhysicsKitMesh* CreateConvexMesh(const MemoryStream& stream) = 0;
    virtual void ReleaseMesh(PhysicsKitMesh* mesh) = 0; // null allowed
};

// The installed kit; the null form when none is.
PhysicsCooking& GetPhysicsCooking();
// Installs a kit (not owned); null puts the null form back.
void SetPhysicsCooking(PhysicsCooking* cooking);
