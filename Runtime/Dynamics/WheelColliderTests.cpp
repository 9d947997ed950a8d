/*
 * Checks wheel colliders against a running physics scene, from a lone wheel without a body up to a
 * four-wheel car. The first two tests read values back without stepping: the error and zero
 * readings, y scaling, unit conversion and the untouched hit record. The last two build a floor
 * and a car with wheels as child objects, step the scene until it settles, and then judge
 * grounding, drive, height and load.
 */
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Dynamics/BoxCollider.h"

#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
class WheelColliderTest : public DynamicsTest
{
};
} // namespace

TEST_F(WheelColliderTest, WithoutABodyAWheelLogsAndHasNoShapeSoItsKitValuesReadZero)
{
    LogCapture log;
    GameObject& gameObject = Make("Wheel", {"WheelCollider"}, Vector3f(0, 0, 0));
    WheelCollider& wheel = ColliderOf<WheelCollider>(gameObject);
    const std::vector<LogCapture::Entry> entries = log.TakeEntries();
    // Must be a fatal check, because back() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(WheelCollider::kNoRigidbodyError, entries.back().message);
    EXPECT_EQ(nullptr, wheel.GetShape());
    // With no kit wheel to hold them these values are dropped, so the getters below still read 0
    // and not 5 or 30.
    wheel.SetMotorTorque(5.0f);
    wheel.SetSteerAngle(30.0f);
    EXPECT_EQ(0.0f, wheel.GetMotorTorque());
    EXPECT_EQ(0.0f, wheel.GetSteerAngle());
    EXPECT_EQ(0.0f, wheel.GetRpm());
    EXPECT_FALSE(wheel.GetIsGrounded());
}

TEST_F(WheelColliderTest, OnlyTheYScaleSizesTheWheelAndKitValuesConvert)
{
    GameObject& car = Make("Car", {"Rigidbody"}, Vector3f(0, 50, 0));
    BodyOf(car).SetUseGravity(false);
    GameObject& gameObject = Make("Wheel", {"Transform"}, Vector3f(0, 50, 0), &car);
    TransformOf(gameObject).SetLocalScale(Vector3f(2, 3, 4));
    WheelCollider& wheel = *static_cast<WheelCollider*>(AddComponent(gameObject, kClassIDWheelCollider, nullptr, nullptr));
    wheel.SetRadius(0.5f);
    ASSERT_NE(nullptr, wheel.GetKitWheel());
    // The parent is unscaled, so 0.5 times the y scale 3 gives 1.5. Using x or z by mistake would
    // give 1 or 2.
    EXPECT_FLOAT_EQ(1.5f, wheel.GetKitWheel()->GetRadius());
    // Made afresh, the wheel runs on the friction-free material.
    wheel.Create(nullptr);
    EXPECT_EQ(2, wheel.GetShape()->GetMaterialIndex());
    wheel.SetSteerAngle(30.0f);
    // The angle goes to radians and back, hence a tolerance instead of an exact match.
    EXPECT_NEAR(30.0f, wheel.GetSteerAngle(), 1e-4f);
    wheel.GetKitWheel()->SetAxleSpeed(6.2831855f);
    EXPECT_FLOAT_EQ(60.0f, wheel.GetRpm());

    WheelHit hit;
    // Fills the record with a recognisable byte pattern, so a write to it by the failing call
    // shows up in the comparison below.
    std::memset(&hit, 0x5A, sizeof(hit));
    WheelHit untouched = hit;
    // The wheel exists here but nothing has been placed under it, so this covers the no-contact
    // case, not the no-shape case.
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    EXPECT_EQ(0, std::memcmp(&hit, &untouched, sizeof(hit)));
}

TEST_F(WheelColliderTest, AFourWheelBodyRestsGroundedAndDrivesForwardUnderMotorTorque)
{
    GameObject& ground = Make("Ground", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    TransformOf(ground).SetLocalScale(Vector3f(200, 1, 200));
    GameObject& car = Make("Car", {"Rigidbody"}, Vector3f(0, 1, 0));
    BodyOf(car).SetMass(100.0f);
    WheelCollider* wheels[4];
    // Pairs of x and z; the height is the same for all four wheels.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        GameObject& wheelObject = Make("Wheel", {"Transform"}, Vector3f(corners[i][0], 0.8f, corners[i][1]), &car);
        wheels[i] = static_cast<WheelCollider*>(AddComponent(wheelObject, kClassIDWheelCollider, nullptr, nullptr));
        wheels[i]->SetRadius(0.5f);
        wheels[i]->SetSuspensionDistance(0.3f);
        JointSpring spring;
        spring.spring = 20000.0f;
        spring.damper = 2000.0f;
        wheels[i]->SetSuspensionSpring(spring);
    }
    // Lets the car settle first, so the grounded check and the rest position are not taken while
    // it is still dropping.
    for (int i = 0; i < 100; ++i)
        Step();
    for (WheelCollider* wheel : wheels)
        EXPECT_TRUE(wheel->GetIsGrounded());
    const float restZ = TransformOf(car).GetPosition().z;
    for (int i = 0; i < 100; ++i)
    {
        // Setting the torque before every step also wakes the body each time, so a car that came
        // to rest is sure to respond.
        for (WheelCollider* wheel : wheels)
            wheel->SetMotorTorque(50.0f);
        Step();
    }
    // Forward is positive z, and the distance counts from the settled position, not from where the
    // car was made.
    EXPECT_GT(TransformOf(car).GetPosition().z, restZ + 0.5f);
}


// A car whose body has its own box collider, the wheels' tops inside it: the wheels stand on the
// floor, not on their own body, and the suspension keeps the light, stiffly sprung body level.
// Each wheel's contact force is the share of the weight it carries, sprung or bottomed out.
TEST_F(WheelColliderTest, ACarWithABodyColliderRestsLevelAndEachWheelReportsItsShareOfTheWeight)
{
    struct Case
    {
        const char* name;
        float spring;
        float damper;
    };
    // The stiff spring holds the car near the top of its travel. A strength of 1 cannot carry the
    // load, so the wheel runs to the end of its travel.
    const Case cases[] = {{"sprung", 20000.0f, 2000.0f}, {"bottomed out", 1.0f, 0.0f}};
    for (size_t c = 0; c < sizeof(cases) / sizeof(cases[0]); ++c)
    {
        SCOPED_TRACE(cases[c].name);
        // Objects of the first case stay in the scene, so the second is built 100 units along x,
        // clear of a floor 50 wide.
        const float x0 = 100.0f * static_cast<float>(c);
        GameObject& ground = Make("Ground", {"BoxCollider"}, Vector3f(x0, -0.5f, 0));
        TransformOf(ground).SetLocalScale(Vector3f(50, 1, 50));
        GameObject& car = Make("Car", {"Rigidbody", "BoxCollider"}, Vector3f(x0, 1, 0));
        // The box's underside starts at 0.75, so even with the full travel of 0.3 used up it stays
        // 0.45 above the floor and the wheels carry all the weight.
        ColliderOf<BoxCollider>(car).SetSize(Vector3f(2, 0.5f, 3));
        const float mass = 100.0f;
        BodyOf(car).SetMass(mass);
        WheelCollider* wheels[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            GameObject& wheelObject = Make("Wheel", {"Transform"}, Vector3f(x0 + corners[i][0], 0.8f, corners[i][1]), &car);
            wheels[i] = static_cast<WheelCollider*>(AddComponent(wheelObject, kClassIDWheelCollider, nullptr, nullptr));
            wheels[i]->SetRadius(0.5f);
            wheels[i]->SetSuspensionDistance(0.3f);
            JointSpring spring;
            spring.spring = cases[c].spring;
            spring.damper = cases[c].damper;
            wheels[i]->SetSuspensionSpring(spring);
        }
        for (int i = 0; i < 100; ++i)
            Step();

        const Vector3f position = TransformOf(car).GetPosition();
        const Quaternionf rotation = TransformOf(car).GetRotation();
        EXPECT_NEAR(x0, position.x, 0.02f);
        EXPECT_NEAR(0.0f, position.z, 0.02f);
        // A quaternion and its negative are the same rotation, so the sign of w is ignored. The
        // bound allows a tilt of about 1.6 degrees.
        EXPECT_GT(std::fabs(rotation.w), 0.9999f) << rotation.x << " " << rotation.y << " " << rotation.z;
        // A quarter of the weight: 100 times 9.81 over 4 is 245.25, checked below to within a
        // quarter of that.
        const float share = mass * 9.81f / 4.0f;
        for (WheelCollider* wheel : wheels)
        {
            WheelHit hit;
            ASSERT_TRUE(wheel->GetGroundHit(hit));
            // Naming the floor's collider proves that the wheel did not hit the box of its own
            // car.
            EXPECT_EQ(&ColliderOf<BoxCollider>(ground), hit.collider);
            EXPECT_NEAR(share, hit.force, share * 0.25f);
        }
        if (cases[c].spring > 1.0f) // resting where spring force = weight share, not sunk by the damper
        {
            // At height 1 a fully extended wheel just reaches the floor: 0.8 - 0.3 - 0.5 = 0. The
            // spring gives by 245.25 / 20000, about 0.0123, so the car should rest near 0.9877.
            EXPECT_NEAR(1.0f - share / cases[c].spring, position.y, 0.005f);
        }
    }
}
