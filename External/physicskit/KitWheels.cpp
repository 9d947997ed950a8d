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

void KitWheel::Step(float dt)
{
    KitActor* actor = m_Shape->GetActor();
    btRigidBody* body = KitSceneInternals::BodyOf(actor);
    const float radius = std::max(m_Desc.radius, kMinWheelSize);
    // The wheel as a ring of its mass.
    const float inertia = radius * radius / m_Desc.inverseWheelMass;
    const float brake = m_Desc.brakeTorque * dt / inertia;
    auto spinAxle = [&]() {
        m_AxleSpeed += m_Desc.motorTorque / inertia * dt;
        m_AxleSpeed = std::fabs(m_AxleSpeed) <= brake ? 0.0f : m_AxleSpeed - Sign(m_AxleSpeed) * brake;
    };
    if (!body || actor->IsKinematic() || body->getActivationState() == ISLAND_SLEEPING)
    {
        if (!body || actor->IsKinematic())
            m_ContactShape = nullptr;
        return;
    }

    const btTransform pose = KitSceneInternals::ShapeWorldTransform(m_Shape);
    const btVector3 up = pose.getBasis().getColumn(1).normalized();
    const btVector3 top = pose.getOrigin();
    const float travel = std::max(m_Desc.suspensionTravel, 0.0f);
    const float reach = travel + radius;

    // The ground: the nearest shape below that the wheel's group collides with, not of its own actor.
    KitScene* scene = actor->GetScene();
    static thread_local std::vector<KitRaycastHit> hits;
    hits.clear();
    scene->RaycastAll(FromBt(top), FromBt(-up), CollidingGroups(scene, m_Shape->GetGroup()), reach, hits);
    const KitRaycastHit* ground = nullptr;
    for (const KitRaycastHit& hit : hits)
    {
        if (hit.shape->GetActor() == actor || hit.shape->IsTrigger() || (hit.shape->GetFlags() & kKitShapeDisableCollision) ||
            scene->IsShapePairIgnored(m_Shape, hit.shape))
            continue;
        if (!ground || hit.distance < ground->distance)
            ground = &hit;
    }
    if (!ground)
    {
        m_ContactShape = nullptr;
        spinAxle();
        return;
    }

    const btVector3 point = ToBt(ground->worldImpact);
    const btVector3 normal = ToBt(ground->worldNormal);
    const btVector3 centre = body->getCenterOfMassPosition();
    btVector3 velocity = body->getVelocityInLocalPoint(point - centre);
    if (const btRigidBody* other = KitSceneInternals::BodyOf(ground->shape->GetActor()))
        velocity -= other->getVelocityInLocalPoint(point - other->getCenterOfMassPosition());

    // Suspension: compression from full extension; beyond full compression the wheel bottoms out.
    const float hang = ground->distance - radius;
    const float compression = travel - std::max(hang, 0.0f);
    const btVector3 pushAxis = (m_Desc.wheelFlags & kKitWheelAxisContactNormal) ? normal : up;
    const float compressionSpeed = -velocity.dot(pushAxis);
    float force = m_Desc.suspension.spring * (compression - m_Desc.suspension.targetValue * travel) +
                  m_Desc.suspension.damper * compressionSpeed;
    force = std::max(force, 0.0f);
    btVector3 impulse = pushAxis * (force * dt);
    if (hang < 0.0f)
    {
        // Bottomed out: stop the approach and ease out of the ground like a contact.
        const float approach = std::max(compressionSpeed, 0.0f) + (-hang) * 0.2f / dt;
        impulse += pushAxis * (approach / body->computeImpulseDenominator(top, pushAxis));
    }
    body->applyImpulse(impulse, top - centre);

    // Tire: directions in the ground plane, forward turned by the steering angle.
    btVector3 forward = pose.getBasis().getColumn(2).rotate(up, m_Desc.steerAngle);
    forward -= normal * forward.dot(normal);
    forward = forward.length2() > 1e-12f ? forward.normalized() : pose.getBasis().getColumn(2);
    const btVector3 lateral = normal.cross(forward).normalized();
    const float forwardSpeed = velocity.dot(forward);
    const float sideSpeed = velocity.dot(lateral);
    const float load = force;

    spinAxle();
    const float rimSlip = m_AxleSpeed * radius - forwardSpeed;
    const float longitudinalSlip = (m_Desc.wheelFlags & kKitWheelInputLongitudinalSlipVelocity)
                                       ? rimSlip
                                       : rimSlip / std::max(std::fabs(forwardSpeed), 0.1f);
    const float lateralSlip = (m_Desc.wheelFlags & kKitWheelInputLateralSlipVelocity)
                                  ? sideSpeed
                                  : std::atan2(sideSpeed, std::max(std::fabs(forwardSpeed), 0.1f));
    // Never more than ends the slip: the body and the axle reach one speed at most.
    const float forwardMass = 1.0f / (body->computeImpulseDenominator(point, forward) + radius * radius / inertia);
    const float longitudinal = Sign(rimSlip) * std::min(TireForce(m_Desc.longitudinalTireForceFunction, longitudinalSlip) * dt,
                                                        std::fabs(rimSlip) * forwardMass);
    const float sideMass = 1.0f / body->computeImpulseDenominator(point, lateral);
    const float sideways = -Sign(sideSpeed) * std::min(TireForce(m_Desc.lateralTireForceFunction, lateralSlip) * dt,
                                                       std::fabs(sideSpeed) * sideMass);
    body->applyImpulse(forward * longitudinal + lateral * sideways, point - centre);
    m_AxleSpeed -= longitudinal * radius / inertia;
    if (impulse.length2() > 0.0f || longitudinal != 0.0f || sideways != 0.0f)
        body->activate();

    m_ContactShape = ground->shape;
    m_Contact.contactPoint = FromBt(point);
    m_Contact.contactNormal = FromBt(normal);
    m_Contact.longitudinalDirection = FromBt(forward);
    m_Contact.lateralDirection = FromBt(lateral);
    m_Contact.contactForce = load;
    m_Contact.longitudinalSlip = longitudinalSlip;
    m_Contact.lateralSlip = lateralSlip;
    m_Contact.longitudinalImpulse = longitudinal;
    m_Contact.lateralImpulse = sideways;
    m_Contact.otherShapeMaterialIndex = ground->shape->GetMaterialIndex();
    m_Contact.contactPosition = std::max(hang, 0.0f);
}
