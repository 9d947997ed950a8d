/*
 * Exercises the physics kit through its public interface: fixture tests build a small scene, step
 * it or query it, and compare poses, velocities and recorded reports with values worked out by
 * hand. During a step the kit calls the two recorder classes, which append to vectors that the
 * tests read afterwards, so a report must be stepped for before it can be checked. Two helpers
 * build the shape and actor descriptions, and the fixture owns the SDK, the scene and the
 * recorders. The cooking tests at the end need no scene and create and release their own SDK.
 */
#include "External/physicskit/MemoryStream.h"
#include "External/physicskit/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
// One contact callback, copied out of the pair so that the points can be read after the callback
// returns. The actor pointers serve as identities to compare and are not dereferenced, because a
// test may have released the actor by the time it looks.
struct RecordedContact
{
    KitActor* actors[2];
    uint32_t events;
    std::vector<KitContactPoint> points;
    // Indexed like actors: entry 0 belongs to actors[0], so a test must first find which side its
    // body is on.
    KitVec3 velocities[2];
};

// Keeps reports in arrival order, which lets tests treat the first and last entries as the start
// and the end of a contact. Nothing is dropped between steps; a test clears the vector itself when
// it wants to see later events alone.
class RecordingContacts : public KitContactReport
{
public:
    std::vector<RecordedContact> reports;
    void OnContactNotify(const KitContactPair& pair, uint32_t events) override
    {
        reports.push_back({{pair.actors[0], pair.actors[1]},
                           events,
                           {pair.points, pair.points + pair.pointCount},
                           {pair.velocities[0], pair.velocities[1]}});
    }
};

// One trigger callback. The shapes are compared by address, and other is null when that shape was
// released before its leave was reported.
struct RecordedTrigger
{
    KitShape* trigger;
    KitShape* other;
    int status;
};

class RecordingTriggers : public KitTriggerReport
{
public:
    std::vector<RecordedTrigger> reports;
    void OnTrigger(KitShape* trigger, KitShape* other, int status) override { reports.push_back({trigger, other, status}); }
};

// Builds a cube from its half edge, so Box(0.5f) is 1 unit wide. The group here is the shape's,
// which decides collision filtering and query masks; it is separate from the actor group, which
// selects the contact reports.
KitShapeDesc Box(float half, int group = 0)
{
    KitShapeDesc desc;
    desc.type = kKitShapeBox;
    desc.halfExtents = {half, half, half};
    desc.group = group;
    return desc;
}

// Wraps one shape in an actor with no rotation; the quaternion is in x, y, z, w order. Mass, the
// kinematic flag and the solver iterations keep the description's defaults, and tests that need
// others change the result before creating the actor.
KitActorDesc Actor(const KitVec3& position, bool dynamic, const KitShapeDesc& shape, int actorGroup = 0)
{
    KitActorDesc desc;
    desc.globalPose = {position, {0, 0, 0, 1}};
    desc.dynamic = dynamic;
    desc.group = actorGroup;
    desc.shapes.push_back(shape);
    return desc;
}

// A scene with gravity and the report sets the engine uses: groups 0, 1, 2 ask for nothing,
// start and end, and start, end and touch; a pair asks for the union.
class PhysicsKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sdk = KitSdk::Create();
        ASSERT_NE(nullptr, m_Sdk);
        m_Scene = m_Sdk->CreateScene();
        m_Scene->SetGravity({0, -9.81f, 0});
        // The loop below stores the bitwise union for both orders of a pair. Groups 0 and 1 give 0
        // | 6 = 6, start and end; groups 0 and 2 give 0 | 14 = 14, which adds touch; groups 0 and
        // 0 stay silent.
        const uint32_t sets[3] = {0, 6, 14};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                m_Scene->SetActorGroupPairFlags(a, b, sets[a] | sets[b]);
        // The recorders are fixture members, so they outlive the scene that points to them:
        // TearDown releases the scene before the members are destroyed.
        m_Scene->SetContactReport(&m_Contacts);
        m_Scene->SetTriggerReport(&m_Triggers);
    }
    void TearDown() override
    {
        // The scene was made by the SDK and has to go first, while the SDK that releases it still
        // exists.
        m_Sdk->ReleaseScene(m_Scene);
        m_Sdk->Release();
    }
    // A static cube of half size 1 centred at y = -1, so its top face lies at y = 0 and spans -1
    // to 1 in x and z. The parameter is the shape group; the actor group stays 0, so the other
    // actor's group alone decides what is reported.
    KitActor* Ground(int group = 0)
    {
        return m_Scene->CreateActor(Actor({0, -1, 0}, false, Box(1.0f, group)));
    }
    // Advances by 0.02 s a step, the length the expected numbers rest on: 50 steps are one second.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Scene->Simulate(0.02f);
    }
    // Picks the event masks of the reports in which the actor is on either side, in the order they
    // arrived, since a pair may list its actors either way round.
    std::vector<uint32_t> EventsOf(const KitActor* actor) const
    {
        std::vector<uint32_t> events;
        for (const RecordedContact& report : m_Contacts.reports)
        {
            if (report.actors[0] == actor || report.actors[1] == actor)
                events.push_back(report.events);
        }
        return events;
    }

    KitSdk* m_Sdk = nullptr;
    KitScene* m_Scene = nullptr;
    RecordingContacts m_Contacts;
    RecordingTriggers m_Triggers;
};

TEST_F(PhysicsKitTest, ContactEventsFollowTheActorGroups)
{
    struct Case
    {
        int group;
        bool stays;   // touch reports while resting
        bool reports; // anything at all
    };
    // The ground is in actor group 0, so the box's group gives the pair flags 0, 6 and 14 in turn.
    const Case cases[] = {{0, false, false}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.group);
        m_Contacts.reports.clear();
        KitActor* ground = Ground();
        // The box's lower face starts at 0.45 - 0.5 = -0.05, slightly inside the ground, so
        // contact begins at once instead of after a fall.
        KitActor* box = m_Scene->CreateActor(Actor({0, 0.45f, 0}, true, Box(0.5f), c.group));
        Steps(50);
        // Lifting the box far off the ground breaks the contact, and the single step after it
        // delivers the end report. Clearing the velocity keeps earlier motion out of that step.
        box->SetGlobalPose({{0, 10, 0}, {0, 0, 0, 1}});
        box->SetLinearVelocity({0, 0, 0});
        Steps(1);
        const std::vector<uint32_t> events = EventsOf(box);
        if (!c.reports)
        {
            EXPECT_TRUE(events.empty());
        }
        else
        {
            ASSERT_GE(events.size(), 2u);
            // The first report of a pair that asks for touch carries start and touch together, so
            // it does not count among the pure touch reports below.
            EXPECT_EQ(static_cast<uint32_t>(kKitContactStartTouch) | (c.stays ? static_cast<uint32_t>(kKitContactTouch) : 0u), events.front());
            EXPECT_EQ(static_cast<uint32_t>(kKitContactEndTouch), events.back());
            const size_t stays = std::count(events.begin(), events.end(), static_cast<uint32_t>(kKitContactTouch));
            // All reports but the first and the last must be plain touches. With touch on, 50
            // resting steps give well over 40 reports; with start and end alone there are exactly
            // two, so a contact that flickered would fail here.
            EXPECT_EQ(c.stays ? events.size() - 2 : 0u, stays);
            EXPECT_EQ(c.stays, events.size() > 40u);
            // Points of the first report: the normal points from the ground up to the box.
            const RecordedContact& first = m_Contacts.reports.front();
            ASSERT_FALSE(first.points.empty());
            // The normal points towards actors[0]. It is up when the box comes first and down when
            // the ground does, so the sign makes both orders comparable.
            const float sign = first.actors[0] == box ? 1.0f : -1.0f;
            EXPECT_NEAR(1.0f, sign * first.points[0].normal.y, 1e-3f);
        }
        m_Scene->ReleaseActor(box);
        m_Scene->ReleaseActor(ground);
        // Steps once with both actors gone, so that anything their release left pending arrives
        // now and is cleared at the top of the next case.
        Steps(1);
    }
}

TEST_F(PhysicsKitTest, ATriggerCrossedByAFallingBoxReportsEnterStayLeave)
{
    KitShapeDesc zone = Box(1.0f);
    zone.flags = kKitShapeTrigger;
    KitActor* trigger = m_Scene->CreateActor(Actor({0, 0, 0}, false, zone));
    KitActor* box = m_Scene->CreateActor(Actor({0, 3, 0}, true, Box(0.25f)));
    // Two seconds of free fall cover about 19.6 units, taking the box from y = 3 to about -16.6,
    // well past the zone between -1 and 1. Had the trigger pushed back, the position check would
    // fail.
    Steps(100);
    ASSERT_LT(box->GetGlobalPose().position.y, -3.0f);
    ASSERT_GE(m_Triggers.reports.size(), 3u);
    EXPECT_EQ(kKitTriggerOnEnter, m_Triggers.reports.front().status);
    EXPECT_EQ(kKitTriggerOnLeave, m_Triggers.reports.back().status);
    // The bound i + 1 < size leaves out the last report, the leave, just as starting at 1 leaves
    // out the enter.
    for (size_t i = 1; i + 1 < m_Triggers.reports.size(); ++i)
        EXPECT_EQ(kKitTriggerOnStay, m_Triggers.reports[i].status);
    EXPECT_EQ(trigger->GetShape(0), m_Triggers.reports.front().trigger);
    EXPECT_EQ(box->GetShape(0), m_Triggers.reports.front().other);
    EXPECT_TRUE(m_Contacts.reports.empty());
}

// A level unloading releases a shape inside a trigger and then the trigger before the next step:
// the leave queued for the trigger goes with it; one whose other shape went reports without it.
TEST_F(PhysicsKitTest, ALeaveQueuedForAReleasedTriggerIsDropped)
{
    KitShapeDesc zone = Box(1.0f);
    zone.flags = kKitShapeTrigger;
    for (bool releaseTrigger : {true, false})
    {
        SCOPED_TRACE(releaseTrigger);
        KitActor* trigger = m_Scene->CreateActor(Actor({0, 0, 0}, false, zone));
        KitActor* box = m_Scene->CreateActor(Actor({0, 0, 0}, true, Box(0.25f)));
        // Lets the box enter the zone. After two steps it has fallen only about a centimetre and
        // is still well inside, so the release below is what causes the leave.
        Steps(2);
        m_Triggers.reports.clear();
        m_Scene->ReleaseActor(box);
        if (releaseTrigger)
            m_Scene->ReleaseActor(trigger);
        Steps(1);
        if (releaseTrigger)
        {
            EXPECT_TRUE(m_Triggers.reports.empty());
        }
        else
        {
            // Exactly one report: the leave still reaches the trigger that exists, but the
            // released shape is given as null, so a report handler must accept a null other.
            ASSERT_EQ(1u, m_Triggers.reports.size());
            EXPECT_EQ(kKitTriggerOnLeave, m_Triggers.reports[0].status);
            EXPECT_EQ(nullptr, m_Triggers.reports[0].other);
            m_Scene->ReleaseActor(trigger);
            Steps(1);
        }
    }
}

TEST_F(PhysicsKitTest, GroupCollisionFlagsFilterEveryShapePair)
{
    // Turns off shape group 3 against group 5, the ground's. Group 4 keeps colliding with the
    // ground and serves as the control.
    m_Scene->SetGroupCollisionFlag(3, 5, false);
    Ground(5);
    KitActor* single = m_Scene->CreateActor(Actor({-0.5f, 1, 0}, true, Box(0.2f, 3)));
    // A compound: Bullet filters per object, the kit per child shape.
    KitActorDesc compoundDesc = Actor({0.5f, 1, 0}, true, Box(0.2f, 3));
    compoundDesc.shapes.push_back(Box(0.2f, 3));
    compoundDesc.shapes.back().localPose.position = {0.3f, 0, 0};
    KitActor* compound = m_Scene->CreateActor(compoundDesc);
    // Set at z = 0.6 so that it lands on the ground without touching the other two bodies.
    KitActor* resting = m_Scene->CreateActor(Actor({0, 1, 0.6f}, true, Box(0.2f, 4)));
    // In 1.2 s a free body falls about 7 units, from y = 1 to about -6, so the limit of -2 clearly
    // separates falling through from resting at the half size, 0.2.
    Steps(60);
    EXPECT_LT(single->GetGlobalPose().position.y, -2.0f);
    EXPECT_LT(compound->GetGlobalPose().position.y, -2.0f);
    EXPECT_NEAR(0.2f, resting->GetGlobalPose().position.y, 0.05f);
    EXPECT_TRUE(m_Scene->GetGroupCollisionFlag(3, 4));
    // Asked in the reverse order of the call that set it: the flag belongs to the unordered pair.
    EXPECT_FALSE(m_Scene->GetGroupCollisionFlag(5, 3));
}

TEST_F(PhysicsKitTest, IgnoredShapePairsPassThrough)
{
    KitActor* ground = Ground();
    KitActor* box = m_Scene->CreateActor(Actor({0, 1, 0}, true, Box(0.2f)));
    m_Scene->SetShapePairIgnored(ground->GetShape(0), box->GetShape(0), true);
    Steps(60);
    EXPECT_LT(box->GetGlobalPose().position.y, -2.0f);
}

TEST_F(PhysicsKitTest, AShapeReleasedWhileTouchingEndsWithItsDeletedFlag)
{
    KitActor* ground = Ground();
    KitActorDesc desc = Actor({0, 0.2f, 0}, true, Box(0.2f), 1);
    desc.shapes.push_back(Box(0.2f));
    // The second box spans 0.8 to 1.2 in x while the ground ends at 1, so both child shapes touch
    // it.
    desc.shapes.back().localPose.position = {1.0f, 0, 0};
    KitActor* box = m_Scene->CreateActor(desc);
    Steps(20);
    ASSERT_FALSE(EventsOf(box).empty());
    m_Contacts.reports.clear();
    // Both sides of the contact vanish before the next step: one child shape first, then the whole
    // ground actor. The ends must still be delivered, without reading the released objects.
    box->ReleaseShape(box->GetShape(1));
    m_Scene->ReleaseActor(ground);
    Steps(1);
    ASSERT_FALSE(m_Contacts.reports.empty());
    bool deletedSeen = false;
    for (const RecordedContact& report : m_Contacts.reports)
    {
        EXPECT_EQ(static_cast<uint32_t>(kKitContactEndTouch), report.events);
        // Either flag will do, because the order of the two shapes in a pair is not fixed by the
        // test.
        for (const KitContactPoint& point : report.points)
            deletedSeen |= (point.shapeFlags & (kKitShape0Deleted | kKitShape1Deleted)) != 0;
    }
    EXPECT_TRUE(deletedSeen);
}

// A trigger switch queues the actor for the next flush; releasing it in the same frame must drop
// it from that queue, whether a step or a query flushes next.
TEST_F(PhysicsKitTest, AnActorReleasedAfterATriggerSwitchIsNotFlushedLater)
{
    // The first case lets the step do the flush and the second leaves it to the raycast, so both
    // routes meet the queue after the release.
    for (const bool stepNext : {true, false})
    {
        SCOPED_TRACE(stepNext ? "step" : "query");
        KitActor* ground = Ground();
        KitActor* box = m_Scene->CreateActor(Actor({0, 2, 0}, true, Box(0.5f)));
        ASSERT_NE(nullptr, box);
        KitShape* shape = box->GetShape(0);
        shape->SetFlags(shape->GetFlags() | kKitShapeTrigger);
        m_Scene->ReleaseActor(box);
        KitRaycastHit hit;
        if (stepNext)
            Steps(1);
        // The ray starts at y = 5 and goes down. A leftover box would be met at its top, y = 2.5,
        // while the ground is met at y = 0.
        EXPECT_NE(nullptr, m_Scene->RaycastClosest({0, 5, 0}, {0, -1, 0}, 0xFFFFFFFFu, 10.0f, hit));
        EXPECT_NEAR(0.0f, hit.worldImpact.y, 1e-3f) << "the ground is hit, not the released box";
        m_Scene->ReleaseActor(ground);
    }
}

TEST_F(PhysicsKitTest, ForceModesActAtOnceOrOverTheStep)
{
    m_Scene->SetGravity({0, 0, 0});
    KitActorDesc desc = Actor({0, 0, 0}, true, Box(0.5f));
    desc.mass = 2.0f;
    KitActor* body = m_Scene->CreateActor(desc);
    struct Case
    {
        int mode;
        float atOnce;    // x velocity before the step
        float afterStep; // after one step of 0.02 s
    };
    // Force 4 along x on mass 2.
    const Case cases[] = {{kKitForce, 0.0f, 0.04f},        {kKitImpulse, 2.0f, 2.0f},
                          {kKitVelocityChange, 4.0f, 4.0f}, {kKitSmoothImpulse, 0.0f, 2.0f},
                          {kKitAcceleration, 0.0f, 0.08f}};
    // The body is reused, so its velocity is reset in each case. For force 4 and mass 2, a force
    // gives 4 / 2 * 0.02 = 0.04, an acceleration ignores the mass and gives 4 * 0.02 = 0.08, an
    // impulse gives 4 / 2 = 2 and a velocity change gives 4. The smooth impulse ends at the same 2
    // but shows nothing until the step.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        body->SetLinearVelocity({0, 0, 0});
        body->AddForce({4, 0, 0}, c.mode);
        EXPECT_NEAR(c.atOnce, body->GetLinearVelocity().x, 1e-4f);
        Steps(1);
        EXPECT_NEAR(c.afterStep, body->GetLinearVelocity().x, 1e-3f);
    }
}

TEST_F(PhysicsKitTest, AKinematicMoveIsReachedInTheNextStepWithTheImpliedVelocity)
{
    KitActorDesc desc = Actor({0, 0, 0}, true, Box(0.5f));
    desc.kinematic = true;
    KitActor* body = m_Scene->CreateActor(desc);
    body->MoveGlobalPose({{1, 0, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(0.0f, body->GetGlobalPose().position.x);
    // A step of zero length must neither carry out the move nor discard it: the target is still
    // pending for the real step below.
    m_Scene->Simulate(0.0f);
    EXPECT_EQ(0.0f, body->GetGlobalPose().position.x);
    Steps(1);
    EXPECT_NEAR(1.0f, body->GetGlobalPose().position.x, 1e-5f);
    // The implied velocity is the distance over the step length, 1 / 0.02 = 50.
    EXPECT_NEAR(50.0f, body->GetLinearVelocity().x, 1e-2f);
}

// A kinematic body driven by moves meets a resting one: the contact carries the speed the moves
// gave it (what a hurdle knocked by a leg reads), not the zero of a body without mass.
TEST_F(PhysicsKitTest, AContactOfAKinematicBodyCarriesTheVelocityOfItsMoves)
{
    m_Scene->SetGravity({0, 0, 0});
    KitActorDesc desc = Actor({-2, 0, 0}, true, Box(0.5f), 1);
    desc.kinematic = true;
    KitActor* mover = m_Scene->CreateActor(desc);
    KitActor* resting = m_Scene->CreateActor(Actor({0, 0, 0}, true, Box(0.5f), 1));
    float x = -2.0f;
    // The facing sides start 1 unit apart and close by 0.06 a step, so contact comes after about
    // 17 steps; 40 is a limit that keeps a failure from looping forever. Stopping at the first
    // report matters, as the resting body gains speed once it is pushed.
    for (int step = 0; step < 40 && m_Contacts.reports.empty(); ++step)
    {
        x += 3.0f * 0.02f;
        mover->MoveGlobalPose({{x, 0, 0}, {0, 0, 0, 1}});
        Steps(1);
    }
    ASSERT_FALSE(m_Contacts.reports.empty());
    const RecordedContact& first = m_Contacts.reports.front();
    const int side = first.actors[0] == mover ? 0 : 1;
    ASSERT_EQ(resting, first.actors[1 - side]);
    EXPECT_NEAR(3.0f, first.velocities[side].x, 0.05f);
    EXPECT_NEAR(0.0f, first.velocities[1 - side].x, 0.05f);
}

// Kinematic by creation or by switch, each mover's first contact carries the speed of its moves,
// also after another kinematic body left before them; turned back and released, they leave the
// steps for good.
TEST_F(PhysicsKitTest, BodiesSwitchedToAndFromKinematicReportTheirMovesOnlyWhileKinematic)
{
    m_Scene->SetGravity({0, 0, 0});
    KitActorDesc kinematic = Actor({0, 0, 10}, true, Box(0.5f), 1);
    kinematic.kinematic = true;
    // Created first and released before any step, so the movers that follow must keep their own
    // velocities when an earlier kinematic body is taken away.
    KitActor* leaving = m_Scene->CreateActor(kinematic);
    KitActor* switched = m_Scene->CreateActor(Actor({-2, 0, 0}, true, Box(0.5f), 1));
    switched->SetKinematic(true);
    kinematic.globalPose.position = {-2, 0, 5};
    KitActor* made = m_Scene->CreateActor(kinematic);
    m_Scene->ReleaseActor(leaving);
    KitActor* restingA = m_Scene->CreateActor(Actor({0, 0, 0}, true, Box(0.5f), 1));
    KitActor* restingB = m_Scene->CreateActor(Actor({0, 0, 5}, true, Box(0.5f), 1));
    std::map<const KitActor*, float> firstSpeed;
    float x = -2.0f;
    // The loop stops once one pair is recorded, since a pair adds two actors. Both movers start at
    // x = -2 and advance equally, so the two lanes, at z = 0 and z = 5, meet their resting bodies
    // in the same step.
    for (int step = 0; step < 40 && firstSpeed.size() < 2; ++step)
    {
        x += 3.0f * 0.02f;
        switched->MoveGlobalPose({{x, 0, 0}, {0, 0, 0, 1}});
        made->MoveGlobalPose({{x, 0, 5}, {0, 0, 0, 1}});
        Steps(1);
        for (const RecordedContact& report : m_Contacts.reports)
            for (int side = 0; side < 2; ++side)
                firstSpeed.emplace(report.actors[side], report.velocities[side].x);
    }
    // The map keeps the speed of an actor's first report, because emplace leaves an existing entry
    // alone. Indexing an actor that was never reported yields 0, so a mover without a contact
    // fails the check for 3.
    EXPECT_NEAR(3.0f, firstSpeed[switched], 0.05f);
    EXPECT_NEAR(3.0f, firstSpeed[made], 0.05f);
    EXPECT_NEAR(0.0f, firstSpeed[restingA], 0.05f);
    EXPECT_NEAR(0.0f, firstSpeed[restingB], 0.05f);

    // Moving again, the switched body meets with its own velocity.
    switched->SetKinematic(false);
    EXPECT_FALSE(switched->IsKinematic());
    // Sends the body away from the one it hit, so the velocity after the step is its own and not
    // the result of a push.
    switched->SetLinearVelocity({-1, 0, 0});
    Steps(1);
    EXPECT_NEAR(-1.0f, switched->GetLinearVelocity().x, 0.05f);
    m_Scene->ReleaseActor(made);
    m_Scene->ReleaseActor(switched);
    Steps(2);
    // The two resting bodies remain. The steps before this run after both movers were released, so
    // a stale entry for either would be used there.
    EXPECT_EQ(2u, m_Scene->GetActorCount());
}

TEST_F(PhysicsKitTest, TheSolverIterationCountIsTheAwakeActorsLargest)
{
    KitActorDesc desc = Actor({0, 0, 0}, true, Box(0.5f));
    desc.solverIterationCount = 9;
    m_Scene->CreateActor(desc);
    desc.globalPose.position = {5, 0, 0};
    desc.solverIterationCount = 3;
    m_Scene->CreateActor(desc);
    // Both bodies are new and awake, with counts 9 and 3, so the step must use 9.
    Steps(1);
    EXPECT_EQ(9, m_Scene->GetLastSolverIterationCount());
}

TEST_F(PhysicsKitTest, ZeroLengthStepsMoveNothing)
{
    KitActor* box = m_Scene->CreateActor(Actor({0, 5, 0}, true, Box(0.5f)));
    m_Scene->Simulate(0.0f);
    EXPECT_EQ(5.0f, box->GetGlobalPose().position.y);
}

TEST_F(PhysicsKitTest, ContinuousDetectionActsOnlyWhileTheSdkSwitchIsOn)
{
    // A ball with a skeleton shot at 300 m/s towards a wall 4 cm thick: one step of 0.02 s moves it
    // 6 m, through the wall unless continuous detection stops it there.
    m_Scene->SetGravity({0, 0, 0});
    KitShapeDesc wall;
    wall.type = kKitShapeBox;
    wall.halfExtents = {0.02f, 2.0f, 2.0f};
    m_Scene->CreateActor(Actor({5, 0, 0}, false, wall));
    const float r = 0.2f;
    const float points[] = {r, 0, 0, -r, 0, 0, 0, r, 0, 0, 0, r};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
    // The skeleton is a small tetrahedron of four points within 0.2 of the centre, inside the
    // ball's radius of 0.25. The ball's description shares it between both shots, so it is
    // released after the last of them.
    KitCCDSkeleton* skeleton = m_Sdk->CreateCCDSkeleton(points, 4, triangles, 4);
    ASSERT_NE(nullptr, skeleton);
    KitShapeDesc ball;
    ball.type = kKitShapeSphere;
    ball.radius = 0.25f;
    ball.ccdSkeleton = skeleton;

    EXPECT_EQ(0.0f, m_Sdk->GetParameter(kKitContinuousCollision));
    for (const float on : {0.0f, 1.0f})
    {
        SCOPED_TRACE(on);
        KitActor* shot = m_Scene->CreateActor(Actor({0, 0, 0}, true, ball));
        m_Sdk->SetParameter(kKitContinuousCollision, on); // reaches bodies that exist
        shot->SetLinearVelocity({300, 0, 0});
        Steps(1);
        // Unhindered, the ball ends at x = 6, beyond the wall at 5. With the switch on it must
        // stay on the near side.
        if (on != 0.0f)
            EXPECT_LT(shot->GetGlobalPose().position.x, 5.0f);
        else
            EXPECT_GT(shot->GetGlobalPose().position.x, 5.5f);
        m_Scene->ReleaseActor(shot);
    }
    m_Sdk->ReleaseCCDSkeleton(skeleton);
}

TEST_F(PhysicsKitTest, RaycastsFilterByMaskDistanceAndFlags)
{
    // The near box is in shape group 8 and the far one in group 2; a query mask has one bit per
    // shape group, so 1u << 2 sees through the near box.
    KitActor* near = m_Scene->CreateActor(Actor({0, 0, 5}, false, Box(0.5f, 8)));
    KitShapeDesc farShape = Box(0.5f, 2);
    KitActor* far = m_Scene->CreateActor(Actor({0, 0, 100000}, false, farShape));
    const KitVec3 origin = {0, 0, 0}, forward = {0, 0, 1};
    KitRaycastHit hit;
    // The length is the largest finite float, meaning no practical limit. The arithmetic inside
    // must cope with it without overflowing into a miss.
    EXPECT_EQ(near->GetShape(0), m_Scene->RaycastClosest(origin, forward, 0xFFFFFFFFu, 3.4028235e38f, hit));
    EXPECT_NEAR(4.5f, hit.distance, 1e-3f);
    EXPECT_NEAR(-1.0f, hit.worldNormal.z, 1e-4f);
    EXPECT_EQ(nullptr, m_Scene->RaycastClosest(origin, forward, 0, 3.4028235e38f, hit));
    EXPECT_EQ(nullptr, m_Scene->RaycastClosest(origin, forward, 0xFFFFFFFFu, 0.0f, hit));
    // The near face is at 5 - 0.5 = 4.5, just out of reach of a ray of length 4.
    EXPECT_EQ(nullptr, m_Scene->RaycastClosest(origin, forward, 0xFFFFFFFFu, 4.0f, hit));
    EXPECT_EQ(far->GetShape(0), m_Scene->RaycastClosest(origin, forward, 1u << 2, 3.4028235e38f, hit));
    // At this distance neighbouring floats are about 0.008 apart, hence the wider tolerance.
    EXPECT_NEAR(99999.5f, hit.distance, 0.1f);
    std::vector<KitRaycastHit> hits;
    EXPECT_EQ(2u, m_Scene->RaycastAll(origin, forward, 0xFFFFFFFFu, 3.4028235e38f, hits));
    EXPECT_TRUE(m_Scene->RaycastAny(origin, forward, 1u << 8, 10.0f));
    near->GetShape(0)->SetFlags(kKitShapeDisableRaycasting);
    EXPECT_FALSE(m_Scene->RaycastAny(origin, forward, 1u << 8, 10.0f));
}

TEST_F(PhysicsKitTest, QueriesSeeShapesMadeOrMovedSinceTheLastStep)
{
    KitActor* box = m_Scene->CreateActor(Actor({0, 0, 5}, true, Box(0.5f)));
    const KitVec3 origin = {0, 0, 0}, forward = {0, 0, 1};
    // No step is run in this test, so the queries themselves must take in the new, moved and added
    // shapes.
    EXPECT_TRUE(m_Scene->RaycastAny(origin, forward, 0xFFFFFFFFu, 10.0f));
    box->SetGlobalPose({{0, 50, 5}, {0, 0, 0, 1}});
    EXPECT_FALSE(m_Scene->RaycastAny(origin, forward, 0xFFFFFFFFu, 10.0f));
    KitShapeDesc extra = Box(0.5f);
    // The actor is now at y = 50, so a local offset of -50 puts the new shape back on the ray at y
    // = 0, z = 5.
    extra.localPose.position = {0, -50, 0};
    box->CreateShape(extra);
    EXPECT_TRUE(m_Scene->RaycastAny(origin, forward, 0xFFFFFFFFu, 10.0f));
}

TEST_F(PhysicsKitTest, CompoundChildrenAreFilteredInQueries)
{
    KitActorDesc desc = Actor({0, 0, 5}, false, Box(0.5f, 3));
    desc.shapes.push_back(Box(0.5f, 4));
    desc.shapes.back().localPose.position = {3, 0, 0};
    KitActor* actor = m_Scene->CreateActor(desc);
    KitRaycastHit hit;
    // This ray meets only the child in group 4's sibling, group 3, and must miss; the next one, 3
    // units along x, meets the child that the mask selects. A filter on the whole actor would get
    // the first wrong.
    EXPECT_EQ(nullptr, m_Scene->RaycastClosest({0, 0, 0}, {0, 0, 1}, 1u << 4, 100.0f, hit));
    EXPECT_EQ(actor->GetShape(1), m_Scene->RaycastClosest({3, 0, 0}, {0, 0, 1}, 1u << 4, 100.0f, hit));
    EXPECT_FALSE(m_Scene->CheckOverlapSphere({0, 0, 5}, 0.2f, 1u << 4));
    EXPECT_TRUE(m_Scene->CheckOverlapSphere({0, 0, 5}, 0.2f, 1u << 3));
}

TEST_F(PhysicsKitTest, TriangleMeshHitsCarryFaceIndexAndBarycentric)
{
    // Two triangles of the unit square in the z = 5 plane, facing the origin.
    const float vertices[] = {0, 0, 5, 1, 0, 5, 0, 1, 5, 1, 1, 5};
    const uint32_t indices[] = {0, 1, 2, 1, 3, 2};
    MemoryStream cooked;
    ASSERT_TRUE(CookTriangleMesh(vertices, 4, indices, 2, 0, cooked));
    KitTriangleMesh* mesh = m_Sdk->CreateTriangleMesh(cooked);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(2u, mesh->GetTriangleCount());
    KitShapeDesc shape;
    shape.type = kKitShapeTriangleMesh;
    shape.triangleMesh = mesh;
    KitActor* actor = m_Scene->CreateActor(Actor({0, 0, 0}, false, shape));
    KitRaycastHit hit;
    ASSERT_EQ(actor->GetShape(0), m_Scene->RaycastClosest({0.2f, 0.3f, 0}, {0, 0, 1}, 0xFFFFFFFFu, 100.0f, hit));
    EXPECT_EQ(0u, hit.faceIndex);
    EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
    EXPECT_NEAR(0.2f, hit.u, 1e-4f); // weight of vertex 1 (1, 0)
    EXPECT_NEAR(0.3f, hit.v, 1e-4f); // weight of vertex 2 (0, 1)
    // Here x + y = 1.7, past the diagonal where x + y = 1, so the point lies in the second
    // triangle.
    ASSERT_TRUE(m_Scene->RaycastClosest({0.9f, 0.8f, 0}, {0, 0, 1}, 0xFFFFFFFFu, 100.0f, hit));
    EXPECT_EQ(1u, hit.faceIndex);
    m_Scene->ReleaseActor(actor);
    // The shape held a reference to the mesh, and releasing the actor gives it back. The mesh is
    // released after that, when nothing uses it.
    EXPECT_EQ(0, mesh->GetReferenceCount());
    m_Sdk->ReleaseTriangleMesh(mesh);
}

TEST_F(PhysicsKitTest, CapsuleSweepsReportTheFractionOfTheMotion)
{
    KitActor* wall = m_Scene->CreateActor(Actor({0, 0, 10}, false, Box(0.5f)));
    m_Scene->CreateActor(Actor({0, 0, 20}, false, Box(0.5f)));
    KitSweepHit hits[4];
    const size_t one = m_Scene->LinearCapsuleSweep({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 0, 36}, kKitSweepStatics | kKitSweepDynamics,
                                                   0xFFFFFFFFu, hits, 4);
    ASSERT_EQ(1u, one);
    EXPECT_EQ(wall->GetShape(0), hits[0].shape);
    EXPECT_NEAR(0.25f, hits[0].t, 2e-3f); // the capsule's front travels 9 of the 36 units
    // With the all-hits flag the sweep goes on past the first wall and also returns the one at z =
    // 20, whose face lies 19 units ahead of the capsule's front.
    const size_t all = m_Scene->LinearCapsuleSweep({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 0, 36},
                                                   kKitSweepStatics | kKitSweepDynamics | kKitSweepAllHits, 0xFFFFFFFFu, hits, 4);
    EXPECT_EQ(2u, all);
    // Both walls are static, so a sweep that asks for dynamic actors alone finds nothing.
    EXPECT_EQ(0u, m_Scene->LinearCapsuleSweep({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 0, 36}, kKitSweepDynamics, 0xFFFFFFFFu,
                                              hits, 4));
}

TEST_F(PhysicsKitTest, SphereOverlapCandidatesComeFromBoundsTheExactTestFromTheShape)
{
    // A box turned 45 degrees about y: its bounds' corner is far from the box.
    KitActorDesc desc = Actor({0, 0, 0}, false, Box(1.0f));
    // The quaternion holds the sine and cosine of 22.5 degrees, half the turn. The bounds then
    // reach 1.414 along x and z, so the point (1.3, 1.3) is inside them, yet it lies 1.84 from the
    // centre towards a face that is only 1 away.
    desc.globalPose.rotation = {0, 0.38268343f, 0, 0.92387953f};
    KitActor* box = m_Scene->CreateActor(desc);
    const KitVec3 corner = {1.3f, 0, 1.3f};
    std::vector<KitShape*> candidates;
    m_Scene->OverlapSphereShapes(corner, 0.1f, 0xFFFFFFFFu, candidates);
    ASSERT_EQ(1u, candidates.size());
    EXPECT_FALSE(candidates[0]->CheckOverlapSphere(corner, 0.1f));
    EXPECT_FALSE(m_Scene->CheckOverlapSphere(corner, 0.1f, 0xFFFFFFFFu));
    // On the x axis the box's edge reaches 1.414, so a sphere at 1.3 does overlap the real shape.
    EXPECT_TRUE(box->GetShape(0)->CheckOverlapSphere({1.3f, 0, 0}, 0.1f));
    EXPECT_TRUE(m_Scene->CheckOverlapCapsule({1.3f, 0, -3}, {1.3f, 0, 3}, 0.1f, 0xFFFFFFFFu));
}

TEST(PhysicsKitCookingTest, CookedMeshesReadBackAndBadStreamsAreRefused)
{
    KitSdk* sdk = KitSdk::Create();
    const float cube[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0.5f, 0.5f, 0.5f};
    MemoryStream hull;
    ASSERT_TRUE(CookConvexMesh(cube, 9, nullptr, 0, kKitCookComputeConvex, hull));
    KitConvexMesh* convex = sdk->CreateConvexMesh(hull);
    ASSERT_NE(nullptr, convex);
    EXPECT_EQ(8u, convex->GetVertices().size()); // the inner point is not on the hull
    EXPECT_EQ(36u, convex->GetIndices().size()); // six faces, two triangles each
    sdk->ReleaseConvexMesh(convex);

    const uint32_t triangle[] = {0, 1, 2};
    MemoryStream flipped;
    ASSERT_TRUE(CookTriangleMesh(cube, 3, triangle, 1, kKitCookFlipNormals, flipped));
    KitTriangleMesh* mesh = sdk->CreateTriangleMesh(flipped);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 1}), mesh->GetIndices());
    sdk->ReleaseTriangleMesh(mesh);

    // Out-of-range indices are refused at cooking; truncated or foreign streams at creation.
    const uint32_t bad[] = {0, 1, 7};
    MemoryStream refused;
    EXPECT_FALSE(CookTriangleMesh(cube, 3, bad, 1, 0, refused));
    MemoryStream good;
    ASSERT_TRUE(CookTriangleMesh(cube, 3, triangle, 1, 0, good));
    // One byte short, so the header is intact and the data runs out at the very end.
    MemoryStream truncated(good.GetBuffer(), good.GetWritePosition() - 1);
    EXPECT_EQ(nullptr, sdk->CreateTriangleMesh(truncated));
    // A complete triangle mesh stream offered as a convex mesh: the kind of mesh must be checked,
    // not just the length.
    MemoryStream foreign(good.GetBuffer(), good.GetWritePosition());
    EXPECT_EQ(nullptr, sdk->CreateConvexMesh(foreign));
    std::vector<uint8_t> corrupt(good.GetBuffer(), good.GetBuffer() + good.GetWritePosition());
    // The count was 3; setting the lowest and highest of its four little-endian bytes makes it
    // 0x7F0000FF, over two billion. It must be refused before memory is sized or data read by it.
    corrupt[8] = 0xFF; // vertex count far beyond the data
    corrupt[11] = 0x7F;
    MemoryStream huge(corrupt.data(), static_cast<uint32_t>(corrupt.size()));
    EXPECT_EQ(nullptr, sdk->CreateTriangleMesh(huge));
    sdk->Release();
}

TEST(PhysicsKitCookingTest, AForcedStartFailureGivesNoSdk)
{
    KitSdk::ForceStartFailure(true);
    EXPECT_EQ(nullptr, KitSdk::Create());
    // The switch is static and outlasts the test, so it has to be turned off again or later SDK
    // creations would fail too.
    KitSdk::ForceStartFailure(false);
    KitSdk* sdk = KitSdk::Create();
    EXPECT_NE(nullptr, sdk);
    sdk->Release();
}
} // namespace
