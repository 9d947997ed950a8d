// WheelCollider. Main thread.
#include "Runtime/Dynamics/WheelCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Builds a wheel shape on a rigid body's actor and keeps its tuning in step with the component's
// fields. Create gathers the fields into one descriptor and sets m_Shape only when the kit returns
// a wheel. The setters for tuning store their value first and then push it if there is a wheel, so
// values set earlier are picked up by the next Create. Torque and steering bypass the fields and
// go straight to the kit. Lengths pass through ScaledByY on the way, so the fields hold unscaled
// values.
ORVIK_IMPLEMENT_CLASS(WheelCollider);

const char* const WheelCollider::kNoRigidbodyError = "WheelCollider requires an attached Rigidbody to function.";

namespace
{
// The friction-free material every main scene has.
const int kWheelMaterialIndex = 2;
// Slips in metres per second (see the header).
const uint32_t kWheelFlags = kKitWheelInputLateralSlipVelocity | kKitWheelInputLongitudinalSlipVelocity;

// Shared by Reset and ResetForAddedComponent for both directions. The constructor does not use it,
// so until one of those runs or data is loaded the curves hold WheelFrictionCurve's own defaults,
// as do the curve fields not set here.
WheelFrictionCurve AddedComponentCurve()
{
    WheelFrictionCurve curve;
    curve.extremumValue = 20000.0f;
    curve.asymptoteValue = 10000.0f;
    curve.stiffnessFactor = 1.0f;
    return curve;
}

// Raises anything below 1e-5 to 1e-5, including zero and negative numbers. Create also relies on
// this for the mass, which it divides by.
float AtLeastKitMinimum(float value)
{
    return value < 1e-5f ? 1e-5f : value;
}
} // namespace

template <class TransferFunction> void WheelCollider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagSetting);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kMetaFlagSetting);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kMetaFlagSetting);
    transfer.Transfer(m_Mass, "m_Mass", kMetaFlagSetting);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
}
ORVIK_IMPLEMENT_TRANSFER(WheelCollider);

WheelCollider::WheelCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Center(0, 0, 0), m_Radius(1.0f), m_SuspensionDistance(0.1f), m_Mass(1.0f)
{
    m_SuspensionSpring.spring = 1.0f;
}

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionDistance = 0.1f;
    // The whole struct is replaced first, so damper and target position return to their defaults
    // and only the strength is then set to 1.
    m_SuspensionSpring = JointSpring();
    m_SuspensionSpring.spring = 1.0f;
    m_Radius = 1.0f;
    m_Mass = 1.0f;
    m_ForwardFriction = m_SidewaysFriction = AddedComponentCurve();
}

void WheelCollider::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    AABB bounds;
    // Fits the wheel to the object's local bounds by half height: an extent of 0.5 in y gives
    // radius 0.5 and travel 0.05. The bounds are local and ScaledByY applies the scale later, so
    // it is not counted twice. Without a game object or bounds the fixed defaults are used.
    if (GetGameObjectPtr() && GetGameObjectLocalAABB(*GetGameObjectPtr(), bounds))
    {
        SetCenter(bounds.m_Center);
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(AddedComponentCurve());
    SetSidewaysFriction(AddedComponentCurve());
}

void WheelCollider::AfterLoad(AfterLoadMode mode)
{
    // Loading writes the fields directly, so an existing shape still has the old values. Running
    // the fields through their own setters pushes them to the kit. Without a shape this is not
    // needed, because Create reads the fields.
    if (m_Shape)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::AfterLoad(mode);
}

float WheelCollider::ScaledByY(float length) const
{
    const Transform* transform = GetTransformPtr();
    const float scale = transform ? transform->GetLossyScale().y : 1.0f;
    // The absolute value lets a mirrored object keep a positive size: y scale -2 with radius 0.5
    // gives 1. Without a transform the scale counts as 1.
    return AtLeastKitMinimum(std::fabs(scale * length));
}

void WheelCollider::Wake() const
{
    if (m_Shape)
        m_Shape->GetActor()->WakeUp(Rigidbody::kWakeCounter);
}

void WheelCollider::Create(Rigidbody* ignoreRigidbody)
{
    // The old shape goes before any of the checks below, so an early return leaves the component
    // without a shape rather than with an outdated one.
    if (m_Shape)
        Cleanup();
    SetIsTrigger(false);
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* body = FindAttachedRigidbody(ignoreRigidbody);
    // Tested before the game object and scene, so a missing body is reported even when there is no
    // scene to build in.
    if (!body)
    {
        ErrorStringObject(kNoRigidbodyError, GetInstanceID());
        return;
    }
    if (!gameObject || !GetDynamicsScene())
        return;
    KitWheelShapeDesc desc;
    desc.radius = ScaledByY(m_Radius);
    desc.suspensionTravel = ScaledByY(m_SuspensionDistance);
    desc.suspension = {m_SuspensionSpring.spring, m_SuspensionSpring.damper, m_SuspensionSpring.targetPosition};
    desc.longitudinalTireForceFunction = ConvertWheelFrictionCurve(m_ForwardFriction);
    desc.lateralTireForceFunction = ConvertWheelFrictionCurve(m_SidewaysFriction);
    // The kit takes the inverse of the mass. The floor of 1e-5 keeps the divisor above zero and
    // limits the result to about 100000.
    desc.inverseWheelMass = 1.0f / AtLeastKitMinimum(m_Mass);
    desc.wheelFlags = kWheelFlags;
    desc.materialIndex = kWheelMaterialIndex;
    desc.group = gameObject->GetLayer();
    // The descriptor here and the finished shape below both carry this collider as a Component
    // pointer, so code reading it back must start from Component and not from WheelCollider.
    desc.userData = static_cast<Component*>(this);
    // Has to come before GetActor is read below, since the wheel is attached to the body's actor.
    body->Create(true);
    Transform* own = GetTransformPtr();
    // The body may sit on an ancestor, so its transform is looked up on its own game object. The
    // wheel's pose is then worked out between the two transforms.
    Transform* bodyTransform = body->GetGameObjectPtr() ? static_cast<Transform*>(
                                                             body->GetGameObjectPtr()->FindComponentDerivedFrom(kClassIDTransform))
                                                       : nullptr;
    Matrix4x4f pose;
    // The tests run left to right, so both transforms are known to exist before they are
    // dereferenced for the pose.
    if (!body->GetActor() || !own || !bodyTransform || !CalculateShapePose(*own, *bodyTransform, pose))
        return;
    desc.localPose = KitPoseFromMatrix(pose);
    if (KitWheel* wheel = KitWheel::Create(body->GetActor(), desc))
    {
        m_Shape = wheel->GetShape();
        m_Shape->SetUserData(static_cast<Component*>(this));
    }
}

void WheelCollider::ScaleChanged()
{
    if (KitWheel* wheel = GetKitWheel())
    {
        // Radius and travel are the only pushed values that depend on scale; spring, mass and
        // friction need no refresh here.
        wheel->SetRadius(ScaledByY(m_Radius));
        wheel->SetSuspensionTravel(ScaledByY(m_SuspensionDistance));
    }
    Wake();
}

bool WheelCollider::CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose)
{
    return CalculateShapePoseWithCenter(colliderTransform, actorTransform, m_Center, pose);
}

void WheelCollider::UpdateStaticActorPose()
{
    UpdateStaticActorPoseWithCenter(m_Center);
}

void WheelCollider::TransformChanged(TransformChangeMask changeMask)
{
    if (!m_Shape)
        return;
    // With a body the shape moves relative to that body; without one the static actor itself is
    // posed.
    if (Rigidbody* body = GetRigidbody())
        PushRelativePose(*body);
    else
        UpdateStaticActorPose();
    // The sizes are pushed again only when the scale bit is set. SetCenter passes position and
    // rotation only, so it moves the wheel without resizing it.
    if (changeMask & Transform::kScaleChanged)
        ScaleChanged();
    Wake();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // A new centre changes the shape's pose just as a move of the transform would, so it takes the
    // same path, which also wakes the body.
    if (m_Shape)
        TransformChanged(Transform::kPositionAndRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetRadius(ScaledByY(m_Radius));
        Wake();
    }
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetSuspensionTravel(ScaledByY(m_SuspensionDistance));
        Wake();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetSuspension({spring.spring, spring.damper, spring.targetPosition});
        Wake();
    }
}

void WheelCollider::SetMass(float mass)
{
    if (mass != m_Mass)
        m_Mass = std::max(mass, 1e-5f);
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetInverseWheelMass(1.0f / m_Mass);
        Wake();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    m_ForwardFriction = curve;
    if (KitWheel* wheel = GetKitWheel())
    {
        // Forward friction is the kit's longitudinal function and sideways friction its lateral
        // one, the same pairing as in Create.
        wheel->SetLongitudinalTireForceFunction(ConvertWheelFrictionCurve(curve));
        Wake();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    m_SidewaysFriction = curve;
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetLateralTireForceFunction(ConvertWheelFrictionCurve(curve));
        Wake();
    }
}

float WheelCollider::GetMotorTorque() const
{
    const KitWheel* wheel = GetKitWheel();
    return wheel ? wheel->GetMotorTorque() : 0.0f;
}

void WheelCollider::SetMotorTorque(float torque)
{
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetMotorTorque(torque);
        Wake();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    const KitWheel* wheel = GetKitWheel();
    return wheel ? wheel->GetBrakeTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (KitWheel* wheel = GetKitWheel())
    {
        wheel->SetBrakeTorque(torque);
        Wake();
    }
}

float WheelCollider::GetSteerAngle() const
{
    const KitWheel* wheel = GetKitWheel();
    return wheel ? JointRadiansToDegrees(wheel->GetSteerAngle()) : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (KitWheel* wheel = GetKitWheel())
    {
        // The kit works in radians and the component in degrees, so 30 goes in as about 0.5236 and
        // GetSteerAngle converts it back.
        wheel->SetSteerAngle(JointDegreesToRadians(degrees));
        Wake();
    }
}

bool WheelCollider::GetIsGrounded() const
{
    KitWheelContactData contact;
    const KitWheel* wheel = GetKitWheel();
    // GetContact needs a record to fill, but only whether it returns a shape matters here; the
    // contact details are dropped.
    return wheel && wheel->GetContact(contact);
}

float WheelCollider::GetRpm() const
{
    const KitWheel* wheel = GetKitWheel();
    // Axle speed is in radians per second. Dividing by a full turn gives turns per second, and 60
    // makes that per minute: 6.2831855 becomes 60.
    return wheel ? wheel->GetAxleSpeed() / 6.2831855f * 60.0f : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    const KitWheel* wheel = GetKitWheel();
    KitWheelContactData contact;
    KitShape* ground = wheel ? wheel->GetContact(contact) : nullptr;
    if (!ground)
        return false;
    hit.point = FromKit(contact.contactPoint);
    hit.normal = FromKit(contact.contactNormal);
    hit.forwardDir = FromKit(contact.longitudinalDirection);
    hit.sidewaysDir = FromKit(contact.lateralDirection);
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudinalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    // The kit reports the touched shape, which is mapped back to the collider component that owns
    // it.
    hit.collider = GetShapeCollider(ground);
    return true;
}
