/*
 * Google Test cases for Transform: scale types, world queries, cached matrices, reparenting,
 * change messages, silent pose changes, path lookup, consistency repair and serialization. The
 * fixture swaps in its own message handler table, and its Make builds small hierarchies of game
 * objects, some with a listener component. A listener writes each mask it receives to one static
 * log; tests empty it with TakeMessages, so they can compare exact messages and their order. Tests
 * that need broken or unresolved links write them through the Internal accessors or read a
 * transform back from a buffer. What a fixture creates is destroyed newest first, before the saved
 * handler table returns.
 */
#include "Runtime/Graphics/Transform.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Serves both for logged transform messages and for captured log output, so either compares
// directly with a brace list of expected strings.
typedef std::vector<std::string> Lines;

// Records every "OnTransformChanged" it receives as "<game object>:<mask>".
class TransformListener : public Component
{
public:
    typedef Component Super;
    // Differs from PrefabTransform's 178 because the fixture registers both classes side by side.
    static constexpr int kClassID = 179;
    TransformListener(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    // One list for all listeners, which is what makes the order between different game objects
    // visible. It outlives a single test, so SetUp clears it.
    static Lines& Log()
    {
        static Lines s_Log;
        return s_Log;
    }

protected:
    ~TransformListener() override {}
};

// A transform that answers that it is a prefab template.
class PrefabTransform : public Transform
{
public:
    typedef Transform Super;
    // Make takes this ID as its classID argument to create a prefab transform by the same path as
    // an ordinary one.
    static constexpr int kClassID = 178;
    PrefabTransform(BaseAllocator* allocator, ObjectCreationMode mode) : Transform(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    bool IsPrefabTemplate() const override { return true; }

protected:
    ~PrefabTransform() override {}
};

// The message carries its TransformChangeMask as a plain int, hence kMessageParameterInt at
// registration and GetInt here. A log entry such as "Root:3" is therefore the decimal value of the
// ORed change bits.
void OnTransformChanged(Object* receiver, int, const MessageData& data)
{
    TransformListener::Log().push_back(std::string(static_cast<Component*>(receiver)->GetName()) + ":" +
                                       std::to_string(data.GetInt()));
}

// Owns the objects of a test and the handler table it runs with. Tests that create a transform
// without Make must push it to m_Objects themselves to have it destroyed.
class TransformTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClass<TransformListener>("TransformListener");
        RegisterTestClass<PrefabTransform>("PrefabTransform");
        // This fixture's handler table stands in for the process-wide one while it runs.
        m_SavedHandler = GetMessageHandler();
        // The saved copy is taken before this point, so that nothing registered below leaks into
        // the table TearDown puts back.
        GameObject::InitializeMessageIdentifiers();
        GameObject::RegisterMessageHandler(TransformListener::kClassID, kOnTransformChanged, &OnTransformChanged,
                                           kMessageParameterInt);
        GameObject::InitializeMessageHandlers();
        // The log is static, so messages an earlier test did not take would otherwise show up in
        // this one.
        TransformListener::Log().clear();
    }
    void TearDown() override
    {
        // Newest first: a component goes before its game object, since Make records the game
        // object first, and children created after their parent go before it. The countdown tests
        // i before decrementing it, so an empty list ends at once without wrapping the unsigned
        // index.
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyEngineObject(m_Objects[i]);
        // Restored after the objects are gone, so their destruction still runs against the table
        // they were used with.
        GetMessageHandler() = m_SavedHandler;
    }

    // An active game object with a reset transform under `parent` (local values kept).
    Transform* Make(const char* name, Transform* parent = nullptr, bool listens = false,
                    int classID = kClassIDTransform)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        // Recorded as soon as it exists and ahead of its components, which gives TearDown the
        // order it relies on.
        m_Objects.push_back(gameObject);
        gameObject->SetName(name);
        gameObject->Activate();
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(transform);
        transform->Reset();
        gameObject->AttachComponent(*transform);
        // The listener is attached before the parent is set, so the game object already has it
        // when it joins the hierarchy.
        if (listens)
        {
            Component* listener = static_cast<Component*>(
                CreateObjectFromClassId(TransformListener::kClassID, 0, nullptr, kCreateObjectDefault));
            m_Objects.push_back(listener);
            gameObject->AttachComponent(*listener);
        }
        if (parent)
        {
            // The 0 turns off keeping the world pose: the reset local values stay and the world
            // pose follows from the parent. The check is non-fatal, so Make still returns the
            // transform after a refusal.
            EXPECT_TRUE(transform->SetParent(parent, 0));
        }
        // Drops the messages of the setup itself. It empties the whole shared log, so a test that
        // wants earlier messages must take them before it calls Make again.
        TransformListener::Log().clear();
        return transform;
    }

    // Returns the messages since the last call and leaves the log empty: the swap hands over the
    // old list and puts a new, empty one in its place. Two calls in a row give the messages and
    // then nothing.
    Lines TakeMessages()
    {
        Lines lines;
        lines.swap(TransformListener::Log());
        return lines;
    }

    std::vector<Object*> m_Objects;
    MessageHandler m_SavedHandler;
};

// Angles in radians: 1.5707964 about y is a quarter turn. The result is normalized so that
// rotations set from it start at unit length.
Quaternionf Euler(float x, float y, float z)
{
    return NormalizeSafe(EulerToQuaternion(Vector3f(x, y, z)));
}
} // namespace

// The values are bits: 1 for no scale, 2 for uniform, 4 for non-uniform and 8 for a component that
// is negative or zero. The last comes together with 4 even when the three components are equal, so
// (-1, -1, -1) and (0, 0, 0) both give 4 + 8 = 12. The tolerance lies between the two near-one
// cases: 1.00005 still counts as 1, while 1.0002 makes the scale non-uniform.
TEST_F(TransformTest, TypeOfTheLocalScaleWithItsTolerance)
{
    struct Case
    {
        Vector3f m_Scale;
        int m_Type;
    };
    const Case cases[] = {
        {Vector3f(1, 1, 1), 1},  {Vector3f(1, 1.00005f, 1), 1}, {Vector3f(2, 2, 2), 2},  {Vector3f(-1, -1, -1), 12},
        {Vector3f(1, 2, 0), 12}, {Vector3f(1, 2, 3), 4},        {Vector3f(0, 0, 0), 12}, {Vector3f(1, 1.0002f, 1), 4},
    };
    Transform* transform = Make("T");
    for (const Case& c : cases)
    {
        transform->SetLocalScale(c.m_Scale);
        EXPECT_EQ(c.m_Type, transform->GetTransformType()) << c.m_Scale.x << " " << c.m_Scale.y << " " << c.m_Scale.z;
    }
}

// Compares the queries that walk up the parents with the same answers taken from matrices. The
// three scales 2, 1 and 0.5 are all uniform, so the chain has no skew and rotation and scale can
// be compared exactly up to rounding.
TEST_F(TransformTest, WorldQueriesWalkTheChainAndAgreeWithTheMatrices)
{
    Transform* root = Make("Root");
    root->SetLocalTRS(Vector3f(1, 2, 3), Euler(0.3f, 0.5f, -0.2f), Vector3f(2, 2, 2));
    Transform* middle = Make("Middle", root);
    middle->SetLocalTRS(Vector3f(-4, 0.5f, 2), Euler(-0.7f, 0.1f, 0.9f), Vector3f(1, 1, 1));
    Transform* leaf = Make("Leaf", middle);
    leaf->SetLocalTRS(Vector3f(0.25f, -1, 3), Euler(0.2f, -1.1f, 0.4f), Vector3f(0.5f, 0.5f, 0.5f));

    Matrix4x4f world;
    // The chain's types ORed: the unscaled middle adds 1.
    EXPECT_EQ(kNoScaleTransform | kUniformScaleTransform, leaf->GetLocalToWorldMatrix(world));
    // The local origin carried through the world matrix is the world position.
    ExpectVectorNear(world.MultiplyPoint3(Vector3f::zero), leaf->GetPosition(), 1e-5f);
    const Vector3f point(0.5f, -2, 7);
    ExpectVectorNear(world.MultiplyPoint3(point), leaf->TransformPoint(point), 1e-4f);
    ExpectVectorNear(point, leaf->InverseTransformPoint(leaf->TransformPoint(point)), 1e-4f);
    ExpectVectorNear(point, leaf->GetWorldToLocalMatrix().MultiplyPoint3(world.MultiplyPoint3(point)), 1e-4f);
    // World rotation is the product from the root down, with the leaf's own rotation applied
    // first.
    ExpectSameRotation(root->GetLocalRotation() * middle->GetLocalRotation() * leaf->GetLocalRotation(),
                       leaf->GetRotation(), 1e-6f);
    // 2 * 1 * 0.5 = 1 on each axis: the scales cancel, although two of the three transforms are
    // scaled.
    ExpectVectorNear(Vector3f(1, 1, 1), leaf->GetLossyScale(), 1e-5f);
    float uniformScale = 0;
    Matrix4x4f uniform;
    // The type still reports the uniform bit although the product of the scales is 1, because it
    // comes from ORing the chain and not from the resulting scale.
    EXPECT_EQ(kNoScaleTransform | kUniformScaleTransform,
              leaf->GetLocalToWorldMatrixUniformScale(uniform, uniformScale));
    EXPECT_FLOAT_EQ(1.0f, uniformScale);
    ExpectMatrixNear(world, uniform, 1e-5f);

    // A flattened axis: the inverse maps it to 0 instead of dividing by it.
    leaf->SetLocalScale(Vector3f(1, 0, 1));
    // Compared exactly: a division by the zero scale would give infinity or NaN here, not a small
    // error.
    EXPECT_EQ(0.0f, leaf->InverseTransformPoint(leaf->TransformPoint(point)).y);
}

// First shows when a cached world matrix is dropped, then how the types along the chain combine
// into the flags returned with the matrix.
TEST_F(TransformTest, MatrixCacheLastsUntilAChangeAboveAndBit8MeansMirroring)
{
    Transform* root = Make("Root");
    Transform* child = Make("Child", root);
    child->SetLocalPosition(Vector3f(1, 0, 0));

    Matrix4x4f first, second;
    EXPECT_EQ(kNoScaleTransform, child->GetLocalToWorldMatrix(first));
    root->SetPositionWithoutNotification(Vector3f(10, 0, 0)); // leaves the cache alone
    EXPECT_EQ(kNoScaleTransform, child->GetLocalToWorldMatrix(second));
    // The root has moved to x = 10, yet the child still answers with the matrix cached before: the
    // silent setter does not clear caches below it. The tolerance of 0 shows that nothing was
    // recomputed.
    ExpectMatrixNear(first, second, 0.0f);
    root->SetPosition(Vector3f(20, 0, 0));
    child->GetLocalToWorldMatrix(second);
    // Element 12 is the x translation of the column-major matrix: the root's 20 plus the child's
    // local 1. It also shows that the notifying setter cleared the child's cache.
    EXPECT_FLOAT_EQ(21.0f, second[12]);

    struct Case
    {
        Vector3f m_RootScale;
        Vector3f m_ChildScale;
        int m_Flags;
    };
    // Two mirrored scales cancel: -1 on the root and -1 on the child leave only the non-uniform
    // bit. With one mirrored level the negative bit stays, beside the no-scale bit of the unscaled
    // child, giving 1 + 4 + 8. A uniform bit is dropped once a non-uniform level is in the chain,
    // as (2, 2, 2) over (1, 3, 1) shows. In the last case both negative signs sit in one scale, so
    // the child is not mirrored.
    const Case cases[] = {
        {Vector3f(-1, 1, 1), Vector3f(1, -1, 1), kNonUniformScaleTransform},
        {Vector3f(-1, 1, 1), Vector3f(1, 1, 1),
         kNoScaleTransform | kNonUniformScaleTransform | kNegativeScaleTransform},
        {Vector3f(2, 2, 2), Vector3f(1, 3, 1), kNonUniformScaleTransform},
        {Vector3f(-1, -1, -1), Vector3f(1, 1, 1),
         kNoScaleTransform | kNonUniformScaleTransform | kNegativeScaleTransform},
        {Vector3f(-1, -1, 1), Vector3f(2, 2, 2), kNonUniformScaleTransform},
    };
    for (const Case& c : cases)
    {
        root->SetLocalScale(c.m_RootScale);
        child->SetLocalScale(c.m_ChildScale);
        Matrix4x4f m;
        EXPECT_EQ(c.m_Flags, child->GetLocalToWorldMatrix(m));
        // The variant without scale must report the same flags as the full matrix, although the
        // matrices differ.
        EXPECT_EQ(c.m_Flags, child->GetLocalToWorldMatrixNoScaleWithType(m));
    }
}

// Accepting any of these parents would close a loop, and a walk up the chain would then not end.
// The refusal has to come before the first write, so links, child counts, pose and the message log
// are all compared afterwards.
TEST_F(TransformTest, ReparentingToItselfOrADescendantFailsAndChangesNothing)
{
    Transform* root = Make("Root", nullptr, true);
    Transform* child = Make("Child", root, true);
    Transform* grandchild = Make("Grandchild", child, true);
    root->SetLocalPosition(Vector3f(1, 2, 3));
    TakeMessages();

    // The direct case, the case two levels down and the case one level down, the last one without
    // keeping the world pose. That option does not bypass the test.
    EXPECT_FALSE(root->SetParent(root));
    EXPECT_FALSE(root->SetParent(grandchild));
    EXPECT_FALSE(child->SetParent(grandchild, 0));
    EXPECT_EQ(nullptr, root->GetParent());
    EXPECT_EQ(root, child->GetParent());
    EXPECT_EQ(1, root->GetChildrenCount());
    EXPECT_EQ(1, child->GetChildrenCount());
    ExpectVectorNear(Vector3f(1, 2, 3), root->GetPosition(), 0.0f);
    EXPECT_EQ(Lines{}, TakeMessages());
    // Depth counts the parents above: 0 for the root, 1 for the child, 2 for the grandchild.
    EXPECT_EQ(2, grandchild->GetDepth());
    EXPECT_TRUE(grandchild->IsChildOf(*root));
    EXPECT_FALSE(root->IsChildOf(*grandchild));
    EXPECT_EQ(root, &grandchild->GetRoot());
}

// Moves a child under a scaled and rotated parent and back out again, comparing its world pose at
// both steps. Position and rotation must hold in each case; the scale only where the child's axes
// line up with the parent's or the parent's scale is uniform.
TEST_F(TransformTest, ReparentingKeepsTheWorldPose)
{
    struct Case
    {
        const char* m_Name;
        Quaternionf m_ParentRotation;
        Vector3f m_ParentScale;
        Quaternionf m_ChildRotation;
        bool m_ScaleKept; // false: skew that a diagonal local scale cannot hold
    };
    const Case cases[] = {
        {"uniform", Euler(0.4f, -1.2f, 0.3f), Vector3f(3, 3, 3), Euler(1.0f, 0.2f, -0.5f), true},
        // Under the parent the child turns by a quarter about y: its axes stay on the parent's.
        {"axis-aligned", Euler(0, 1.5707964f, 0), Vector3f(2, 3, 4), Euler(0, 0.3f, 0), true},
        {"skewed", Euler(0.4f, -1.2f, 0.3f), Vector3f(1, 2, 5), Euler(1.0f, 0.2f, -0.5f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Transform* grand = Make("Grand");
        // The same 0.3 about y as the child in the axis-aligned case, so that only the parent's
        // quarter turn lies between their axes there.
        grand->SetLocalTRS(Vector3f(5, -1, 2), Euler(0, 0.3f, 0), Vector3f(1, 1, 1));
        Transform* parent = Make("Parent", grand);
        parent->SetLocalTRS(Vector3f(-3, 4, 1), c.m_ParentRotation, c.m_ParentScale);
        Transform* child = Make("Child");
        child->SetLocalTRS(Vector3f(7, 8, -9), c.m_ChildRotation, Vector3f(2, 0.5f, 1.5f));
        // Taken while the child is a root, where its world pose equals its local one. That is why
        // the last check can compare the saved scale with the local scale.
        const Vector3f position = child->GetPosition();
        const Quaternionf rotation = child->GetRotation();
        const Vector3f scale = child->GetLossyScale();

        ASSERT_TRUE(child->SetParent(parent));
        // The allowed error grows with the distance from the origin: (7, 8, -9) has a length of
        // about 13.9, which allows about 1.4e-4.
        ExpectVectorNear(position, child->GetPosition(), 1e-5f * Magnitude(position));
        ExpectSameRotation(rotation, child->GetRotation(), 1e-5f);
        if (c.m_ScaleKept)
            ExpectVectorNear(scale, child->GetLossyScale(), 1e-5f);

        // Leaving the parent has to undo the local values that joining it computed, so errors of
        // both conversions would add up here.
        ASSERT_TRUE(child->SetParent(nullptr));
        ExpectVectorNear(position, child->GetPosition(), 1e-5f * Magnitude(position));
        ExpectSameRotation(rotation, child->GetRotation(), 1e-5f);
        if (c.m_ScaleKept)
            ExpectVectorNear(scale, child->GetLocalScale(), 1e-5f);
    }
}

TEST_F(TransformTest, ReparentingWithoutKeepingTheWorldPoseKeepsTheLocalValues)
{
    Transform* parent = Make("Parent", nullptr, true);
    parent->SetLocalPosition(Vector3f(10, 0, 0));
    Transform* child = Make("Child", nullptr, true);
    child->SetLocalPosition(Vector3f(1, 0, 0));
    TakeMessages();

    // With the world pose given up, the child jumps from x = 1 to 10 + 1 = 11 while its local
    // position stays as it was.
    ASSERT_TRUE(child->SetParent(parent, 0));
    ExpectVectorNear(Vector3f(1, 0, 0), child->GetLocalPosition(), 0.0f);
    ExpectVectorNear(Vector3f(11, 0, 0), child->GetPosition(), 0.0f);
    // A single message carries everything: the parent bit 32 plus 11, the mask of a scale change,
    // which includes the position and rotation bits. The parent has a listener too but is not
    // told, as nothing about its own pose changed.
    EXPECT_EQ(Lines{"Child:43"}, TakeMessages());

    // Keeping the pose: rotation, position and scale setters each send theirs, then the parent bit.
    ASSERT_TRUE(child->SetParent(nullptr));
    EXPECT_EQ((Lines{"Child:2", "Child:1", "Child:11", "Child:32"}), TakeMessages());
    ExpectVectorNear(Vector3f(11, 0, 0), child->GetLocalPosition(), 0.0f);
}

// With a scale of 0 on y, no local scale can give the child its old world scale, and computing one
// would divide by zero. The local scale is therefore left alone even though keeping the world pose
// was asked for.
TEST_F(TransformTest, ReparentingUnderAFlattenedAncestorKeepsTheLocalScale)
{
    Transform* flat = Make("Flat");
    flat->SetLocalScale(Vector3f(1, 0, 1));
    Transform* child = Make("Child");
    child->SetLocalTRS(Vector3f(1, 2, 3), Euler(0, 0.5f, 0), Vector3f(2, 3, 4));

    ASSERT_TRUE(child->SetParent(flat));
    ExpectVectorNear(Vector3f(2, 3, 4), child->GetLocalScale(), 0.0f);
    // The type is still that of (2, 3, 4): reparenting must not leave a type that belongs to
    // another scale.
    EXPECT_EQ(kNonUniformScaleTransform, child->GetTransformType());
}

TEST_F(TransformTest, DetachingChildrenKeepsTheirWorldPoses)
{
    Transform* parent = Make("Parent");
    parent->SetLocalTRS(Vector3f(1, 2, 3), Euler(0.3f, 0.6f, 0.9f), Vector3f(2, 2, 2));
    std::vector<Transform*> children;
    for (const char* name : {"A", "B", "C"})
    {
        Transform* child = Make(name, parent);
        // The growing x of 0, 1 and 2 gives each child its own position, so a pose restored to the
        // wrong child would be noticed.
        child->SetLocalTRS(Vector3f(static_cast<float>(children.size()), 1, -1), Euler(0.1f, 0.2f, 0.3f),
                           Vector3f(1, 1, 1));
        children.push_back(child);
    }
    std::vector<Vector3f> positions;
    std::vector<Quaternionf> rotations;
    for (Transform* child : children)
    {
        positions.push_back(child->GetPosition());
        rotations.push_back(child->GetRotation());
    }

    // Each detach shortens the list being worked through, so skipping a child after a removal
    // would show in the count below.
    parent->DetachChildren();
    EXPECT_EQ(0, parent->GetChildrenCount());
    for (size_t i = 0; i < children.size(); ++i)
    {
        EXPECT_EQ(nullptr, children[i]->GetParent());
        ExpectVectorNear(positions[i], children[i]->GetPosition(), 1e-5f * Magnitude(positions[i]));
        ExpectSameRotation(rotations[i], children[i]->GetRotation(), 1e-5f);
        // The parent's uniform 2 times the child's 1 moves into the child when it becomes a root.
        ExpectVectorNear(Vector3f(2, 2, 2), children[i]->GetLossyScale(), 1e-5f);
    }
}

// Each descendant gets the root's mask with the position bit added, since turning or scaling an
// ancestor also moves what hangs below it: 2 for the root becomes 2 + 1 = 3 below. The scale mask
// 11 is 8 + 2 + 1 and already contains that bit, so it arrives unchanged. "Deep" precedes "Second"
// because a child's subtree is finished before its next sibling.
TEST_F(TransformTest, ChangesReachTheParentFirstThenChildrenDepthFirstWithThePositionBit)
{
    Transform* root = Make("Root", nullptr, true);
    Transform* quiet = Make("Quiet", root); // no listener: skipped, its children still told
    Make("Deep", quiet, true);
    Make("Second", root, true);

    struct Case
    {
        const char* m_Name;
        void (*m_Change)(Transform&);
        Lines m_Messages;
    };
    // The changes run one after another on the same root without a reset. The last two expect no
    // message at all: the explicit silent setter, and a rotation whose axis is too short to give a
    // direction.
    const Case cases[] = {
        {"position", [](Transform& t) { t.SetLocalPosition(Vector3f(1, 0, 0)); }, {"Root:1", "Deep:1", "Second:1"}},
        {"rotation", [](Transform& t) { t.SetLocalRotation(Euler(0, 1, 0)); }, {"Root:2", "Deep:3", "Second:3"}},
        {"scale", [](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); }, {"Root:11", "Deep:11", "Second:11"}},
        {"world position and rotation",
         [](Transform& t) { t.SetPositionAndRotation(Vector3f(0, 1, 0), Euler(1, 0, 0)); },
         {"Root:3", "Deep:3", "Second:3"}},
        {"without notification", [](Transform& t) { t.SetPositionWithoutNotification(Vector3f(0, 5, 0)); }, {}},
        {"tiny axis", [](Transform& t) { t.RotateAround(Vector3f(0, 0.001f, 0), 1.0f); }, {}},
    };
    for (const Case& c : cases)
    {
        c.m_Change(*root);
        EXPECT_EQ(c.m_Messages, TakeMessages()) << c.m_Name;
    }
}

namespace
{
// Stricter than comparing floats: 0 and -0 differ, while a NaN matches another with the same bits.
// It needs types without padding, whose bytes would be undefined; the math types here and PoseBits
// consist of floats alone.
template <class T> ::testing::AssertionResult SameBits(const T& expected, const T& actual)
{
    if (std::memcmp(&expected, &actual, sizeof(T)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the bits differ";
}

// Ten floats in a row, 40 bytes without gaps, so the whole pose can be compared with one memcmp.
struct PoseBits
{
    Quaternionf m_Rotation;
    Vector3f m_Position;
    Vector3f m_Scale;
};

PoseBits LocalPose(const Transform& t)
{
    return PoseBits{t.GetLocalRotation(), t.GetLocalPosition(), t.GetLocalScale()};
}

// Whether the silent forms change the pose: all three changes must agree, and one that declines
// must leave the pose as it was.
bool ChangesPoseSilently(Transform& t)
{
    const PoseBits before = LocalPose(t);
    const bool position = t.TrySetPositionSilently(Vector3f(1, 2, 3));
    // A unit quaternion: 0.36 + 0.64 = 1.
    const bool rotation = t.TrySetRotationSilently(Quaternionf(0, 0.6f, 0, 0.8f));
    const bool turn = t.TryRotateLocalEulerSilently(Vector3f(0, 0.5f, 0));
    EXPECT_EQ(position, rotation);
    EXPECT_EQ(position, turn);
    // On success the pose really has changed and is not put back, so callers must not count on the
    // old values afterwards.
    if (!position)
    {
        EXPECT_TRUE(SameBits(before, LocalPose(t)));
    }
    return position;
}

// Whether the silent forms read the world pose; both reads must agree.
bool ReadsPoseSilently(const Transform& t)
{
    Vector3f position;
    Quaternionf rotation;
    const bool readsPosition = t.TryGetPositionSilently(position);
    EXPECT_EQ(readsPosition, t.TryGetRotationSilently(rotation));
    return readsPosition;
}
} // namespace

// The unchecked scripting calls rely on this: a listener anywhere below, an unresolved link or a
// game-object mask not yet known rules the silent path out.
TEST_F(TransformTest, PoseChangesAreSilentOnlyWithResolvedLinksAndNoListenerBelow)
{
    Transform* root = Make("Root");
    Transform* child = Make("Child", root);
    Transform* grandchild = Make("Grandchild", child);
    EXPECT_TRUE(ChangesPoseSilently(*root));
    EXPECT_TRUE(ChangesPoseSilently(*grandchild));

    // One listener at the bottom rules out changes for all three transforms tested here, its
    // ancestors as well as itself. Reading tells nobody anything, so the reads still succeed.
    Transform* listening = Make("Listening", grandchild, /*listens*/ true);
    EXPECT_FALSE(ChangesPoseSilently(*root));
    EXPECT_FALSE(ChangesPoseSilently(*grandchild));
    EXPECT_FALSE(ChangesPoseSilently(*listening));
    EXPECT_TRUE(ReadsPoseSilently(*root));
    EXPECT_TRUE(ReadsPoseSilently(*listening));
    TakeMessages();

    Transform* other = Make("Other");
    // The entry is given by ID alone and stays unresolved. What lies behind it is unknown to the
    // silent path, which declines although the child has no part in Other's pose.
    other->GetChildrenInternal().push_back(LazyPPtr<Transform>());
    other->GetChildrenInternal().back().SetInstanceID(child->GetInstanceID());
    EXPECT_FALSE(ChangesPoseSilently(*other));
    // Removed again so that Other no longer lists a transform whose parent is Root; the success
    // that follows shows the entry was the sole obstacle.
    other->GetChildrenInternal().pop_back();
    EXPECT_TRUE(ChangesPoseSilently(*other));

    // A copy read back holds its parent link unresolved until first used.
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*grandchild, bytes);
    Transform* copy =
        static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(copy);
    ReadObjectFromBuffer(*copy, bytes);
    EXPECT_FALSE(ReadsPoseSilently(*copy));
    EXPECT_FALSE(ChangesPoseSilently(*copy));
    // The ordinary getter looks the link up and keeps the result, which is why the silent read
    // that failed just before succeeds on the next line.
    EXPECT_EQ(child, copy->GetParent());
    EXPECT_TRUE(ReadsPoseSilently(*copy));

    // With its game object link resolved, a leaf's unresolved parent link alone rules a change out.
    Transform* parent = Make("Parent");
    WriteObjectToBuffer(*Make("Leaf", parent), bytes);
    Transform* leafCopy =
        static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(leafCopy);
    ReadObjectFromBuffer(*leafCopy, bytes);
    // Not just a check: asking for the pointer resolves the game object link, which leaves the
    // parent link as the one still open.
    ASSERT_NE(nullptr, leafCopy->GetGameObjectPtr());
    EXPECT_FALSE(ChangesPoseSilently(*leafCopy));
    EXPECT_EQ(parent, leafCopy->GetParent());
    EXPECT_TRUE(ChangesPoseSilently(*leafCopy));
}

// The one-step forms the scripting calls use must leave what the ordinary calls leave: the same
// bits in the local pose and fresh matrices everywhere below the changed transform.
TEST_F(TransformTest, SilentFormsLeaveTheOrdinaryCallsResultsBitForBit)
{
    // Builds four transforms: a chain of three and a separate root. Called twice with the same
    // values, it gives two equal sets, one for each form of the calls.
    auto makeChain = [this](const char* name) {
        std::vector<Transform*> chain;
        chain.push_back(Make(name));
        chain[0]->SetLocalTRS(Vector3f(1, 2, 3), Euler(0.3f, 0.5f, -0.2f), Vector3f(2, 1, 0.5f));
        chain.push_back(Make("Middle", chain[0]));
        chain[1]->SetLocalTRS(Vector3f(-4, 0.5f, 2), Euler(-0.7f, 0.1f, 0.9f), Vector3f(1, 1, 1));
        chain.push_back(Make("Leaf", chain[1]));
        chain[2]->SetLocalTRS(Vector3f(0.25f, -1, 3), Euler(0.2f, -1.1f, 0.4f), Vector3f(3, 3, 3));
        chain.push_back(Make("Alone")); // a root leaf, which the silent forms treat first
        chain[3]->SetLocalTRS(Vector3f(-2, 6, 1), Euler(1.2f, 0.3f, -0.6f), Vector3f(1, 2, 1));
        return chain;
    };
    const std::vector<Transform*> silent = makeChain("Silent");
    const std::vector<Transform*> ordinary = makeChain("Ordinary");

    // Each case pairs the silent form with the ordinary call it must equal. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    struct Case
    {
        const char* m_Name;
        bool (*m_Silent)(Transform&);
        void (*m_Ordinary)(Transform&);
    };
    const Case cases[] = {
        {"position", [](Transform& t) { return t.TrySetPositionSilently(Vector3f(5, -1, 2)); },
         [](Transform& t) { t.SetPosition(Vector3f(5, -1, 2)); }},
        {"rotation (not unit)", [](Transform& t) { return t.TrySetRotationSilently(Quaternionf(0.1f, 0.7f, -0.2f, 0.9f)); },
         [](Transform& t) { t.SetRotation(Quaternionf(0.1f, 0.7f, -0.2f, 0.9f)); }},
        {"turn about y", [](Transform& t) { return t.TryRotateLocalEulerSilently(Vector3f(0, 0.25f, 0)); },
         [](Transform& t) { t.SetLocalRotation(t.GetLocalRotation() * EulerToQuaternion(Vector3f(0, 0.25f, 0))); }},
        {"turn about all axes", [](Transform& t) { return t.TryRotateLocalEulerSilently(Vector3f(0.1f, -0.3f, 2)); },
         [](Transform& t) { t.SetLocalRotation(t.GetLocalRotation() * EulerToQuaternion(Vector3f(0.1f, -0.3f, 2))); }},
    };
    // The 16 changes build on one another: nothing is reset between cases, and both sets stay
    // equal only as long as each step left equal bits.
    for (size_t target = 0; target < silent.size(); ++target)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.m_Name) + " of transform " + std::to_string(target));
            Matrix4x4f ignored;
            for (size_t i = 0; i < silent.size(); ++i)
                silent[i]->GetLocalToWorldMatrix(ignored); // fills every cache, to be cleared below the change
            ASSERT_TRUE(c.m_Silent(*silent[target]));
            c.m_Ordinary(*ordinary[target]);
            for (size_t i = 0; i < silent.size(); ++i)
            {
                EXPECT_TRUE(SameBits(LocalPose(*ordinary[i]), LocalPose(*silent[i]))) << "local pose of " << i;
                Matrix4x4f expected, actual;
                // Every silent cache was filled before the change, so one that was not cleared
                // would return its old matrix here and differ from the ordinary set.
                EXPECT_EQ(ordinary[i]->GetLocalToWorldMatrix(expected), silent[i]->GetLocalToWorldMatrix(actual));
                EXPECT_TRUE(SameBits(expected, actual)) << "world matrix of " << i;
                Vector3f position;
                Quaternionf rotation;
                // The direct reads are checked against the ordinary getters of the other set, not
                // against the silent set's own matrices.
                ASSERT_TRUE(silent[i]->TryGetPositionSilently(position));
                ASSERT_TRUE(silent[i]->TryGetRotationSilently(rotation));
                EXPECT_TRUE(SameBits(ordinary[i]->GetPosition(), position)) << "world position of " << i;
                EXPECT_TRUE(SameBits(ordinary[i]->GetRotation(), rotation)) << "world rotation of " << i;
            }
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// Where a change must be told to someone or a link must be looked up first, the one-step forms
// answer false and change nothing, so that the ordinary call does the work.
TEST_F(TransformTest, SilentFormsDeclineWhereAChangeMustBeToldOrALinkLookedUp)
{
    // Created outside its case because the unresolved entry must be taken out again at the end of
    // the test.
    Transform* unresolvedChildParent = Make("UnresolvedChild");
    struct Case
    {
        const char* m_Name;
        // A std::function, since the setups capture the fixture and a local variable, which a
        // plain function pointer cannot hold.
        std::function<Transform*()> m_Setup;
        // Reading needs the chain of parents alone. A listener, an open child link or an open game
        // object link therefore stops changes but not reads; an open parent link stops both.
        bool m_ReadDeclines;
    };
    const Case cases[] = {
        {"listener on the transform itself", [&] { return Make("Self", nullptr, true); }, false},
        {"listener on a grandchild",
         [&] {
             Transform* root = Make("Root");
             Make("Listening", Make("Child", root), true);
             return root;
         },
         false},
        {"child link not resolved",
         [&] {
             unresolvedChildParent->GetChildrenInternal().push_back(LazyPPtr<Transform>());
             unresolvedChildParent->GetChildrenInternal().back().SetInstanceID(Make("Elsewhere")->GetInstanceID());
             return unresolvedChildParent;
         },
         false},
        {"mask not known (inactive game object)",
         [&] {
             Transform* t = Make("Inactive");
             t->GetGameObjectPtr()->Deactivate(DeactivateMode::kByScript);
             t->GetGameObjectPtr()->UpdateSupportedMessages();
             // -1 stands for a mask that is not known. It cannot prove that there is no listener,
             // so the silent path declines although this object has none.
             EXPECT_EQ(-1, t->GetGameObjectPtr()->GetSupportedMessages());
             return t;
         },
         false},
        {"game object link not resolved (a root leaf read back)",
         [&] {
             std::vector<uint8_t> bytes;
             // A root without children has no parent or child to look up, which leaves the game
             // object link as the sole reason to decline.
             WriteObjectToBuffer(*Make("Root leaf"), bytes);
             Transform* copy = static_cast<Transform*>(
                 CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
             m_Objects.push_back(copy);
             ReadObjectFromBuffer(*copy, bytes);
             EXPECT_FALSE(copy->IsGameObjectResolved());
             return copy;
         },
         false},
        {"parent and game object links not resolved (read back)",
         [&] {
             Transform* original = Make("Original", Make("Parent"));
             std::vector<uint8_t> bytes;
             WriteObjectToBuffer(*original, bytes);
             Transform* copy = static_cast<Transform*>(
                 CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
             m_Objects.push_back(copy);
             ReadObjectFromBuffer(*copy, bytes);
             return copy;
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The setup runs when its case is reached, and the pose is saved after it, so its own
        // changes do not count as changes made by the silent forms.
        Transform* t = c.m_Setup();
        const PoseBits before = LocalPose(*t);
        EXPECT_FALSE(t->TrySetPositionSilently(Vector3f(1, 2, 3)));
        EXPECT_FALSE(t->TrySetRotationSilently(Euler(0, 1, 0)));
        EXPECT_FALSE(t->TryRotateLocalEulerSilently(Vector3f(0, 0.5f, 0)));
        EXPECT_TRUE(SameBits(before, LocalPose(*t)));
        // Values no setup produces: if a read that declines wrote to its output, the sevens would
        // be gone.
        Vector3f position(7, 7, 7);
        Quaternionf rotation(7, 7, 7, 7);
        EXPECT_EQ(!c.m_ReadDeclines, t->TryGetPositionSilently(position));
        EXPECT_EQ(!c.m_ReadDeclines, t->TryGetRotationSilently(rotation));
        if (c.m_ReadDeclines)
        {
            EXPECT_TRUE(SameBits(Vector3f(7, 7, 7), position));
            EXPECT_TRUE(SameBits(Quaternionf(7, 7, 7, 7), rotation));
        }
        EXPECT_TRUE(TakeMessages().empty());
    }
    // Takes out the entry for "Elsewhere", which has no parent, before the objects are destroyed.
    unresolvedChildParent->GetChildrenInternal().pop_back();
}

// Covers both ways to look up: from a transform, where ".." steps to the parent, and from the
// scene, where a first name without a slash may match an object at any depth. A leading slash
// restricts the first name to top-level objects and ignores the starting transform.
TEST_F(TransformTest, PathLookupMatchesWholeNamesAndTriesOnlyTheFirstOfDuplicates)
{
    Transform* root = Make("Root");
    Transform* firstArm = Make("Arm", root);
    Transform* hand = Make("Hand", firstArm);
    Transform* secondArm = Make("Arm", root);
    Make("Finger", secondArm);
    Transform* rootArm = Make("RootArm");

    struct Case
    {
        Transform* m_From; // null: from the top of the scene
        const char* m_Path;
        Transform* m_Expected;
    };
    // "Hand" is found from the scene but "/Hand" is not, as it lies below Root. Stepping up from a
    // root gives null, and so does any path after it. "/" and an empty path name nothing.
    const Case cases[] = {
        {root, "Arm", firstArm},        {root, "Arm/Hand", hand},
        {root, "Arm/Finger", nullptr}, // only the first "Arm" is tried
        {root, "Ar", nullptr},          {root, "ArmHand", nullptr},
        {root, "..", nullptr},          {root, "../Arm", nullptr},
        {hand, "..", firstArm},         {hand, "../..", root},
        {hand, "../../Arm/Hand", hand}, {hand, "/Root/Arm", firstArm},
        {nullptr, "Root", root},        {nullptr, "Root/Arm/Hand", hand},
        {nullptr, "RootArm", rootArm}, // an object of that whole name, not Root's child Arm
        {nullptr, "Roo", nullptr},      {nullptr, "/Root", root},
        {nullptr, "/Hand", nullptr}, // not top-level
        {nullptr, "Hand", hand},        {nullptr, "/", nullptr},
        {nullptr, "", nullptr},
    };
    for (const Case& c : cases)
    {
        Transform* found = c.m_From ? c.m_From->FindByPath(c.m_Path) : FindActiveTransformByPath(c.m_Path);
        EXPECT_EQ(c.m_Expected, found) << (c.m_From ? c.m_From->GetName() : "scene") << " " << c.m_Path;
    }

    // "RootArm" gone: the path is not read as Root followed by Arm.
    rootArm->GetGameObjectPtr()->Deactivate(DeactivateMode::kByScript);
    EXPECT_EQ(nullptr, FindActiveTransformByPath("RootArm"));
    // Inactive objects are not found.
    firstArm->GetGameObjectPtr()->Deactivate(DeactivateMode::kByScript);
    // The second Arm is still active, so null here means that the search does not move on to a
    // duplicate when the first one is inactive.
    EXPECT_EQ(nullptr, FindActiveTransformByPath("Root/Arm"));
}

// Sets up links that contradict each other on both sides, plus a pose with values no transform may
// keep. The two checks together must leave exactly the child that names this parent.
TEST_F(TransformTest, ConsistencyCheckRepairsThePoseAndTheChildLinks)
{
    LogCapture log;
    Transform* parent = Make("Parent");
    Transform* child = Make("Child");
    Transform* stranger = Make("Stranger");
    Transform* other = Make("Other");
    // The child names the parent, which does not list it; the parent lists a transform with another
    // parent and one that cannot be loaded.
    child->SetParentInternal(parent);
    stranger->SetParentInternal(other);
    // A reference to the parent's own list, so the entries written below go straight into it
    // without the bookkeeping of SetParent.
    TransformList& entries = parent->GetChildrenInternal();
    entries.resize(2);
    entries[0] = stranger;
    // An ID for which the test creates no object.
    entries[1].SetInstanceID(123456);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    child->SetLocalTRS(Vector3f(nan, 1, Vector3f::infinity), Quaternionf(0, 0, 0, 2),
                       Vector3f(1, -Vector3f::infinity, 1));
    // Discards what the setup may have logged, so that the comparison at the end sees the messages
    // of the two checks alone.
    log.Take();

    child->CheckConsistency();
    parent->CheckConsistency();
    // NaN and infinity each become 0 and the finite 1 between them stays: the repair works per
    // component. The same holds for the scale, while the rotation (0, 0, 0, 2) is scaled back to
    // unit length, the identity.
    ExpectVectorNear(Vector3f(0, 1, 0), child->GetLocalPosition(), 0.0f);
    ExpectVectorNear(Vector3f(1, 0, 1), child->GetLocalScale(), 0.0f);
    ExpectSameRotation(Quaternionf::identity(), child->GetLocalRotation(), 0.0f);
    ASSERT_EQ(1, parent->GetChildrenCount());
    EXPECT_EQ(child, parent->GetChild(0));
    // One message for each entry dropped, in list order. The repairs of the pose and the added
    // child link are silent.
    EXPECT_EQ((Lines{"CheckConsistency: Transform child has another parent",
                     "CheckConsistency: Transform child can't be loaded"}),
              log.Take());
}

TEST_F(TransformTest, PrefabTemplatesRefuseReparentingAndDetachingChildrenStepsOverThem)
{
    LogCapture log;
    Transform* parent = Make("Parent");
    Transform* normal = Make("Normal", parent);
    Transform* prefab = Make("Prefab", nullptr, false, PrefabTransform::kClassID);
    const Lines refusal = {
        "Setting the parent of a transform which resides in a prefab is disabled to prevent data corruption."};
    // Refused in both directions: a prefab can neither get a parent nor become one. Each attempt
    // logs the same message.
    EXPECT_FALSE(prefab->SetParent(parent));
    EXPECT_EQ(refusal, log.Take());
    EXPECT_FALSE(normal->SetParent(prefab));
    EXPECT_EQ(refusal, log.Take());

    // A prefab child that a load left under the parent: detaching leaves it (without retrying it
    // forever) and goes on with the others.
    prefab->SetParentInternal(parent);
    // Both sides of the link are written by hand, because SetParent would refuse. The prefab goes
    // to the front so that a loop that simply detached the first child until none was left would
    // never get past it.
    TransformList& children = parent->GetChildrenInternal();
    children.insert(children.begin(), LazyPPtr<Transform>());
    children.front() = prefab;
    parent->DetachChildren();
    // A single refusal in the log shows that the prefab child was tried once and then passed over.
    EXPECT_EQ(refusal, log.Take());
    EXPECT_EQ(1, parent->GetChildrenCount());
    EXPECT_EQ(prefab, parent->GetChild(0));
    EXPECT_EQ(nullptr, normal->GetParent());
}

// Pins the serialized layout: field names, their order, sizes and flags. Data written with one
// layout is read back by it, so a failure here means that stored transforms are affected.
TEST_F(TransformTest, TypeTreeHasThePoseTheLinksAndTheirFlags)
{
    Transform* transform = Make("T");
    TypeTree tree;
    GenerateTypeTree(*transform, tree, 0);
    EXPECT_EQ("Transform", tree.m_Type);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_Type + " " + child.m_Name);
    EXPECT_EQ((std::vector<std::string>{"PPtr<GameObject> m_GameObject", "Quaternionf m_LocalRotation",
                                        "Vector3f m_LocalPosition", "Vector3f m_LocalScale", "vector m_Children",
                                        "PPtr<Transform> m_Father"}),
              fields);
    // The size is -1 where it depends on the content, and a variable child makes its parent
    // variable too.
    EXPECT_EQ(-1, tree.m_ByteSize); // the child list

    struct Case
    {
        const char* path;
        const char* type;
        int byteSize;
        uint32_t metaFlags;
    };
    // Nested nodes carry the flags of the field they belong to: the w of the rotation has the same
    // value as the rotation, and the path ID of m_Father the same as m_Father.
    const Case cases[] = {
        {"m_LocalRotation", "Quaternionf", 16, 0x800},
        {"m_LocalRotation.w", "float", 4, 0x800},
        {"m_LocalPosition.x", "float", 4, 0x800},
        {"m_LocalScale.z", "float", 4, 0x800},
        {"m_Children", "vector", -1, 0x10061},
        {"m_Children.Array.size", "SInt32", 4, 0x10061},
        {"m_Children.Array.data", "PPtr<Transform>", 8, 0x10061},
        {"m_Father", "PPtr<Transform>", 8, 0x10081},
        {"m_Father.m_PathID", "SInt32", 4, 0x10081},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = FindTypeTreeChildByPath(tree, c.path);
        ASSERT_NE(nullptr, node) << c.path;
        EXPECT_EQ(c.type, node->m_Type) << c.path;
        EXPECT_EQ(c.byteSize, node->m_ByteSize) << c.path;
        EXPECT_EQ(c.metaFlags, node->m_MetaFlag.GetBits()) << c.path;
    }
    // The pose lies in the object's memory; the child list's elements do not.
    const TypeTree* positionX = FindTypeTreeChildByPath(tree, "m_LocalPosition.x");
    // The offset counts from the start of the object, so it must equal the distance between the
    // two addresses. Elements of the child list sit in the vector's own storage, have no such
    // distance and report -1.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&transform->GetLocalPosition().x) -
                  reinterpret_cast<const uint8_t*>(transform),
              positionX->m_ByteOffset);
    EXPECT_EQ(-1, FindTypeTreeChildByPath(tree, "m_Children.Array.data")->m_ByteOffset);
}

TEST_F(TransformTest, TheStateSurvivesAMemoryRoundTripWithLinksUnresolvedAndTheTypeRecomputed)
{
    Transform* root = Make("Root");
    Transform* first = Make("First", root);
    Transform* second = Make("Second", root);
    root->SetLocalTRS(Vector3f(1, -2, 3), Euler(0.3f, 0.2f, 0.1f), Vector3f(2, 2, 2));
    second->SetLocalScale(Vector3f(1, -3, 1));

    struct Case
    {
        Transform* source;
        size_t byteSize;
        int transformType;
    };
    // m_GameObject, the 10 pose floats, the child count and entries, m_Father.
    const Case cases[] = {{root, 8 + 40 + 4 + 16 + 8, kUniformScaleTransform},
                          {second, 8 + 40 + 4 + 8, kNonUniformScaleTransform | kNegativeScaleTransform}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(*c.source, bytes);
        EXPECT_EQ(c.byteSize, bytes.size());
        Transform* copy =
            static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(copy);
        ReadObjectFromBuffer(*copy, bytes);
        EXPECT_EQ(c.transformType, copy->GetTransformType());
        ExpectVectorNear(c.source->GetLocalPosition(), copy->GetLocalPosition(), 0.0f);
        ExpectSameRotation(c.source->GetLocalRotation(), copy->GetLocalRotation(), 0.0f);
        ExpectVectorNear(c.source->GetLocalScale(), copy->GetLocalScale(), 0.0f);
        EXPECT_EQ(c.source->GetGameObjectInstanceID(), copy->GetGameObjectInstanceID());
        TransformList& children = copy->GetChildrenInternal();
        ASSERT_EQ(static_cast<size_t>(c.source->GetChildrenCount()), children.size());
        for (size_t i = 0; i < children.size(); ++i)
        {
            // Checked before anything uses the copy's list, since a first use would resolve the
            // entries. The IDs are compared without resolving them.
            EXPECT_FALSE(children[i].IsResolved());
            EXPECT_EQ(c.source->GetChild(static_cast<int>(i))->GetInstanceID(), children[i].GetInstanceID());
        }
        // This resolves the copy's parent link. Writing the copy again afterwards must still give
        // the same bytes, so a resolved and an unresolved link are stored alike.
        EXPECT_EQ(c.source->GetParent(), copy->GetParent());
        std::vector<uint8_t> again;
        WriteObjectToBuffer(*copy, again);
        EXPECT_EQ(bytes, again);
    }
    EXPECT_EQ(first, root->GetChild(0));
}

namespace
{
// Records the references a remap visits; moves every nonzero ID by -1000.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // Zero stays zero, so a null link remains null and does not turn into the ID -1000.
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
    {
        m_Seen.push_back(std::make_pair(instanceID, metaFlags.GetBits()));
        return instanceID == 0 ? 0 : instanceID - 1000;
    }
    std::vector<std::pair<int, uint32_t>> m_Seen;
};
} // namespace

TEST_F(TransformTest, RemappingVisitsTheLinksWithTheirFlagsAndStoresTheAnswersUnresolved)
{
    Transform* root = Make("Root");
    Transform* child = Make("Child", root);
    // Fetched before the remap, which overwrites the links they come from; they are needed to put
    // the links back.
    GameObject* rootObject = root->GetGameObjectPtr();
    GameObject* childObject = child->GetGameObjectPtr();
    ShiftingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    child->TransferPPtrRemap(transfer);
    root->TransferPPtrRemap(transfer);
    // Each transform visits its game object, its children and then its parent. The child comes
    // first and has no children, so it gives two entries; the root gives three, the last being its
    // null parent, which is visited as well.
    const std::vector<std::pair<int, uint32_t>> expected = {{childObject->GetInstanceID(), 0x10061u},
                                                            {root->GetInstanceID(), 0x10081u},
                                                            {rootObject->GetInstanceID(), 0x10061u},
                                                            {child->GetInstanceID(), 0x10061u},
                                                            {0, 0x10081u}};
    EXPECT_EQ(expected, functor.m_Seen);
    // The link now holds the functor's answer, an ID without an object behind it. It must stay
    // unresolved until somebody asks for the object.
    EXPECT_EQ(child->GetInstanceID() - 1000, root->GetChildrenInternal()[0].GetInstanceID());
    EXPECT_FALSE(root->GetChildrenInternal()[0].IsResolved());
    // Put the links back before the objects go.
    root->GetChildrenInternal()[0] = child;
    child->SetParentInternal(root);
    root->SetGameObjectInternal(rootObject);
    child->SetGameObjectInternal(childObject);
}
