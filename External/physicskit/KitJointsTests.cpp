/*
 * Runs the kit's joints through small simulated scenes and checks poses, joint states, errors and
 * notifications against values worked out by hand. The fixture gives each test its own SDK and
 * scene, and connects break events, release reports and kit errors to recorders that the test
 * reads afterwards. A typical test makes bodies, fills a descriptor with the fixture's help,
 * creates the joint, steps the scene and then looks at the outcome. Error recording goes through a
 * global pointer, which is valid only between set-up and teardown.
 */
#include "External/physicskit/KitJoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kJointTestPi = 3.1415927f;

// The kit's error handler is a plain function: it records into the running test's list.
std::vector<std::string>* s_JointTestErrors = nullptr;
void RecordJointTestError(const char* message)
{
    // The pointer is null outside a running test, and a message that arrives then is dropped. The
    // text is copied into a string, so the caller's buffer need not outlive the call.
    if (s_JointTestErrors)
        s_JointTestErrors->push_back(message);
}

struct RecordingErrors
{
    std::vector<std::string> errors;
};

class RecordingBreaks : public KitNotify
{
public:
    std::vector<void*> broken;
    bool release = true;
    // The return value decides what happens to the joint: true lets the kit free it, false keeps
    // it in the broken state until the test releases it.
    bool OnJointBreak(float, void* userData) override
    {
        broken.push_back(userData);
        return release;
    }
};

class RecordingReleases : public KitJointReleaseReport
{
public:
    std::vector<void*> released;
    void OnJointReleased(KitJoint*, void* userData) override { released.push_back(userData); }
};

KitShapeDesc JointBox(float half)
{
    KitShapeDesc desc;
    desc.type = kKitShapeBox;
    desc.halfExtents = {half, half, half};
    return desc;
}

// A scene with gravity whose kit errors land in m_Errors.
class KitJointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sdk = KitSdk::Create();
        ASSERT_NE(nullptr, m_Sdk);
        m_Scene = m_Sdk->CreateScene();
        m_Scene->SetGravity({0, -9.81f, 0});
        m_Scene->SetNotify(&m_Breaks);
        KitSetJointReleaseReport(m_Scene, &m_Releases);
        // The list is set before the handler is installed, so the handler finds it from its first
        // call.
        s_JointTestErrors = &m_Errors.errors;
        m_PreviousHandler = GetKitErrorHandler();
        SetKitErrorHandler(&RecordJointTestError);
    }
    void TearDown() override
    {
        // The earlier handler comes back before the list pointer is cleared, so an error raised
        // while the scene is released goes to that handler and not to this test's list.
        SetKitErrorHandler(m_PreviousHandler);
        s_JointTestErrors = nullptr;
        // The scene was given pointers to m_Breaks and m_Releases. It is released here, while
        // these members still exist, and before the SDK that created it.
        m_Sdk->ReleaseScene(m_Scene);
        m_Sdk->Release();
    }
    KitActor* Body(const KitVec3& position, float mass = 10.0f, float half = 0.5f)
    {
        KitActorDesc desc;
        // The identity rotation matters: ToWorld turns world points into local ones by subtracting
        // positions alone.
        desc.globalPose = {position, {0, 0, 0, 1}};
        desc.dynamic = true;
        desc.mass = mass;
        desc.shapes.push_back(JointBox(half));
        return m_Scene->CreateActor(desc);
    }
    void Steps(int count)
    {
        // A step is 0.02 s, so Steps(100) covers 2 s of simulated time.
        for (int i = 0; i < count; ++i)
            m_Scene->Simulate(0.02f);
    }
    // Actor 0 the body, actor 1 the world, both frames at the world point anchor.
    template <class Desc>
    Desc ToWorld(KitActor* body, const KitVec3& anchor, const KitVec3& axis = {1, 0, 0})
    {
        Desc desc;
        desc.actors[0] = body;
        const KitVec3 p = body->GetGlobalPose().position;
        // For a body at (0, 3, 0) and an anchor at (0, 4, 0) the local anchor is (0, 1, 0), while
        // the world's side keeps (0, 4, 0). This holds only for an unrotated body.
        desc.localAnchor[0] = {anchor.x - p.x, anchor.y - p.y, anchor.z - p.z};
        desc.localAnchor[1] = anchor;
        desc.localAxis[0] = desc.localAxis[1] = axis;
        const bool alongY = std::fabs(axis.y) > 0.9f;
        // The normal has to be perpendicular to the axis. For an axis along x or z that is y; for
        // one along y it is x.
        desc.localNormal[0] = desc.localNormal[1] = alongY ? KitVec3{1, 0, 0} : KitVec3{0, 1, 0};
        return desc;
    }
    // Works on its own copy, so the result of ToWorld can be passed straight in and the caller's
    // descriptor stays as it was.
    static KitD6JointDesc Locked(KitD6JointDesc desc)
    {
        desc.xMotion = desc.yMotion = desc.zMotion = kKitD6Locked;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kKitD6Locked;
        return desc;
    }

    KitSdk* m_Sdk = nullptr;
    KitScene* m_Scene = nullptr;
    RecordingErrors m_Errors;
    RecordingBreaks m_Breaks;
    RecordingReleases m_Releases;
    KitErrorHandler m_PreviousHandler = nullptr;
};

TEST_F(KitJointTest, ALockedJointHoldsUntilItsBreakForceIsPassed)
{
    int marker = 0;
    KitActor* held = Body({0, 5, 0});
    KitD6JointDesc desc = Locked(ToWorld<KitD6JointDesc>(held, {0, 5, 0}));
    desc.userData = &marker;
    KitJoint* joint = KitJoint::Create(m_Scene, desc);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(kKitJointSimulating, joint->GetState());
    EXPECT_EQ(1u, m_Scene->GetJointCount());
    // Without the joint the body would fall nearly 20 m in these 2 s, so staying within 0.01 shows
    // that the joint carries it.
    Steps(100);
    EXPECT_NEAR(5.0f, held->GetGlobalPose().position.y, 0.01f);
    EXPECT_TRUE(m_Breaks.broken.empty());

    // 10 kg against gravity needs about 98 N: a limit of 10 breaks in the first step, and the kit
    // frees the joint when the handler says so.
    joint->SetBreakable(10.0f, kKitMaxFloat);
    Steps(1);
    // The joint has been freed by now, so its pointer must not be used from here on; the checks go
    // through the scene and the recorder instead.
    ASSERT_EQ(1u, m_Breaks.broken.size());
    EXPECT_EQ(&marker, m_Breaks.broken[0]);
    EXPECT_EQ(0u, m_Scene->GetJointCount());
    // In 0.6 s of free fall the body drops about 1.8 m, from 5 to roughly 3.2, well under the
    // bound of 4.
    Steps(30);
    EXPECT_EQ(1u, m_Breaks.broken.size());
    EXPECT_LT(held->GetGlobalPose().position.y, 4.0f);
}

TEST_F(KitJointTest, ABrokenJointKeptByTheHandlerStaysBrokenAndInert)
{
    // Must be set before the first step, because the joint breaks as soon as it is loaded.
    m_Breaks.release = false;
    KitActor* held = Body({0, 5, 0});
    KitD6JointDesc desc = Locked(ToWorld<KitD6JointDesc>(held, {0, 5, 0}));
    desc.maxForce = 10.0f;
    KitJoint* joint = KitJoint::Create(m_Scene, desc);
    Steps(10);
    // Ten steps but one report: a joint that is already broken does not notify again.
    EXPECT_EQ(1u, m_Breaks.broken.size());
    EXPECT_EQ(kKitJointBroken, joint->GetState());
    // Loading a descriptor succeeds on a broken joint but does not bring it back to life.
    EXPECT_TRUE(joint->LoadFromDesc(desc));
    EXPECT_EQ(kKitJointBroken, joint->GetState());
    // The handler declined to have the joint freed, so it still counts in the scene until it is
    // released by hand.
    KitJoint::Release(joint);
    EXPECT_EQ(0u, m_Scene->GetJointCount());
}

TEST_F(KitJointTest, DescriptorsReadBackWholeAndBadOnesAreRefused)
{
    KitActor* a = Body({0, 5, 0});
    KitActor* b = Body({2, 5, 0});
    KitD6JointDesc good;
    good.actors[0] = a;
    good.actors[1] = b;
    // The bodies are 2 apart along x, so both anchors meet at the world point (1, 5, 0).
    good.localAnchor[0] = {1, 0, 0};
    good.localAnchor[1] = {-1, 0, 0};
    good.swing1Motion = good.swing2Motion = kKitD6Limited;
    good.swing1Limit.value = 0.5f;
    good.twistMotion = kKitD6Limited;
    good.twistLimit.low.value = -0.3f;
    good.twistLimit.high.value = 0.7f;
    good.projectionDistance = 0.25f;
    KitJoint* joint = KitJoint::Create(m_Scene, good);
    ASSERT_NE(nullptr, joint);
    KitD6JointDesc read;
    ASSERT_TRUE(joint->SaveToDesc(read));
    EXPECT_EQ(b, read.actors[1]);
    EXPECT_EQ(-1.0f, read.localAnchor[1].x);
    EXPECT_EQ(0.7f, read.twistLimit.high.value);
    EXPECT_EQ(0.25f, read.projectionDistance);
    KitRevoluteJointDesc otherType;
    // The descriptor's type has to match the joint's: a D6 joint refuses to write into a revolute
    // one.
    EXPECT_FALSE(joint->SaveToDesc(otherType));

    struct Case
    {
        const char* name;
        // Changes one aspect of a copy of the good descriptor. The lambdas below capture nothing,
        // so they convert to plain function pointers.
        void (*spoil)(KitD6JointDesc&);
    };
    // The limits lie just past the edge: 3.2 is slightly more than pi. The 2.0 lies between pi/2
    // (about 1.57) and pi, so that case tests the tighter bound for a single limited swing and not
    // the general one.
    const Case cases[] = {
        {"slerp with a locked angular axis", [](KitD6JointDesc& d) { d.flags = kKitD6SlerpDrive, d.twistMotion = kKitD6Locked; }},
        {"swing above pi", [](KitD6JointDesc& d) { d.swing1Limit.value = 3.2f; }},
        {"negative swing", [](KitD6JointDesc& d) { d.swing2Limit.value = -0.1f; }},
        {"swing above pi/2, other swing free", [](KitD6JointDesc& d) { d.swing2Motion = kKitD6Free, d.swing1Limit.value = 2.0f; }},
        {"twist below -pi", [](KitD6JointDesc& d) { d.twistLimit.low.value = -3.2f; }},
        {"twist above pi", [](KitD6JointDesc& d) { d.twistLimit.high.value = 3.2f; }},
        {"break force zero", [](KitD6JointDesc& d) { d.maxForce = 0.0f; }},
        {"negative break torque", [](KitD6JointDesc& d) { d.maxTorque = -1.0f; }},
        {"same actor twice", [](KitD6JointDesc& d) { d.actors[1] = d.actors[0]; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitD6JointDesc bad = good;
        c.spoil(bad);
        // Cleared for each case so that the counts below are exact: one error from the refused
        // creation, then a second from the refused load.
        m_Errors.errors.clear();
        EXPECT_EQ(nullptr, KitJoint::Create(m_Scene, bad));
        EXPECT_EQ(1u, m_Errors.errors.size());
        EXPECT_FALSE(joint->LoadFromDesc(bad));
        EXPECT_EQ(2u, m_Errors.errors.size());
        KitD6JointDesc after;
        // A refused load must leave the joint as it was. The three values checked here are ones
        // that some of the cases spoil, so a partly applied descriptor would show.
        joint->SaveToDesc(after);
        EXPECT_EQ(0.5f, after.swing1Limit.value);
        EXPECT_EQ(b, after.actors[1]);
        EXPECT_EQ(0u, after.flags);
    }
    // None of the refused creations may leave a joint behind in the scene.
    EXPECT_EQ(1u, m_Scene->GetJointCount());
}

TEST_F(KitJointTest, ARevoluteMotorTurnsToItsLimitAndReadsItsAngle)
{
    KitActor* wheel = Body({0, 5, 0}, 1.0f);
    KitRevoluteJointDesc desc = ToWorld<KitRevoluteJointDesc>(wheel, {0, 5, 0}, {0, 0, 1});
    m_Scene->SetGravity({0, 0, 0});
    desc.limit.low.value = 0.0f;
    desc.limit.high.value = kJointTestPi / 2;
    desc.motor.velTarget = 2.0f;
    desc.motor.maxForce = 100.0f;
    desc.flags = kKitRevoluteLimitEnabled | kKitRevoluteMotorEnabled;
    KitJoint* joint = KitJoint::Create(m_Scene, desc);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(0.0f, joint->GetAngle());
    // After 0.2 s at a target speed of 2 rad/s the angle can be about 0.4, so 0.2 leaves room for
    // the motor to get up to speed.
    Steps(10);
    EXPECT_GT(joint->GetVelocity(), 1.5f);
    EXPECT_GT(joint->GetAngle(), 0.2f);
    // Another 2 s would take the motor to about 4 rad, far past the limit at pi/2, so the angle
    // now shows whether the limit holds against the running motor. The tolerance is 3 degrees.
    Steps(100);
    EXPECT_NEAR(kJointTestPi / 2, joint->GetAngle(), 3.0f / 180.0f * kJointTestPi);

    // Switching the motor off leaves the other bits; the spring pulls back towards its target.
    joint->SetFlags(joint->GetFlags() & ~kKitRevoluteMotorEnabled);
    EXPECT_EQ(uint32_t(kKitRevoluteLimitEnabled), joint->GetFlags());
    // The last value is the target angle, which lies inside the limits, so the spring can settle
    // there after the motor has held the wheel at pi/2.
    joint->SetSpring({50.0f, 5.0f, 0.5f});
    joint->SetFlags(joint->GetFlags() | kKitRevoluteSpringEnabled);
    Steps(300);
    EXPECT_NEAR(0.5f, joint->GetAngle(), 0.05f);

    // A joint that is not revolute answers zero.
    KitActor* other = Body({5, 5, 0});
    KitJoint* d6 = KitJoint::Create(m_Scene, ToWorld<KitD6JointDesc>(other, {5, 5, 0}));
    EXPECT_EQ(0.0f, d6->GetAngle());
    EXPECT_EQ(0.0f, d6->GetVelocity());
}

TEST_F(KitJointTest, AFreeSpinningMotorDoesNotBrake)
{
    m_Scene->SetGravity({0, 0, 0});
    float speeds[2];
    // The first wheel has an ordinary motor and the second a free-spinning one. They stand 10
    // apart so that they cannot touch.
    for (int freeSpin = 0; freeSpin < 2; ++freeSpin)
    {
        KitActor* wheel = Body({10.0f * freeSpin, 5, 0}, 1.0f);
        KitRevoluteJointDesc desc = ToWorld<KitRevoluteJointDesc>(wheel, wheel->GetGlobalPose().position, {0, 0, 1});
        desc.motor = {1.0f, 100.0f, freeSpin != 0};
        desc.flags = kKitRevoluteMotorEnabled;
        KitJoint* joint = KitJoint::Create(m_Scene, desc);
        // Starts ten times faster than the motor's target of 1 rad/s. The ordinary motor must slow
        // the wheel to 1 within five steps, while the free-spinning one must leave most of the
        // speed.
        wheel->SetAngularVelocity({0, 0, 10.0f});
        Steps(5);
        speeds[freeSpin] = joint->GetVelocity();
    }
    EXPECT_NEAR(1.0f, speeds[0], 0.1f);
    EXPECT_GT(speeds[1], 5.0f);
}

TEST_F(KitJointTest, ADistanceJointKeepsItsBandAndItsSpringIsSoft)
{
    float stretch[2];
    for (int spring = 0; spring < 2; ++spring)
    {
        const float x = 10.0f * spring;
        // The weight starts 1 below its anchor at y = 5, exactly at the maximum distance, so
        // gravity loads the limit from the first step.
        KitActor* weight = Body({x, 4, 0});
        KitDistanceJointDesc desc;
        desc.actors[0] = weight;
        desc.localAnchor[1] = {x, 5, 0};
        desc.minDistance = 0.0f;
        desc.maxDistance = 1.0f;
        desc.spring = {200.0f, 20.0f, 0.0f};
        desc.flags = kKitDistanceMaxEnabled | kKitDistanceMinEnabled | (spring ? uint32_t(kKitDistanceSpringEnabled) : 0u);
        ASSERT_NE(nullptr, KitJoint::Create(m_Scene, desc));
        float lowest = 5.0f;
        for (int i = 0; i < 200; ++i)
        {
            Steps(1);
            // The lowest point is tracked on each step because the spring can overshoot before it
            // settles, and the final pose would not show that.
            lowest = std::min(lowest, weight->GetGlobalPose().position.y);
        }
        stretch[spring] = 4.0f - lowest;
        // The hard limit holds the weight at 4. The spring gives way until it balances the weight
        // of 98.1 N: 98.1 / 200 is about 0.49, so it rests near 3.51.
        EXPECT_NEAR(4.0f - (spring ? 98.1f / 200.0f : 0.0f), weight->GetGlobalPose().position.y, 0.05f);
    }
    EXPECT_LT(stretch[0], 0.05f);
    EXPECT_GT(stretch[1], 0.3f);

    KitDistanceJointDesc bad;
    bad.actors[0] = Body({20, 4, 0});
    bad.minDistance = -1.0f;
    m_Errors.errors.clear();
    EXPECT_EQ(nullptr, KitJoint::Create(m_Scene, bad));
    EXPECT_EQ(1u, m_Errors.errors.size());
    // Crossed hard limits cannot hold; with the spring they are allowed.
    bad.minDistance = 2.0f;
    bad.maxDistance = 1.0f;
    bad.flags = kKitDistanceMaxEnabled | kKitDistanceMinEnabled;
    EXPECT_EQ(nullptr, KitJoint::Create(m_Scene, bad));
    bad.flags |= kKitDistanceSpringEnabled;
    EXPECT_NE(nullptr, KitJoint::Create(m_Scene, bad));
}

TEST_F(KitJointTest, JointsFollowRebuiltBodiesAndGoWithTheirActors)
{
    int markers[2];
    KitActor* top = Body({0, 5, 0});
    KitActor* bottom = Body({0, 3, 0});
    KitD6JointDesc toWorld = Locked(ToWorld<KitD6JointDesc>(top, {0, 5, 0}));
    toWorld.userData = &markers[0];
    KitD6JointDesc pair = Locked(ToWorld<KitD6JointDesc>(bottom, {0, 4, 0}));
    // ToWorld filled the second anchor with a world point. Once top replaces the world as actor 1,
    // the anchor has to be in top's own space: (0, -1, 0) from y = 5 is again y = 4.
    pair.actors[1] = top;
    pair.localAnchor[1] = {0, -1, 0};
    pair.userData = &markers[1];
    ASSERT_NE(nullptr, KitJoint::Create(m_Scene, toWorld));
    ASSERT_NE(nullptr, KitJoint::Create(m_Scene, pair));

    // A new shape rebuilds the body (and moves its centre of mass); the joints hold on to it.
    KitShapeDesc extra = JointBox(0.25f);
    extra.localPose.position = {1, 0, 0};
    top->CreateShape(extra);
    Steps(100);
    EXPECT_NEAR(5.0f, top->GetGlobalPose().position.y, 0.02f);
    EXPECT_NEAR(3.0f, bottom->GetGlobalPose().position.y, 0.05f);

    // Top takes part in both joints, so releasing it removes both and reports each of them. Bottom
    // then has nothing to hold it and falls about 0.8 m in the next 0.4 s, from 3 to about 2.2.
    m_Scene->ReleaseActor(top);
    ASSERT_EQ(2u, m_Releases.released.size());
    EXPECT_EQ(0u, m_Scene->GetJointCount());
    Steps(20);
    EXPECT_LT(bottom->GetGlobalPose().position.y, 2.5f);
}

TEST_F(KitJointTest, AD6DriveMovesTheBodyToItsTarget)
{
    m_Scene->SetGravity({0, 0, 0});
    KitActor* body = Body({0, 5, 0}, 1.0f);
    KitD6JointDesc desc = ToWorld<KitD6JointDesc>(body, {0, 5, 0});
    // x is left out of the locked axes, since that is the one the drive has to move the body
    // along.
    desc.yMotion = desc.zMotion = kKitD6Locked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kKitD6Locked;
    desc.xDrive = {kKitD6DrivePosition, 100.0f, 20.0f, kKitMaxFloat};
    KitJoint* joint = KitJoint::Create(m_Scene, desc);
    ASSERT_NE(nullptr, joint);
    joint->SetDrivePosition({-1.0f, 0, 0});
    // 6 s give the drive time to settle before the final position is checked.
    Steps(300);
    // Actor 1 (the world) is driven to x = -1 in the body's frame: the body goes to x = +1.
    EXPECT_NEAR(1.0f, std::fabs(body->GetGlobalPose().position.x), 0.05f);
    EXPECT_NEAR(5.0f, body->GetGlobalPose().position.y, 0.01f);
}

TEST_F(KitJointTest, ReleasingTheSceneTakesItsJointsAlong)
{
    KitActor* a = Body({0, 5, 0});
    // Two joints of different types on the same body and anchor, so the release has to deal with a
    // body that is shared between joints.
    KitJoint::Create(m_Scene, Locked(ToWorld<KitD6JointDesc>(a, {0, 6, 0})));
    KitJoint::Create(m_Scene, ToWorld<KitRevoluteJointDesc>(a, {0, 6, 0}));
    Steps(2);
    // TearDown releases the scene with both joints live; the sanitizer build checks the rest.
    EXPECT_EQ(2u, m_Scene->GetJointCount());
}
} // namespace
