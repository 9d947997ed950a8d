/*
 * Checks a simulated body through its public calls and through the kit actor and shapes behind it.
 * Most tests build objects with the fixture, change settings and read the result back at once;
 * those about integration, resting contact or kinematic targets need Step() first, since the kit
 * works these out only while stepping. Several compare shape or actor pointers, because a body
 * that changes its settings or active state may hand its colliders new shapes, so shapes are
 * fetched again after such a change. Kit refusals are checked by capturing the log and comparing
 * the whole message list.
 */
#include "Runtime/Dynamics/Rigidbody.h"
#include "External/physicskit/MemoryStream.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Math/Ray.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
class RigidbodyTest : public DynamicsTest
{
protected:
    // A body with a unit box, in the air, no gravity unless asked.
    Rigidbody& FreeBox(const Vector3f& position = Vector3f(0, 10, 0), bool gravity = false)
    {
        GameObject& gameObject = Make("Body", {"Rigidbody", "BoxCollider"}, position);
        Rigidbody& body = BodyOf(gameObject);
        // Set in both cases, so a test never depends on the gravity setting a new body starts
        // with.
        body.SetUseGravity(gravity);
        return body;
    }
};
} // namespace

// 255 has bits 0 to 7 set; masking with 126 drops bits 0 and 7. Clearing the rotation bits (112)
// leaves 126 - 112 = 14, the position bits, and setting them again gives 14 | 112 = 126, so the
// position bits survive both calls.
TEST_F(RigidbodyTest, ConstraintsKeepOnlyTheSixAxisBitsAndFreezeRotationAddsOrKeeps)
{
    Rigidbody& body = FreeBox();
    body.SetConstraints(255);
    EXPECT_EQ(126, body.GetConstraints());
    body.SetFreezeRotation(false);
    EXPECT_EQ(14, body.GetConstraints());
    EXPECT_FALSE(body.GetFreezeRotation());
    body.SetFreezeRotation(true);
    EXPECT_EQ(126, body.GetConstraints());
    EXPECT_TRUE(body.GetFreezeRotation());
}

TEST_F(RigidbodyTest, WakeCounterIsOneStepBelowFourTenths)
{
    uint32_t bits;
    // The bits are compared because 0.4f is 0x3ECCCCCD, a single unit higher, and a tolerant float
    // comparison would accept either value. memcpy reads them without breaking the aliasing rules.
    std::memcpy(&bits, &Rigidbody::kWakeCounter, sizeof(bits));
    EXPECT_EQ(0x3ECCCCCCu, bits);
}

TEST_F(RigidbodyTest, OnlyTriggerOrRaycastShapesLeaveTheStoredMassAtTheOriginWithUnitInertia)
{
    GameObject& gameObject = Make("Body", {"Rigidbody", "SphereCollider"}, Vector3f(0, 5, 0));
    ColliderOf<SphereCollider>(gameObject).SetCenter(Vector3f(1, 0, 0));
    Rigidbody& body = BodyOf(gameObject);
    body.SetMass(3.0f);
    // The offset sphere pulls the centre to x = 1 first, so the zero expected after the trigger
    // switch shows a real recomputation and not a value that was there from the start.
    EXPECT_NEAR(1.0f, body.GetCenterOfMass().x, 1e-5f);
    ColliderOf<SphereCollider>(gameObject).SetIsTrigger(true);
    EXPECT_FLOAT_EQ(3.0f, body.GetMass());
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetCenterOfMass());
    EXPECT_EQ(Vector3f(1, 1, 1), body.GetInertiaTensor());
    // Falling back to the default centre and inertia is still automatic mass; only an explicit
    // centre, inertia or inertia rotation clears the flag.
    EXPECT_TRUE(body.HasAutomaticMassProperties());
}

TEST_F(RigidbodyTest, AnExplicitCentreEndsAutomaticMassForGood)
{
    Rigidbody& body = FreeBox();
    body.SetCenterOfMass(Vector3f(0, 0.25f, 0));
    // Changing the mass after the centre is the point of the test: the new mass must be taken
    // without the centre being worked out from the box again.
    body.SetMass(5.0f);
    EXPECT_FALSE(body.HasAutomaticMassProperties());
    EXPECT_FLOAT_EQ(5.0f, body.GetMass());
    EXPECT_NEAR(0.25f, body.GetCenterOfMass().y, 1e-5f);
}

// The order matters: the body must still be asleep after gravity is switched off, or the final
// check could not show that switching it on did the waking.
TEST_F(RigidbodyTest, GravityOnWakesASleeperGravityOffDoesNot)
{
    Rigidbody& body = FreeBox();
    body.Sleep();
    ASSERT_TRUE(body.IsSleeping());
    body.SetUseGravity(false);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_FALSE(body.GetUseGravity());
    body.SetUseGravity(true);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_TRUE(body.GetUseGravity());
}

TEST_F(RigidbodyTest, ForcesFollowTheirModes)
{
    // Velocity change acts at once whatever the mass.
    Rigidbody& quick = FreeBox(Vector3f(0, 10, 0));
    // With 7 kg an impulse of 1 would give only 1/7 m/s, so reading back exactly 1 tells the two
    // modes apart.
    quick.SetMass(7.0f);
    quick.AddForce(Vector3f(0, 1, 0), kKitVelocityChange);
    EXPECT_EQ(Vector3f(0, 1, 0), quick.GetVelocity());

    // A force over one step of 0.02 s: 1 N on 2 kg gives 0.01 m/s.
    Rigidbody& pushed = FreeBox(Vector3f(10, 10, 0));
    pushed.SetMass(2.0f);
    pushed.AddForce(Vector3f(0, 1, 0), kKitForce);
    // A continuous force becomes velocity only when the step integrates it, unlike the velocity
    // change above, which is read back without a step.
    Step();
    EXPECT_NEAR(0.01f, pushed.GetVelocity().y, 1e-5f);

    // Unknown modes change nothing; kinematic bodies ignore forces and stay asleep.
    Rigidbody& other = FreeBox(Vector3f(20, 10, 0));
    other.AddForce(Vector3f(0, 1, 0), 17);
    EXPECT_EQ(Vector3f(0, 0, 0), other.GetVelocity());
    other.SetIsKinematic(true);
    other.Sleep();
    other.AddForce(Vector3f(0, 100, 0), kKitImpulse);
    EXPECT_EQ(Vector3f(0, 0, 0), other.GetVelocity());
}

TEST_F(RigidbodyTest, ExplosionFallsOffToNothingAtItsRadius)
{
    struct Case
    {
        float radius;
        float expectedSpeed; // of a 1 kg body 2.5 units from the centre to its near face
    };
    // Radius 0 means no falloff, so the full 10 arrives. Otherwise the share is 1 - distance /
    // radius: at 2.5 it is 1 - 2.5 / 2.5 = 0, and at 5 it is 1 - 2.5 / 5 = 0.5, giving 5.
    const Case cases[] = {{0.0f, 10.0f}, {2.5f, 0.0f}, {5.0f, 5.0f}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // The box reaches 0.5 to each side of its centre, so placing it 3 units away puts its near
        // face 2.5 units from the explosion. The distance is measured to that face; measured to
        // the centre, the last two cases would give other speeds.
        Rigidbody& body = FreeBox(Vector3f(x + 3.0f, 10, 0));
        body.AddExplosionForce(10.0f, Vector3f(x, 10, 0), c.radius, 0.0f, kKitImpulse);
        EXPECT_NEAR(c.expectedSpeed, body.GetVelocity().x, 1e-4f) << c.radius;
        x += 100.0f;
    }
}

TEST_F(RigidbodyTest, SweepingAMeshShapeIsRefusedByTheKit)
{
    // A box sweeps and finds the ground; a body whose actor holds another shape kind does not.
    Make("Ground", {"BoxCollider"}, Vector3f(0, 0, 0));
    Rigidbody& body = FreeBox(Vector3f(0, 5, 0));
    RaycastHit hit;
    ASSERT_TRUE(body.SweepTest(Vector3f(0, -1, 0), 10.0f, hit));
    // The body's underside is at 5 - 0.5 = 4.5 and the top of the ground at 0.5, so the gap is 4.
    EXPECT_NEAR(4.0f, hit.distance, 0.05f);
    EXPECT_EQ(1u, body.SweepTestAll(Vector3f(0, -1, 0), 10.0f).size());

    KitTriangleMesh* mesh = nullptr;
    {
        const float points[] = {-1, 0, -1, 1, 0, -1, 0, 0, 1};
        const uint32_t triangles[] = {0, 1, 2};
        MemoryStream stream;
        ASSERT_TRUE(CookTriangleMesh(points, 3, triangles, 1, 0, stream));
        // The mesh is built while the stream that holds the cooked data is still in scope.
        mesh = GetPhysicsSDK()->CreateTriangleMesh(stream);
    }
    KitShapeDesc desc;
    desc.type = kKitShapeTriangleMesh;
    desc.triangleMesh = mesh;
    KitShape* shape = body.GetActor()->CreateShape(desc);
    // Capturing begins after the mesh shape is in place, so the list compared below holds just
    // what the sweep logs.
    LogCapture log;
    EXPECT_FALSE(body.SweepTest(Vector3f(0, -1, 0), 10.0f, hit));
    EXPECT_EQ(std::vector<std::string>{"Actor::linearSweep: only spheres, boxes and capsules are supported for actor sweeps!"},
              log.Take());
    // The shape goes before the mesh it was created from, so no live shape is left pointing at a
    // released mesh.
    body.GetActor()->ReleaseShape(shape);
    GetPhysicsSDK()->ReleaseTriangleMesh(mesh);
}

TEST_F(RigidbodyTest, DensityOfZeroIsRefusedByTheKit)
{
    Rigidbody& body = FreeBox();
    LogCapture log;
    body.SetDensity(0.0f);
    EXPECT_EQ(std::vector<std::string>{"Actor::updateMassFromShapes: density or total mass must be nonzero!"},
              log.Take());
    body.SetDensity(2.0f);
    // Mass is density times volume: 2 * 1 = 2.
    EXPECT_FLOAT_EQ(2.0f, body.GetMass()); // a unit box
}

TEST_F(RigidbodyTest, AChildColliderSitsOnTheBodyUntilTheBodyIsDeactivated)
{
    GameObject& parent = Make("Parent", {"Rigidbody"}, Vector3f(0, 10, 0));
    TransformOf(parent).SetLocalScale(Vector3f(2, 2, 2));
    // The pose expected below is the plain difference of the two positions given to Make: (1, 12,
    // 0) - (0, 10, 0) = (1, 2, 0), although the parent is scaled by 2.
    GameObject& child = Make("Child", {"SphereCollider"}, Vector3f(1, 12, 0), &parent);
    SphereCollider& sphere = ColliderOf<SphereCollider>(child);
    Rigidbody& body = BodyOf(parent);
    ASSERT_TRUE(sphere.GetShape());
    EXPECT_EQ(body.GetActor(), sphere.GetShape()->GetActor());
    EXPECT_EQ(&body, sphere.GetRigidbody());
    // The offset in world units: scale does not enter the pose.
    const KitPose pose = sphere.GetShape()->GetLocalPose();
    EXPECT_NEAR(1.0f, pose.position.x, 1e-5f);
    EXPECT_NEAR(2.0f, pose.position.y, 1e-5f);

    parent.Deactivate(DeactivateMode::kByScript);
    ASSERT_TRUE(sphere.GetShape()) << "the child stays active";
    EXPECT_EQ(nullptr, sphere.GetRigidbody());
    // With no other body above it, the sphere goes over to a static actor instead of losing its
    // shape.
    EXPECT_FALSE(sphere.GetShape()->GetActor()->IsDynamic());
}

TEST_F(RigidbodyTest, ADeactivatedBodyKeepsItsVelocityAndComesBackToItsColliders)
{
    GameObject& gameObject = Make("Body", {"Rigidbody", "BoxCollider"}, Vector3f(0, 10, 0));
    Rigidbody& body = BodyOf(gameObject);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(1, 2, 3));
    gameObject.Deactivate(DeactivateMode::kByScript);
    EXPECT_FALSE(body.IsActorInMainScene());
    EXPECT_FALSE(body.IsInWriteBackList());
    // The box shares the deactivated object, so its shape is gone, unlike that of an active child,
    // which would attach elsewhere.
    EXPECT_EQ(nullptr, ColliderOf<BoxCollider>(gameObject).GetShape());
    gameObject.Activate();
    EXPECT_TRUE(body.IsActorInMainScene());
    EXPECT_TRUE(body.IsInWriteBackList());
    // Exact equality holds because gravity is off and no step runs between setting and reading the
    // velocity.
    EXPECT_EQ(Vector3f(1, 2, 3), body.GetVelocity());
    ASSERT_TRUE(ColliderOf<BoxCollider>(gameObject).GetShape());
    EXPECT_EQ(body.GetActor(), ColliderOf<BoxCollider>(gameObject).GetShape()->GetActor());
}

// The stored setting stays 1 throughout; the record itself exists only while the body is also
// active, and comes back without another call to SetInterpolation.
TEST_F(RigidbodyTest, InterpolationRecordFollowsTheSettingAndTheScene)
{
    GameObject& gameObject = Make("Body", {"Rigidbody"}, Vector3f(0, 10, 0));
    Rigidbody& body = BodyOf(gameObject);
    EXPECT_FALSE(body.HasInterpolationRecord());
    body.SetInterpolation(1);
    EXPECT_TRUE(body.HasInterpolationRecord());
    gameObject.Deactivate(DeactivateMode::kByScript);
    EXPECT_FALSE(body.HasInterpolationRecord());
    gameObject.Activate();
    EXPECT_TRUE(body.HasInterpolationRecord());
    EXPECT_EQ(1, body.GetInterpolation());
}

TEST_F(RigidbodyTest, SetPositionMarksTheTeleportMovePositionDoesNot)
{
    Rigidbody& body = FreeBox();
    body.SetInterpolation(1);
    Step();
    EXPECT_FALSE(body.IsTeleported());
    body.MovePosition(Vector3f(0, 20, 0));
    EXPECT_FALSE(body.IsTeleported());
    // No step is needed: the body is dynamic, so the move places it at once, and the mark alone
    // separates this call from SetPosition.
    EXPECT_EQ(Vector3f(0, 20, 0), body.GetPosition());
    body.SetPosition(Vector3f(0, 30, 0));
    EXPECT_TRUE(body.IsTeleported());
}

TEST_F(RigidbodyTest, AnAwakeBodyIgnoresItsTransformWhileTheManagerWritesBack)
{
    Rigidbody& body = FreeBox();
    Transform& transform = TransformOf(*body.GetGameObjectPtr());
    // With these messages off the manager is in the state it has during its own write-back, when a
    // pose coming from the body must not be fed back into it. The switch belongs to the manager,
    // so it is turned on again before the second half.
    m_Manager->SetColliderTransformMessages(false);
    transform.SetPosition(Vector3f(5, 5, 5));
    m_Manager->SetColliderTransformMessages(true);
    EXPECT_EQ(Vector3f(0, 10, 0), body.GetPosition());
    // The same position is set a second time, and it must still reach the body now that messages
    // are on.
    transform.SetPosition(Vector3f(5, 5, 5));
    EXPECT_EQ(Vector3f(5, 5, 5), body.GetPosition());
}

// The group on the actor is the highest level of contact message wanted: 2 with stay messages, 1
// with enter and exit alone, 0 with neither.
TEST_F(RigidbodyTest, ContactGroupFollowsTheSupportedMessages)
{
    Rigidbody& body = FreeBox();
    const int cases[][2] = {{Component::kWantsCollisionStay | Component::kWantsCollisionEnterExit, 2},
                            {Component::kWantsCollisionEnterExit, 1},
                            {0, 0}};
    for (const auto& c : cases)
    {
        body.SupportedMessagesDidChange(c[0]);
        EXPECT_EQ(c[1], body.GetActor()->GetGroup());
    }
}

TEST_F(RigidbodyTest, CollisionDetectionModeRebuildsOnlyOnChange)
{
    GameObject& gameObject = Make("Body", {"Rigidbody", "BoxCollider"}, Vector3f(0, 10, 0));
    Rigidbody& body = BodyOf(gameObject);
    BoxCollider& box = ColliderOf<BoxCollider>(gameObject);
    KitShape* before = box.GetShape();
    body.SetCollisionDetectionMode(0);
    // An unchanged pointer shows that setting the current mode again leaves the shape alone.
    EXPECT_EQ(before, box.GetShape());
    body.SetCollisionDetectionMode(2);
    // Fetched anew, since the mode change rebuilds the shape and the earlier pointer may be stale.
    ASSERT_TRUE(box.GetShape());
    EXPECT_TRUE(box.GetShape()->GetCCDSkeleton());
    EXPECT_TRUE(box.GetShape()->GetFlags() & kKitShapeDynamicDynamicCCD);
    EXPECT_EQ(2, body.GetCollisionDetectionMode());
}

TEST_F(RigidbodyTest, ASphereDroppedOnTheGroundComesToRestOnIt)
{
    GameObject& ground = Make("Ground", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    ColliderOf<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    GameObject& ball = Make("Ball", {"Rigidbody", "SphereCollider"}, Vector3f(0, 3, 0));
    for (int i = 0; i < 250; ++i)
        Step();
    // The ground is 1 high and centred at -0.5, so its top lies at 0 and a ball of radius 0.5
    // rests with its centre at 0.5. The 250 steps of 0.02 s make 5 s, enough to land and fall
    // asleep.
    EXPECT_NEAR(0.5f, TransformOf(ball).GetPosition().y, 0.03f);
    EXPECT_TRUE(BodyOf(ball).IsSleeping());
}

TEST_F(RigidbodyTest, ADestroyedBodyWithoutAnActorLeavesNoLinks)
{
    // Without a manager the kit makes no actor; the body still must not stay in any list.
    GameObject& gameObject = Make("Body", {"Rigidbody"}, Vector3f(0, 0, 0));
    Rigidbody& body = BodyOf(gameObject);
    body.SetInterpolation(1);
    ASSERT_TRUE(body.HasInterpolationRecord());
    // Takes the actor away while the body lives on, so both links have to be cut here and
    // destruction then runs without an actor.
    body.ReleaseActor(false);
    EXPECT_FALSE(body.HasInterpolationRecord());
    EXPECT_FALSE(body.IsInWriteBackList());
    DestroyObjectImmediate(&body);
    Step(); // would walk a freed entry
}

TEST_F(RigidbodyTest, AnAnimatedKinematicBodyReachesItsTargetInTheNextStepEvenThroughARebuild)
{
    Rigidbody& body = FreeBox(Vector3f(0, 0, 0));
    body.SetIsKinematic(true);
    Step();
    Transform& transform = TransformOf(*body.GetGameObjectPtr());
    // An animation that animates physics writes the pose and sends its change with bit 16: the
    // body keeps its pose and takes the new one as its target.
    transform.SetPositionSilently(Vector3f(0.2f, 0, 0));
    // The silent write and the message are separate so that the test can choose the change bits
    // itself.
    transform.SendTransformChanged(Transform::kPositionChanged | Transform::kAnimatedChanged);
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetPosition());
    // A rebuild of the body's shape in between keeps the target.
    ColliderOf<BoxCollider>(*body.GetGameObjectPtr()).SetSize(Vector3f(2, 1, 1));
    Step();
    EXPECT_NEAR(0.2f, body.GetPosition().x, 1e-5f);
    EXPECT_NEAR(10.0f, body.GetVelocity().x, 1e-3f); // 0.2 m in one step of 0.02 s
    EXPECT_EQ(Vector3f(0.2f, 0, 0), transform.GetPosition()); // nothing written back over it

    // Without bit 16 the body is placed at once.
    transform.SetPositionSilently(Vector3f(1, 0, 0));
    transform.SendTransformChanged(Transform::kPositionChanged);
    EXPECT_EQ(Vector3f(1, 0, 0), body.GetPosition());
}
