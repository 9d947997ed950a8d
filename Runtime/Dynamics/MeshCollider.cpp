// MeshCollider. Main thread.
#include "Runtime/Dynamics/MeshCollider.h"

#include "External/physicskit/PhysicsCooking.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshFilter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Turns a mesh's collision data into a kit shape and rebuilds it when the mesh, the scale, the
// convexity or the loaded values change. Create picks a kit mesh, links the collider into the
// mesh's notify list and hands over to CreateShapeFromPhysicsMesh. m_Shared records whether the
// collider must release that kit mesh, so the old shape has to go before Create decides it anew.
// The setters and AfterLoad lead back to Create; Recreate builds a new shape around the kit mesh
// already there.
ORVIK_IMPLEMENT_CLASS(MeshCollider);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(MeshCollider, &MeshCollider::InitializeClass, &MeshCollider::CleanupClass);

namespace
{
void HandleMeshDelete(Object* receiver, int, const MessageData&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}
} // namespace

template <class TransferFunction> void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}
ORVIK_IMPLEMENT_TRANSFER(MeshCollider);

MeshCollider::MeshCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_Shared(false), m_BuiltFromMesh(0),
      m_MeshUserNode(this)
{
}

MeshCollider::~MeshCollider()
{
    // The base destructor cannot reach this class's clean-up: the own kit mesh and the user link.
    Cleanup();
}

void MeshCollider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDMeshCollider, kOnDidModifyMeshDelete, &HandleMeshDelete,
                                       kMessageParameterNone);
}

void MeshCollider::Reset()
{
    Super::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    MeshFilter* filter =
        gameObject ? static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(kClassIDMeshFilter)) : nullptr;
    if (filter && m_Mesh.GetInstanceID() == 0)
    {
        m_Mesh = filter->GetSharedMesh();
        if (static_cast<Mesh*>(m_Mesh) && IsActive())
            Create(nullptr);
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::AfterLoad(AfterLoadMode mode)
{
    // Loading writes the fields directly, past the setters, so each one is compared here with what
    // the live shape was built from.
    if (m_Shape)
    {
        if (m_Convex != (m_Shape->GetType() == kKitShapeConvexMesh))
            SetConvex(m_Convex);
        // A failed rebuild in SetConvex leaves no shape to ask. A successful one has already read
        // the smooth flag and m_Mesh, so a load that changes all three rebuilds once.
        if (m_Shape)
        {
            const bool smooth = (m_Shape->GetDesc().meshFlags & kKitMeshSmoothSphereCollisions) != 0;
            if (smooth != m_SmoothSphereCollisions)
                SetSmoothSphereCollisions(m_SmoothSphereCollisions);
            SetSharedMesh(m_Mesh);
        }
    }
    Super::AfterLoad(mode);
}

// Reads the kit mesh back from the live shape, as no member keeps it; callers must ask before the
// shape is destroyed.
PhysicsKitMesh* MeshCollider::ShapeKitMesh() const
{
    if (!m_Shape)
        return nullptr;
    const KitShapeDesc& desc = m_Shape->GetDesc();
    return desc.convexMesh ? static_cast<PhysicsKitMesh*>(desc.convexMesh)
                           : static_cast<PhysicsKitMesh*>(desc.triangleMesh);
}

void MeshCollider::Create(Rigidbody* ignoreRigidbody)
{
    // Must come before m_Shared changes below: ReleaseShape reads the old value to decide whether
    // the old kit mesh is the collider's to release.
    if (m_Shape)
        Cleanup();
    Mesh* mesh = m_Mesh;
    if (!mesh)
    {
        m_BuiltFromMesh = 0;
        return;
    }
    m_BuiltFromMesh = mesh->GetInstanceID();
    if (mesh->m_CollisionTriangles.size() <= 2 || mesh->m_CollisionVertexCount == 0)
        return;
    Transform* transform = GetTransformPtr();
    Matrix4x4f scale;
    scale.SetIdentity();
    // Without a transform the type is 1 and the scale stays identity: 1 & 6 is 0, so the shared
    // mesh serves unless it is stale. A type of 2 gives 2 & 6 = 2 and cooks an own mesh with the
    // scale.
    const int type = transform ? transform->GetWorldScaleMatrix(scale) : 1;
    PhysicsKitMesh* kitMesh = nullptr;
    if ((type & (2 | 4)) || mesh->IsCollisionDataStale())
    {
        m_Shared = false;
        kitMesh = mesh->CreatePhysicsMesh(m_Convex, scale, type);
    }
    else
    {
        m_Shared = true;
        kitMesh = m_Convex ? mesh->GetSharedConvexMesh() : mesh->GetSharedTriangleMesh();
    }
    if (!kitMesh)
        return;
    // Linked before the shape is made, since CreateShapeFromPhysicsMesh unlinks the node again
    // when an own mesh ends up without a shape.
    mesh->GetNotifyList().PushBack(m_MeshUserNode);
    CreateShapeFromPhysicsMesh(kitMesh, ignoreRigidbody);
}

// Used by Create and Recreate. The kit mesh must be of the kind m_Convex names, because the
// descriptor's type and slot follow that flag; a change of convexity therefore needs Create.
void MeshCollider::CreateShapeFromPhysicsMesh(PhysicsKitMesh* kitMesh, Rigidbody* ignoreRigidbody)
{
    if (!kitMesh)
        return;
    KitShapeDesc desc;
    if (m_Convex)
    {
        desc.type = kKitShapeConvexMesh;
        desc.convexMesh = GetKitConvexMesh(kitMesh);
    }
    else
    {
        desc.type = kKitShapeTriangleMesh;
        desc.triangleMesh = GetKitTriangleMesh(kitMesh);
    }
    if (m_SmoothSphereCollisions)
        desc.meshFlags |= kKitMeshSmoothSphereCollisions;
    FinalizeCreate(desc, true, ignoreRigidbody);
    if (!m_Shape && !m_Shared)
    {
        // Nothing holds the own mesh now.
        GetPhysicsCooking().ReleaseMesh(kitMesh);
        m_MeshUserNode.RemoveFromList();
    }
}

void MeshCollider::ReleaseShape(bool keepKitMesh)
{
    // Taken first, because after Collider::Cleanup there is no shape to read it from. The release
    // comes last so that the kit mesh outlives the shape using it.
    PhysicsKitMesh* kitMesh = ShapeKitMesh();
    Collider::Cleanup();
    if (!keepKitMesh && kitMesh && !m_Shared)
        GetPhysicsCooking().ReleaseMesh(kitMesh);
}

void MeshCollider::Cleanup()
{
    m_MeshUserNode.RemoveFromList();
    ReleaseShape(false);
}

void MeshCollider::Recreate()
{
    if (!m_Shape)
        return;
    PhysicsKitMesh* kitMesh = ShapeKitMesh();
    // The notify link and m_Shared stay as they are, since the same kit mesh goes straight into
    // the new shape.
    ReleaseShape(true);
    CreateShapeFromPhysicsMesh(kitMesh, nullptr);
}

void MeshCollider::ScaleChanged()
{
    Create(nullptr);
}

void MeshCollider::TransformChanged(TransformChangeMask changeMask)
{
    Super::TransformChanged(changeMask);
    UpdatePoseAfterTransformChange(changeMask, Transform::kScaleChanged);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_BuiltFromMesh && m_BuiltFromMesh != 0)
        return;
    m_Mesh = mesh;
    if (IsActive())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (m_Shape)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape)
        Create(nullptr);
}

Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& barycentric, int faceIndex, int channel)
{
    const MeshCollider* meshCollider = ObjectDynamicCast<MeshCollider>(const_cast<Collider*>(collider));
    const Mesh* mesh = meshCollider ? static_cast<Mesh*>(meshCollider->GetSharedMesh()) : nullptr;
    uint32_t triangle[3];
    if (!mesh || !mesh->GetTriangle(faceIndex, triangle))
        return Vector2f(0.0f, 0.0f);
    const std::vector<Vector2f>& uv = channel == 1 && !mesh->m_UV1.empty() ? mesh->m_UV1 : mesh->m_UV;
    if (triangle[0] >= uv.size() || triangle[1] >= uv.size() || triangle[2] >= uv.size())
        return Vector2f(0.0f, 0.0f);
    const float u = barycentric.x;
    const float v = barycentric.y;
    // The weights add up to 1: u = 0.25 and v = 0.5 leave 0.25 for the first vertex.
    return uv[triangle[1]] * u + uv[triangle[2]] * v + uv[triangle[0]] * (1.0f - u - v);
}
