// The kit's raycast wheels: a shape without volume on a dynamic actor; before each step a ray down
// the shape's -y finds the ground, and the wheel pushes its actor with the suspension and the tire
// forces at the contact. The axle turns under motor, brake and tire torques. Main thread per scene.
#include "External/physicskit/KitJointsInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kMinWheelSize = 1e-5f;

bool CheckWheel(const KitWheelShapeDesc& desc)
{
    return desc.radius > 0.0f && desc.suspensionTravel >= 0.0f && desc.inverseWheelMass > 0.0f &&
           desc.suspension.spring >= 0.0f && desc.suspension.damper >= 0.0f && std::isfinite(desc.radius) &&
           std::isfinite(desc.suspensionTravel);
}

float TireForce(const KitTireFunctionDesc& f, float slip)
{
    slip = std::fabs(slip);
    float value;
    if (slip <= f.extremumSlip)
        value = f.extremumSlip > 0.0f ? f.extremumValue * slip / f.extremumSlip : f.extremumValue;
    else if (slip < f.asymptoteSlip)
        value = f.extremumValue + (f.asymptoteValue - f.extremumValue) * (slip - f.extremumSlip) / (f.asymptoteSlip - f.extremumSlip);
    else
        value = f.asymptoteValue;
    return std::max(0.0f, value * f.stiffnessFactor);
}

// Groups the wheel's own group collides with.
uint32_t CollidingGroups(const KitScene* scene, int group)
{
    uint32_t mask = 0;
    for (int other = 0; other < 32; ++other)
    {
        if (scene->GetGroupCollisionFlag(group, other))
            mask |= 1u << other;
    }
    return mask;
}

float Sign(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}
} // namespace

KitWheel* KitWheel::Create(KitActor* actor, const KitWheelShapeDesc& desc)
{
    if (!actor || !actor->IsDynamic() || !CheckWheel(desc))
    {
        KitReportError("wheel: needs a dynamic actor, a positive radius and mass, and no negative travel or spring");
        return nullptr;
    }
    KitShapeDesc shapeDesc;
    shapeDesc.type = kKitShapeWheel;
    shapeDesc.localPose = desc.localPose;
    shapeDesc.radius = desc.radius;
    shapeDesc.group = desc.group;
    shapeDesc.materialIndex = desc.materialIndex;
    shapeDesc.density = 0.0f;
    shapeDesc.userData = desc.userData;
    KitShape* shape = actor->CreateShape(shapeDesc);
    KitWheel* wheel = new KitWheel(shape, desc);
    KitJointWorld& world = KitJointWorld::Get(actor->GetScene());
    world.wheels.push_back(wheel);
    world.wheelOfShape[shape] = wheel;
    return wheel;
}

KitWheel* KitWheel::Of(const KitShape* shape)
{
    if (!shape || shape->GetType() != kKitShapeWheel)
        return nullptr;
    KitJointWorld* world = KitJointWorld::Find(shape->GetActor()->GetScene());
    if (!world)
        return nullptr;
    auto it = world->wheelOfShape.find(shape);
    return it == world->wheelOfShape.end() ? nullptr : it->second;
}

void KitWheel::Release(KitWheel* wheel)
{
    if (wheel)
        wheel->m_Shape->GetActor()->ReleaseShape(wheel->m_Shape); // the shape hook deletes the wheel
}

void KitWheel::SetRadius(float radius)
{
    if (radius > 0.0f && std::isfinite(radius))
        m_Desc.radius = radius;
}

void KitWheel::SetSuspensionTravel(float travel)
{
    if (travel >= 0.0f && std::isfinite(travel))
        m_Desc.suspensionTravel = travel;
}

void KitWheel::SetSuspension(const KitSpringDesc& spring)
{
    if (spring.spring >= 0.0f && spring.damper >= 0.0f)
        m_Desc.suspension = spring;
}

void KitWheel::SetLongitudinalTireForceFunction(const KitTireFunctionDesc& function)
{
    m_Desc.longitudinalTireForceFunction = function;
}

void KitWheel::SetLateralTireForceFunction(const KitTireFunctionDesc& function)
{
    m_Desc.lateralTireForceFunction = function;
}

void KitWheel::SetInverseWheelMass(float inverseMass)
{
    if (inverseMass > 0.0f && std::isfinite(inverseMass))
        m_Desc.inverseWheelMass = inverseMass;
}

KitShape* KitWheel::GetContact(KitWheelContactData& contact) const
{
    if (m_ContactShape)
        contact = m_Contact;
    return m_ContactShape;
}

namespace
{
// What the suspension solve keeps of one grounded wheel during a step.
struct WheelSolve
{
    KitWheel* wheel;
    btRigidBody* body;
    const KitRaycastHit* ground;
    btVector3 top;
    btVector3 up;
    btVector3 pushAxis;
    float effectiveMass; // of the body at the top along the push axis
    float softness;      // 1 / (dt (spring dt + damper)); 0 for a rigid spring
    float springBias;    // the compression speed the spring alone would hold against
    float bottomBias;    // the speed that eases a bottomed-out wheel out of the ground
    float hang;
    float fallSpeed; // compression speed that gravity adds during the step
    float spring = 0.0f; // impulses this step
    float bottom = 0.0f;
    // The tire: directions in the ground plane, slips at the step's start, the impulse each
    // direction may reach this step, and the impulses so far.
    btVector3 point;
    btVector3 normal;
    btVector3 forward;
    btVector3 lateral;
    float radius;
    float inertia; // of the wheel about its axle
    float forwardMass;
    float sideMass;
    float longitudinalSlip;
    float lateralSlip;
    float longitudinalLimit;
    float lateralLimit;
    float longitudinal = 0.0f;
    float sideways = 0.0f;
};

// Velocity of the wheel's body at the contact relative to the ground's.
btVector3 ContactVelocity(const WheelSolve& solve)
{
    btVector3 velocity = solve.body->getVelocityInLocalPoint(solve.point - solve.body->getCenterOfMassPosition());
    if (const btRigidBody* other = KitSceneInternals::BodyOf(solve.ground->shape->GetActor()))
        velocity -= other->getVelocityInLocalPoint(solve.point - other->getCenterOfMassPosition());
    return velocity;
}

// Speed at which the suspension at the solve's top closes by the end of the step; gravity counts,
// or the body would rest lower the stronger its damper.
float CompressionSpeed(const WheelSolve& solve, const btVector3& point)
{
    btVector3 velocity = solve.body->getVelocityInLocalPoint(solve.top - solve.body->getCenterOfMassPosition());
    if (const btRigidBody* other = KitSceneInternals::BodyOf(solve.ground->shape->GetActor()))
        velocity -= other->getVelocityInLocalPoint(point - other->getCenterOfMassPosition());
    return solve.fallSpeed - velocity.dot(solve.pushAxis);
}
// Sweeps over the wheels: wheels on one body share its weight evenly only when solved together.
const int kSuspensionIterations = 8;
} // namespace

// The parts of a wheel's step that need Bullet types, kept out of the kit's header.
struct KitWheelStep
{
    static void SpinAxle(KitWheel& wheel, float dt);
    static void StartTire(WheelSolve& solve, float dt);
    static void SolveTire(WheelSolve& solve);
    static void Finish(WheelSolve& solve, float dt);
};

void KitWheel::StepAll(const std::vector<KitWheel*>& wheels, float dt)
{
    static thread_local std::vector<WheelSolve> solves;
    static thread_local std::vector<std::vector<KitRaycastHit>> rays;
    static thread_local std::vector<KitWheel*> airborne;
    solves.clear();
    airborne.clear();
    if (rays.size() < wheels.size())
        rays.resize(wheels.size());

    for (size_t index = 0; index < wheels.size(); ++index)
    {
        KitWheel* wheel = wheels[index];
        KitActor* actor = wheel->m_Shape->GetActor();
        btRigidBody* body = KitSceneInternals::BodyOf(actor);
        const float radius = std::max(wheel->m_Desc.radius, kMinWheelSize);
        if (!body || actor->IsKinematic() || body->getActivationState() == ISLAND_SLEEPING)
        {
            if (!body || actor->IsKinematic())
                wheel->m_ContactShape = nullptr;
            continue;
        }
        const btTransform pose = KitSceneInternals::ShapeWorldTransform(wheel->m_Shape);
        const btVector3 up = pose.getBasis().getColumn(1).normalized();
        const btVector3 top = pose.getOrigin();
        const float travel = std::max(wheel->m_Desc.suspensionTravel, 0.0f);

        // The ground: the nearest shape below that the wheel's group collides with, not of its own
        // actor (a ray starting inside the body's own collider must not stand on it).
        KitScene* scene = actor->GetScene();
        std::vector<KitRaycastHit>& hits = rays[index];
        hits.clear();
        scene->RaycastAll(FromBt(top), FromBt(-up), CollidingGroups(scene, wheel->m_Shape->GetGroup()), travel + radius, hits);
        const KitRaycastHit* ground = nullptr;
        for (const KitRaycastHit& hit : hits)
        {
            if (hit.shape->GetActor() == actor || hit.shape->IsTrigger() || (hit.shape->GetFlags() & kKitShapeDisableCollision) ||
                scene->IsShapePairIgnored(wheel->m_Shape, hit.shape))
                continue;
            if (!ground || hit.distance < ground->distance)
                ground = &hit;
        }
        if (!ground)
        {
            wheel->m_ContactShape = nullptr;
            airborne.push_back(wheel);
            continue;
        }

        WheelSolve solve;
        solve.wheel = wheel;
        solve.body = body;
        solve.ground = ground;
        solve.top = top;
        solve.up = up;
        solve.pushAxis = (wheel->m_Desc.wheelFlags & kKitWheelAxisContactNormal) ? ToBt(ground->worldNormal) : up;
        solve.effectiveMass = 1.0f / body->computeImpulseDenominator(top, solve.pushAxis);
        btVector3 gravity = body->getGravity();
        const btRigidBody* other = KitSceneInternals::BodyOf(ground->shape->GetActor());
        if (other && other->getInvMass() > 0.0f)
            gravity -= other->getGravity();
        solve.fallSpeed = -gravity.dot(solve.pushAxis) * dt;
        // Suspension: compression from full extension; beyond full compression the wheel bottoms out.
        solve.hang = ground->distance - radius;
        const float compression = travel - std::max(solve.hang, 0.0f);
        const KitSpringDesc& suspension = wheel->m_Desc.suspension;
        const float stiffness = suspension.spring * dt + suspension.damper;
        solve.softness = stiffness > 0.0f ? 1.0f / (dt * stiffness) : 0.0f;
        solve.springBias = stiffness > 0.0f ? suspension.spring * (compression - suspension.targetValue * travel) / stiffness : 0.0f;
        solve.bottomBias = solve.hang < 0.0f ? -solve.hang * 0.2f / dt : -1.0f;
        solves.push_back(solve);
    }

    // The spring and damper with the speed at the end of the step: the impulse J meets
    // J = dt (spring x + (spring dt + damper) v'), v' the compression speed after all impulses.
    for (int iteration = 0; iteration < kSuspensionIterations; ++iteration)
    {
        for (WheelSolve& solve : solves)
        {
            const btVector3 point = ToBt(solve.ground->worldImpact);
            if (solve.softness > 0.0f)
            {
                const float speed = CompressionSpeed(solve, point);
                const float wanted = std::max(solve.spring + (speed + solve.springBias - solve.softness * solve.spring) /
                                                                 (1.0f / solve.effectiveMass + solve.softness),
                                              0.0f);
                const float delta = wanted - solve.spring;
                solve.spring = wanted;
                solve.body->applyImpulse(solve.pushAxis * delta, solve.top - solve.body->getCenterOfMassPosition());
            }
            if (solve.bottomBias >= 0.0f)
            {
                // Bottomed out: stop the approach and ease out of the ground like a contact.
                const float speed = CompressionSpeed(solve, point);
                const float wanted = std::max(solve.bottom + (speed + solve.bottomBias) * solve.effectiveMass, 0.0f);
                const float delta = wanted - solve.bottom;
                solve.bottom = wanted;
                solve.body->applyImpulse(solve.pushAxis * delta, solve.top - solve.body->getCenterOfMassPosition());
            }
        }
    }

    // The tires likewise, or the first wheels would take more than their share and turn the body.
    for (WheelSolve& solve : solves)
        KitWheelStep::StartTire(solve, dt);
    for (int iteration = 0; iteration < kSuspensionIterations; ++iteration)
    {
        for (WheelSolve& solve : solves)
            KitWheelStep::SolveTire(solve);
    }
    for (WheelSolve& solve : solves)
        KitWheelStep::Finish(solve, dt);
    // In the air the axle still turns under motor and brake.
    for (KitWheel* wheel : airborne)
        KitWheelStep::SpinAxle(*wheel, dt);
}

void KitWheelStep::SpinAxle(KitWheel& wheel, float dt)
{
    const KitWheelShapeDesc& desc = wheel.m_Desc;
    float& axleSpeed = wheel.m_AxleSpeed;
    const float radius = std::max(desc.radius, kMinWheelSize);
    // The wheel as a ring of its mass.
    const float inertia = radius * radius / desc.inverseWheelMass;
    const float brake = desc.brakeTorque * dt / inertia;
    axleSpeed += desc.motorTorque / inertia * dt;
    axleSpeed = std::fabs(axleSpeed) <= brake ? 0.0f : axleSpeed - Sign(axleSpeed) * brake;
}

void KitWheelStep::StartTire(WheelSolve& solve, float dt)
{
    KitWheel& wheel = *solve.wheel;
    const KitWheelShapeDesc& desc = wheel.m_Desc;
    const btTransform pose = KitSceneInternals::ShapeWorldTransform(wheel.m_Shape);
    solve.radius = std::max(desc.radius, kMinWheelSize);
    solve.inertia = solve.radius * solve.radius / desc.inverseWheelMass;
    solve.point = ToBt(solve.ground->worldImpact);
    solve.normal = ToBt(solve.ground->worldNormal);
    const btVector3 velocity = ContactVelocity(solve);

    // Forward turned by the steering angle.
    btVector3 forward = pose.getBasis().getColumn(2).rotate(solve.up, desc.steerAngle);
    forward -= solve.normal * forward.dot(solve.normal);
    solve.forward = forward.length2() > 1e-12f ? forward.normalized() : pose.getBasis().getColumn(2);
    solve.lateral = solve.normal.cross(solve.forward).normalized();
    const float forwardSpeed = velocity.dot(solve.forward);
    const float sideSpeed = velocity.dot(solve.lateral);

    SpinAxle(wheel, dt);
    const float rimSlip = wheel.m_AxleSpeed * solve.radius - forwardSpeed;
    solve.longitudinalSlip = (desc.wheelFlags & kKitWheelInputLongitudinalSlipVelocity)
                                 ? rimSlip
                                 : rimSlip / std::max(std::fabs(forwardSpeed), 0.1f);
    solve.lateralSlip = (desc.wheelFlags & kKitWheelInputLateralSlipVelocity)
                            ? sideSpeed
                            : std::atan2(sideSpeed, std::max(std::fabs(forwardSpeed), 0.1f));
    solve.forwardMass = 1.0f / (solve.body->computeImpulseDenominator(solve.point, solve.forward) +
                                solve.radius * solve.radius / solve.inertia);
    solve.sideMass = 1.0f / solve.body->computeImpulseDenominator(solve.point, solve.lateral);
    solve.longitudinalLimit = TireForce(desc.longitudinalTireForceFunction, solve.longitudinalSlip) * dt;
    solve.lateralLimit = TireForce(desc.lateralTireForceFunction, solve.lateralSlip) * dt;
}

void KitWheelStep::SolveTire(WheelSolve& solve)
{
    // Never more than ends the slip: the body and the axle reach one speed at most.
    KitWheel& wheel = *solve.wheel;
    const btVector3 velocity = ContactVelocity(solve);
    const float rimSlip = wheel.m_AxleSpeed * solve.radius - velocity.dot(solve.forward);
    const float longitudinal = std::min(std::max(solve.longitudinal + rimSlip * solve.forwardMass, -solve.longitudinalLimit),
                                        solve.longitudinalLimit);
    const float sideways = std::min(std::max(solve.sideways - velocity.dot(solve.lateral) * solve.sideMass, -solve.lateralLimit),
                                    solve.lateralLimit);
    const float forwardDelta = longitudinal - solve.longitudinal;
    const float sideDelta = sideways - solve.sideways;
    solve.longitudinal = longitudinal;
    solve.sideways = sideways;
    solve.body->applyImpulse(solve.forward * forwardDelta + solve.lateral * sideDelta,
                             solve.point - solve.body->getCenterOfMassPosition());
    wheel.m_AxleSpeed -= forwardDelta * solve.radius / solve.inertia;
}

void KitWheelStep::Finish(WheelSolve& solve, float dt)
{
    KitWheel& wheel = *solve.wheel;
    const float force = (solve.spring + solve.bottom) / dt;
    if (force > 0.0f || solve.longitudinal != 0.0f || solve.sideways != 0.0f)
        solve.body->activate();
    KitWheelContactData& contact = wheel.m_Contact;
    wheel.m_ContactShape = solve.ground->shape;
    contact.contactPoint = FromBt(solve.point);
    contact.contactNormal = FromBt(solve.normal);
    contact.longitudinalDirection = FromBt(solve.forward);
    contact.lateralDirection = FromBt(solve.lateral);
    contact.contactForce = force;
    contact.longitudinalSlip = solve.longitudinalSlip;
    contact.lateralSlip = solve.lateralSlip;
    contact.longitudinalImpulse = solve.longitudinal;
    contact.lateralImpulse = solve.sideways;
    contact.otherShapeMaterialIndex = solve.ground->shape->GetMaterialIndex();
    contact.contactPosition = std::max(solve.hang, 0.0f);
}
