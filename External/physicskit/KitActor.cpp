// KitActor and KitShape: a kit actor is one Bullet rigid body (mass 0 for static actors); its
// collision shape is the single shape's own, or a compound of them whose origin is the centre of
// mass. The actor pose is the body pose times the inverse of the body offset. Main thread.
#include "External/physicskit/KitJointsInternal.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace
{
const float kPi = 3.14159265358979f;

// Gives the volume that RebuildBody multiplies by density. Triangle meshes and wheels yield 0 and
// so add no mass of their own. A box with half extents 1, 2 and 3 gives 8 * 6 = 48. The capsule's
// height is the cylinder part alone; the two caps together add one sphere.
float ShapeVolume(const KitShapeDesc& desc)
{
    switch (desc.type)
    {
    case kKitShapeSphere:
        return 4.0f / 3.0f * kPi * desc.radius * desc.radius * desc.radius;
    case kKitShapeBox:
        return 8.0f * desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z;
    case kKitShapeCapsule:
        return kPi * desc.radius * desc.radius * desc.height + 4.0f / 3.0f * kPi * desc.radius * desc.radius * desc.radius;
    case kKitShapeConvexMesh:
        if (const KitConvexMesh* mesh = desc.convexMesh)
        {
            // Signed tetrahedra against the origin over the hull's triangles.
            const std::vector<KitVec3>& v = mesh->GetVertices();
            const std::vector<uint32_t>& idx = mesh->GetIndices();
            double volume = 0.0;
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
            {
                const btVector3 a = ToBt(v[idx[i]]), b = ToBt(v[idx[i + 1]]), c = ToBt(v[idx[i + 2]]);
                volume += a.dot(b.cross(c)) / 6.0;
            }
            const float scale = desc.meshScale.x * desc.meshScale.y * desc.meshScale.z;
            // Both absolute values are needed: the sum is negative when the triangles wind inward,
            // and the scale product is negative for a mirrored mesh.
            return static_cast<float>(std::fabs(volume)) * std::fabs(scale);
        }
        return 0.0f;
    default:
        return 0.0f;
    }
}

// Rejects NaN and infinities; it does not ask whether the rotation has unit length.
bool FinitePose(const KitPose& pose)
{
    const float values[7] = {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                             pose.rotation.y, pose.rotation.z, pose.rotation.w};
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// One handler serves the whole process. While it is null, KitReportError drops its messages.
KitErrorHandler s_ErrorHandler = nullptr;
} // namespace

void SetKitErrorHandler(KitErrorHandler handler)
{
    s_ErrorHandler = handler;
}

KitErrorHandler GetKitErrorHandler()
{
    return s_ErrorHandler;
}

void KitReportError(const char* message)
{
    if (s_ErrorHandler)
        s_ErrorHandler(message);
}

// Gates CreateShape, judging the fields that matter for the given type. A sphere, capsule or wheel
// needs a radius above zero. Box extents and capsule height may be zero, because
// BuildCollisionShape raises thin dimensions to a small minimum. An unknown type is refused.
bool IsValidShapeDesc(const KitShapeDesc& desc)
{
    if (!FinitePose(desc.localPose))
        return false;
    switch (desc.type)
    {
    case kKitShapeSphere:
        return std::isfinite(desc.radius) && desc.radius > 0.0f;
    case kKitShapeBox:
        return std::isfinite(desc.halfExtents.x) && std::isfinite(desc.halfExtents.y) &&
               std::isfinite(desc.halfExtents.z) && desc.halfExtents.x >= 0.0f && desc.halfExtents.y >= 0.0f &&
               desc.halfExtents.z >= 0.0f;
    case kKitShapeCapsule:
        return std::isfinite(desc.radius) && std::isfinite(desc.height) && desc.radius > 0.0f && desc.height >= 0.0f;
    case kKitShapeTriangleMesh:
        return desc.triangleMesh != nullptr;
    case kKitShapeConvexMesh:
        return desc.convexMesh != nullptr;
    case kKitShapeWheel:
        return std::isfinite(desc.radius) && desc.radius > 0.0f;
    default:
        return false;
    }
}

// Shapes.

KitShape::KitShape(KitActor* actor, const KitShapeDesc& desc)
    : m_Actor(actor), m_Desc(desc), m_CollisionShape(nullptr), m_ChildIndex(-1)
{
    // Registers this shape as a user of its meshes; the destructor takes back exactly these
    // registrations.
    if (m_Desc.triangleMesh)
        KitMeshLife::AddUser(m_Desc.triangleMesh);
    if (m_Desc.convexMesh)
        KitMeshLife::AddUser(m_Desc.convexMesh);
    BuildCollisionShape();
}

KitShape::~KitShape()
{
    // The collision shape goes before the mesh users are removed, because a scaled triangle shape
    // points into the mesh's BVH without owning it.
    delete static_cast<btCollisionShape*>(m_CollisionShape);
    if (m_Desc.triangleMesh)
        KitMeshLife::RemoveUser(m_Desc.triangleMesh);
    if (m_Desc.convexMesh)
        KitMeshLife::RemoveUser(m_Desc.convexMesh);
}

// Replaces the Bullet shape with one made from m_Desc. The old shape is deleted at once, so no
// body or compound may still refer to it. After construction it is therefore reached through
// RebuildBody, which tears those down first.
void KitShape::BuildCollisionShape()
{
    delete static_cast<btCollisionShape*>(m_CollisionShape);
    btCollisionShape* shape = nullptr;
    const float kMin = 1e-4f;
    switch (m_Desc.type)
    {
    case kKitShapeBox:
        shape = new btBoxShape(btVector3(std::max(m_Desc.halfExtents.x, kMin), std::max(m_Desc.halfExtents.y, kMin),
                                         std::max(m_Desc.halfExtents.z, kMin)));
        break;
    case kKitShapeCapsule:
        shape = new btCapsuleShape(std::max(m_Desc.radius, kMin), std::max(m_Desc.height, 0.0f));
        break;
    case kKitShapeTriangleMesh:
        // The BVH belongs to the mesh and can be shared; the wrapper made here adds this shape's
        // own scale.
        if (m_Desc.triangleMesh && m_Desc.triangleMesh->m_Bvh)
            shape = new btScaledBvhTriangleMeshShape(static_cast<btBvhTriangleMeshShape*>(m_Desc.triangleMesh->m_Bvh),
                                                     ToBt(m_Desc.meshScale));
        break;
    case kKitShapeConvexMesh:
        if (m_Desc.convexMesh && !m_Desc.convexMesh->GetVertices().empty())
        {
            const std::vector<KitVec3>& points = m_Desc.convexMesh->GetVertices();
            // Bullet copies the points, reading three floats at each KitVec3 stride, so the hull
            // does not depend on the vertex array afterwards.
            btConvexHullShape* hull = new btConvexHullShape(&points[0].x, static_cast<int>(points.size()), sizeof(KitVec3));
            hull->setLocalScaling(ToBt(m_Desc.meshScale));
            shape = hull;
        }
        break;
    default:
        break;
    }
    if (!shape)
        shape = new btSphereShape(std::max(m_Desc.type == kKitShapeSphere ? m_Desc.radius : 0.0f, kMin));
    // Leads from a Bullet shape back to its KitShape; it must be set again on each new collision
    // shape.
    shape->setUserPointer(this);
    m_CollisionShape = shape;
}

int KitShape::GetType() const
{
    return m_Desc.type;
}

KitActor* KitShape::GetActor() const
{
    return m_Actor;
}

void* KitShape::GetUserData() const
{
    return m_Desc.userData;
}

void KitShape::SetUserData(void* userData)
{
    m_Desc.userData = userData;
}

int KitShape::GetGroup() const
{
    return m_Desc.group;
}

void KitShape::SetGroup(int group)
{
    // Keeps the group within 0 to 31, so 33 becomes 1.
    m_Desc.group = group & 31;
}

uint32_t KitShape::GetFlags() const
{
    return m_Desc.flags;
}

// Stores the flags and, when the trigger bit changes either way, has the scene forget what it
// holds on this shape and marks the actor dirty. The body itself is not rebuilt.
void KitShape::SetFlags(uint32_t flags)
{
    const bool wasTrigger = IsTrigger();
    m_Desc.flags = flags;
    if (wasTrigger != IsTrigger())
        m_Actor->m_Scene->ForgetShape(this), m_Actor->m_Scene->MarkDirty(m_Actor);
    if (IsTrigger())
    {
        std::vector<KitShape*>& triggers = KitSceneInternals::Of(m_Actor->m_Scene).triggerShapes;
        // The search keeps a shape that was already a trigger from being listed twice.
        if (std::find(triggers.begin(), triggers.end(), this) == triggers.end())
            triggers.push_back(this);
    }
}

bool KitShape::IsTrigger() const
{
    return (m_Desc.flags & kKitShapeTrigger) != 0;
}

int KitShape::GetMaterialIndex() const
{
    return m_Desc.materialIndex;
}

void KitShape::SetMaterialIndex(int index)
{
    m_Desc.materialIndex = index;
    // RebuildBody takes friction and restitution from the first shape, so a change on any other
    // shape needs no new body.
    if (!m_Actor->m_Shapes.empty() && m_Actor->m_Shapes[0] == this)
        m_Actor->RebuildBody();
}

KitPose KitShape::GetLocalPose() const
{
    return m_Desc.localPose;
}

// The collision shape holds no pose, so it can stay. The body must be rebuilt, because the pose
// feeds the body offset or the child transform and the centre of mass.
void KitShape::SetLocalPose(const KitPose& pose)
{
    m_Desc.localPose = pose;
    m_Actor->RebuildBody();
}

KitPose KitShape::GetGlobalPose() const
{
    return FromBt(KitSceneInternals::ShapeWorldTransform(this));
}

// Passing this shape to RebuildBody delays the new collision shape until the old body and compound
// are gone. Building it here directly would leave them pointing at freed memory. The other
// dimension setters work the same way.
void KitShape::SetRadius(float radius)
{
    m_Desc.radius = radius;
    m_Actor->RebuildBody(this);
}

void KitShape::SetHeight(float height)
{
    m_Desc.height = height;
    m_Actor->RebuildBody(this);
}

void KitShape::SetHalfExtents(const KitVec3& halfExtents)
{
    m_Desc.halfExtents = halfExtents;
    m_Actor->RebuildBody(this);
}

void KitShape::SetMeshScale(const KitVec3& scale)
{
    m_Desc.meshScale = scale;
    m_Actor->RebuildBody(this);
}

// The box is axis-aligned in world space and computed from the current pose; both outputs are
// overwritten.
void KitShape::GetWorldBounds(KitVec3& min, KitVec3& max) const
{
    btVector3 lo, hi;
    KitSceneInternals::CollisionShapeOf(this)->getAabb(KitSceneInternals::ShapeWorldTransform(this), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
}

// Actors.

KitActor::KitActor(KitScene* scene, const KitActorDesc& desc)
    : m_Scene(scene), m_UserData(desc.userData), m_Dynamic(desc.dynamic), m_Kinematic(desc.dynamic && desc.kinematic),
      m_Group(desc.group), m_SolverIterationCount(std::max(1, desc.solverIterationCount)), m_Mass(desc.mass),
      m_MassFromDensity(desc.mass <= 0.0f), m_Body(nullptr), m_Compound(nullptr),
      m_BodyOffset{{0, 0, 0}, {0, 0, 0, 1}}, m_MoveTarget(desc.globalPose), m_SceneIndex(0)
{
    // Makes the shapes but no body. Until RebuildBody has run, GetGlobalPose answers from
    // m_MoveTarget, and the methods that use the body without a null check must not be called. The
    // descriptors are taken as they come; IsValidShapeDesc runs in CreateShape, not here.
    for (const KitShapeDesc& shapeDesc : desc.shapes)
        m_Shapes.push_back(new KitShape(this, shapeDesc));
    m_MoveTarget = desc.globalPose;
    m_GravityEnabled = (desc.bodyFlags & kKitBodyDisableGravity) == 0;
    // Either the field or the body flag makes an actor kinematic, provided that it is dynamic.
    m_Kinematic = m_Kinematic || (desc.dynamic && (desc.bodyFlags & kKitBodyKinematic));
    m_FrozenAxes = desc.bodyFlags & kKitBodyFrozenAxes;
    m_LinearDamping = desc.linearDamping;
    m_AngularDamping = desc.angularDamping;
}

// Bullet owns none of these objects, so they go in order of dependence: the body leaves the world
// and is deleted, then the compound it used, then the shapes the compound referred to.
KitActor::~KitActor()
{
    KitSceneInternals& internals = KitSceneInternals::Of(m_Scene);
    if (btRigidBody* body = KitSceneInternals::BodyOf(this))
    {
        internals.world.removeRigidBody(body);
        delete body;
    }
    delete static_cast<btCompoundShape*>(m_Compound);
    for (KitShape* shape : m_Shapes)
        delete shape;
}

// Makes the Bullet body anew from the actor's current fields, carrying over pose, velocities and
// sleep. Changes that Bullet cannot take in place come through here. reshape names a shape whose
// collision shape must be remade and dispose one to delete. keepPose gives the actor pose when the
// caller has already altered m_BodyOffset. Body pointers obtained earlier are invalid afterwards.
void KitActor::RebuildBody(KitShape* reshape, KitShape* dispose, const KitPose* keepPose)
{
    KitSceneInternals& internals = KitSceneInternals::Of(m_Scene);
    btRigidBody* old = KitSceneInternals::BodyOf(this);
    // Read before m_BodyOffset changes below, since GetGlobalPose derives the actor pose from the
    // body through that offset. The first build has no body and starts from m_MoveTarget.
    const KitPose pose = keepPose ? *keepPose : old ? GetGlobalPose() : m_MoveTarget;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool wasSleeping = false;
    if (old)
    {
        // The joints are told while the old body still exists; the matching call at the end runs
        // once the new body is in the world.
        KitJointsBeforeBodyRebuild(this);
        linear = old->getLinearVelocity();
        angular = old->getAngularVelocity();
        wasSleeping = old->getActivationState() == ISLAND_SLEEPING;
        internals.world.removeRigidBody(old);
        delete old;
        m_Body = nullptr;
    }
    // The compound may go now that the body using it is deleted, and it must go before the child
    // shapes it points to.
    delete static_cast<btCompoundShape*>(m_Compound);
    m_Compound = nullptr;
    // Only now that no body refers to them may shapes change or go.
    delete dispose;
    if (reshape)
        reshape->BuildCollisionShape();

    // Masses of the shapes: from densities, scaled to the actor's mass when one is set.
    std::vector<btScalar> masses(m_Shapes.size(), 0.0f);
    float densityMass = 0.0f;
    for (size_t i = 0; i < m_Shapes.size(); ++i)
    {
        masses[i] = ShapeVolume(m_Shapes[i]->m_Desc) * m_Shapes[i]->m_Desc.density;
        densityMass += masses[i];
    }
    float mass = 0.0f;
    if (m_Dynamic)
    {
        mass = m_MassFromDensity ? densityMass : m_Mass;
        // Written as a negation so that NaN also falls back to 1. A dynamic actor thus has a
        // positive mass, which AddForce relies on when it divides by m_Mass.
        if (!(mass > 0.0f))
            mass = 1.0f;
        if (densityMass > 0.0f)
        {
            // Keeps the proportions while matching the total: density masses 2 and 6 with an actor
            // mass of 4 become 1 and 3.
            for (btScalar& m : masses)
                m *= mass / densityMass;
        }
        else
        {
            // Without any density mass the total is shared evenly, so three shapes on an actor of
            // mass 6 get 2 each.
            for (btScalar& m : masses)
                m = mass / static_cast<float>(masses.size());
        }
        m_Mass = mass;
    }

    btCollisionShape* collisionShape = nullptr;
    btVector3 inertia(0, 0, 0);
    if (m_Shapes.size() == 1 && !m_ExplicitMassFrame)
    {
        // One shape: the body frame is the shape's.
        m_Shapes[0]->m_ChildIndex = -1;
        // The body origin sits at the shape's own origin, so the shape's local pose becomes the
        // offset between actor and body and no compound is needed.
        m_BodyOffset = m_Shapes[0]->m_Desc.localPose;
        collisionShape = KitSceneInternals::CollisionShapeOf(m_Shapes[0]);
        if (m_Dynamic)
            collisionShape->calculateLocalInertia(mass, inertia);
    }
    else
    {
        btCompoundShape* compound = new btCompoundShape(true, static_cast<int>(m_Shapes.size()));
        for (size_t i = 0; i < m_Shapes.size(); ++i)
            compound->addChildShape(ToBt(m_Shapes[i]->m_Desc.localPose), KitSceneInternals::CollisionShapeOf(m_Shapes[i]));
        btTransform principal;
        principal.setIdentity();
        if (m_Dynamic && m_ExplicitMassFrame)
        {
            // The caller's mass frame replaces the computed one. Children move into that frame: a
            // shape at x = 3 with the frame at x = 1 ends up at x = 2.
            principal = ToBt(m_BodyOffset);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, principal.inverse() * compound->getChildTransform(i), false);
            compound->recalculateLocalAabb();
            // Provisional: both mass frame setters also set m_ExplicitInertia, so the stored
            // inertia replaces this value below.
            inertia = btVector3(mass, mass, mass) * 0.4f;
        }
        else if (m_Dynamic && !m_Shapes.empty())
        {
            // Yields the centre of mass with the principal axes in principal and the diagonal
            // inertia about them. Bullet needs a positive total mass here, which the steps above
            // ensure.
            compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            // Children relative to the centre of mass.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, principal.inverse() * compound->getChildTransform(i), false);
            // The child updates were told not to refresh the bounds, so one pass here covers all
            // of them.
            compound->recalculateLocalAabb();
        }
        else if (m_Dynamic)
            inertia = btVector3(mass, mass, mass) * 0.4f;
        for (size_t i = 0; i < m_Shapes.size(); ++i)
            m_Shapes[i]->m_ChildIndex = static_cast<int>(i);
        // For a static compound this is the identity, so body pose and actor pose coincide.
        m_BodyOffset = FromBt(principal);
        m_Compound = compound;
        collisionShape = compound;
    }

    if (m_Dynamic)
    {
        if (m_ExplicitInertia)
            inertia = ToBt(m_Inertia);
        // Stored so that a later mass frame change can keep the inertia in force now.
        m_Inertia = FromBt(inertia);
    }
    // Bullet treats mass 0 as immovable, which suits static and kinematic bodies alike. m_Mass
    // keeps the real value, so leaving the kinematic state restores it.
    btRigidBody::btRigidBodyConstructionInfo info(m_Dynamic && !m_Kinematic ? mass : 0.0f, nullptr, collisionShape,
                                                  m_Dynamic && !m_Kinematic ? inertia : btVector3(0, 0, 0));
    // Friction and restitution: the first shape's material.
    KitMaterialDesc material;
    if (!m_Shapes.empty())
        m_Scene->GetMaterial(m_Shapes[0]->m_Desc.materialIndex, material);
    else
        m_Scene->GetMaterial(0, material);
    info.m_friction = (material.flags & kKitMaterialDisableFriction) ? 0.0f : material.dynamicFriction;
    info.m_restitution = material.restitution;
    btRigidBody* body = new btRigidBody(info);
    body->setUserPointer(this);
    // Actor pose times offset gives the body pose, the reverse of what GetGlobalPose does. The
    // interpolation transform is set alike so that it does not lag at the origin.
    body->setWorldTransform(ToBt(pose) * ToBt(m_BodyOffset));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setSleepingThresholds(GetSleepLinearVelocity(), GetSleepAngularVelocity());
    body->setDamping(m_LinearDamping, m_AngularDamping);
    if (m_Dynamic && !m_Kinematic)
    {
        // Bits 2, 4 and 8 lock movement along x, y and z; 16, 32 and 64 lock rotation about them.
        // The value 66 (2 + 64) gives a linear factor of (0, 1, 1) and an angular factor of (1, 1,
        // 0).
        const uint32_t axes = m_FrozenAxes;
        body->setLinearFactor(btVector3((axes & 2) ? 0 : 1, (axes & 4) ? 0 : 1, (axes & 8) ? 0 : 1));
        body->setAngularFactor(btVector3((axes & 16) ? 0 : 1, (axes & 32) ? 0 : 1, (axes & 64) ? 0 : 1));
    }
    if (m_Kinematic)
    {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body moves by its pose rather than by forces, so Bullet must not put it to
        // sleep for lack of velocity.
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    else if (!m_Dynamic)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    else
    {
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
        // The flag has to be set before the body joins the world, since Bullet gives a newly added
        // dynamic body the world's gravity unless it is present.
        if (!m_GravityEnabled)
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // Must precede ApplyContinuousDetection, which looks up the actor's current body and does
    // nothing without one.
    m_Body = body;
    ApplyContinuousDetection();
    // Group 1 with a full mask lets Bullet's own group test pass every pair of kit bodies.
    internals.world.addRigidBody(body, 1, -1);
    if (m_Dynamic && !m_GravityEnabled)
        body->setGravity(btVector3(0, 0, 0));
    // A new body starts awake; without this step, editing a resting actor would wake it.
    if (wasSleeping && m_Dynamic && !m_Kinematic)
        body->setActivationState(ISLAND_SLEEPING);
    if (old)
        KitJointsAfterBodyRebuild(this);
}

// Returns null and leaves the actor unchanged when the descriptor is invalid. Otherwise the actor
// owns the new shape, and mass, centre of mass and inertia are worked out again with it included.
KitShape* KitActor::CreateShape(const KitShapeDesc& desc)
{
    if (!IsValidShapeDesc(desc))
        return nullptr;
    KitShape* shape = new KitShape(this, desc);
    m_Shapes.push_back(shape);
    if (shape->IsTrigger())
        KitSceneInternals::Of(m_Scene).triggerShapes.push_back(shape);
    RebuildBody();
    return shape;
}

// A shape that is not on this actor is ignored. Joints and scene let go of it first, then it
// leaves m_Shapes so that the rebuild no longer counts it. RebuildBody deletes it once the old
// body is gone, and the caller's pointer is dead on return.
void KitActor::ReleaseShape(KitShape* shape)
{
    std::vector<KitShape*>::iterator it = std::find(m_Shapes.begin(), m_Shapes.end(), shape);
    if (it == m_Shapes.end())
        return;
    KitJointsShapeReleased(shape);
    m_Scene->ForgetShape(shape);
    m_Shapes.erase(it);
    RebuildBody(nullptr, shape);
}

// Sets Bullet's motion threshold and swept sphere radius to the smallest distance of any skeleton
// vertex from the origin. Vertices at distances 0.5 and 0.2 give 0.2. A value of 0 switches
// continuous detection off for the body.
void KitActor::ApplyContinuousDetection()
{
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    if (!body)
        return;
    // The skeleton's innermost point bounds the swept sphere; off while the SDK's switch is.
    float ccdRadius = 0.0f;
    if (m_Scene->m_Sdk->GetParameter(kKitContinuousCollision) != 0.0f)
    {
        // Negative means that no vertex has been seen yet. An actor without skeletons keeps it and
        // is clamped to 0 below.
        ccdRadius = -1.0f;
        for (const KitShape* shape : m_Shapes)
        {
            if (const KitCCDSkeleton* skeleton = shape->m_Desc.ccdSkeleton)
            {
                for (const KitVec3& v : skeleton->GetVertices())
                {
                    const float r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                    ccdRadius = ccdRadius < 0.0f ? r : std::min(ccdRadius, r);
                }
            }
        }
        ccdRadius = std::max(ccdRadius, 0.0f);
    }
    body->setCcdMotionThreshold(ccdRadius);
    body->setCcdSweptSphereRadius(ccdRadius);
}

// Undoes the offset that RebuildBody applied, so callers see the actor's frame and not the centre
// of mass.
KitPose KitActor::GetGlobalPose() const
{
    const btRigidBody* body = KitSceneInternals::BodyOf(this);
    if (!body)
        return m_MoveTarget;
    return FromBt(body->getWorldTransform() * ToBt(m_BodyOffset).inverse());
}

// Teleports the actor: both transforms change together so that no interpolation runs between the
// old and new place. A pending kinematic move is dropped, since it would otherwise pull the actor
// away again. The body must exist.
void KitActor::SetGlobalPose(const KitPose& pose)
{
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    const btTransform transform = ToBt(pose) * ToBt(m_BodyOffset);
    body->setWorldTransform(transform);
    body->setInterpolationWorldTransform(transform);
    m_HasMoveTarget = false;
    m_MoveTarget = pose;
    if (m_Dynamic)
        body->activate(true);
    // Found by the next query.
    KitSceneInternals::Of(m_Scene).world.updateSingleAabb(body);
}

// For a kinematic actor this merely records the target, leaving the body where it is for now; a
// later call replaces an earlier target. Any other actor is placed at once.
void KitActor::MoveGlobalPose(const KitPose& pose)
{
    if (!m_Kinematic)
    {
        SetGlobalPose(pose);
        return;
    }
    m_MoveTarget = pose;
    m_HasMoveTarget = true;
}

// Does nothing for static actors or when the state is unchanged. The body has to be rebuilt
// because its Bullet mass switches between 0 and the real mass, along with its flags and
// activation state.
void KitActor::SetKinematic(bool kinematic)
{
    if (!m_Dynamic || kinematic == m_Kinematic)
        return;
    m_Kinematic = kinematic;
    if (kinematic)
        KitSceneInternals::Of(m_Scene).world.AddKinematic(this);
    else
        KitSceneInternals::Of(m_Scene).world.RemoveKinematic(this);
    m_HasMoveTarget = false;
    RebuildBody();
    if (!kinematic)
    {
        // RebuildBody carries over the velocities of the old kinematic body; clearing them makes
        // the actor start its simulated life at rest.
        btRigidBody* body = KitSceneInternals::BodyOf(this);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->activate(true);
    }
}

KitVec3 KitActor::GetLinearVelocity() const
{
    return m_Dynamic ? FromBt(KitSceneInternals::BodyOf(this)->getLinearVelocity()) : KitVec3{0, 0, 0};
}

// Ignored for static and kinematic actors. Setting a velocity wakes the body, as a sleeping one
// would not move.
void KitActor::SetLinearVelocity(const KitVec3& velocity)
{
    if (!m_Dynamic || m_Kinematic)
        return;
    KitSceneInternals::BodyOf(this)->setLinearVelocity(ToBt(velocity));
    KitSceneInternals::BodyOf(this)->activate(true);
}

KitVec3 KitActor::GetAngularVelocity() const
{
    return m_Dynamic ? FromBt(KitSceneInternals::BodyOf(this)->getAngularVelocity()) : KitVec3{0, 0, 0};
}

void KitActor::SetAngularVelocity(const KitVec3& velocity)
{
    if (!m_Dynamic || m_Kinematic)
        return;
    KitSceneInternals::BodyOf(this)->setAngularVelocity(ToBt(velocity));
    KitSceneInternals::BodyOf(this)->activate(true);
}

// Impulses and velocity changes act on the body at once; forces, accelerations and the smooth
// modes are summed until ApplyPendingForces. With mass 2, an impulse of 6 adds 3 to the velocity,
// and an acceleration of 3 is stored as a force of 6. An unknown mode returns without waking the
// body.
void KitActor::AddForce(const KitVec3& force, int mode, bool wakeUp)
{
    if (!m_Dynamic || m_Kinematic)
        return;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case kKitForce:
        m_PendingForce = FromBt(ToBt(m_PendingForce) + f);
        break;
    case kKitAcceleration:
        m_PendingForce = FromBt(ToBt(m_PendingForce) + f * m_Mass);
        break;
    case kKitImpulse:
        body->setLinearVelocity(body->getLinearVelocity() + f / m_Mass);
        break;
    case kKitVelocityChange:
        body->setLinearVelocity(body->getLinearVelocity() + f);
        break;
    case kKitSmoothImpulse:
        m_PendingSmoothImpulse = FromBt(ToBt(m_PendingSmoothImpulse) + f);
        break;
    case kKitSmoothVelocityChange:
        m_PendingSmoothImpulse = FromBt(ToBt(m_PendingSmoothImpulse) + f * m_Mass);
        break;
    default:
        return;
    }
    m_HasPendingForces = true;
    if (wakeUp)
        body->activate(true);
}

// Only the direction is turned from actor space to world space; the force still acts at the centre
// of mass.
void KitActor::AddLocalForce(const KitVec3& force, int mode, bool wakeUp)
{
    AddForce(FromBt(btMatrix3x3(ToBt(GetGlobalPose().rotation)) * ToBt(force)), mode, wakeUp);
}

// The angular twin of AddForce, with the inertia tensor in the place of the mass. Immediate modes
// change the angular velocity, the others add to the pending torque sums.
void KitActor::AddTorque(const KitVec3& torque, int mode, bool wakeUp)
{
    if (!m_Dynamic || m_Kinematic)
        return;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    const btVector3 t = ToBt(torque);
    // World inertia: R diag(1 / invInertia) R^T.
    auto inertiaTimes = [body](const btVector3& a) {
        const btMatrix3x3& r = body->getWorldTransform().getBasis();
        const btVector3 inv = body->getInvInertiaDiagLocal();
        // Vector times matrix multiplies by the transpose, which takes the vector from world space
        // into the body's principal axes.
        btVector3 local = a * r;
        // Bullet stores inverses, so dividing applies the inertia: an inverse of 0.5 turns 3 into
        // 6. An inverse of 0 marks an axis that cannot turn and gives 0 rather than a division by
        // zero.
        local = btVector3(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                          inv.z() > 0 ? local.z() / inv.z() : 0);
        return r * local;
    };
    switch (mode)
    {
    case kKitForce:
        m_PendingTorque = FromBt(ToBt(m_PendingTorque) + t);
        break;
    case kKitAcceleration:
        m_PendingTorque = FromBt(ToBt(m_PendingTorque) + inertiaTimes(t));
        break;
    case kKitImpulse:
        body->setAngularVelocity(body->getAngularVelocity() + body->getInvInertiaTensorWorld() * t);
        break;
    case kKitVelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + t);
        break;
    case kKitSmoothImpulse:
        m_PendingSmoothAngularImpulse = FromBt(ToBt(m_PendingSmoothAngularImpulse) + t);
        break;
    case kKitSmoothVelocityChange:
        m_PendingSmoothAngularImpulse = FromBt(ToBt(m_PendingSmoothAngularImpulse) + inertiaTimes(t));
        break;
    default:
        return;
    }
    m_HasPendingForces = true;
    if (wakeUp)
        body->activate(true);
}

void KitActor::AddLocalTorque(const KitVec3& torque, int mode, bool wakeUp)
{
    AddTorque(FromBt(btMatrix3x3(ToBt(GetGlobalPose().rotation)) * ToBt(torque)), mode, wakeUp);
}

// Splits an off-centre force into a central force and the torque arm x force about the centre of
// mass.
void KitActor::AddForceAtPosition(const KitVec3& force, const KitVec3& position, int mode, bool wakeUp)
{
    if (!m_Dynamic || m_Kinematic)
        return;
    // The mass-scaled modes act as their plain counterparts on force × mass.
    btVector3 f = ToBt(force);
    int plainMode = mode;
    if (mode == kKitVelocityChange || mode == kKitSmoothVelocityChange || mode == kKitAcceleration)
    {
        // The conversion to a real force or impulse is needed for the torque: as a velocity
        // change, arm x f would be taken for an angular velocity. With mass 2, a velocity change
        // of 3 becomes an impulse of 6.
        f *= m_Mass;
        plainMode = mode == kKitVelocityChange ? kKitImpulse : (mode == kKitAcceleration ? kKitForce : kKitSmoothImpulse);
    }
    const btVector3 arm = ToBt(position) - KitSceneInternals::BodyOf(this)->getCenterOfMassPosition();
    AddForce(FromBt(f), plainMode, wakeUp);
    AddTorque(FromBt(arm.cross(f)), plainMode, wakeUp);
}

// Hands the summed forces to Bullet for a step of length dt. Dividing a smooth impulse by dt
// spreads it over that step: 6 at dt = 0.02 becomes a force of 300, which again adds up to 6. When
// dt is not positive, the sums are kept for a later call.
void KitActor::ApplyPendingForces(float dt)
{
    if (!m_HasPendingForces || dt <= 0.0f)
        return;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    body->applyCentralForce(ToBt(m_PendingForce) + ToBt(m_PendingSmoothImpulse) / dt);
    body->applyTorque(ToBt(m_PendingTorque) + ToBt(m_PendingSmoothAngularImpulse) / dt);
    // Cleared so that each request acts in one step alone.
    m_PendingForce = m_PendingTorque = m_PendingSmoothImpulse = m_PendingSmoothAngularImpulse = KitVec3{0, 0, 0};
    m_HasPendingForces = false;
}

// Sets a fixed mass that later shape changes no longer alter. The rebuild spreads it over the
// shapes in proportion to their density masses. Zero, negative and NaN values are ignored.
void KitActor::SetMass(float mass)
{
    if (!m_Dynamic || !(mass > 0.0f))
        return;
    m_Mass = mass;
    m_MassFromDensity = false;
    RebuildBody();
}

void KitActor::UpdateMassFromShapes(float density, float totalMass)
{
    if (density == 0.0f && totalMass == 0.0f)
    {
        KitReportError("Actor::updateMassFromShapes: density or total mass must be nonzero!");
        return;
    }
    if (!m_Dynamic)
        return;
    // Centre of mass and inertia are computed from the shapes again, dropping earlier explicit
    // settings.
    m_ExplicitMassFrame = false;
    m_ExplicitInertia = false;
    // A positive total mass wins when both arguments are given; the density is then not applied to
    // the shapes.
    if (totalMass > 0.0f)
    {
        m_Mass = totalMass;
        m_MassFromDensity = false;
    }
    else
    {
        for (KitShape* shape : m_Shapes)
            shape->m_Desc.density = density;
        m_MassFromDensity = true;
    }
    RebuildBody();
}

void KitActor::SetMassFramePosition(const KitVec3& position)
{
    if (!m_Dynamic)
        return;
    // The actor stays where it is: the rebuild reads its pose through the old mass frame.
    const KitPose pose = GetGlobalPose();
    m_BodyOffset.position = position;
    // From now on even a single shape is wrapped in a compound, since the body origin no longer
    // has to match the shape's.
    m_ExplicitMassFrame = true;
    m_ExplicitInertia = true; // the inertia stays as it is
    RebuildBody(nullptr, nullptr, &pose);
}

void KitActor::SetMassFrameRotation(const KitQuat& rotation)
{
    if (!m_Dynamic)
        return;
    // Taken before the offset changes, for the same reason as in SetMassFramePosition.
    const KitPose pose = GetGlobalPose();
    m_BodyOffset.rotation = rotation;
    m_ExplicitMassFrame = true;
    m_ExplicitInertia = true;
    RebuildBody(nullptr, nullptr, &pose);
}

KitVec3 KitActor::GetMassSpaceInertia() const
{
    return m_Dynamic ? m_Inertia : KitVec3{0, 0, 0};
}

// Gives the diagonal inertia in the mass frame. It survives later rebuilds until
// UpdateMassFromShapes returns to computed values.
void KitActor::SetMassSpaceInertia(const KitVec3& inertia)
{
    if (!m_Dynamic)
        return;
    m_Inertia = inertia;
    m_ExplicitInertia = true;
    RebuildBody();
}

// Adds the part due to rotation to the linear velocity: spinning at 2 about z, a point 1 along x
// from the centre of mass moves at 2 along y. The arm is measured from the centre of mass, not
// from the actor's origin.
KitVec3 KitActor::GetPointVelocity(const KitVec3& worldPoint) const
{
    if (!m_Dynamic)
        return KitVec3{0, 0, 0};
    const btRigidBody* body = KitSceneInternals::BodyOf(this);
    return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

KitVec3 KitActor::GetLocalPointVelocity(const KitVec3& localPoint) const
{
    const btVector3 world = ToBt(GetGlobalPose()) * ToBt(localPoint);
    return GetPointVelocity(FromBt(world));
}

void KitActor::SetFrozenAxes(uint32_t axes)
{
    m_FrozenAxes = axes & kKitBodyFrozenAxes;
    if (m_Dynamic)
        RebuildBody();
}

void KitActor::SetActorFlags(uint32_t flags)
{
    // The XOR leaves the bits that differ, so the costly rebuild happens just when the collision
    // bit flips.
    const bool collisionChanged = ((flags ^ m_ActorFlags) & kKitActorDisableCollision) != 0;
    m_ActorFlags = flags;
    if (collisionChanged)
        RebuildBody(); // the broadphase pairs are made anew
}

float KitActor::GetLinearDamping() const
{
    return m_LinearDamping;
}

float KitActor::GetAngularDamping() const
{
    return m_AngularDamping;
}

// A negative member means that the actor has no value of its own and the SDK parameter applies.
// That parameter is squared, hence the root: 0.0225 gives 0.15. The angular version below follows
// the same rule.
float KitActor::GetSleepLinearVelocity() const
{
    return m_SleepLinearVelocity >= 0.0f
               ? m_SleepLinearVelocity
               : std::sqrt(std::max(0.0f, m_Scene->m_Sdk->GetParameter(kKitSleepLinearVelocitySquared)));
}

float KitActor::GetSleepAngularVelocity() const
{
    return m_SleepAngularVelocity >= 0.0f
               ? m_SleepAngularVelocity
               : std::sqrt(std::max(0.0f, m_Scene->m_Sdk->GetParameter(kKitSleepAngularVelocitySquared)));
}

// Fills in the body fields and leaves the rest of desc, such as pose and shapes, to the caller.
// For a dynamic actor the mass written is the resolved one, so an actor created from the result
// has a fixed mass even if this one took it from densities.
void KitActor::SaveBodyToDesc(KitActorDesc& desc) const
{
    desc.dynamic = m_Dynamic;
    desc.kinematic = m_Kinematic;
    desc.bodyFlags = (m_GravityEnabled ? 0u : static_cast<uint32_t>(kKitBodyDisableGravity)) |
                     (m_Kinematic ? static_cast<uint32_t>(kKitBodyKinematic) : 0u) | m_FrozenAxes;
    desc.mass = m_Mass;
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.solverIterationCount = m_SolverIterationCount;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
}

KitVec3 KitActor::GetCenterOfMassGlobalPosition() const
{
    return FromBt(KitSceneInternals::BodyOf(this)->getCenterOfMassPosition());
}

void KitActor::SetLinearDamping(float damping)
{
    m_LinearDamping = damping;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    // Bullet sets both dampings in one call, so the other is read back from the body to keep it.
    // The member copy lets the value survive a rebuild.
    body->setDamping(damping, body->getAngularDamping());
}

void KitActor::SetAngularDamping(float damping)
{
    m_AngularDamping = damping;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    body->setDamping(body->getLinearDamping(), damping);
}

void KitActor::SetGravityEnabled(bool enabled)
{
    m_GravityEnabled = enabled;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    if (!m_Dynamic)
        return;
    // Flag and gravity change together: the flag decides whether the world hands its gravity to
    // the body, while the stored vector is what acts in each step. Changing the flag alone would
    // leave the old vector in force.
    if (enabled)
    {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(KitSceneInternals::Of(m_Scene).world.getGravity());
    }
    else
    {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void KitActor::SetMaxAngularVelocity(float velocity)
{
    m_MaxAngularVelocity = velocity;
}

void KitActor::SetSolverIterationCount(int count)
{
    // Clamped to 1 through 255, so 0 becomes 1 and 300 becomes 255.
    m_SolverIterationCount = std::max(1, std::min(count, 255));
}

void KitActor::SetSleepLinearVelocity(float velocity)
{
    m_SleepLinearVelocity = velocity;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    body->setSleepingThresholds(velocity, body->getAngularSleepingThreshold());
}

void KitActor::SetSleepAngularVelocity(float velocity)
{
    m_SleepAngularVelocity = velocity;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    body->setSleepingThresholds(body->getLinearSleepingThreshold(), velocity);
}

// Static and kinematic actors report false whatever their activation state is.
bool KitActor::IsSleeping() const
{
    return m_Dynamic && !m_Kinematic && KitSceneInternals::BodyOf(this)->getActivationState() == ISLAND_SLEEPING;
}

void KitActor::WakeUp(float wakeCounter)
{
    if (!m_Dynamic)
        return;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    body->activate(true);
    // Bullet lets a body sleep once its still time exceeds gDeactivationTime. Starting the clock
    // wakeCounter short of that keeps the body awake about that long: with a limit of 2 seconds
    // and a counter of 0.4 it starts at 1.6. A counter above the limit starts at 0.
    body->setDeactivationTime(std::max(0.0f, gDeactivationTime - wakeCounter));
}

void KitActor::PutToSleep()
{
    if (!m_Dynamic || m_Kinematic)
        return;
    btRigidBody* body = KitSceneInternals::BodyOf(this);
    // Velocities are cleared first, so that the body does not resume its old motion when something
    // wakes it.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}
