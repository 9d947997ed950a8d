/*
 * Drives the concrete joints through a live kit scene. A test places bodies with the fixture's
 * helpers, changes a joint through its setters and reads the kit joint's descriptor back, so most
 * checks look at what the kit holds. Some set that against what the component stores, because the
 * two differ after a refused value. The break and motor tests also advance the simulation with
 * Step. Break messages go to one process-wide counter, which SetUp clears before each test.
 */
#include "Runtime/Dynamics/Joint.h"

#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Returned by reference: the handler, a plain function with no fixture to write to, and the tests
// work on the same static.
int& JointBreakMessages()
{
    static int count = 0;
    return count;
}

void CountJointBreak(Object*, int, const MessageData&)
{
    ++JointBreakMessages();
}

class JointTest : public DynamicsTest
{
protected:
    void SetUp() override
    {
        DynamicsTest::SetUp();
        // The handler hangs on the Rigidbody class rather than on a joint class, so it does not
        // depend on which concrete joint breaks. It is registered ahead of
        // InitializeMessageHandlers.
        GameObject::RegisterMessageHandler(kClassIDRigidbody, kOnJointBreak, &CountJointBreak, kMessageParameterFloat);
        GameObject::InitializeMessageHandlers();
        JointBreakMessages() = 0;
    }

    // A body without gravity carrying the joint T.
    template <class T> T& JointOn(const char* name, const Vector3f& position, bool gravity = false)
    {
        // The body must exist before the joint is added, since a joint without a Rigidbody on its
        // own game object makes no kit joint.
        GameObject& gameObject = Make(name, {"Rigidbody", "BoxCollider"}, position);
        BodyOf(gameObject).SetUseGravity(gravity);
        return *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr, nullptr));
    }
    // The && keeps an absent kit joint from being dereferenced. The expectation then fails and the
    // caller goes on with a default descriptor instead of crashing.
    template <class Desc> static Desc SavedDesc(const Joint& joint)
    {
        Desc desc;
        EXPECT_TRUE(joint.GetKitJoint() && joint.GetKitJoint()->SaveToDesc(desc));
        return desc;
    }
};

// The tolerance is absolute and per component; it absorbs the rounding of the trip between world
// and local space.
void ExpectVector(const Vector3f& expected, const KitVec3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}
} // namespace

TEST_F(JointTest, FramesTakeAZeroAxisAsXAndScaleTheAnchor)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Hinge", Vector3f(0, 5, 0));
    // The scale comes first because SetAxis and SetAnchor compute the frames when they run. The
    // anchor (1, 0, 0) then reaches the body's side as (2, 0, 0).
    TransformOf(*hinge.GetGameObjectPtr()).SetLocalScale(Vector3f(2, 2, 2));
    // A zero vector has no direction, so the frame has to fall back to x.
    hinge.SetAxis(Vector3f(0, 0, 0));
    hinge.SetAnchor(Vector3f(1, 0, 0));
    const KitRevoluteJointDesc desc = SavedDesc<KitRevoluteJointDesc>(hinge);
    ExpectVector(Vector3f(1, 0, 0), desc.localAxis[0]);
    ExpectVector(Vector3f(2, 0, 0), desc.localAnchor[0]);
    // The world side: the anchor twice as far from the object's origin.
    EXPECT_EQ(nullptr, desc.actors[1]);
    ExpectVector(Vector3f(2, 5, 0), desc.localAnchor[1]);
}

TEST_F(JointTest, AnInactiveConnectedBodyGivesAWorldJointFramedInItsTransform)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Hinge", Vector3f(0, 5, 0));
    GameObject& other = Make("Other", {"Rigidbody"}, Vector3f(3, 5, 0));
    other.Deactivate(DeactivateMode::kByScript);
    hinge.SetAnchor(Vector3f(0.5f, 0, 0));
    // Without the release the actors would count as unchanged, null in slot 1 before and after,
    // and the reload would keep the old frames.
    hinge.ReleaseKitJoint();
    hinge.SetConnectedBody(&BodyOf(other));
    const KitRevoluteJointDesc desc = SavedDesc<KitRevoluteJointDesc>(hinge);
    EXPECT_EQ(BodyOf(*hinge.GetGameObjectPtr()).GetActor(), desc.actors[0]);
    EXPECT_EQ(nullptr, desc.actors[1]);
    // The world anchor is (0.5, 5, 0); seen from the other object's Transform at (3, 5, 0) that is
    // (-2.5, 0, 0), although slot 1 has no actor.
    ExpectVector(Vector3f(-2.5f, 0, 0), desc.localAnchor[1]);
}

TEST_F(JointTest, SettingTheSameConnectedBodyReloadsWithoutNewFramesAndADestroyedBodyLeavesAWorldJoint)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Hinge", Vector3f(0, 5, 0));
    GameObject& other = Make("Other", {"Rigidbody"}, Vector3f(3, 5, 0));
    BodyOf(other).SetUseGravity(false);
    hinge.SetConnectedBody(&BodyOf(other));
    KitJoint* live = hinge.GetKitJoint();
    ASSERT_NE(nullptr, live);
    // Moving the body makes stale frames visible: the reload must still hold -3, taken when it
    // stood at x = 3, where new frames would give -6.
    TransformOf(other).SetPosition(Vector3f(6, 5, 0));
    hinge.SetConnectedBody(&BodyOf(other));
    EXPECT_EQ(live, hinge.GetKitJoint());
    ExpectVector(Vector3f(-3, 0, 0), SavedDesc<KitRevoluteJointDesc>(hinge).localAnchor[1]);

    // The kit releases the joint with the body's actor; the engine joint forgets it.
    DestroyObjectImmediate(&BodyOf(other));
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(0.0f, hinge.GetAngle());
    // The stored reference still names the destroyed body. It resolves to nothing, so the new kit
    // joint is tied to the world.
    hinge.SetConnectedBody(hinge.GetConnectedBodyPPtr());
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(nullptr, SavedDesc<KitRevoluteJointDesc>(hinge).actors[1]);
}

TEST_F(JointTest, AJointWithoutOwnBodyStaysWithoutKitJoint)
{
    // Only the joint is named here, yet the test relies on a Rigidbody being there as well. It
    // destroys that body to leave the joint alone.
    GameObject& gameObject = Make("Lone", {"HingeJoint"}, Vector3f(0, 0, 0));
    HingeJoint& hinge = *static_cast<HingeJoint*>(gameObject.FindComponentDerivedFrom(kClassIDHingeJoint));
    DestroyObjectImmediate(&BodyOf(gameObject), true);
    // Called directly, Create has to stop when FinalizeDesc finds no own body.
    hinge.Create();
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    hinge.CheckConsistency();
    EXPECT_EQ(0, hinge.GetConnectedBodyPPtr().GetInstanceID());
}

TEST_F(JointTest, AFixedJointBreaksOnceUnderItsLimitAndHoldsWithoutOne)
{
    FixedJoint& weak = JointOn<FixedJoint>("Weak", Vector3f(0, 10, 0), true);
    // At a gravity of 9.81 this mass would weigh 98.1, far above the break force of 10, so a
    // single step is enough to break the joint.
    BodyOf(*weak.GetGameObjectPtr()).SetMass(10.0f);
    weak.SetBreakForce(10.0f);
    // The ID is kept because the break destroys the component; afterwards the reference weak must
    // not be used.
    const int weakID = weak.GetInstanceID();
    FixedJoint& strong = JointOn<FixedJoint>("Strong", Vector3f(5, 10, 0), true);
    BodyOf(*strong.GetGameObjectPtr()).SetMass(10.0f);
    // The default break force is left alone. JointBreakLimitToKit hands an infinite limit to the
    // kit as this largest finite float.
    EXPECT_EQ(kKitMaxFloat, SavedDesc<KitD6JointDesc>(strong).maxForce);

    Step();
    EXPECT_EQ(1, JointBreakMessages());
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(weakID));
    // The further steps show that the break is reported once and that the unlimited joint still
    // carries its body at y = 10.
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_EQ(1, JointBreakMessages());
    EXPECT_NEAR(10.0f, TransformOf(*strong.GetGameObjectPtr()).GetPosition().y, 0.01f);
}

TEST_F(JointTest, HingeValuesReachTheKitInRadiansAndSwitchesTouchOnlyTheirBit)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Hinge", Vector3f(0, 5, 0));
    JointLimits limits;
    // The limits are out of order on purpose. The kit gets -20 as low and 70 as high, with the
    // bounce of 0.25 travelling along with the 70, while GetLimits still returns the user's order.
    limits.min = 70.0f;
    limits.minBounce = 0.25f;
    limits.max = -20.0f;
    hinge.SetLimits(limits);
    JointSpring spring;
    spring.targetPosition = 90.0f;
    hinge.SetSpring(spring);
    JointMotor motor;
    motor.targetVelocity = 360.0f;
    hinge.SetMotor(motor);
    hinge.SetUseLimits(true);
    hinge.SetUseSpring(true);
    hinge.SetUseMotor(true);

    KitRevoluteJointDesc desc = SavedDesc<KitRevoluteJointDesc>(hinge);
    EXPECT_EQ(JointDegreesToRadians(-20.0f), desc.limit.low.value);
    EXPECT_EQ(JointDegreesToRadians(70.0f), desc.limit.high.value);
    EXPECT_EQ(0.25f, desc.limit.high.restitution);
    EXPECT_EQ(70.0f, hinge.GetLimits().min);
    EXPECT_EQ(1.5707964f, desc.spring.targetValue);
    EXPECT_EQ(6.2831855f, desc.motor.velTarget);
    // 7 has the limit, spring and motor switches set. Turning the motor off leaves 5, so the motor
    // is bit 2 and the other two stay as they were.
    EXPECT_EQ(7u, desc.flags);
    hinge.SetUseMotor(false);
    EXPECT_EQ(5u, hinge.GetKitJoint()->GetFlags());

    // Rebuilt from the stored values, as after loading.
    hinge.ReleaseKitJoint();
    EXPECT_EQ(0.0f, hinge.GetAngle());
    EXPECT_EQ(0.0f, hinge.GetVelocity());
    hinge.Create();
    desc = SavedDesc<KitRevoluteJointDesc>(hinge);
    // The rebuild has just the component's fields to go by: 5 shows that the motor switch was
    // stored as off, not merely cleared in the live joint.
    EXPECT_EQ(5u, desc.flags);
    EXPECT_EQ(JointDegreesToRadians(-20.0f), desc.limit.low.value);
}

TEST_F(JointTest, AMotorStopsAtTheHingeLimit)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Hinge", Vector3f(0, 5, 0));
    hinge.SetAxis(Vector3f(0, 1, 0));
    JointLimits limits;
    limits.max = 90.0f;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    JointMotor motor;
    // At 180 degrees per second the limit of 90 is half a second away, so the steps below must
    // cover more time than that. Fewer steps could end the test before the hinge reaches its stop.
    motor.targetVelocity = 180.0f;
    motor.force = 100.0f;
    hinge.SetMotor(motor);
    hinge.SetUseMotor(true);
    for (int i = 0; i < 150; ++i)
        Step();
    // The absolute value accepts either sign of the kit's angle; the 3 degrees allow for the
    // solver's give at the stop.
    EXPECT_NEAR(90.0f, std::fabs(hinge.GetAngle()), 3.0f);
}

TEST_F(JointTest, AFreshSpringJointReachesTheKitWithItsBandSpringAndAllThreeFlags)
{
    SpringJoint& spring = JointOn<SpringJoint>("Spring", Vector3f(0, 5, 0));
    const KitDistanceJointDesc desc = SavedDesc<KitDistanceJointDesc>(spring);
    EXPECT_EQ(0.0f, desc.minDistance);
    EXPECT_EQ(0.5f, desc.maxDistance);
    EXPECT_EQ(2.0f, desc.spring.spring);
    EXPECT_EQ(0.2f, desc.spring.damper);
    EXPECT_EQ(7u, desc.flags);
    // From here on the live joint is changed: each value must show up in the kit without the test
    // calling Create.
    spring.SetMaxDistance(2.0f);
    spring.SetDamper(0.5f);
    EXPECT_EQ(2.0f, SavedDesc<KitDistanceJointDesc>(spring).maxDistance);
    EXPECT_EQ(0.5f, SavedDesc<KitDistanceJointDesc>(spring).spring.damper);
}

TEST_F(JointTest, CharacterJointLimitsClampOnLoadOnlyAndTheKitRefusesAScriptsOutOfRangeTwist)
{
    CharacterJoint& joint = JointOn<CharacterJoint>("Limb", Vector3f(0, 5, 0));
    KitD6JointDesc desc = SavedDesc<KitD6JointDesc>(joint);
    EXPECT_EQ(JointDegreesToRadians(-20.0f), desc.twistLimit.low.value);
    EXPECT_EQ(JointDegreesToRadians(70.0f), desc.twistLimit.high.value);
    EXPECT_EQ(JointDegreesToRadians(40.0f), desc.swing1Limit.value);
    EXPECT_EQ(0.0f, desc.swing2Limit.value);
    EXPECT_EQ(kKitD6Locked, desc.xMotion);
    EXPECT_EQ(kKitD6Limited, desc.twistMotion);

    SoftJointLimit limit;
    // 200 is beyond what the kit takes for a twist. It refuses the descriptor with one log message
    // and keeps 70, but the component has already stored 200.
    limit.limit = 200.0f;
    {
        LogCapture log;
        joint.SetHighTwistLimit(limit);
        EXPECT_EQ(1u, log.Take().size());
    }
    EXPECT_EQ(JointDegreesToRadians(70.0f), SavedDesc<KitD6JointDesc>(joint).twistLimit.high.value);
    EXPECT_EQ(200.0f, joint.GetHighTwistLimit().limit);

    limit.limit = -5.0f;
    joint.SetSwing1Limit(limit);
    // CheckConsistency is what clamps the stored values: 200 comes down to 180 and -5 goes up to
    // 0.
    joint.CheckConsistency();
    EXPECT_EQ(180.0f, joint.GetHighTwistLimit().limit);
    EXPECT_EQ(0.0f, joint.GetSwing1Limit().limit);
}

TEST_F(JointTest, CharacterJointTargetRotationStartsAtTheBodysRotation)
{
    // JointOn does not fit here: it would add the joint while the body is still unrotated, and the
    // target rotation is taken when the joint is made.
    GameObject& gameObject = Make("Limb", {"Rigidbody"}, Vector3f(0, 5, 0));
    BodyOf(gameObject).SetUseGravity(false);
    const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f);
    TransformOf(gameObject).SetRotation(rotation);
    CharacterJoint& joint = *static_cast<CharacterJoint*>(AddComponent(gameObject, kClassIDCharacterJoint, nullptr, nullptr));
    ASSERT_NE(nullptr, joint.GetKitJoint());
    // Checking y and w is enough, since a rotation about the y axis has no x or z part.
    EXPECT_NEAR(rotation.y, joint.GetTargetRotation().y, 1e-5f);
    EXPECT_NEAR(rotation.w, joint.GetTargetRotation().w, 1e-5f);
}

TEST_F(JointTest, ConfigurableJointDefaultsRefusalsAndWorldSpace)
{
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>("Config", Vector3f(0, 5, 0));
    KitD6JointDesc desc = SavedDesc<KitD6JointDesc>(joint);
    for (int motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(kKitD6Free, motion);
    EXPECT_EQ(0.1f, desc.projectionDistance);
    // This is 5 degrees: 5 / 360 * 2 * 3.1415927 = 0.0872665.
    EXPECT_FLOAT_EQ(0.0872665f, desc.projectionAngle);
    EXPECT_EQ(kKitMaxFloat, desc.xDrive.forceLimit);
    joint.SetProjectionAngle(180.0f);
    EXPECT_EQ(3.1415927f, SavedDesc<KitD6JointDesc>(joint).projectionAngle);

    joint.SetRotationDriveMode(kRotationDriveModeSlerp);
    EXPECT_EQ(kKitD6SlerpDrive, SavedDesc<KitD6JointDesc>(joint).flags);
    {
        LogCapture log;
        // The kit refuses a locked twist together with the slerp drive, so its joint stays free
        // while the component keeps the locked setting.
        joint.SetAngularXMotion(kConfigurableJointMotionLocked);
        EXPECT_EQ(1u, log.Take().size());
    }
    EXPECT_EQ(kKitD6Free, SavedDesc<KitD6JointDesc>(joint).twistMotion);
    EXPECT_EQ(kConfigurableJointMotionLocked, joint.GetAngularXMotion());
    // The locked twist is still stored. With the slerp drive left on, the descriptors built below
    // would carry the refused combination again.
    joint.SetRotationDriveMode(kRotationDriveModeXAndYZ);

    GameObject& other = Make("Other", {"Rigidbody"}, Vector3f(3, 5, 0));
    BodyOf(other).SetUseGravity(false);
    TransformOf(*joint.GetGameObjectPtr()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.0f));
    joint.SetConnectedBody(&BodyOf(other));
    joint.SetAxis(Vector3f(0, 0, 1));
    joint.SetConfiguredInWorldSpace(true);
    desc = SavedDesc<KitD6JointDesc>(joint);
    EXPECT_EQ(BodyOf(other).GetActor(), desc.actors[0]);
    EXPECT_EQ(BodyOf(*joint.GetGameObjectPtr()).GetActor(), desc.actors[1]);
    // The connected body is unrotated: its frame holds the axes as given.
    ExpectVector(Vector3f(0, 0, 1), desc.localAxis[0]);
    // The normal is what tells world space from the own body's space: the own body is turned about
    // z, which leaves the axis (0, 0, 1) alone but would tilt (0, 1, 0).
    ExpectVector(Vector3f(0, 1, 0), desc.localNormal[0]);
}
