// The physics kit's cooking interface: collision meshes are cooked into a MemoryStream and the
// kit makes triangle or convex meshes from such a stream. The physics manager installs the kit's
// form while its SDK runs; otherwise the null form answers false and null to everything. Tests may
// install a recording stand-in.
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
        kFlipNormals = kKitCookFlipNormals,     // mirrored transforms turn the faces round
        kComputeConvex = kKitCookComputeConvex, // convex meshes: build the hull of the points
    };
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const float* points = nullptr;
    const uint32_t* triangles = nullptr;
    uint32_t flags = 0;
};

// A kit mesh; opaque outside the kit (see PhysicsKit.h).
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

// The kit's form over a started SDK (not owned). Cooking shares nothing and runs on any thread;
// meshes are made and released on the SDK's thread. Points and triangles of any stride. Meshes
// must be released before the SDK shuts down (the engine destroys its objects first): the null
// form keeps what it is given.
class KitPhysicsCooking : public PhysicsCooking
{
public:
    explicit KitPhysicsCooking(KitSdk* sdk) : m_Sdk(sdk) {}
    bool CookTriangleMesh(const CookingMeshDesc& desc, MemoryStream& out) override;
    bool CookConvexMesh(const CookingMeshDesc& desc, MemoryStream& out) override;
    // Read from the stream's read position, which stays where it is.
    PhysicsKitMesh* CreateTriangleMesh(const MemoryStream& stream) override;
    PhysicsKitMesh* CreateConvexMesh(const MemoryStream& stream) override;
    void ReleaseMesh(PhysicsKitMesh* mesh) override;

private:
    KitSdk* m_Sdk;
};

// The kit mesh behind a mesh the kit's form made; null for null or the other kind.
KitTriangleMesh* GetKitTriangleMesh(PhysicsKitMesh* mesh);
KitConvexMesh* GetKitConvexMesh(PhysicsKitMesh* mesh);
