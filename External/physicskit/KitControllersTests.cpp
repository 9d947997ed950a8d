/*
 * Checks the character controllers and the wheels through their public interface, each test
 * building a small scene on a shared floor whose top is y = 0. Controller tests call Move directly
 * and never step the simulation, so their results follow from the sweeps alone. Wheel tests reuse
 * the same fixture but advance the scene in fixed steps and let the body settle before measuring.
 * Expected values are worked out from the shapes' sizes, with tolerances for the contact backoff
 * or the solver.
 */
#include "External/physicskit/KitJoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Hits pile up over the whole test, through every controller the fixture makes, so a test that
// counts them must know what earlier moves added.
class RecordingControllerHits : public KitControllerHitReport
{
public:
    std::vector<KitShape*> shapes;
    int controllerHits = 0;
    int OnShapeHit(const KitControllerShapeHit& hit) override
    {
        shapes.push_back(hit.shape);
        return 0;
    }
    int OnControllerHit(KitController*, KitController*) override
    {
        ++controllerHits;
        return 0;
    }
};

KitActorDesc StaticBox(const KitVec3& centre, const KitVec3& halfExtents, const KitQuat& rotation = {0, 0, 0, 1})
{
    KitActorDesc desc;
    desc.globalPose = {centre, rotation};
    KitShapeDesc shape;
    shape.type = kKitShapeBox;
    shape.halfExtents = halfExtents;
    desc.shapes.push_back(shape);
    return desc;
}

// A floor whose top is y = 0, and a controller manager.
class KitControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sdk = KitSdk::Create();
        ASSERT_NE(nullptr, m_Sdk);
        m_Scene = m_Sdk->CreateScene();
        m_Scene->SetGravity({0, -9.81f, 0});
        m_Floor = m_Scene->CreateActor(StaticBox({0, -0.5f, 0}, {20, 0.5f, 20}));
        m_Manager = KitControllerManager::Create();
    }
    void TearDown() override
    {
        // The manager goes first, because destroying a controller releases its actor through the
        // scene, which must still exist.
        KitControllerManager::Release(m_Manager);
        m_Sdk->ReleaseScene(m_Scene);
        m_Sdk->Release();
    }
    // Capsule of radius 0.3 and total height 2 standing on the floor (a skin above it).
    KitController* Controller(float stepOffset, float x = 0.0f)
    {
        KitCapsuleControllerDesc desc;
        desc.radius = 0.3f;
        // Height is only the straight part between the two round ends: 1.4 + 2 * 0.3 = 2.
        desc.height = 1.4f;
        desc.skinWidth = 0.08f;
        desc.stepOffset = stepOffset;
        // The limit is given as a cosine, about 0.707 for 45 degrees, to be compared with the y of
        // the ground normal.
        desc.slopeLimit = std::cos(45.0f / 180.0f * 3.1415927f);
        // The position is the capsule's centre: half of the total height, 1.0, plus the skin of
        // 0.08.
        desc.position = {x, 1.0 + 0.08, 0};
        desc.callback = &m_Hits;
        return m_Manager->CreateController(m_Scene, desc);
    }
    // Sweeps against all groups with no minimum distance and leaves the sharpness at its default.
    uint32_t Move(KitController* controller, const KitVec3& displacement)
    {
        uint32_t flags = 0;
        controller->Move(displacement, 0xFFFFFFFFu, 0.0f, flags);
        return flags;
    }

    KitSdk* m_Sdk = nullptr;
    KitScene* m_Scene = nullptr;
    KitActor* m_Floor = nullptr;
    KitControllerManager* m_Manager = nullptr;
    RecordingControllerHits m_Hits;
};

// The step is 0.25 high, between the two offsets tried, so only the 0.3 controller may get onto
// it.
TEST_F(KitControllerTest, TheStepOffsetDecidesWhetherAStepIsClimbed)
{
    struct Case
    {
        float stepOffset;
        bool climbs;
    };
    const Case cases[] = {{0.3f, true}, {0.2f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stepOffset);
        // A 0.25 high step starting at x = 1.
        KitActor* step = m_Scene->CreateActor(StaticBox({3, 0.125f, 0}, {2, 0.125f, 2}));
        KitController* controller = Controller(c.stepOffset);
        uint32_t flags = 0;
        // Twenty moves of 0.1 would reach x = 2 on open ground. The small downward part presses
        // the capsule onto the floor each time. Move resets its flags on each call, so they are
        // gathered here.
        for (int i = 0; i < 20; ++i)
            flags |= Move(controller, {0.1f, -0.05f, 0});
        const double x = controller->GetPosition().x;
        if (c.climbs)
        {
            EXPECT_GT(x, 1.5);
            EXPECT_NEAR(1.0 + 0.08 + 0.25, controller->GetPosition().y, 0.01);
        }
        else
        {
            // The step's face is at 1 and the bare radius is 0.3, so 0.7 plus a centimetre is the
            // limit. The capsule stops earlier: its bottom, grown to 0.38, meets the 0.25 high
            // corner at about x = 0.64.
            EXPECT_LT(x, 1.0 - 0.3 + 0.01);
            EXPECT_TRUE(flags & kKitControllerCollisionSides);
        }
        EXPECT_TRUE(flags & kKitControllerCollisionDown);
        // Both are removed so the next case starts with just the floor.
        m_Manager->ReleaseController(controller);
        m_Scene->ReleaseActor(step);
    }
}

TEST_F(KitControllerTest, MovesLandOnTheFloorAndMeetCeilingsAndWalls)
{
    KitController* controller = Controller(0.3f);
    ASSERT_NE(nullptr, controller);
    ASSERT_NE(nullptr, controller->GetActor());
    EXPECT_TRUE(controller->GetActor()->IsKinematic());

    // Falling lands a skin width above the floor.
    controller->SetPosition({0, 3, 0});
    // A purely vertical move uses no step offset, so the up and side passes are skipped and Down
    // must be the only flag. The fall is cut from 5 to about 1.92.
    EXPECT_EQ(uint32_t(kKitControllerCollisionDown), Move(controller, {0, -5, 0}));
    EXPECT_NEAR(1.0 + 0.08, controller->GetPosition().y, 0.01);
    ASSERT_FALSE(m_Hits.shapes.empty());
    EXPECT_EQ(m_Floor->GetShape(0), m_Hits.shapes.back());

    // A ceiling above stops a jump.
    KitActor* ceiling = m_Scene->CreateActor(StaticBox({0, 3.5f, 0}, {2, 0.5f, 2}));
    EXPECT_TRUE(Move(controller, {0, 2, 0}) & kKitControllerCollisionUp);
    EXPECT_NEAR(3.0 - 0.08 - 1.0, controller->GetPosition().y, 0.01);
    m_Scene->ReleaseActor(ceiling);

    // A wall: the move slides along it and stops at it.
    m_Scene->CreateActor(StaticBox({2, 2, 0}, {0.5f, 2, 5}));
    controller->SetPosition({0, 1.08, 0});
    // The wall's face is at x = 1.5, so the centre stops at 1.5 - 0.38 = 1.12. What is left of the
    // move keeps its z part, so the full 1.0 sideways is still covered.
    const uint32_t flags = Move(controller, {3, 0, 1});
    EXPECT_TRUE(flags & kKitControllerCollisionSides);
    EXPECT_NEAR(1.5 - 0.3 - 0.08, controller->GetPosition().x, 0.01);
    EXPECT_NEAR(1.0, controller->GetPosition().z, 0.01);

    // The filtered position follows at the next update.
    EXPECT_NE(controller->GetPosition().x, controller->GetFilteredPosition().x);
    m_Manager->UpdateControllers();
    // Exact equality after one update needs a sharpness of 1; a smaller one would leave part of
    // the gap.
    EXPECT_EQ(controller->GetPosition().x, controller->GetFilteredPosition().x);

    // Without collision, everything is passed through.
    controller->SetCollision(false);
    // The wall spans x from 1.5 to 2.5, and the move goes straight through it from 1.12 to 4.12.
    EXPECT_EQ(0u, Move(controller, {3, 0, 0}));
    EXPECT_NEAR(4.12, controller->GetPosition().x, 0.01);
}

// The ground normal's y is about 0.94 on the 20 degree ramp and 0.5 on the 60 degree one, on
// either side of the 0.707 limit.
TEST_F(KitControllerTest, SlopesSteeperThanTheLimitAreNotClimbed)
{
    struct Case
    {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20.0f, true}, {60.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        // Half the angle in radians, as the quaternion about z needs it: 20 degrees gives about
        // 0.175.
        const float half = c.degrees / 360.0f * 3.1415927f;
        // A ramp rising towards +x from x = 1.
        const float length = 4.0f;
        const float angle = 2 * half;
        // The centre is placed so that the lower end of the ramp's upper face lies at (1, 0). The
        // terms with 0.25 make up for the box's half thickness, which would otherwise shift that
        // edge.
        KitActor* ramp = m_Scene->CreateActor(StaticBox(
            {1.0f + length * std::cos(angle) * 0.5f + 0.25f * std::sin(angle), length * std::sin(angle) * 0.5f - 0.25f * std::cos(angle), 0},
            {length * 0.5f, 0.25f, 2}, {0, 0, std::sin(half), std::cos(half)}));
        KitController* controller = Controller(0.3f, -0.5f);
        // Thirty moves of 0.1 from x = -0.5 would end at 2.5 on open ground, well past the foot of
        // the ramp.
        for (int i = 0; i < 30; ++i)
            Move(controller, {0.1f, -0.1f, 0});
        if (c.climbs)
        {
            EXPECT_GT(controller->GetPosition().y, 1.08 + 0.3);
        }
        else
        {
            EXPECT_LT(controller->GetPosition().y, 1.08 + 0.35);
            EXPECT_LT(controller->GetPosition().x, 1.2);
        }
        m_Manager->ReleaseController(controller);
        m_Scene->ReleaseActor(ramp);
    }
}

TEST_F(KitControllerTest, BadDescriptorsAreRefusedAndControllersMeetEachOther)
{
    KitCapsuleControllerDesc bad;
    bad.radius = 0.3f;
    bad.height = 1.0f;
    bad.stepOffset = -0.1f;
    EXPECT_EQ(nullptr, m_Manager->CreateController(m_Scene, bad));
    // The step offset is made valid again, so the zero radius is the only reason left to refuse.
    bad.stepOffset = 0.1f;
    bad.radius = 0.0f;
    EXPECT_EQ(nullptr, m_Manager->CreateController(m_Scene, bad));
    EXPECT_EQ(0u, m_Manager->GetControllerCount());

    KitController* a = Controller(0.3f, 0.0f);
    KitController* b = Controller(0.3f, 2.0f);
    EXPECT_EQ(2u, m_Manager->GetControllerCount());
    m_Hits.shapes.clear();
    Move(a, {3, 0, 0});
    // One report, because the head-on hit leaves nothing to slide with. The floor goes to
    // OnShapeHit and is not counted here.
    EXPECT_EQ(1, m_Hits.controllerHits);
    // The skin belongs only to the moving capsule, so the centre stops at about 2 - 0.3 - 0.38 =
    // 1.32, short of the 1.4 at which the bare capsules would touch.
    EXPECT_LT(a->GetPosition().x, 2.0 - 0.6);
    (void)b;
}

// Wheels: a 100 kg box on four wheels.
class KitWheelTest : public KitControllerTest
{
protected:
    KitActor* Car(float y)
    {
        KitActorDesc desc;
        desc.globalPose = {{0, y, 0}, {0, 0, 0, 1}};
        desc.dynamic = true;
        desc.mass = 100.0f;
        KitShapeDesc body;
        body.type = kKitShapeBox;
        body.halfExtents = {1, 0.25f, 2};
        desc.shapes.push_back(body);
        KitActor* car = m_Scene->CreateActor(desc);
        // Offsets in x and z from the body's centre. m_Wheels keeps this order, so m_Wheels[0] is
        // the wheel at (-1, -1.5), where the ray below is aimed.
        const float corners[4][2] = {{-1, -1.5f}, {1, -1.5f}, {-1, 1.5f}, {1, 1.5f}};
        for (const auto& corner : corners)
        {
            KitWheelShapeDesc wheel;
            wheel.localPose.position = {corner[0], -0.25f, corner[1]};
            wheel.radius = 0.4f;
            wheel.suspensionTravel = 0.3f;
            wheel.suspension = {10000.0f, 1000.0f, 0.0f};
            wheel.longitudinalTireForceFunction = {1, 20000, 2, 10000, 1};
            wheel.lateralTireForceFunction = {1, 20000, 2, 10000, 1};
            wheel.inverseWheelMass = 1.0f / 20.0f;
            wheel.wheelFlags = kKitWheelInputLateralSlipVelocity | kKitWheelInputLongitudinalSlipVelocity;
            KitWheel* made = KitWheel::Create(car, wheel);
            EXPECT_NE(nullptr, made);
            m_Wheels.push_back(made);
        }
        return car;
    }
    // Each step is 0.02 s, so 150 steps are three seconds.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Scene->Simulate(0.02f);
    }
    std::vector<KitWheel*> m_Wheels;
};

TEST_F(KitWheelTest, AFourWheelBodyRestsOnItsSuspensionAndDrivesForward)
{
    KitActor* car = Car(1.0f);
    Steps(150);
    // 245 N per wheel on 10000 N/m: about 2.5 cm into the 30 cm travel.
    const float rest = car->GetGlobalPose().position.y;
    // From the ground up: tyre radius 0.4, free travel 0.3 less the 0.0245 of compression, then
    // 0.25 from the wheel mount to the body's centre, about 0.93 in all.
    EXPECT_NEAR(0.25f + 0.4f + 0.3f - 0.0245f, rest, 0.02f);
    for (KitWheel* wheel : m_Wheels)
    {
        KitWheelContactData contact;
        EXPECT_EQ(m_Floor->GetShape(0), wheel->GetContact(contact));
        // The body's weight shared by four wheels: 100 * 9.81 / 4 is about 245.
        EXPECT_NEAR(245.0f, contact.contactForce, 15.0f);
        EXPECT_NEAR(1.0f, contact.contactNormal.y, 1e-4f);
    }
    EXPECT_NEAR(0.0f, car->GetGlobalPose().position.z, 0.03f);

    for (KitWheel* wheel : m_Wheels)
        wheel->SetMotorTorque(100.0f);
    Steps(100);
    EXPECT_GT(car->GetGlobalPose().position.z, 1.0f);
    EXPECT_NEAR(0.0f, car->GetGlobalPose().position.x, 0.15f);
    EXPECT_GT(m_Wheels[0]->GetAxleSpeed(), 1.0f);
    // The axle rolls with the ground.
    EXPECT_NEAR(car->GetLinearVelocity().z, m_Wheels[0]->GetAxleSpeed() * 0.4f, 0.3f);

    // Brakes stop it.
    for (KitWheel* wheel : m_Wheels)
    {
        wheel->SetMotorTorque(0.0f);
        wheel->SetBrakeTorque(2000.0f);
    }
    Steps(150);
    EXPECT_NEAR(0.0f, car->GetLinearVelocity().z, 0.15f);
}

TEST_F(KitWheelTest, WheelsInTheAirHaveNoContactAndTheirShapesAreInvisible)
{
    KitActor* car = Car(10.0f);
    Steps(1);
    KitWheelContactData contact;
    // A marker value, to show that GetContact does not write to its output when it finds no
    // contact.
    contact.contactForce = -7.0f;
    EXPECT_EQ(nullptr, m_Wheels[0]->GetContact(contact));
    EXPECT_EQ(-7.0f, contact.contactForce);
    EXPECT_EQ(m_Wheels[0], KitWheel::Of(m_Wheels[0]->GetShape()));
    EXPECT_EQ(nullptr, KitWheel::Of(car->GetShape(0)));
    EXPECT_EQ(kKitShapeWheel, m_Wheels[0]->GetShape()->GetType());

    // A ray through the wheel's place meets the body, never the wheel.
    KitRaycastHit hit;
    KitShape* shape = m_Scene->RaycastClosest({-1, 20, -1.5f}, {0, -1, 0}, 0xFFFFFFFFu, 30.0f, hit);
    EXPECT_EQ(car->GetShape(0), shape);

    // Released with its shape.
    KitWheel* first = m_Wheels[0];
    KitShape* firstShape = first->GetShape();
    car->ReleaseShape(firstShape);
    // The body and four wheels make five shapes. Releasing a wheel's shape or the wheel itself
    // takes away one each, and m_Wheels still holds both old pointers, which must not be used from
    // then on.
    EXPECT_EQ(4u, car->GetShapeCount());
    KitWheel::Release(m_Wheels[1]);
    EXPECT_EQ(3u, car->GetShapeCount());

    // The mass stays the body's: wheels weigh nothing of it.
    EXPECT_EQ(100.0f, car->GetMass());
    // A wheel needs a dynamic actor.
    KitWheelShapeDesc desc;
    EXPECT_EQ(nullptr, KitWheel::Create(m_Floor, desc));
}
} // namespace
