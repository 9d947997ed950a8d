// The null cooking kit and the installed-kit pointer.
#include "External/physicskit/PhysicsCooking.h"

namespace
{
class NullPhysicsCooking : public PhysicsCooking
{
public:
    bool CookTriangleMesh(const CookingMeshDesc&, MemoryStream&) override { return false; }
    bool CookConvexMesh(const CookingMeshDesc&, MemoryStream&) override { return false; }
    PhysicsKitMesh* CreateTriangleMesh(const MemoryStream&) override { return nullptr; }
    PhysicsKitMesh* CreateConvexMesh(const MemoryStream&) override { return nullptr; }
    void ReleaseMesh(PhysicsKitMesh*) override {}
};

NullPhysicsCooking s_NullCooking;
PhysicsCooking* s_Cooking = &s_NullCooking;
} // namespace

PhysicsCooking& GetPhysicsCooking()
{
    return *s_Cooking;
}

void SetPhysicsCooking(PhysicsCooking* cooking)
{
    s_Cooking = cooking != nullptr ? cooking : &s_NullCooking;
}
