#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshFilter.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Lines;

// What the stand-ins were told, as "<name>:<call>" (the name is the game object's while attached).
Lines& HookLog()
{
    // Shared by every instantiation of StandIn, so lines from components of different class IDs
    // keep their true order in one list.
    static Lines s_Log;
    return s_Log;
}
// Runs inside every stand-in's destroy hook.
std::function<void(Component&)>& OnWillDestroy()
{
    // An empty function means that no hook is set; WillDestroyComponent tests for that before
    // calling.
    static std::function<void(Component&)> s_Hook;
    return s_Hook;
}

// A test-only stand-in for a listed component class that is not built yet, or whose real form needs a running
// kit. Never stand in for a class that registers message handlers: they would cast the stand-in to the real class.
template <int ClassID> class StandIn : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = ClassID;
    StandIn(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return ClassID; }
    // The number of the mode becomes part of the line: the tests expect 2 for a component
    // destroyed on its own and 3 for one that goes with its hierarchy.
    void Deactivate(DeactivateMode mode) override { Record("Deactivate " + std::to_string(static_cast<int>(mode))); }
    void WillDestroyComponent() override
    {
        Record("WillDestroy");
        // The hook is copied before it is called, so a hook that clears or replaces the global one
        // does not destroy the function being run.
        if (std::function<void(Component&)> hook = OnWillDestroy())
            hook(*this);
    }

protected:
    ~StandIn() override { Record("Delete"); }

private:
    // The name is read at the moment of the call. A component destroyed alone is detached before
    // it is deleted and ends with "PlainStandIn:Delete"; one released with its hierarchy is still
    // attached and ends with "P:Delete".
    void Record(const std::string& call) { HookLog().push_back(std::string(GetName()) + ":" + call); }
};

// A plain component without handlers, under a class ID the class list leaves unused.
typedef StandIn<176> PlainStandIn;

// Keeps the engine classes registered and the shared state reset around each test, and owns the
// game objects made through Make.
class GameObjectUtilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        RegisterTestClass<PlainStandIn>("PlainStandIn");
        HookLog().clear();
        OnWillDestroy() = nullptr;
    }
    void TearDown() override
    {
        // A hook may hold references to the locals of the test, which are gone by now, and the
        // destruction below would still call it.
        OnWillDestroy() = nullptr;
        // The switch is global; left on, it would make the next test's immediate destructions be
        // refused.
        SetDisableImmediateDestruction(false);
        for (int instanceID : m_GameObjectIDs)
        {
            // Looked up by ID because the test may have destroyed the object, or an earlier turn
            // of this loop took it along with its parent. The lookup then gives null and the entry
            // is skipped.
            GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID));
            if (gameObject && !gameObject->IsBeingDestroyed())
                DestroyGameObjectHierarchy(*gameObject);
        }
    }

    // Creates the game object with its components first and links it to the parent afterwards.
    // With a parent given, both sides need a Transform, since the links are made between
    // transforms and neither is checked for null; that is why the hierarchy test names "Transform"
    // explicitly.
    GameObject& Make(const char* name, const std::vector<std::string>& components, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        if (parent)
            GetTransformOf(*gameObject)->SetParent(GetTransformOf(*parent));
        return *gameObject;
    }
    // Lists class names in container order, so comparing the result checks the order of adding as
    // well as the set of components.
    static Lines ComponentNames(GameObject& gameObject)
    {
        Lines names;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            names.push_back(ClassIdToName(gameObject.GetComponentClassIdAtIndex(i)));
        return names;
    }
    // Returns the lines logged so far and leaves the log empty, so each call covers only what
    // happened since the last one.
    static Lines TakeHooks()
    {
        Lines lines;
        lines.swap(HookLog());
        return lines;
    }

    // In order of creation, which the hierarchy test relies on to tell the root from the rest.
    std::vector<int> m_GameObjectIDs;
};
} // namespace

TEST_F(GameObjectUtilityTest, AddingBringsInRequirementsFirstAndRefusesOnlyDuplicatesOfSingleClasses)
{
    struct Case
    {
        Lines m_Added;
        // The full expected list, including components that were never named but brought in as
        // requirements.
        Lines m_Components;
    };
    // Requirements are followed recursively: "HingeJoint" alone yields Transform, Rigidbody,
    // HingeJoint, because the joint needs a Rigidbody and that needs a Transform. Classes that
    // allow several, such as HingeJoint and AudioSource, may be repeated, and the second joint
    // finds its Rigidbody already there.
    const Case cases[] = {
        {{"MeshRenderer"}, {"Transform", "MeshRenderer"}},
        {{"HingeJoint"}, {"Transform", "Rigidbody", "HingeJoint"}},
        {{"AudioSource", "AudioHighPassFilter"}, {"Transform", "AudioSource", "AudioHighPassFilter"}},
        {{"SphereCollider", "BoxCollider"}, {"Transform", "SphereCollider", "BoxCollider"}},
        {{"HingeJoint", "HingeJoint", "AudioSource", "AudioSource"},
         {"Transform", "Rigidbody", "HingeJoint", "HingeJoint", "AudioSource", "AudioSource"}},
        {{"OrvikEngine.Rigidbody", "Rigidbody"}, {"Transform", "Rigidbody"}},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        GameObject& gameObject = Make("G", c.m_Added);
        EXPECT_TRUE(gameObject.IsActive());
        EXPECT_EQ(c.m_Components, ComponentNames(gameObject)) << c.m_Added[0];
    }
    // Only the second "Rigidbody" of the last case was refused.
    EXPECT_EQ(Lines{"Can't add component 'Rigidbody' to G because such a component is already added to the game "
                    "object!"},
              log.Take());
}

TEST_F(GameObjectUtilityTest, AddingErrors)
{
    struct Case
    {
        Lines m_Before;
        const char* m_Added;
        const char* m_Error; // what the caller is given
        Lines m_Logged;      // what adding logs itself
        Lines m_Components;  // after the attempt
    };
    // The cases stop at different stages, which shows in the components left behind. Collider is
    // found abstract only after its requirements were added, so a Transform remains; the high-pass
    // filter fails on its first missing requirement, so nothing does. That failure is logged by
    // the adding itself and leaves the caller's text alone, hence "unchanged".
    const Case cases[] = {
        {{"Transform"},
         "Transform",
         "Can't add component 'Transform' to G because such a component is already added to the game object!",
         {},
         {"Transform"}},
        {{},
         "AudioHighPassFilter",
         "unchanged",
         {"Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
          "object 'G' first."},
         {}},
        {{},
         "Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead.",
         {},
         {"Transform"}},
        {{}, "GameObject", "Can't add component because 'GameObject' is not derived from Component.", {}, {}},
        {{}, "OrvikEngine.Nonsense", "Can't add component because class 'Nonsense' doesn't exist!", {}, {}},
        {{}, "NetworkView", "Can't add component because the component 'NetworkView' can't be produced.", {}, {}},
    };
    // A class whose factory makes nothing: a test factory stands in.
    const ClassFactoryEntry previous = SetClassFactoryForTests(
        kClassIDNetworkView,
        ClassFactoryEntry{[](BaseAllocator*, ObjectCreationMode) -> Object* { return nullptr; }, 0});
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Added);
        GameObject& gameObject = Make("G", c.m_Before);
        // A marker text, so that a path that never writes the error can be told from one that
        // writes an empty string.
        std::string error = "unchanged";
        EXPECT_EQ(nullptr, AddComponentByName(gameObject, c.m_Added, &error));
        EXPECT_EQ(c.m_Error, error);
        EXPECT_EQ(c.m_Logged, log.Take());
        EXPECT_EQ(c.m_Components, ComponentNames(gameObject));
    }
    // The checks in the loop are EXPECT ones, which do not leave the test, so the factory is put
    // back even when a case fails.
    SetClassFactoryForTests(kClassIDNetworkView, previous);
}

TEST_F(GameObjectUtilityTest, RemovalIsRefusedWhileAnExactClassDependsOnTheComponent)
{
    struct Case
    {
        Lines m_Components;
        // A second Rigidbody would be refused by AddComponent, so these go through
        // ProduceComponent to set up a game object with two of a single-instance class.
        Lines m_Duplicates; // produced without the add checks
        const char* m_Removed;
        bool m_Allowed;
        const char* m_Error;
    };
    // With two Rigidbodies one may go, since the joint still has the other. The AudioSource may go
    // although the high-pass filter could not be added without a source or a listener: the filter
    // does not require the class AudioSource itself, and only a requirement for the exact class
    // blocks removal.
    const Case cases[] = {
        {{"HingeJoint"}, {}, "Rigidbody", false, "Can't remove Rigidbody because HingeJoint depends on it"},
        {{"HingeJoint", "FixedJoint"},
         {},
         "Rigidbody",
         false,
         "Can't remove Rigidbody because HingeJoint, FixedJoint depends on it"},
        {{"HingeJoint"}, {"Rigidbody"}, "Rigidbody", true, ""},
        {{"AudioSource", "AudioHighPassFilter"}, {}, "AudioSource", true, ""},
        {{"Rigidbody"}, {}, "Rigidbody", true, ""},
        {{"Rigidbody"},
         {},
         "Transform",
         false,
         "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on the "
         "game object instead. Destroying the transform component is not allowed."},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Error);
        GameObject& gameObject = Make("G", c.m_Components);
        for (const std::string& name : c.m_Duplicates)
            ASSERT_NE(nullptr, ProduceComponent(gameObject, ClassNameToId(name), nullptr));
        Component* removed = gameObject.FindComponentDerivedFrom(ClassNameToId(c.m_Removed));
        ASSERT_NE(nullptr, removed);
        // Allowed cases expect an empty text, so this also proves that success overwrites what the
        // caller had in the string.
        std::string error = "unchanged";
        EXPECT_EQ(c.m_Allowed, CanRemoveComponent(*removed, &error));
        EXPECT_EQ(c.m_Error, error);

        // Immediate destruction logs the refusal and keeps the component.
        const int count = gameObject.GetComponentCount();
        // Runs the same check again without forcing, so the refusal text given to the caller above
        // must now turn up in the log.
        DestroyObjectImmediate(removed);
        EXPECT_EQ(c.m_Allowed ? count - 1 : count, gameObject.GetComponentCount());
        EXPECT_EQ(c.m_Allowed ? Lines{} : Lines{c.m_Error}, log.Take());
    }
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(GameObjectUtilityTest, DestroyingAComponentDeactivatesWarnsDetachesAndDeletesIt)
{
    LogCapture log;
    // Naming HingeJoint also brings in the Rigidbody it depends on, which is the component
    // destroyed first.
    GameObject& gameObject = Make("G", {"HingeJoint", "PlainStandIn"});
    Component* rigidbody = gameObject.FindComponentDerivedFrom(kClassIDRigidbody);
    // The ID is read beforehand, because the pointer must not be used once the component is
    // deleted.
    const int rigidbodyID = rigidbody->GetInstanceID();
    TakeHooks();

    // Forcing skips the dependency check.
    DestroyObjectImmediate(rigidbody, true);
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(rigidbodyID));
    // The joint stays although its Rigidbody is gone: forcing leaves dependents in place and does
    // not remove them too.
    EXPECT_EQ((Lines{"Transform", "HingeJoint", "PlainStandIn"}), ComponentNames(gameObject));
    DestroyObjectImmediate(gameObject.FindComponentDerivedFrom(PlainStandIn::kClassID));
    EXPECT_EQ((Lines{"G:Deactivate 2", "G:WillDestroy", "PlainStandIn:Delete"}), TakeHooks());
    EXPECT_EQ((Lines{"Transform", "HingeJoint"}), ComponentNames(gameObject));

    // Never a transform, not even forced; nothing while physics callbacks run.
    Transform* transform = GetTransformOf(gameObject);
    DestroyObjectImmediate(transform, true);
    SetDisableImmediateDestruction(true);
    DestroyObjectImmediate(&gameObject);
    SetDisableImmediateDestruction(false);
    // One check covers both refusals: the transform is still found on its game object, so neither
    // of the two was destroyed.
    EXPECT_EQ(transform, GetTransformOf(gameObject));
    EXPECT_EQ((Lines{"Can't destroy Transform component. If you want to destroy the game object please call "
                     "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                     "Destroying object immediately is not permitted during physics trigger and contact callbacks. "
                     "You must use Destroy instead."}),
              log.Take());
    EXPECT_TRUE(TakeHooks().empty());
}

// The tree is Root with child P, P with children C1 and C2, and C1 with child G1. Destroying P
// must take the four lower objects and leave Root.
TEST_F(GameObjectUtilityTest, HierarchyRunsEveryHookBeforeReleasingChildrenBeforeParents)
{
    LogCapture log;
    GameObject& root = Make("Root", {"Transform"});
    GameObject& parent = Make("P", {"Transform", "PlainStandIn"}, &root);
    GameObject& first = Make("C1", {"Transform", "PlainStandIn"}, &parent);
    Make("G1", {"Transform", "PlainStandIn"}, &first);
    Make("C2", {"Transform", "PlainStandIn"}, &parent);
    // A copy, since TearDown still needs the complete list to destroy the root.
    std::vector<int> ids = m_GameObjectIDs;
    ids.erase(ids.begin()); // the root stays
    TakeHooks();
    // A second destruction from inside a hook is refused and the first one completes.
    OnWillDestroy() = [&parent](Component& component)
    {
        if (component.GetGameObjectPtr() == &parent)
            DestroyObjectImmediate(&parent);
    };

    DestroyObjectImmediate(&parent);
    // Hooks go parent first (P, C1, G1, C2) with deactivation just before each destroy call;
    // deletions go children first (G1, C1, C2, P). No deletion appears before the last hook, so a
    // hook can still reach any object of the hierarchy.
    EXPECT_EQ((Lines{"P:Deactivate 3", "P:WillDestroy", "C1:Deactivate 3", "C1:WillDestroy", "G1:Deactivate 3",
                     "G1:WillDestroy", "C2:Deactivate 3", "C2:WillDestroy", "G1:Delete", "C1:Delete", "C2:Delete",
                     "P:Delete"}),
              TakeHooks());
    EXPECT_EQ(Lines{"Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or "
                    "OnDestroy."},
              log.Take());
    for (int id : ids)
        EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(id));
    // Shows that P was cut from Root's list of children and did not leave an entry for a deleted
    // transform.
    EXPECT_EQ(0, GetTransformOf(root)->GetChildrenCount());
}

TEST_F(GameObjectUtilityTest, UnloadingDeletesWithoutHooks)
{
    GameObject& gameObject = Make("G", {"Transform", "PlainStandIn"});
    const int id = gameObject.GetInstanceID();
    TakeHooks();
    UnloadGameObjectAndComponents(gameObject);
    // Neither a deactivation nor a destroy call is logged, and the deletion still carries the name
    // G because the component was not detached first.
    EXPECT_EQ(Lines{"G:Delete"}, TakeHooks());
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(id));
}

// Three behaviours sit on one game object and the middle one destroys itself when called. The
// manager's pass must survive losing the entry it is standing on, without skipping the next
// behaviour or calling it twice.
TEST(GameObjectUtilityBehaviourTest, BehaviourDestroyingItselfMidPassIsNeverCalledAgainAndNeighboursRunOnce)
{
    BehaviourTestScope scope;
    GameObject* gameObject = scope.MakeGameObject("G", true);
    int calls[3] = {0, 0, 0};
    std::vector<TestBehaviour*> behaviours;
    for (int i = 0; i < 3; ++i)
    {
        TestBehaviour* behaviour = scope.MakeBehaviour(*gameObject);
        // Set after the behaviour is made, so calls received while it was being made are not
        // counted; from here on any kind of call is.
        behaviour->m_OnCall = [&calls, i](TestBehaviour&, TestBehaviour::Call) { ++calls[i]; };
        behaviours.push_back(behaviour);
    }
    TestBehaviour* middle = behaviours[1];
    const int middleID = middle->GetInstanceID();
    // The middle behaviour is deleted during the test, so the scope's list must not keep a pointer
    // to it.
    scope.m_Components.erase(std::find(scope.m_Components.begin(), scope.m_Components.end(), middle));
    middle->m_OnCall = [&calls](TestBehaviour& self, TestBehaviour::Call)
    {
        // Counted first, because self is gone once the destroy call returns and nothing may touch
        // it after that.
        ++calls[1];
        DestroyObjectImmediate(&self);
    };

    GetBehaviourManager().Update();
    GetBehaviourManager().Update();
    // The first update calls all three (1, 1, 1); the second finds only the outer two (2, 1, 2).
    EXPECT_EQ(2, calls[0]);
    EXPECT_EQ(1, calls[1]);
    EXPECT_EQ(2, calls[2]);
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(middleID));
    EXPECT_EQ(2, gameObject->GetComponentCount());
}

TEST_F(GameObjectUtilityTest, PrimitivesGetTheirComponentsInOrderAndUnknownTypesNothing)
{
    LogCapture log;
    GameObject* cube = CreatePrimitive(3);
    ASSERT_NE(nullptr, cube);
    // CreatePrimitive does not go through Make, so the ID is noted by hand for TearDown.
    m_GameObjectIDs.push_back(cube->GetInstanceID());
    EXPECT_EQ("Cube", std::string(cube->GetName()));
    EXPECT_TRUE(cube->IsActive());
    EXPECT_EQ((Lines{"Transform", "MeshFilter", "BoxCollider", "MeshRenderer"}), ComponentNames(*cube));

    GameObject* cylinder = CreatePrimitive(2);
    ASSERT_NE(nullptr, cylinder);
    m_GameObjectIDs.push_back(cylinder->GetInstanceID());
    // A cylinder gets a capsule collider, not one of its own shape.
    EXPECT_EQ((Lines{"Transform", "MeshFilter", "CapsuleCollider", "MeshRenderer"}), ComponentNames(*cylinder));

    // Nothing is made, not even for a moment: no object is left and no instance ID is used up.
    // (IDs are not contiguous: the counter skips IDs that live objects hold.)
    const int objects = Object::FindObjectsOfClass(kClassIDObject, nullptr);
    // Takes an ID as a starting mark. If either refused call below had used one, the next
    // reservation would no longer be the direct successor of this one.
    const int taken = ReserveRuntimeInstanceId();
    EXPECT_EQ(nullptr, CreatePrimitive(5));
    EXPECT_EQ(nullptr, CreatePrimitive(-1));
    EXPECT_EQ(objects, Object::FindObjectsOfClass(kClassIDObject, nullptr));
    EXPECT_EQ(NextRuntimeInstanceIdAfter(taken), ReserveRuntimeInstanceId());
    EXPECT_EQ(Lines{}, log.Take());
}

TEST_F(GameObjectUtilityTest, BoundsComeFromTheRendererElseTheMeshFilterAndMoveWithTheTransform)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    // The corners span (-1, 0, -0.5) to (1, 2, 0.5), which gives the center (0, 1, 0) and the
    // half-size (1, 1, 0.5).
    const Vector3f corners[] = {Vector3f(-1, 0, 0), Vector3f(1, 2, 0.5f), Vector3f(0, 0, -0.5f)};
    mesh->SetVertices(corners, 3);
    GameObject& gameObject = Make("Shape", {"MeshFilter"});
    static_cast<MeshFilter*>(gameObject.FindComponentDerivedFrom(kClassIDMeshFilter))->SetMesh(mesh);
    // Inactive and without a renderer, so the box can only come from the mesh filter.
    gameObject.Deactivate(DeactivateMode::kByScript);
    ASSERT_FALSE(gameObject.IsActive());

    AABB box;
    ASSERT_TRUE(GetGameObjectLocalAABB(gameObject, box));
    EXPECT_EQ(Vector3f(0, 1, 0), box.m_Center);
    EXPECT_EQ(Vector3f(1, 1, 0.5f), box.m_Extent);
    // Scaling by 2 about the origin doubles both parts: the center goes from (0, 1, 0) to (0, 2,
    // 0) and the extent from (1, 1, 0.5) to (2, 2, 1).
    GetTransformOf(gameObject)->SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_TRUE(GetGameObjectWorldAABB(gameObject, box));
    EXPECT_EQ(Vector3f(0, 2, 0), box.m_Center);
    EXPECT_EQ(Vector3f(2, 2, 1), box.m_Extent);

    GameObject& empty = Make("Empty", {});
    EXPECT_FALSE(GetGameObjectLocalAABB(empty, box));
    // The box still held the values of the previous query, so this shows that a failed query
    // overwrites it with zeros.
    EXPECT_EQ(Vector3f(0, 0, 0), box.m_Extent);
    EXPECT_FALSE(GetGameObjectWorldAABB(empty, box));

    // An active object's renderer gives the box: a static-batch member drawing sub-mesh 1 only
    // reports that sub-mesh's box, in the batch root's (here the identity's) space.
    mesh->SetSubMeshCount(2);
    const uint32_t first[] = {0, 1, 2};
    // Uses only corners 0 and 2, which span (-1, 0, -0.5) to (0, 0, 0), so the box of sub-mesh 1
    // is centered at (-0.5, 0, -0.25) and differs from that of the whole mesh.
    const uint32_t second[] = {0, 2, 0};
    mesh->SetTriangles(first, 3, 0, false);
    mesh->SetTriangles(second, 3, 1, false);
    GameObject& drawn = Make("Drawn", {"MeshFilter", "MeshRenderer"});
    MeshRenderer* renderer = static_cast<MeshRenderer*>(drawn.FindComponentDerivedFrom(kClassIDMeshRenderer));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    renderer->SetSubsetIndex(0, 1);
    // Moving the object must not show in either box: the world center stays at x -0.5 and does not
    // become 99.5, because the box is already in the space of the batch root.
    GetTransformOf(drawn)->SetPosition(Vector3f(100, 0, 0));
    ASSERT_TRUE(GetGameObjectLocalAABB(drawn, box));
    EXPECT_EQ(Vector3f(-0.5f, 0, -0.25f), box.m_Center);
    ASSERT_TRUE(GetGameObjectWorldAABB(drawn, box));
    EXPECT_EQ(Vector3f(-0.5f, 0, -0.25f), box.m_Center);
    // TearDown knows only game objects, so the mesh is destroyed by hand.
    DestroyEngineObject(mesh);
}

TEST_F(GameObjectUtilityTest, AFilterOwnsOneCopyOfItsMeshOnceRead)
{
    Mesh* shared = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    shared->SetName("Rock");
    const Vector3f vertex(1, 2, 3);
    shared->SetVertices(&vertex, 1);
    GameObject& gameObject = Make("Holder", {"MeshFilter"});
    MeshFilter* filter = static_cast<MeshFilter*>(gameObject.FindComponentDerivedFrom(kClassIDMeshFilter));
    filter->SetMesh(shared);

    // The first read replaces the shared mesh with a copy named after it; the second read below
    // must return that same copy and not make another.
    Mesh* copy = filter->GetMesh();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(shared, copy);
    EXPECT_EQ("Rock Instance", std::string(copy->GetName()));
    EXPECT_EQ(copy, filter->GetMesh());
    // The shared reference now names the copy too, so later readers of either kind see the same
    // mesh.
    EXPECT_EQ(copy->GetInstanceID(), filter->GetSharedMesh().GetInstanceID());
    EXPECT_EQ("Rock", std::string(shared->GetName()));
    EXPECT_EQ(1, copy->GetVertexCount());

    filter->SetMesh(nullptr);
    EXPECT_EQ(0, filter->GetSharedMesh().GetInstanceID());
    // With no mesh set, reading makes an empty one named after the game object.
    Mesh* fresh = filter->GetMesh();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ("Holder", std::string(fresh->GetName()));
    EXPECT_EQ(0, fresh->GetVertexCount());
    DestroyEngineObject(fresh);
    // Setting null only dropped the filter's reference; the copy is still alive and has to be
    // destroyed here.
    DestroyEngineObject(copy);
    DestroyEngineObject(shared);
}
