// The kit's joints over Bullet constraints: six degrees of freedom over btGeneric6DofSpring2Constraint,
// revolute over btHingeConstraint (its spring applied as torques before each step), distance over
// our own one-row constraint. Frames are kept in actor space and turned into body space (centre of
// mass) whenever the constraint is made, so an actor whose body is rebuilt gets its joints back.
// Main thread per scene.
#include "External/physicskit/KitJointsInternal.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const float kJointPi = 3.1415927f;

// Owns the records. Get adds an entry on first use and SceneReleased removes and deletes it; a
// scene without an entry is normal, and the hooks return early for it.
std::unordered_map<const KitScene*, KitJointWorld*> s_Worlds;

// Bullet's joint frame from an anchor, the x axis and a normal (y); zColumnAxis puts the axis in
// the z column (the hinge turns about z) with the normal in x.
btTransform FrameOf(const KitVec3& anchor, const KitVec3& axis, const KitVec3& normal, bool zColumnAxis)
{
    btVector3 x = ToBt(axis);
    // The descriptor checks refuse axes this short, so the fallback to x merely keeps the function
    // from dividing by zero.
    x = x.length2() > 1e-12f ? x.normalized() : btVector3(1, 0, 0);
    btVector3 y = ToBt(normal);
    // Takes the part along the axis out of the normal, so it need not be given exactly square:
    // axis (1, 0, 0) and normal (1, 1, 0) leave (0, 1, 0).
    y -= x * x.dot(y);
    // A normal parallel to the axis leaves nothing to build on, so Bullet picks some
    // perpendicular. The joint then still works, but its zero angle is arbitrary.
    if (y.length2() < 1e-12f)
    {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    // Both column orders, x y z and y z x, are cyclic, so the basis stays right-handed and remains
    // a pure rotation.
    const btVector3 c0 = zColumnAxis ? y : x, c1 = zColumnAxis ? z : y, c2 = zColumnAxis ? x : z;
    // The constructor takes its numbers row by row, hence the interleaving of the three columns.
    btMatrix3x3 basis(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
    return btTransform(basis, ToBt(anchor));
}

bool FiniteVec(const KitVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Like the other checks, returns the message for the first rule broken, or null when the
// descriptor is good. Comparisons are written as !(x > 0) so that NaN, which fails every
// comparison, is refused too.
const char* CheckBase(KitScene* scene, const KitJointDesc& desc)
{
    if (!scene)
        return "joint: no scene";
    // This also refuses two null actors, which would tie the world to itself.
    if (desc.actors[0] == desc.actors[1])
        return "joint: both actors are the same";
    bool dynamic = false;
    for (int i = 0; i < 2; ++i)
    {
        // A null actor stands for the world; its frame is then given in world space.
        KitActor* actor = desc.actors[i];
        if (actor && actor->GetScene() != scene)
            return "joint: actor of another scene";
        dynamic |= actor && actor->IsDynamic();
        if (!FiniteVec(desc.localAnchor[i]) || !FiniteVec(desc.localAxis[i]) || !FiniteVec(desc.localNormal[i]))
            return "joint: frame not finite";
        if (ToBt(desc.localAxis[i]).length2() < 1e-10f || ToBt(desc.localNormal[i]).length2() < 1e-10f)
            return "joint: zero axis or normal";
    }
    if (!dynamic)
        return "joint: needs a dynamic actor";
    // Infinity is accepted here and means that the joint cannot break by that measure.
    if (!(desc.maxForce > 0.0f) || !(desc.maxTorque > 0.0f))
        return "joint: break force and torque must be positive";
    return nullptr;
}

const char* CheckSoftLimit(const KitJointLimitSoftDesc& limit)
{
    if (!std::isfinite(limit.value) || !(limit.restitution >= 0.0f && limit.restitution <= 1.0f) ||
        !(limit.spring >= 0.0f) || !(limit.damping >= 0.0f))
        return "D6 joint: bad soft limit";
    return nullptr;
}

const char* CheckDrive(const KitJointDriveDesc& drive)
{
    if (!(drive.spring >= 0.0f) || !(drive.damping >= 0.0f) || !(drive.forceLimit >= 0.0f))
        return "D6 joint: bad drive";
    return nullptr;
}

const char* CheckDesc(KitScene* scene, const KitD6JointDesc& desc)
{
    if (const char* error = CheckBase(scene, desc))
        return error;
    const int motions[6] = {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion};
    for (int motion : motions)
    {
        if (motion < kKitD6Locked || motion > kKitD6Free)
            return "D6 joint: bad motion";
    }
    const KitJointLimitSoftDesc* limits[5] = {&desc.linearLimit, &desc.swing1Limit, &desc.swing2Limit, &desc.twistLimit.low,
                                              &desc.twistLimit.high};
    // The limits are checked whatever the motions are, so a bad number in a limit that is not in
    // use still refuses the descriptor.
    for (const KitJointLimitSoftDesc* limit : limits)
    {
        if (const char* error = CheckSoftLimit(*limit))
            return error;
    }
    const KitJointDriveDesc* drives[6] = {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive};
    for (const KitJointDriveDesc* drive : drives)
    {
        if (const char* error = CheckDrive(*drive))
            return error;
    }
    if ((desc.flags & kKitD6SlerpDrive) &&
        (desc.swing1Motion == kKitD6Locked || desc.swing2Motion == kKitD6Locked || desc.twistMotion == kKitD6Locked))
        return "D6 joint: the slerp drive needs every angular motion unlocked";
    // Pairs each swing with the motion of the other one, which decides how wide its limit may be.
    // A swing1 limit of 2.0, above pi/2 (about 1.57), passes with swing2 locked or limited but is
    // refused with swing2 free.
    const struct
    {
        int motion;
        int otherMotion;
        float value;
    } swings[2] = {{desc.swing1Motion, desc.swing2Motion, desc.swing1Limit.value},
                   {desc.swing2Motion, desc.swing1Motion, desc.swing2Limit.value}};
    for (const auto& swing : swings)
    {
        if (swing.motion != kKitD6Limited)
            continue;
        if (!(swing.value >= 0.0f && swing.value <= kJointPi))
            return "D6 joint: swing limit outside 0 to pi";
        if (swing.value > kJointPi * 0.5f && swing.otherMotion == kKitD6Free)
            return "D6 joint: swing limit above pi/2 with the other swing free";
    }
    // The twist range may be lopsided, unlike the swings and linear axes, which use one value for
    // both sides.
    if (desc.twistMotion == kKitD6Limited &&
        (desc.twistLimit.low.value < -kJointPi || desc.twistLimit.high.value > kJointPi ||
         desc.twistLimit.low.value > desc.twistLimit.high.value))
        return "D6 joint: twist limits outside -pi to pi or out of order";
    if (desc.xMotion == kKitD6Limited || desc.yMotion == kKitD6Limited || desc.zMotion == kKitD6Limited)
    {
        if (!(desc.linearLimit.value >= 0.0f))
            return "D6 joint: negative linear limit";
    }
    if (!(desc.projectionDistance >= 0.0f) || !(desc.projectionAngle >= 0.0f) || !std::isfinite(desc.gearRatio))
        return "D6 joint: bad projection";
    // ApplyD6Settings normalises this quaternion, so it needs a length to divide by.
    const KitQuat& q = desc.driveOrientation;
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) ||
        ToBt(q).length2() < 1e-10f)
        return "D6 joint: bad drive orientation";
    return nullptr;
}

const char* CheckDesc(KitScene* scene, const KitRevoluteJointDesc& desc)
{
    if (const char* error = CheckBase(scene, desc))
        return error;
    const KitJointLimitDesc* limits[2] = {&desc.limit.low, &desc.limit.high};
    for (const KitJointLimitDesc* limit : limits)
    {
        if (!std::isfinite(limit->value) || !(limit->restitution >= 0.0f && limit->restitution <= 1.0f) ||
            !(limit->hardness >= 0.0f && limit->hardness <= 1.0f))
            return "revolute joint: bad limit";
    }
    // Order matters only while the limit is on. Bullet reads a low limit above the high one as no
    // limit, so crossed values would silently free the hinge.
    if ((desc.flags & kKitRevoluteLimitEnabled) && desc.limit.low.value > desc.limit.high.value)
        return "revolute joint: low limit above high limit";
    if (!(desc.motor.maxForce >= 0.0f) || !std::isfinite(desc.motor.velTarget))
        return "revolute joint: bad motor";
    if (!(desc.spring.spring >= 0.0f) || !(desc.spring.damper >= 0.0f) || !std::isfinite(desc.spring.targetValue))
        return "revolute joint: bad spring";
    if (!(desc.projectionDistance >= 0.0f) || !(desc.projectionAngle >= 0.0f))
        return "revolute joint: bad projection";
    return nullptr;
}

const char* CheckDesc(KitScene* scene, const KitDistanceJointDesc& desc)
{
    if (const char* error = CheckBase(scene, desc))
        return error;
    // Infinity is refused as well; a side without a limit is expressed by leaving its flag off.
    if (!(desc.minDistance >= 0.0f) || !(desc.maxDistance >= 0.0f) || !std::isfinite(desc.minDistance) ||
        !std::isfinite(desc.maxDistance))
        return "distance joint: negative distance";
    if (!(desc.spring.spring >= 0.0f) || !(desc.spring.damper >= 0.0f))
        return "distance joint: negative spring or damper";
    // Hard limits that cross cannot both hold; with the spring they only pull.
    if ((desc.flags & kKitDistanceMaxEnabled) && (desc.flags & kKitDistanceMinEnabled) &&
        !(desc.flags & kKitDistanceSpringEnabled) && desc.maxDistance < desc.minDistance)
        return "distance joint: maximum below minimum";
    return nullptr;
}

// Soft-constraint factors for a spring and damper over step h.
void SoftFactors(float spring, float damper, float h, float& erp, float& cfm)
{
    // With spring 100, damper 10 and h 0.02 the denominator is 12, erp is 2 / 12 = 0.167 and cfm
    // is 1 / 0.24 = 4.17. A larger damper lowers both.
    const float denominator = damper + h * spring;
    // With neither spring nor damper, or without a step length, the divisions below have no
    // meaning, so the row falls back to a rigid one with moderate correction.
    if (!(denominator > 0.0f) || !(h > 0.0f))
    {
        erp = 0.2f;
        cfm = 0.0f;
        return;
    }
    erp = h * spring / denominator;
    cfm = 1.0f / (h * denominator);
}

// The relative rotation as Bullet's x-y-z angles (the order the six-dof constraint measures in).
btVector3 EulerXYZ(const btQuaternion& q)
{
    const btMatrix3x3 m(q);
    // In this order the element is the sine of the y angle. A turn of 0.5 about y alone gives
    // 0.479 here and (0, 0.5, 0) as the result.
    const float fi = m[0][2];
    if (fi < 1.0f)
    {
        if (fi > -1.0f)
            return btVector3(std::atan2(-m[1][2], m[2][2]), std::asin(m[0][2]), std::atan2(-m[0][1], m[0][0]));
        // At a quarter turn about y the x and z axes coincide and only their combined angle is
        // known; x takes it whole and z is set to zero. The branches also keep asin inside its
        // range.
        return btVector3(-std::atan2(m[1][0], m[1][1]), -SIMD_HALF_PI, 0.0f);
    }
    return btVector3(std::atan2(m[1][0], m[1][1]), SIMD_HALF_PI, 0.0f);
}

// Keeps the anchors within [min, max]: one row along the line between them, active only while
// a limit is crossed; with the spring the row is soft.
class KitDistanceConstraint : public btTypedConstraint
{
public:
    KitDistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& anchorA, const btVector3& anchorB,
                          const KitDistanceJointDesc& desc)
        : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, a, b), m_AnchorA(anchorA), m_AnchorB(anchorB), m_Desc(desc)
    {
    }
    void SetDesc(const KitDistanceJointDesc& desc) { m_Desc = desc; }
    // Empty because getInfo2 fills the row directly.
    void buildJacobian() override {}
    void getInfo1(btConstraintInfo1* info) override
    {
        // Bullet asks for the row count first and reserves that many rows for getInfo2. Both must
        // judge the limits alike, which is why both call Crossed.
        info->m_numConstraintRows = Crossed() != 0 ? 1 : 0;
        info->nub = 6 - info->m_numConstraintRows;
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        btVector3 pA, pB;
        const float distance = Distance(pA, pB);
        const int side = Crossed();
        if (side == 0)
            return;
        // Coinciding anchors define no line, so the y axis serves as the direction to push them
        // apart.
        btVector3 n = distance > 1e-6f ? (pB - pA) / distance : btVector3(0, 1, 0);
        const btVector3 rA = pA - m_rbA.getCenterOfMassPosition();
        const btVector3 rB = pB - m_rbB.getCenterOfMassPosition();
        // Row velocity = the rate of change of the distance.
        btVector3 j1 = -n, j2 = n;
        // A point at rB moves at w x rB when the body turns, and n . (w x rB) equals w . (rB x n),
        // which gives the angular part of the row.
        btVector3 a1 = rA.cross(-n), a2 = rB.cross(n);
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = j1[i];
            info->m_J1angularAxis[i] = a1[i];
            if (info->m_J2linearAxis)
                info->m_J2linearAxis[i] = j2[i];
            info->m_J2angularAxis[i] = a2[i];
        }
        const float target = side > 0 ? m_Desc.maxDistance : m_Desc.minDistance;
        // The speed the solver should reach along the row. At 50 steps a second, erp 0.2, a
        // maximum of 2 and a distance of 2.1, it is 50 * 0.2 * -0.1 = -1, closing at one unit a
        // second.
        info->m_constraintError[0] = info->fps * info->erp * (target - distance);
        // Beyond the maximum the row only pulls the anchors together, below the minimum only apart.
        info->m_lowerLimit[0] = side > 0 ? -SIMD_INFINITY : 0.0f;
        info->m_upperLimit[0] = side > 0 ? 0.0f : SIMD_INFINITY;
    }
    // The spring of a sprung band: spring * overstep + damper * its rate, as impulses for step dt.
    void ApplySpring(float dt)
    {
        // Example with maximum 2, distance 2.5, spring 100, damper 10 and anchors parting at 1:
        // the overstep is 0.5 and the force 50 + 10 = 60, so a step of 0.02 gives each body an
        // impulse of 1.2, in opposite directions.
        btVector3 pA, pB;
        const float distance = Distance(pA, pB);
        float overstep = 0.0f;
        if ((m_Desc.flags & kKitDistanceMaxEnabled) && distance > m_Desc.maxDistance)
            overstep = distance - m_Desc.maxDistance;
        else if ((m_Desc.flags & kKitDistanceMinEnabled) && distance < m_Desc.minDistance)
            overstep = distance - m_Desc.minDistance;
        // Inside the band there is nothing to do, and with the anchors together there is no
        // direction to act in.
        if (overstep == 0.0f || distance < 1e-6f)
            return;
        const btVector3 n = (pB - pA) / distance;
        const btVector3 rA = pA - m_rbA.getCenterOfMassPosition(), rB = pB - m_rbB.getCenterOfMassPosition();
        // Positive while the anchors move apart, the same sense as a positive overstep.
        const float rate = (m_rbB.getVelocityInLocalPoint(rB) - m_rbA.getVelocityInLocalPoint(rA)).dot(n);
        // Positive pulls the anchors together.
        const float force = m_Desc.spring.spring * overstep + m_Desc.spring.damper * rate;
        // The damper may weaken the spring but not reverse it. With overstep 0.5, spring 100,
        // damper 10 and rate -6 the sum is 50 - 60 = -10, which would push the anchors outwards
        // again, so nothing is applied.
        if (force * overstep <= 0.0f)
            return;
        m_rbA.applyImpulse(n * (force * dt), rA);
        m_rbB.applyImpulse(-n * (force * dt), rB);
        // A sleeping body would hold the impulse without moving, so both are woken; Bullet ignores
        // this for static and kinematic bodies.
        m_rbA.activate();
        m_rbB.activate();
    }
    // The base class demands these two. The constraint has no tunable parameters: writes are
    // ignored and reads give zero.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

private:
    float Distance(btVector3& pA, btVector3& pB) const
    {
        pA = m_rbA.getCenterOfMassTransform() * m_AnchorA;
        pB = m_rbB.getCenterOfMassTransform() * m_AnchorB;
        return (pB - pA).length();
    }
    // +1 beyond the maximum, -1 below the minimum, 0 inside the band (or sprung: see ApplySpring).
    int Crossed() const
    {
        // A sprung band claims no solver row; ApplySpring does its work before the step, and
        // having both would correct the same overstep twice.
        if (m_Desc.flags & kKitDistanceSpringEnabled)
            return 0;
        btVector3 pA, pB;
        const float distance = Distance(pA, pB);
        // Both sides cannot be crossed at once here, since CheckDesc refuses a maximum below the
        // minimum when there is no spring.
        if ((m_Desc.flags & kKitDistanceMaxEnabled) && distance > m_Desc.maxDistance)
            return 1;
        if ((m_Desc.flags & kKitDistanceMinEnabled) && distance < m_Desc.minDistance)
            return -1;
        return 0;
    }

    btVector3 m_AnchorA, m_AnchorB; // in body space
    KitDistanceJointDesc m_Desc;
};

btRigidBody* BodyOrWorld(const KitActor* actor)
{
    // May return null for an actor that has no body at the moment; Bind tests for it. The world is
    // Bullet's shared fixed body, which is not ours to delete or wake.
    return actor ? KitSceneInternals::BodyOf(actor) : &btTypedConstraint::getFixedBody();
}

// A side's frame in its body's space (world space for the world).
btTransform BodyFrame(const KitActor* actor, const btTransform& actorFrame)
{
    // With the centre of mass at (0, 1, 0) in an unturned mass frame, an anchor at (0, 3, 0) in
    // actor space becomes (0, 2, 0) in body space.
    return actor ? KitBodyOffset(actor).inverse() * actorFrame : actorFrame;
}

} // namespace

// The mass frame as seen from the actor: multiplying by it leads from body space to actor space,
// by its inverse the other way.
btTransform KitBodyOffset(const KitActor* actor)
{
    return ToBt(actor->GetMassFrame());
}

// Uses Get, so a report can be installed before the scene has a joint. The pointer is kept, not
// owned: it must stay valid until replaced or until SceneReleased has run. Null turns the reports
// off.
void KitSetJointReleaseReport(KitScene* scene, KitJointReleaseReport* report)
{
    KitJointWorld::Get(scene).releaseReport = report;
}

// Per-scene records.

KitJointWorld* KitJointWorld::Find(const KitScene* scene)
{
    // Looks up without adding an entry, so asking about a scene leaves the map as it was.
    auto it = s_Worlds.find(scene);
    return it == s_Worlds.end() ? nullptr : it->second;
}

KitJointWorld& KitJointWorld::Get(KitScene* scene)
{
    // A reference into the map: a missing scene gets a null entry first, which is then filled in
    // place.
    KitJointWorld*& world = s_Worlds[scene];
    if (!world)
    {
        world = new KitJointWorld();
        world->scene = scene;
    }
    return *world;
}

void KitJointWorld::AddJoint(KitJoint* joint)
{
    // The joint remembers its slot so that DeleteJoint can find it without a search.
    joint->m_WorldIndex = joints.size();
    joints.push_back(joint);
    scene->AddJointCount(1);
}

// Frees the slot by moving the last joint into it: deleting slot 1 of four puts the joint from
// slot 3 there. The list therefore keeps no order, and loops that delete must allow for the move.
void KitJointWorld::DeleteJoint(KitJoint* joint)
{
    const size_t index = joint->m_WorldIndex;
    // A joint that is not in the list at its own index is left alone instead of displacing another
    // one.
    if (index >= joints.size() || joints[index] != joint)
        return;
    joints[index] = joints.back();
    // The moved joint must learn its new slot before the list shrinks. When the deleted joint is
    // itself the last, this harmlessly rewrites its own index.
    joints[index]->m_WorldIndex = index;
    joints.pop_back();
    scene->AddJointCount(-1);
    delete joint;
}

void KitJointWorld::DeleteWheel(KitWheel* wheel)
{
    // The map entry is found through the wheel's shape, so it has to go before the wheel is
    // deleted.
    wheelOfShape.erase(wheel->m_Shape);
    wheels.erase(std::remove(wheels.begin(), wheels.end(), wheel), wheels.end());
    delete wheel;
}

void KitJointWorld::ForgetContactsWith(const KitShape* shape)
{
    // Looks at the scene's whole wheel list, because a wheel of another actor may be standing on
    // the shape and would keep a dangling pointer.
    for (KitWheel* wheel : wheels)
    {
        if (wheel->m_ContactShape == shape)
            wheel->m_ContactShape = nullptr;
    }
}

// Hooks.

void KitJointWorld::BeforeBodyRebuild(KitActor* actor)
{
    // Must run while the old body still exists: the constraints refer to it and have to leave
    // Bullet's world first. The joints themselves stay in the list for AfterBodyRebuild.
    if (KitJointWorld* world = KitJointWorld::Find(actor->GetScene()))
    {
        for (KitJoint* joint : world->joints)
        {
            if (joint->GetActor(0) == actor || joint->GetActor(1) == actor)
                joint->Unbind();
        }
    }
}

void KitJointWorld::AfterBodyRebuild(KitActor* actor)
{
    if (KitJointWorld* world = KitJointWorld::Find(actor->GetScene()))
    {
        for (KitJoint* joint : world->joints)
        {
            // Broken joints stay broken through a rebuild. The others read the new mass frame in
            // Bind, so their anchors keep their place on the actor.
            if ((joint->GetActor(0) == actor || joint->GetActor(1) == actor) && joint->GetState() != kKitJointBroken)
                joint->Bind();
        }
    }
}

void KitJointWorld::ShapeReleased(KitShape* shape)
{
    // Reaches the scene through the shape's actor, so the shape must still be attached when this
    // is called.
    KitJointWorld* world = KitJointWorld::Find(shape->GetActor()->GetScene());
    if (!world)
        return;
    world->ForgetContactsWith(shape);
    auto it = world->wheelOfShape.find(shape);
    if (it != world->wheelOfShape.end())
        world->DeleteWheel(it->second);
}

void KitJointWorld::ActorReleased(KitActor* actor)
{
    KitJointWorld* world = KitJointWorld::Find(actor->GetScene());
    if (!world)
        return;
    for (size_t i = 0; i < actor->GetShapeCount(); ++i)
        ShapeReleased(actor->GetShape(i));
    // Runs backwards because DeleteJoint fills a hole from the end: the joint moved down comes
    // from a slot already visited, so none is skipped.
    for (size_t i = world->joints.size(); i-- > 0;)
    {
        // The release report below runs outside code that may shorten the list, so the index is
        // checked again on each turn.
        if (i >= world->joints.size())
            continue;
        KitJoint* joint = world->joints[i];
        if (joint->GetActor(0) != actor && joint->GetActor(1) != actor)
            continue;
        // The constraint goes first, then the partner is woken, so that a sleeping body that hung
        // on the joint starts to move.
        joint->Unbind();
        joint->WakeActors();
        // The receiver sees a joint that is unbound but still alive. It must not release that
        // joint itself, as DeleteJoint follows as soon as it returns.
        if (world->releaseReport)
            world->releaseReport->OnJointReleased(joint, joint->GetUserData());
        world->DeleteJoint(joint);
    }
    // Controllers are only detached here, not deleted.
    for (KitController* controller : world->controllers)
    {
        if (controller->m_Actor == actor)
            controller->m_Actor = nullptr;
    }
}

void KitJointWorld::BeforeStep(KitScene* scene, float dt)
{
    KitJointWorld* world = KitJointWorld::Find(scene);
    if (!world)
        return;
    // The hinge motor's impulse and the soft factors are worked out for one step length, so a
    // change means setting them again. lastStep is updated before the loop because ApplyD6Settings
    // reads it.
    const bool stepChanged = dt != world->lastStep;
    world->lastStep = dt;
    for (KitJoint* joint : world->joints)
    {
        // Broken joints and joints waiting for a body have no constraint and take no part in the
        // step.
        if (!joint->m_Constraint)
            continue;
        if (joint->m_Type == kKitJointRevolute)
        {
            const KitRevoluteJointDesc& desc = joint->m_Revolute;
            if ((desc.flags & kKitRevoluteMotorEnabled) && desc.motor.freeSpin)
            {
                // Free spin: a joint already turning faster than the target in its direction coasts.
                const float velocity = joint->GetVelocity();
                // The comparison follows the sign of the target: 7 outruns a target of 5, and -7
                // outruns a target of -5.
                const bool outruns = desc.motor.velTarget >= 0.0f ? velocity > desc.motor.velTarget : velocity < desc.motor.velTarget;
                // Bullet's motor is switched when the answer changes, not on each step.
                if (outruns != joint->m_MotorSuspended)
                {
                    joint->m_MotorSuspended = outruns;
                    joint->ApplyRevoluteSettings(dt);
                }
            }
            else if (stepChanged && (desc.flags & kKitRevoluteMotorEnabled))
                joint->ApplyRevoluteSettings(dt);
            if ((desc.flags & kKitRevoluteSpringEnabled) && (desc.spring.spring != 0.0f || desc.spring.damper != 0.0f))
            {
                btHingeConstraint* hinge = static_cast<btHingeConstraint*>(joint->m_Constraint);
                // The hinge axis in world space: the z column of A's frame, where FrameOf put it,
                // turned by the body's rotation.
                const btVector3 axis = hinge->getRigidBodyA().getCenterOfMassTransform().getBasis() *
                                       hinge->getAFrame().getBasis().getColumn(2);
                // With spring 50, target 1, angle 0.8, damper 2 and velocity 0.5 the torque is 10
                // - 1 = 9. A step of 0.02 makes it an impulse of 0.18 on A and the opposite on B.
                const float torque = desc.spring.spring * (desc.spring.targetValue - joint->GetAngle()) -
                                     desc.spring.damper * joint->GetVelocity();
                const btVector3 impulse = axis * (torque * dt);
                hinge->getRigidBodyA().applyTorqueImpulse(impulse);
                hinge->getRigidBodyB().applyTorqueImpulse(-impulse);
                // A spring at rest on its target leaves the bodies free to fall asleep.
                if (torque != 0.0f)
                {
                    hinge->getRigidBodyA().activate();
                    hinge->getRigidBodyB().activate();
                }
            }
        }
        else if (stepChanged && joint->m_Type == kKitJointD6)
            joint->ApplyD6Settings();
        else if (joint->m_Type == kKitJointDistance && (joint->m_Distance.flags & kKitDistanceSpringEnabled))
            static_cast<KitDistanceConstraint*>(joint->m_Constraint)->ApplySpring(dt);
    }
    world->StepWheels(dt);
}

void KitJointWorld::AfterStep(KitScene* scene, float dt)
{
    KitJointWorld* world = KitJointWorld::Find(scene);
    if (!world)
        return;
    // Breaking is put off until the loop is over, since deleting a joint rearranges the list being
    // walked.
    std::vector<std::pair<KitJoint*, float>> broken;
    for (KitJoint* joint : world->joints)
    {
        btJointFeedback* feedback = static_cast<btJointFeedback*>(joint->m_Feedback);
        // Bind creates feedback only for joints with a finite break limit; the rest are passed
        // over here.
        if (!feedback || !joint->m_Constraint)
            continue;
        btTypedConstraint* constraint = static_cast<btTypedConstraint*>(joint->m_Constraint);
        // What the joint did to its first body (the second's when the first is the world), the
        // torque taken about the anchor rather than the centre of mass.
        const bool useA = joint->GetActor(0) != nullptr;
        const btRigidBody& body = useA ? constraint->getRigidBodyA() : constraint->getRigidBodyB();
        const btVector3 force = useA ? feedback->m_appliedForceBodyA : feedback->m_appliedForceBodyB;
        const btVector3 torqueAtCentre = useA ? feedback->m_appliedTorqueBodyA : feedback->m_appliedTorqueBodyB;
        const KitJointDesc& desc = joint->BaseDesc();
        const btVector3 anchor = ToBt(joint->GetActor(useA ? 0 : 1)->GetGlobalPose()) * ToBt(desc.localAnchor[useA ? 0 : 1]);
        // Moves the torque to the anchor: with the anchor at (2, 0, 0) from the centre and a force
        // of (0, 10, 0), the 20 about z measured at the centre comes from the lever arm alone and
        // drops to zero.
        const btVector3 torque = torqueAtCentre - (anchor - body.getCenterOfMassPosition()).cross(force);
        const float forceLength = force.length(), torqueLength = torque.length();
        // Either limit breaks the joint. The report gets the larger of the two magnitudes times
        // the step: force 500 and torque 20 at 0.02 give 10.
        if (forceLength > desc.maxForce || torqueLength > desc.maxTorque)
            broken.push_back(std::make_pair(joint, std::max(forceLength, torqueLength) * dt));
    }
    // Every broken joint is unbound and marked before the first callback, so the game sees the
    // final state of them all. Unbind comes first because it turns a simulating joint into an
    // unbound one, and the broken state must have the last word.
    for (const auto& entry : broken)
    {
        KitJoint* joint = entry.first;
        joint->Unbind();
        joint->m_State = kKitJointBroken;
    }
    for (const auto& entry : broken)
    {
        KitJoint* joint = entry.first;
        KitNotify* notify = scene->GetNotify();
        // Returning true hands the joint over for deletion. Otherwise it stays in the list as
        // broken until released. The list of broken joints holds plain pointers, so those still to
        // come must remain alive during the callbacks.
        if (notify && notify->OnJointBreak(entry.second, joint->GetUserData()))
            world->DeleteJoint(joint);
    }
}

void KitJointWorld::SceneReleased(KitScene* scene)
{
    KitJointWorld* world = KitJointWorld::Find(scene);
    if (!world)
        return;
    // Needs the scene and its Bullet world still intact, as Unbind takes constraints out of that
    // world and DeleteJoint lowers the scene's count. The list is read afresh on each turn, so it
    // may shrink by more than one.
    while (!world->joints.empty())
    {
        KitJoint* joint = world->joints.back();
        joint->Unbind();
        if (world->releaseReport)
            world->releaseReport->OnJointReleased(joint, joint->GetUserData());
        world->DeleteJoint(joint);
    }
    // DeleteWheel's tidying of the list and the shape map is not needed, because both go with the
    // record below.
    for (KitWheel* wheel : world->wheels)
        delete wheel;
    for (KitController* controller : world->controllers)
    {
        // Controllers may outlive the scene, so they lose their pointers to it but are not deleted
        // here.
        controller->m_Actor = nullptr;
        controller->m_Scene = nullptr;
    }
    s_Worlds.erase(scene);
    delete world;
}

// These plain functions forward to the static hooks above. The two rebuild hooks belong in pairs:
// without the second, the actor's joints stay unbound.
void KitJointsBeforeBodyRebuild(KitActor* actor)
{
    KitJointWorld::BeforeBodyRebuild(actor);
}

void KitJointsAfterBodyRebuild(KitActor* actor)
{
    KitJointWorld::AfterBodyRebuild(actor);
}

void KitJointsShapeReleased(KitShape* shape)
{
    KitJointWorld::ShapeReleased(shape);
}

void KitJointsActorReleased(KitActor* actor)
{
    KitJointWorld::ActorReleased(actor);
}

void KitJointsBeforeStep(KitScene* scene, float dt)
{
    KitJointWorld::BeforeStep(scene, dt);
}

void KitJointsAfterStep(KitScene* scene, float dt)
{
    KitJointWorld::AfterStep(scene, dt);
}

void KitJointsSceneReleased(KitScene* scene)
{
    KitJointWorld::SceneReleased(scene);
}

// Joints.

template <class Desc>
KitJoint* KitJoint::Make(KitScene* scene, const Desc& desc, int type, Desc KitJoint::*slot)
{
    // The overload of CheckDesc follows from the descriptor's type. It runs before anything is
    // allocated, so a refusal leaves the scene untouched.
    if (const char* error = CheckDesc(scene, desc))
    {
        KitReportError(error);
        return nullptr;
    }
    KitJoint* joint = new KitJoint(scene, type);
    // The descriptor goes into the member that the slot names. It must be in place before Bind,
    // which reads actors and frames from it.
    joint->*slot = desc;
    KitJointWorld::Get(scene).AddJoint(joint);
    // An actor without a body leaves the joint unbound; the caller still gets it, and
    // AfterBodyRebuild binds it later.
    joint->Bind();
    return joint;
}

template <class Desc>
bool KitJoint::Load(const Desc& desc, int type, Desc KitJoint::*slot)
{
    // A descriptor of the wrong kind is turned down without an error report, unlike one with bad
    // values.
    if (m_Type != type)
        return false;
    if (const char* error = CheckDesc(m_Scene, desc))
    {
        KitReportError(error);
        return false;
    }
    this->*slot = desc;
    // A broken joint takes the new values but is not revived by them. For the rest, Bind builds a
    // new constraint from the new descriptor.
    if (m_State != kKitJointBroken)
        Bind();
    return true;
}

KitJoint* KitJoint::Create(KitScene* scene, const KitD6JointDesc& desc)
{
    return Make(scene, desc, kKitJointD6, &KitJoint::m_D6);
}

KitJoint* KitJoint::Create(KitScene* scene, const KitRevoluteJointDesc& desc)
{
    return Make(scene, desc, kKitJointRevolute, &KitJoint::m_Revolute);
}

KitJoint* KitJoint::Create(KitScene* scene, const KitDistanceJointDesc& desc)
{
    return Make(scene, desc, kKitJointDistance, &KitJoint::m_Distance);
}

void KitJoint::Release(KitJoint* joint)
{
    if (!joint)
        return;
    // A release asked for by the caller is not announced through the release report, unlike one
    // caused by an actor or the scene going away.
    KitJointWorld* world = KitJointWorld::Find(joint->m_Scene);
    joint->Unbind();
    joint->WakeActors();
    if (world)
        world->DeleteJoint(joint);
}

KitJoint::~KitJoint()
{
    Unbind();
}

void KitJoint::Unbind()
{
    if (btTypedConstraint* constraint = static_cast<btTypedConstraint*>(m_Constraint))
    {
        // Bullet's world and the bodies hold pointers to the constraint, so it is taken out before
        // it is deleted.
        KitSceneInternals::Of(m_Scene).world.removeConstraint(constraint);
        delete constraint;
        m_Constraint = nullptr;
    }
    // Deleted after the constraint, which points to it. Null is fine for joints without feedback.
    delete static_cast<btJointFeedback*>(m_Feedback);
    m_Feedback = nullptr;
    // Only a simulating joint becomes unbound, so a broken one keeps its state however often this
    // is called.
    if (m_State == kKitJointSimulating)
        m_State = kKitJointUnbound;
}

void KitJoint::WakeActors()
{
    for (KitActor* actor : BaseDesc().actors)
    {
        if (actor && actor->IsDynamic() && !actor->IsKinematic())
            actor->WakeUp();
    }
}

void KitJoint::Bind()
{
    // Starting from nothing makes Bind repeatable: descriptor changes and body rebuilds both call
    // it on a joint that may still be bound.
    Unbind();
    const KitJointDesc& desc = BaseDesc();
    btRigidBody* bodies[2] = {BodyOrWorld(desc.actors[0]), BodyOrWorld(desc.actors[1])};
    if (!bodies[0] || !bodies[1])
        return;
    btTransform frames[2];
    for (int i = 0; i < 2; ++i)
        frames[i] = BodyFrame(desc.actors[i],
                              FrameOf(desc.localAnchor[i], desc.localAxis[i], desc.localNormal[i], m_Type == kKitJointRevolute));
    btTypedConstraint* constraint = nullptr;
    switch (m_Type)
    {
    case kKitJointD6:
        // The rotation order must match EulerXYZ, which turns the drive orientation into this
        // constraint's angles.
        constraint = new btGeneric6DofSpring2Constraint(*bodies[0], *bodies[1], frames[0], frames[1], RO_XYZ);
        break;
    case kKitJointRevolute:
        constraint = new btHingeConstraint(*bodies[0], *bodies[1], frames[0], frames[1], false);
        break;
    default:
        // The distance joint needs just the anchor points, so the rotation of the frames is
        // dropped. The constraint copies the descriptor, and a later change arrives through a new
        // Bind.
        constraint = new KitDistanceConstraint(*bodies[0], *bodies[1], frames[0].getOrigin(), frames[1].getOrigin(), m_Distance);
        break;
    }
    m_Constraint = constraint;
    // The new constraint starts with its motor on; BeforeStep decides again whether a
    // free-spinning joint outruns it.
    m_MotorSuspended = false;
    if (m_Type == kKitJointD6)
        ApplyD6Settings();
    else if (m_Type == kKitJointRevolute)
    {
        KitJointWorld* world = KitJointWorld::Find(m_Scene);
        ApplyRevoluteSettings(world ? world->lastStep : 0.02f);
    }
    // Feedback is wanted when at least one limit can be exceeded. Without it AfterStep never looks
    // at the joint, so it cannot break.
    if (desc.maxForce < kKitMaxFloat || desc.maxTorque < kKitMaxFloat)
    {
        btJointFeedback* feedback = new btJointFeedback();
        m_Feedback = feedback;
        constraint->setJointFeedback(feedback);
        constraint->enableFeedback(true);
    }
    // Jointed bodies do not collide with each other.
    KitSceneInternals::Of(m_Scene).world.addConstraint(constraint, true);
    for (btRigidBody* body : bodies)
    {
        // A new or changed joint must pull on sleeping bodies too. The shared fixed body is left
        // out because it belongs to no scene.
        if (body != &btTypedConstraint::getFixedBody() && !body->isStaticOrKinematicObject())
            body->activate(true);
    }
    m_State = kKitJointSimulating;
}

void KitJoint::ApplyRevoluteSettings(float dt)
{
    btHingeConstraint* hinge = static_cast<btHingeConstraint*>(m_Constraint);
    if (!hinge)
        return;
    const KitRevoluteJointDesc& desc = m_Revolute;
    // Softness 0.9 and bias 0.3 are fixed; the last argument is the relaxation, so a restitution
    // of 0.4 on the low side gives 1 - 0.2 = 0.8. Without the flag, the crossed pair below frees
    // the hinge.
    if (desc.flags & kKitRevoluteLimitEnabled)
        hinge->setLimit(desc.limit.low.value, desc.limit.high.value, 0.9f, 0.3f, 1.0f - 0.5f * desc.limit.low.restitution);
    else
        hinge->setLimit(1.0f, -1.0f);
    // Bullet wants the most impulse per step, not a force: 100 at a step of 0.02 becomes 2. That
    // is why BeforeStep calls this again when the step changes.
    if ((desc.flags & kKitRevoluteMotorEnabled) && !m_MotorSuspended)
        hinge->enableAngularMotor(true, desc.motor.velTarget, desc.motor.maxForce * dt);
    else
        hinge->enableMotor(false);
}

void KitJoint::ApplyD6Settings()
{
    btGeneric6DofSpring2Constraint* d6 = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    if (!d6)
        return;
    const KitD6JointDesc& desc = m_D6;
    KitJointWorld* world = KitJointWorld::Find(m_Scene);
    const float h = world ? world->lastStep : 0.02f;
    struct Axis
    {
        int motion;
        float low, high;
        const KitJointLimitSoftDesc* limit;
        const KitJointDriveDesc* drive;
        float target, targetVelocity;
    };
    // The slerp drive replaces the twist and swing drives on all three angular axes at once.
    const bool slerp = (desc.flags & kKitD6SlerpDrive) != 0;
    const btVector3 angles = EulerXYZ(ToBt(desc.driveOrientation).normalized());
    const float linear = desc.linearLimit.value;
    // The row order is Bullet's: 0 to 2 are the linear axes, 3 to 5 the angles about x, y and z,
    // which hold twist, swing1 and swing2.
    const Axis axes[6] = {
        {desc.xMotion, -linear, linear, &desc.linearLimit, &desc.xDrive, desc.drivePosition.x, desc.driveLinearVelocity.x},
        {desc.yMotion, -linear, linear, &desc.linearLimit, &desc.yDrive, desc.drivePosition.y, desc.driveLinearVelocity.y},
        {desc.zMotion, -linear, linear, &desc.linearLimit, &desc.zDrive, desc.drivePosition.z, desc.driveLinearVelocity.z},
        {desc.twistMotion, desc.twistLimit.low.value, desc.twistLimit.high.value, &desc.twistLimit.low,
         slerp ? &desc.slerpDrive : &desc.twistDrive, angles.x(), desc.driveAngularVelocity.x},
        {desc.swing1Motion, -desc.swing1Limit.value, desc.swing1Limit.value, &desc.swing1Limit,
         slerp ? &desc.slerpDrive : &desc.swingDrive, angles.y(), desc.driveAngularVelocity.y},
        {desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value, &desc.swing2Limit,
         slerp ? &desc.slerpDrive : &desc.swingDrive, angles.z(), desc.driveAngularVelocity.z},
    };
    for (int i = 0; i < 6; ++i)
    {
        const Axis& axis = axes[i];
        // Bullet: equal limits lock, low above high frees.
        if (axis.motion == kKitD6Locked)
            d6->setLimit(i, 0.0f, 0.0f);
        else if (axis.motion == kKitD6Limited)
            d6->setLimit(i, axis.low, axis.high);
        else
            d6->setLimit(i, 1.0f, -1.0f);
        d6->setBounce(i, axis.motion == kKitD6Limited ? axis.limit->restitution : 0.0f);
        // A limit without a spring keeps Bullet's own correction factor. Taking a spring away
        // works because new descriptors arrive through Bind, which starts with a fresh constraint.
        if (axis.motion == kKitD6Limited && axis.limit->spring > 0.0f)
        {
            float erp, cfm;
            SoftFactors(axis.limit->spring, axis.limit->damping, h, erp, cfm);
            // Softer correction only: Bullet's limit rows take no impulse-scaled mixing term.
            (void)cfm;
            d6->setParam(BT_CONSTRAINT_STOP_ERP, erp, i);
        }
        // Position drive: a spring towards the target with its damping. Velocity drive alone: a
        // motor towards the target velocity, as strong as its damping allows up to the force limit.
        const KitJointDriveDesc& drive = *axis.drive;
        // Position wins when both drive types are set, and the velocity motor then stays off. A
        // position drive with neither spring nor damping counts as none.
        const bool position = (drive.driveType & kKitD6DrivePosition) && (drive.spring > 0.0f || drive.damping > 0.0f);
        const bool velocity = (drive.driveType & kKitD6DriveVelocity) && !position && drive.damping > 0.0f;
        d6->enableSpring(i, position);
        if (position)
        {
            d6->setStiffness(i, drive.spring);
            d6->setDamping(i, drive.damping);
            d6->setEquilibriumPoint(i, axis.target);
        }
        d6->enableMotor(i, velocity);
        if (velocity)
        {
            d6->setTargetVelocity(i, axis.targetVelocity);
            // The check lets an infinite force limit through; the cap keeps the number given to
            // Bullet finite.
            d6->setMaxMotorForce(i, std::min(drive.forceLimit, 1e30f));
        }
    }
}

void KitJoint::SetBreakable(float maxForce, float maxTorque)
{
    if (!(maxForce > 0.0f) || !(maxTorque > 0.0f))
    {
        KitReportError("joint: break force and torque must be positive");
        return;
    }
    KitJointDesc& desc = BaseDesc();
    desc.maxForce = maxForce;
    desc.maxTorque = maxTorque;
    // Bind runs again because it decides whether the joint carries feedback, which depends on
    // these limits. A joint without a constraint just keeps the values for its next Bind.
    if (m_Constraint)
        Bind();
}

// Gives the settings now in force, including drive targets and break limits changed since
// creation. On a type mismatch the caller's descriptor is left as it was.
bool KitJoint::SaveToDesc(KitD6JointDesc& desc) const
{
    if (m_Type != kKitJointD6)
        return false;
    desc = m_D6;
    return true;
}

bool KitJoint::SaveToDesc(KitRevoluteJointDesc& desc) const
{
    if (m_Type != kKitJointRevolute)
        return false;
    desc = m_Revolute;
    return true;
}

bool KitJoint::SaveToDesc(KitDistanceJointDesc& desc) const
{
    if (m_Type != kKitJointDistance)
        return false;
    desc = m_Distance;
    return true;
}

bool KitJoint::LoadFromDesc(const KitD6JointDesc& desc)
{
    return Load(desc, kKitJointD6, &KitJoint::m_D6);
}

bool KitJoint::LoadFromDesc(const KitRevoluteJointDesc& desc)
{
    return Load(desc, kKitJointRevolute, &KitJoint::m_Revolute);
}

bool KitJoint::LoadFromDesc(const KitDistanceJointDesc& desc)
{
    return Load(desc, kKitJointDistance, &KitJoint::m_Distance);
}

float KitJoint::GetAngle() const
{
    btHingeConstraint* hinge = m_Type == kKitJointRevolute ? static_cast<btHingeConstraint*>(m_Constraint) : nullptr;
    // Zero also stands for a joint of another type or one without a constraint, so it does not
    // prove that the hinge is at its zero position.
    return hinge ? hinge->getHingeAngle() : 0.0f;
}

float KitJoint::GetVelocity() const
{
    btHingeConstraint* hinge = m_Type == kKitJointRevolute ? static_cast<btHingeConstraint*>(m_Constraint) : nullptr;
    if (!hinge)
        return 0.0f;
    const btRigidBody& a = hinge->getRigidBodyA();
    const btRigidBody& b = hinge->getRigidBodyB();
    const btVector3 axis = a.getCenterOfMassTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    // The spin of A relative to B about the hinge axis: 3 for A and 1 for B give 2. BeforeStep
    // damps and judges free spin with this sign.
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
}

uint32_t KitJoint::GetFlags() const
{
    switch (m_Type)
    {
    case kKitJointD6:
        return m_D6.flags;
    case kKitJointRevolute:
        return m_Revolute.flags;
    default:
        return m_Distance.flags;
    }
}

// Works on a copy so that a refused combination, such as switching on a limit whose ends are
// crossed, leaves the old flags in force. A D6 joint ignores the call.
void KitJoint::SetFlags(uint32_t flags)
{
    if (m_Type == kKitJointRevolute)
    {
        KitRevoluteJointDesc desc = m_Revolute;
        desc.flags = flags;
        LoadFromDesc(desc);
    }
    else if (m_Type == kKitJointDistance)
    {
        KitDistanceJointDesc desc = m_Distance;
        desc.flags = flags;
        LoadFromDesc(desc);
    }
}

void KitJoint::SetLimits(const KitJointLimitPairDesc& limits)
{
    if (m_Type != kKitJointRevolute)
        return;
    KitRevoluteJointDesc desc = m_Revolute;
    desc.limit = limits;
    // The change passes the full check and rebuilds the constraint, which also wakes the bodies; a
    // refusal reaches the error handler and not the caller.
    LoadFromDesc(desc);
}

void KitJoint::SetMotor(const KitMotorDesc& motor)
{
    if (m_Type != kKitJointRevolute)
        return;
    KitRevoluteJointDesc desc = m_Revolute;
    desc.motor = motor;
    LoadFromDesc(desc);
}

void KitJoint::SetSpring(const KitSpringDesc& spring)
{
    if (m_Type != kKitJointRevolute)
        return;
    KitRevoluteJointDesc desc = m_Revolute;
    desc.spring = spring;
    LoadFromDesc(desc);
}

// The drive setters write into the live constraint without rebuilding it, which suits frequent
// calls. They do not wake sleeping bodies, and on an unbound joint the value waits for the next
// Bind.
void KitJoint::SetDrivePosition(const KitVec3& position)
{
    if (m_Type != kKitJointD6)
        return;
    m_D6.drivePosition = position;
    ApplyD6Settings();
}

void KitJoint::SetDriveOrientation(const KitQuat& orientation)
{
    // Too short a quaternion has no direction to normalise, so the previous target stays.
    if (m_Type != kKitJointD6 || ToBt(orientation).length2() < 1e-10f)
        return;
    m_D6.driveOrientation = orientation;
    ApplyD6Settings();
}

void KitJoint::SetDriveLinearVelocity(const KitVec3& velocity)
{
    if (m_Type != kKitJointD6)
        return;
    // Has an effect on linear axes whose drive is of the velocity type and has damping, as long as
    // no position drive takes precedence there.
    m_D6.driveLinearVelocity = velocity;
    ApplyD6Settings();
}

void KitJoint::SetDriveAngularVelocity(const KitVec3& velocity)
{
    if (m_Type != kKitJointD6)
        return;
    // The components go by axis: x drives the twist, y swing1 and z swing2.
    m_D6.driveAngularVelocity = velocity;
    ApplyD6Settings();
}
