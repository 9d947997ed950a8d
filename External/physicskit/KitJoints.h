// The kit's joints, wheels and character controllers, over the scenes and actors of PhysicsKit.h.
//
// Joints tie actor 0 to actor 1 (null: the world). Each side's frame (anchor, axis, normal) is in
// its actor's space, or in world space for the world side; the joint's x axis is the axis, its y
// axis the normal, its z axis their cross product. Descriptors are read back and written whole
// (SaveToDesc / LoadFromDesc), actors and frames included; the kit checks each one and refuses a
// bad one through the error stream (a refused create gives null, a refused load leaves the joint as
// it was; SetKitErrorHandler). Breaking compares the force and torque the joint applied in a step with its limits; a
// broken joint is reported through the scene's KitNotify after the step and released when the
// handler returns true. Releasing an actor releases its joints (KitJointReleaseReport says so).
//
// Wheels are shapes of type kKitShapeWheel on a dynamic actor: no volume, no contacts; each step a
// ray along the shape's -y over suspension travel + radius finds the ground, and the wheel applies
// suspension and tire forces to its actor.
//
// Character controllers are upright capsules moved by collide-and-slide sweeps; each has a
// kinematic actor with one capsule shape so that other objects meet it. Release a scene's
// controllers before the scene (a released scene leaves them inert).
//
// Threads: as the scene they belong to.
#pragma once

#include "External/physicskit/PhysicsKit.h"

// The largest finite float: infinite break limits reach the kit as this.
const float kKitMaxFloat = 3.4028235e38f;

class KitJoint;

// Joints the kit released with one of their actors or their scene; the handler must not touch the
// joint again.
class KitJointReleaseReport
{
public:
    virtual ~KitJointReleaseReport() {}
    virtual void OnJointReleased(KitJoint* joint, void* jointUserData) = 0;
};
void KitSetJointReleaseReport(KitScene* scene, KitJointReleaseReport* report);

enum KitJointType
{
    kKitJointD6 = 0,
    kKitJointRevolute = 1,
    kKitJointDistance = 2,
};

enum KitJointState
{
    kKitJointUnbound = 0,
    kKitJointSimulating = 1,
    kKitJointBroken = 2,
};

struct KitJointDesc
{
    KitActor* actors[2] = {nullptr, nullptr};
    KitVec3 localNormal[2] = {{0, 1, 0}, {0, 1, 0}};
    KitVec3 localAxis[2] = {{1, 0, 0}, {1, 0, 0}};
    KitVec3 localAnchor[2] = {{0, 0, 0}, {0, 0, 0}};
    float maxForce = kKitMaxFloat; // break force; must be positive
    float maxTorque = kKitMaxFloat;
    void* userData = nullptr;
};

// Six degrees of freedom: linear x, y, z along the joint axes; twist about x, swing 1 about y,
// swing 2 about z.
enum KitD6Motion
{
    kKitD6Locked = 0,
    kKitD6Limited = 1,
    kKitD6Free = 2,
};

// Drive type bits.
enum KitD6DriveType
{
    kKitD6DrivePosition = 1,
    kKitD6DriveVelocity = 2,
};

enum KitD6Flag
{
    kKitD6SlerpDrive = 1, // one drive (the slerp drive) on the whole rotation; needs no angular axis locked
    kKitD6GearEnabled = 2,
};

// A limit with a restitution and, when spring > 0, a spring and damper that make it soft.
struct KitJointLimitSoftDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct KitJointLimitSoftPairDesc
{
    KitJointLimitSoftDesc low;
    KitJointLimitSoftDesc high;
};

// force = spring * (target - position) + damping * (target velocity - velocity), up to forceLimit.
struct KitJointDriveDesc
{
    int driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = kKitMaxFloat;
};

// Projection is kept and read back; the solver does not act on it.
struct KitD6JointDesc : KitJointDesc
{
    int xMotion = kKitD6Free, yMotion = kKitD6Free, zMotion = kKitD6Free;
    int swing1Motion = kKitD6Free, swing2Motion = kKitD6Free, twistMotion = kKitD6Free;
    KitJointLimitSoftDesc linearLimit; // distance along each limited linear axis
    KitJointLimitSoftDesc swing1Limit; // 0..pi radians, either way about y
    KitJointLimitSoftDesc swing2Limit; // about z
    KitJointLimitSoftPairDesc twistLimit; // -pi..pi, low <= high
    KitJointDriveDesc xDrive, yDrive, zDrive;
    KitJointDriveDesc swingDrive, twistDrive, slerpDrive;
    KitVec3 drivePosition = {0, 0, 0};      // in actor 0's joint frame
    KitQuat driveOrientation = {0, 0, 0, 1}; // of actor 1's frame relative to actor 0's
    KitVec3 driveLinearVelocity = {0, 0, 0};
    KitVec3 driveAngularVelocity = {0, 0, 0};
    int projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872665f;
    float gearRatio = 1.0f;
    uint32_t flags = 0;
};

// Revolute: turning about the joint axis only.
enum KitRevoluteFlag
{
    kKitRevoluteLimitEnabled = 1,
    kKitRevoluteMotorEnabled = 2,
    kKitRevoluteSpringEnabled = 4,
};

struct KitJointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
};

struct KitJointLimitPairDesc
{
    KitJointLimitDesc low;
    KitJointLimitDesc high;
};

// Drives the relative angular velocity towards velTarget with at most maxForce; with freeSpin the
// motor only accelerates (it never brakes a joint turning faster than the target).
struct KitMotorDesc
{
    float velTarget = 0.0f;
    float maxForce = 0.0f;
    bool freeSpin = false;
};

struct KitSpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

struct KitRevoluteJointDesc : KitJointDesc
{
    KitJointLimitPairDesc limit; // radians; low <= high when limited
    KitMotorDesc motor;
    KitSpringDesc spring; // target angle in radians
    int projectionMode = 0;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872665f;
    uint32_t flags = 0;
};

// Distance: keeps the two anchors between minDistance and maxDistance; with the spring flag the
// band's edges are soft.
enum KitDistanceFlag
{
    kKitDistanceMaxEnabled = 1,
    kKitDistanceMinEnabled = 2,
    kKitDistanceSpringEnabled = 4,
};

struct KitDistanceJointDesc : KitJointDesc
{
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    KitSpringDesc spring;
    uint32_t flags = 0;
};

class KitJoint
{
public:
    // Null when the descriptor is refused (reported through the error stream).
    static KitJoint* Create(KitScene* scene, const KitD6JointDesc& desc);
    static KitJoint* Create(KitScene* scene, const KitRevoluteJointDesc& desc);
    static KitJoint* Create(KitScene* scene, const KitDistanceJointDesc& desc);
    static void Release(KitJoint* joint);

    int GetType() const { return m_Type; }
    int GetState() const { return m_State; }
    KitScene* GetScene() const { return m_Scene; }
    void* GetUserData() const { return BaseDesc().userData; }
    void SetUserData(void* userData) { BaseDesc().userData = userData; }
    KitActor* GetActor(int index) const { return BaseDesc().actors[index & 1]; }
    void SetBreakable(float maxForce, float maxTorque);

    // False when the descriptor is of another joint type, or (load) refused: the joint is unchanged.
    bool SaveToDesc(KitD6JointDesc& desc) const;
    bool SaveToDesc(KitRevoluteJointDesc& desc) const;
    bool SaveToDesc(KitDistanceJointDesc& desc) const;
    bool LoadFromDesc(const KitD6JointDesc& desc);
    bool LoadFromDesc(const KitRevoluteJointDesc& desc);
    bool LoadFromDesc(const KitDistanceJointDesc& desc);

    // Revolute joints (others: 0 or nothing). Angle and velocity of actor 0 relative to actor 1.
    float GetAngle() const;
    float GetVelocity() const;
    uint32_t GetFlags() const;
    void SetFlags(uint32_t flags);
    void SetLimits(const KitJointLimitPairDesc& limits);
    void SetMotor(const KitMotorDesc& motor);
    void SetSpring(const KitSpringDesc& spring);

    // Six-degree-of-freedom joints: drive targets.
    void SetDrivePosition(const KitVec3& position);
    void SetDriveOrientation(const KitQuat& orientation);
    void SetDriveLinearVelocity(const KitVec3& velocity);
    void SetDriveAngularVelocity(const KitVec3& velocity);

private:
    friend struct KitJointWorld;
    KitJoint(KitScene* scene, int type) : m_Scene(scene), m_Type(type) {}
    ~KitJoint();
    KitJointDesc& BaseDesc() { return m_Type == kKitJointD6 ? static_cast<KitJointDesc&>(m_D6)
                                    : m_Type == kKitJointRevolute ? static_cast<KitJointDesc&>(m_Revolute)
                                                                  : static_cast<KitJointDesc&>(m_Distance); }
    const KitJointDesc& BaseDesc() const { return const_cast<KitJoint*>(this)->BaseDesc(); }
    template <class Desc>
    static KitJoint* Make(KitScene* scene, const Desc& desc, int type, Desc KitJoint::*slot);
    template <class Desc>
    bool Load(const Desc& desc, int type, Desc KitJoint::*slot);
    // Makes the Bullet constraint from the descriptor when both sides have bodies.
    void Bind();
    void Unbind();
    void WakeActors();
    void ApplyRevoluteSettings(float dt);
    void ApplyD6Settings();

    KitScene* m_Scene;
    int m_Type;
    int m_State = kKitJointUnbound;
    KitD6JointDesc m_D6;
    KitRevoluteJointDesc m_Revolute;
    KitDistanceJointDesc m_Distance;
    void* m_Constraint = nullptr; // btTypedConstraint
    void* m_Feedback = nullptr;   // btJointFeedback, while breakable
    bool m_MotorSuspended = false; // free spin: the motor is off while the joint outruns it
    size_t m_WorldIndex = 0;
};

// Wheels.
const int kKitShapeWheel = 16;

// Wheel flags: 1 = the suspension pushes along the contact normal instead of the wheel's up axis;
// 2 = lateral slip is the sideways speed of the contact point (m/s) instead of the slip angle;
// 4 = longitudinal slip is rim speed minus ground speed (m/s) instead of that over the ground speed.
enum KitWheelFlag
{
    kKitWheelAxisContactNormal = 1,
    kKitWheelInputLateralSlipVelocity = 2,
    kKitWheelInputLongitudinalSlipVelocity = 4,
};

// Tire force over slip: rising linearly to (extremumSlip, extremumValue), then linearly to
// (asymptoteSlip, asymptoteValue), flat after; times stiffnessFactor. Newtons. A step never
// applies more than it takes to end the slip.
struct KitTireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
};

// The wheel's frame is its shape's: up +y, rolling forward +z, axle +x. The suspension's top is the
// shape's origin; the wheel centre hangs up to suspensionTravel below it. The spring pushes with
// spring * (compression - targetValue * travel) + damper * compression speed (never pulls), so
// targetValue 0 rests at full extension; it is solved implicitly (the speed at the end of the step),
// so stiff springs and strong dampers on a light body stay stable. A fully compressed wheel stops
// like a contact; the contact force reports both pushes.
struct KitWheelShapeDesc
{
    KitPose localPose = {{0, 0, 0}, {0, 0, 0, 1}};
    float radius = 1.0f;
    float suspensionTravel = 1.0f;
    KitSpringDesc suspension;
    KitTireFunctionDesc longitudinalTireForceFunction;
    KitTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f; // radians about up
    int group = 0;
    int materialIndex = 0;
    void* userData = nullptr;
};

struct KitWheelContactData
{
    KitVec3 contactPoint;
    KitVec3 contactNormal;
    KitVec3 longitudinalDirection;
    KitVec3 lateralDirection;
    float contactForce; // the suspension's push at the contact, bottoming out included (N)
    float longitudinalSlip;
    float lateralSlip;
    float longitudinalImpulse;
    float lateralImpulse;
    int otherShapeMaterialIndex;
    float contactPosition; // how far the wheel centre hangs below the suspension top
};

class KitWheel
{
public:
    // Adds the wheel's shape to a dynamic actor; null (and an error) when the descriptor is bad.
    static KitWheel* Create(KitActor* actor, const KitWheelShapeDesc& desc);
    // The wheel of a shape, or null.
    static KitWheel* Of(const KitShape* shape);
    // Releases the wheel and its shape (KitActor::ReleaseShape of the shape does the same).
    static void Release(KitWheel* wheel);

    KitShape* GetShape() const { return m_Shape; }
    float GetRadius() const { return m_Desc.radius; }
    void SetRadius(float radius);
    float GetSuspensionTravel() const { return m_Desc.suspensionTravel; }
    void SetSuspensionTravel(float travel);
    const KitSpringDesc& GetSuspension() const { return m_Desc.suspension; }
    void SetSuspension(const KitSpringDesc& spring);
    const KitTireFunctionDesc& GetLongitudinalTireForceFunction() const { return m_Desc.longitudinalTireForceFunction; }
    void SetLongitudinalTireForceFunction(const KitTireFunctionDesc& function);
    const KitTireFunctionDesc& GetLateralTireForceFunction() const { return m_Desc.lateralTireForceFunction; }
    void SetLateralTireForceFunction(const KitTireFunctionDesc& function);
    float GetInverseWheelMass() const { return m_Desc.inverseWheelMass; }
    void SetInverseWheelMass(float inverseMass);
    uint32_t GetWheelFlags() const { return m_Desc.wheelFlags; }
    void SetWheelFlags(uint32_t flags) { m_Desc.wheelFlags = flags; }
    float GetMotorTorque() const { return m_Desc.motorTorque; }
    void SetMotorTorque(float torque) { m_Desc.motorTorque = torque; }
    float GetBrakeTorque() const { return m_Desc.brakeTorque; }
    void SetBrakeTorque(float torque) { m_Desc.brakeTorque = torque; }
    float GetSteerAngle() const { return m_Desc.steerAngle; }
    void SetSteerAngle(float radians) { m_Desc.steerAngle = radians; }
    // Radians per second about the axle.
    float GetAxleSpeed() const { return m_AxleSpeed; }
    void SetAxleSpeed(float speed) { m_AxleSpeed = speed; }
    // The shape the wheel stands on after the last step (null in the air), with the contact.
    KitShape* GetContact(KitWheelContactData& contact) const;

private:
    friend struct KitJointWorld;
    friend struct KitWheelStep;
    KitWheel(KitShape* shape, const KitWheelShapeDesc& desc) : m_Shape(shape), m_Desc(desc) {}
    // One step of every wheel of a scene: the suspensions of all wheels are solved together, so
    // that wheels sharing a body split its weight, then each tire acts.
    static void StepAll(const std::vector<KitWheel*>& wheels, float dt);

    KitShape* m_Shape;
    KitWheelShapeDesc m_Desc;
    float m_AxleSpeed = 0.0f;
    KitShape* m_ContactShape = nullptr;
    KitWheelContactData m_Contact = {};
};

// Character controllers.
struct KitExtVec3
{
    double x, y, z;
};

// Collision flags of a move.
enum KitControllerFlag
{
    kKitControllerCollisionSides = 1,
    kKitControllerCollisionUp = 2,
    kKitControllerCollisionDown = 4,
};

enum KitControllerInteraction
{
    kKitInteractionInclude = 0,
    kKitInteractionExclude = 1,
    kKitInteractionUseFilter = 2,
};

class KitController;

struct KitControllerShapeHit
{
    KitController* controller;
    KitShape* shape;
    KitExtVec3 worldPos;
    KitVec3 worldNormal;
    KitVec3 dir;  // unit direction of the move pass that hit
    float length; // that pass's length
};

// Called during KitController::Move; return 0.
class KitControllerHitReport
{
public:
    virtual ~KitControllerHitReport() {}
    virtual int OnShapeHit(const KitControllerShapeHit& hit) = 0;
    virtual int OnControllerHit(KitController* controller, KitController* other) = 0;
};

// The capsule stands along world y; position is its centre; height is the cylinder between the
// caps. Moves keep skinWidth between the capsule and what it touches; slopeLimit is the cosine of
// the steepest walkable slope (0: any).
struct KitCapsuleControllerDesc
{
    KitExtVec3 position = {0, 0, 0};
    float radius = 0.0f;
    float height = 0.0f;
    float slopeLimit = 0.707f;
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    int interactionFlag = kKitInteractionInclude;
    KitControllerHitReport* callback = nullptr;
    void* userData = nullptr;
};

class KitControllerManager
{
public:
    static KitControllerManager* Create();
    // Releases every controller still in it.
    static void Release(KitControllerManager* manager);

    // Null (and an error) when the descriptor is bad.
    KitController* CreateController(KitScene* scene, const KitCapsuleControllerDesc& desc);
    void ReleaseController(KitController* controller);
    size_t GetControllerCount() const { return m_Controllers.size(); }
    KitController* GetController(size_t index) const { return m_Controllers[index]; }
    // Moves each filtered position towards its controller's position by the last move's sharpness.
    void UpdateControllers();

private:
    KitControllerManager() {}
    ~KitControllerManager();
    std::vector<KitController*> m_Controllers;
};

class KitController
{
public:
    // Moves by displacement against the shapes of activeGroups (bit n: group n), stopping when less
    // than minDistance is left; collisionFlags receives the sides touched.
    void Move(const KitVec3& displacement, uint32_t activeGroups, float minDistance, uint32_t& collisionFlags,
              float sharpness = 1.0f);
    // Teleports; false when the controller has no scene any more.
    bool SetPosition(const KitExtVec3& position);
    const KitExtVec3& GetPosition() const { return m_Position; }
    const KitExtVec3& GetFilteredPosition() const { return m_FilteredPosition; }
    KitActor* GetActor() const { return m_Actor; }
    KitScene* GetScene() const { return m_Scene; }
    void* GetUserData() const { return m_Desc.userData; }
    void SetStepOffset(float offset) { m_Desc.stepOffset = offset; }
    float GetStepOffset() const { return m_Desc.stepOffset; }
    // Without collision a move goes straight through everything.
    void SetCollision(bool enabled);
    bool GetCollision() const { return m_Collision; }
    // Moves read the scene afresh each time; kept for callers that say so.
    void ReportSceneChanged() {}
    void SetRadius(float radius);
    void SetHeight(float height);
    float GetRadius() const { return m_Desc.radius; }
    float GetHeight() const { return m_Desc.height; }
    float GetSkinWidth() const { return m_Desc.skinWidth; }
    float GetSlopeLimit() const { return m_Desc.slopeLimit; }

private:
    friend class KitControllerManager;
    friend struct KitJointWorld;
    KitController(KitScene* scene, const KitCapsuleControllerDesc& desc);
    ~KitController();
    // One sweep-and-slide pass; returns the flags it touched.
    uint32_t SweepPass(KitVec3 motion, uint32_t activeGroups, float minDistance, bool horizontalWalls,
                       uint32_t touchFlag, bool& hitSomething, KitVec3* lastNormal);
    void PlaceActor(bool teleport);
    KitController* ControllerOf(const KitActor* actor) const;

    KitScene* m_Scene;
    KitCapsuleControllerDesc m_Desc;
    KitActor* m_Actor = nullptr;
    KitExtVec3 m_Position;
    KitExtVec3 m_FilteredPosition;
    float m_Sharpness = 1.0f;
    bool m_Collision = true;
    KitVec3 m_LastHitPoint = {0, 0, 0};
};
