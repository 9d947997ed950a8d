/*
 * Checks the character controller by moving walkers against boxes in a kit scene, then reading
 * back collision flags, Transform positions and sent messages. The fixture installs a hit
 * converter that notes the collider of each hit in one list shared by the tests. That list
 * outlives a test, so SetUp empties it, and TearDown takes the converter out again. Boxes are
 * sized through the Transform's scale, so a face lies half the scale away from the position.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include "External/physicskit/KitJoints.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
std::vector<Component*>& ControllerHits()
{
    static std::vector<Component*> hits;
    return hits;
}

// The hit's native record stands in for the managed object scripts receive.
void* HitRecordItself(CharacterController&, const ControllerHitRecord& hit)
{
    ControllerHits().push_back(hit.collider);
    return nullptr;
}

// Runs inside Move, while the controller is still sending the hit, which is when an immediate
// destruction has to be refused.
void TryToDestroyTheController(Object* receiver, int, const MessageData&)
{
    DestroyObjectImmediate(receiver);
}

class CharacterControllerTest : public DynamicsTest
{
protected:
    void SetUp() override
    {
        DynamicsTest::SetUp();
        ControllerHits().clear();
        SetControllerHitConverter(&HitRecordItself);
    }
    void TearDown() override
    {
        SetControllerHitConverter(nullptr);
        DynamicsTest::TearDown();
    }
    CharacterController& Walker(const Vector3f& position)
    {
        return ColliderOf<CharacterController>(Make("Walker", {"CharacterController"}, position));
    }
    void Floor(const Vector3f& position, const Vector3f& scale)
    {
        GameObject& floor = Make("Floor", {"BoxCollider"}, position);
        TransformOf(floor).SetLocalScale(scale);
    }
};
} // namespace

TEST_F(CharacterControllerTest, SlopeAboveAQuarterTurnReachesTheKitAsZeroAndMoveReturnsTheStoredFlags)
{
    CharacterController& walker = Walker(Vector3f(0, 1.1f, 0));
    ASSERT_NE(nullptr, walker.GetKitController());
    walker.SetSlopeLimit(100.0f);
    EXPECT_EQ(0.0f, walker.GetKitController()->GetSlopeLimit());
    Floor(Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    const uint32_t flags = walker.Move(Vector3f(0, -0.5f, 0));
    EXPECT_EQ(walker.GetCollisionFlags(), flags);
    EXPECT_TRUE(walker.GetIsGrounded());
}

TEST_F(CharacterControllerTest, SimpleMoveGroundsOnAFloorAndIgnoresItsArgumentInTheAir)
{
    Floor(Vector3f(0, -0.5f, 0), Vector3f(50, 1, 50));
    CharacterController& walker = Walker(Vector3f(0, 1.2f, 0));
    GetTimeManager().SetFixedDeltaTime(0.02f);
    // Twenty steps of 0.02 s allow 0.4 s of falling; the bound turns a walker that does not land
    // into a failed check, not an endless loop.
    for (int i = 0; i < 20 && !walker.GetIsGrounded(); ++i)
        walker.SimpleMove(Vector3f(0, 0, 0));
    EXPECT_TRUE(walker.GetIsGrounded());

    CharacterController& flier = Walker(Vector3f(10, 30, 0));
    const float x = TransformOf(*flier.GetGameObjectPtr()).GetPosition().x;
    // This walker has not stood on ground yet, so it has no grounded speed to carry on, and the 5
    // passed in must not shift x.
    flier.SimpleMove(Vector3f(5, 0, 0));
    flier.SimpleMove(Vector3f(5, 0, 0));
    EXPECT_FALSE(flier.GetIsGrounded());
    EXPECT_FLOAT_EQ(x, TransformOf(*flier.GetGameObjectPtr()).GetPosition().x);
}

TEST_F(CharacterControllerTest, AMoveIntoAWallCarriesOutOnlyWhatItCanAndTouchesTheSide)
{
    GameObject& wall = Make("Wall", {"BoxCollider"}, Vector3f(2, 1, 0));
    TransformOf(wall).SetLocalScale(Vector3f(1, 10, 10));
    CharacterController& walker = Walker(Vector3f(0, 1.5f, 0));
    // The wall's near face is at 2 - 0.5 = 1.5, so the full move to x = 3 is cut short and the
    // centre must stay below 1.3.
    const uint32_t flags = walker.Move(Vector3f(3, 0, 0));
    EXPECT_TRUE(flags & 1);
    EXPECT_LT(TransformOf(*walker.GetGameObjectPtr()).GetPosition().x, 1.3f);
}

TEST_F(CharacterControllerTest, HitsGoOutOncePerTouchedShapeOnlyToHandlersAndImmediateDestructionIsRefused)
{
    GameObject& wall = Make("Wall", {"BoxCollider"}, Vector3f(2, 1, 0));
    TransformOf(wall).SetLocalScale(Vector3f(1, 10, 10));
    CharacterController& walker = Walker(Vector3f(0, 1.5f, 0));
    // No handler is registered yet, so the converter must not run; the move also brings the walker
    // up to the wall for the second one.
    walker.Move(Vector3f(3, 0, 0));
    EXPECT_TRUE(ControllerHits().empty());

    GameObject::RegisterMessageHandler(kClassIDCharacterController, kOnControllerColliderHit,
                                       &TryToDestroyTheController, kMessageParameterControllerColliderHit);
    GameObject::InitializeMessageHandlers();
    LogCapture log;
    walker.Move(Vector3f(1, 0, 0));
    ASSERT_EQ(1u, ControllerHits().size());
    EXPECT_EQ(&ColliderOf<Collider>(wall), ControllerHits()[0]);
    EXPECT_EQ(1u, log.Take().size());
    EXPECT_NE(nullptr, walker.GetKitController());
}

TEST_F(CharacterControllerTest, AStepLowerThanTheStepOffsetIsClimbedAndAHigherOneBlocks)
{
    // A 0.25 step whose face stands at x = 1, on a floor whose top is y = 0.
    Floor(Vector3f(0, -0.5f, 0), Vector3f(50, 1, 50));
    GameObject& step = Make("Step", {"BoxCollider"}, Vector3f(3, 0.125f, 0));
    TransformOf(step).SetLocalScale(Vector3f(4, 0.25f, 10));
    struct Case
    {
        float stepOffset;
        bool climbs;
    };
    for (const Case& c : {Case{0.3f, true}, Case{0.2f, false}})
    {
        SCOPED_TRACE(c.stepOffset);
        CharacterController& walker = Walker(Vector3f(-1, 1.1f, 0));
        walker.SetStepOffset(c.stepOffset);
        walker.Move(Vector3f(0, -0.5f, 0));
        ASSERT_TRUE(walker.GetIsGrounded());
        // The resting height is measured because it depends on the capsule, and both outcomes are
        // judged relative to it.
        const float groundY = TransformOf(*walker.GetGameObjectPtr()).GetPosition().y;
        uint32_t flags = 0;
        // Thirty steps of 0.1 lead from x = -1 to 2 at most, past the 1.5 asked of a climber; the
        // small downward part presses the walker to the ground.
        for (int i = 0; i < 30; ++i)
            flags = walker.Move(Vector3f(0.1f, -0.05f, 0));
        const Vector3f position = TransformOf(*walker.GetGameObjectPtr()).GetPosition();
        if (c.climbs)
        {
            EXPECT_GT(position.x, 1.5f);
            EXPECT_NEAR(groundY + 0.25f, position.y, 0.02f);
        }
        else
        {
            EXPECT_LT(position.x, 1.0f);
            EXPECT_NEAR(groundY, position.y, 0.02f);
            EXPECT_TRUE(flags & 1);
        }
        // Both cases start at the same spot, so the first walker must be gone before the second is
        // made.
        DestroyObjectImmediate(walker.GetGameObjectPtr());
    }
}
