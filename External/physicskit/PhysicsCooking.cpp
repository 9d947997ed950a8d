// The null cooking kit, the installed-kit pointer and the kit's own form.
#include "External/physicskit/PhysicsCooking.h"

#include <cstring>
#include <vector>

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

namespace
{
typedef bool (*KitCookFunction)(const float*, uint32_t, const uint32_t*, uint32_t, uint32_t, KitStream&);

// Elements of three 4-byte values, stride bytes apart, packed into this call's own buffer when the
// stride leaves gaps; the data itself when it does not.
template <class T> const T* PackTriples(const T* data, uint32_t count, uint32_t stride, std::vector<T>& packed)
{
    if (stride == 3 * sizeof(T) || count == 0)
        return data;
    packed.resize(static_cast<size_t>(count) * 3);
    const uint8_t* source = reinterpret_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(&packed[3 * static_cast<size_t>(i)], source + static_cast<size_t>(i) * stride, 3 * sizeof(T));
    return packed.data();
}

bool Cook(KitCookFunction cook, const CookingMeshDesc& desc, MemoryStream& out)
{
    if (desc.pointStrideBytes < 3 * sizeof(float) || desc.triangleStrideBytes < 3 * sizeof(uint32_t) ||
        desc.vertexCount > kKitMaxMeshElements || desc.triangleCount > kKitMaxMeshElements ||
        (desc.vertexCount != 0 && desc.points == nullptr) || (desc.triangleCount != 0 && desc.triangles == nullptr))
        return false;
    // Buffers of this call's own: cooking runs on the loading and main threads at once.
    std::vector<float> points;
    std::vector<uint32_t> triangles;
    return cook(PackTriples(desc.points, desc.vertexCount, desc.pointStrideBytes, points), desc.vertexCount,
                PackTriples(desc.triangles, desc.triangleCount, desc.triangleStrideBytes, triangles),
                desc.triangleCount, desc.flags, out);
}

// The kit reads through a stream of its own over the same bytes: the caller's stream is const and
// may be read by another thread's creation at the same time.
template <class KitMesh>
PhysicsKitMesh* Create(KitSdk* sdk, KitMesh* (KitSdk::*create)(KitStream&), const MemoryStream& stream)
{
    MemoryStream reader(stream.GetBuffer(), stream.GetCapacity());
    reader.SetReadPosition(stream.GetReadPosition());
    return (sdk->*create)(reader);
}
} // namespace

bool KitPhysicsCooking::CookTriangleMesh(const CookingMeshDesc& desc, MemoryStream& out)
{
    return Cook(&::CookTriangleMesh, desc, out);
}

bool KitPhysicsCooking::CookConvexMesh(const CookingMeshDesc& desc, MemoryStream& out)
{
    return Cook(&::CookConvexMesh, desc, out);
}

PhysicsKitMesh* KitPhysicsCooking::CreateTriangleMesh(const MemoryStream& stream)
{
    return Create(m_Sdk, &KitSdk::CreateTriangleMesh, stream);
}

PhysicsKitMesh* KitPhysicsCooking::CreateConvexMesh(const MemoryStream& stream)
{
    return Create(m_Sdk, &KitSdk::CreateConvexMesh, stream);
}

void KitPhysicsCooking::ReleaseMesh(PhysicsKitMesh* mesh)
{
    if (KitConvexMesh* convex = GetKitConvexMesh(mesh))
        m_Sdk->ReleaseConvexMesh(convex);
    else if (KitTriangleMesh* triangles = GetKitTriangleMesh(mesh))
        m_Sdk->ReleaseTriangleMesh(triangles);
}

KitTriangleMesh* GetKitTriangleMesh(PhysicsKitMesh* mesh)
{
    return mesh != nullptr && !mesh->isConvex ? static_cast<KitTriangleMesh*>(mesh) : nullptr;
}

KitConvexMesh* GetKitConvexMesh(PhysicsKitMesh* mesh)
{
    return mesh != nullptr && mesh->isConvex ? static_cast<KitConvexMesh*>(mesh) : nullptr;
}
