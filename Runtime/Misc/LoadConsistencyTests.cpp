// Loaded objects are repaired before they wake, on every load path: files written through the
// engine's writer with a component listed by two game objects, transform parent loops and time
// settings out of range, read on the main thread and read as the loading thread does, then
// integrated. Main thread.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The fixture's test parameter: every TEST_P body below runs once for each of the two values, so a
// repair made on only one path shows up as a failure on the other.
enum LoadPath
{
    kMainThreadRead,    // each object read on first dereference
    kThreadedIntegrated // the whole file read as the loading thread does, then integrated at once
};

// Compared whole against the captured log, so a change to the wording of the engine's message has
// to be repeated here.
const char* const kOwnAncestor = "CheckConsistency: Transform is its own ancestor, detaching it from its parent";
const char* const kTimeScaleError = "Time.timeScale is out of range. Needs to be between 0.01 and 100.";

// Seconds that FakeClock reports. Only the time settings test installs FakeClock and moves this
// value, so its frame lengths don't depend on real time.
double s_FakeClock = 0.0;
double FakeClock()
{
    return s_FakeClock;
}

// Each test builds a broken state in memory, writes it with WriteFile, which also destroys the
// originals, and reads it back with Load. It then checks the log first and the repaired objects
// second. WriteFile's callback undoes the damage between writing and destroying, so only the file
// stays broken.
class LoadConsistencyTest : public DataFolderTest, public testing::WithParamInterface<LoadPath>
{
protected:
    void SetUp() override
    {
        // The counters start over before the base fixture records which IDs are in the table and
        // creates the manager.
        ResetInstanceIdCountersForTests();
        DataFolderTest::SetUp();
    }
    void TearDown() override
    {
        // The time settings test leaves FakeClock installed, so it is taken out here for whatever
        // runs next. The remaining objects are destroyed before the base fixture deletes the
        // manager and the data folder.
        SetElapsedTimeSource(nullptr);
        CleanupAllObjects();
        DataFolderTest::TearDown();
    }

    // Loads path IDs 1..count of the file through the path under test; their instance IDs.
    std::vector<int> Load(const std::string& name, int count)
    {
        // Path IDs are consecutive from 1, so ids[i] in the result belongs to path ID i + 1. The
        // tests index by that rule.
        std::vector<int> pathIDs;
        for (int pathID = 1; pathID <= count; ++pathID)
            pathIDs.push_back(pathID);
        std::vector<int> ids(count, 0);
        if (GetParam() == kThreadedIntegrated)
        {
            // Fills ids. The tests look at the objects only after the integration on the next line
            // has run on this thread.
            EXPECT_EQ(0, m_Manager->LoadFileCompletelyThreaded(name, pathIDs.data(), ids.data(), count, true));
            m_Manager->IntegrateAllThreadedObjects();
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                // Only the ID is obtained here; the dereference on the next line brings the object
                // in. Objects are asked for in path ID order, so a repair can run while later
                // objects of the file have not been asked for yet.
                ids[i] = m_Manager->GetInstanceIDFromPathAndFileID(name, pathIDs[i]);
                // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value
                // and can't be used in a function that returns one.
                EXPECT_NE(nullptr, DereferenceInstanceId(ids[i])) << "path ID " << pathIDs[i];
            }
        }
        return ids;
    }

    // Null when the ID has no object in memory or the object is of another type. The clean-up loop
    // of the parent loop test relies on both.
    template <class T> T* At(int instanceID) { return ObjectDynamicCast<T>(LookupObjectByInstanceId(instanceID)); }

    // Take hands over the messages since the previous Take, so each check sees only what its own
    // load logged.
    LogCapture m_Log;
};

// Names the two instances of each test. gtest accepts only letters, digits and underscores here,
// and the names must differ.
std::string PathName(const testing::TestParamInfo<LoadPath>& info)
{
    return info.param == kMainThreadRead ? "MainThreadRead" : "ThreadedIntegrated";
}

// The transform names the owner as its game object, and that decides which listing survives: the
// owner keeps one entry, and both the owner's repeat and the thief's entry go.
TEST_P(LoadConsistencyTest, AComponentListedByASecondGameObjectIsDroppedFromThatOne)
{
    GameObject* owner = CreateGameObject("Owner", {"Transform"});
    GameObject* thief = CreateGameObject("Thief", {});
    Transform* shared = GetTransformOf(*owner);
    // The container is edited directly, so the transform itself still belongs to the owner and the
    // two sides disagree in the file.
    GameObject::Container& stolen = thief->GetComponentContainerInternal();
    stolen.push_back(GameObject::ComponentPair(kClassIDTransform, LazyPPtr<Component>()));
    stolen.back().second = shared;
    // The owner also lists it twice.
    GameObject::Container& doubled = owner->GetComponentContainerInternal();
    doubled.push_back(doubled.back());
    // The callback runs after the file is written and takes out both extra entries, so destroying
    // the originals meets the transform once.
    WriteFile("level", {{1, owner}, {2, shared}, {3, thief}},
              [&]
              {
                  stolen.clear();
                  doubled.pop_back();
              });

    const std::vector<int> ids = Load("level", 3);
    // One message for the owner's second entry and one for the thief's only entry. The text is the
    // same for both, so their order doesn't matter.
    EXPECT_EQ((std::vector<std::string>{"Failed to load component (Transform)! Removing it!",
                                        "Failed to load component (Transform)! Removing it!"}),
              m_Log.Take());
    GameObject* loadedOwner = At<GameObject>(ids[0]);
    GameObject* loadedThief = At<GameObject>(ids[2]);
    ASSERT_TRUE(loadedOwner && loadedThief);
    // ASSERT, because the next line reads index 0.
    ASSERT_EQ(1, loadedOwner->GetComponentCount());
    EXPECT_EQ(ids[1], loadedOwner->GetComponentAtIndex(0)->GetInstanceID());
    EXPECT_EQ(0, loadedThief->GetComponentCount());

    // Destroying both destroys the transform once (the sanitizer build would see a second time).
    DestroyObjectImmediate(loadedThief);
    DestroyObjectImmediate(loadedOwner);
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(ids[1]));
}

// A single cut is enough to open a loop of any length, so exactly one message is expected per
// file, and the transform hanging below the loop must not cause a second one.
TEST_P(LoadConsistencyTest, ATransformWhoseParentsLoopBackIsDetachedOnce)
{
    // Loops of one (its own parent), two and three transforms, and a transform hanging below a
    // loop of two.
    for (int loopLength : {1, 2, 3})
    {
        SCOPED_TRACE(loopLength);
        std::vector<GameObject*> gameObjects;
        std::vector<Transform*> transforms;
        // Makes loopLength + 1 pairs: indices 0 to loopLength - 1 form the loop and the last one
        // hangs below it.
        for (int i = 0; i <= loopLength; ++i)
        {
            gameObjects.push_back(CreateGameObject(("T" + std::to_string(i)).c_str(), {"Transform"}));
            transforms.push_back(GetTransformOf(*gameObjects.back()));
        }
        // Sets the child's parent and the parent's child list separately, so both sides agree and
        // the loop itself is the only thing wrong in the file.
        auto link = [](Transform* child, Transform* parent)
        {
            child->SetParentInternal(parent);
            parent->GetChildrenInternal().push_back(LazyPPtr<Transform>());
            parent->GetChildrenInternal().back() = child;
        };
        // With loopLength 3 the parents are 0 to 1, 1 to 2 and 2 to 0; with loopLength 1 the
        // modulo makes transform 0 its own parent.
        for (int i = 0; i < loopLength; ++i)
            link(transforms[i], transforms[(i + 1) % loopLength]);
        link(transforms[loopLength], transforms[0]); // below the loop
        PlacedObjects objects;
        for (size_t i = 0; i < gameObjects.size(); ++i)
        {
            // Game object i gets path ID 2i + 1 and its transform 2i + 2, so transform i is found
            // at ids[2i + 1] after loading. This also puts each game object before its component,
            // as WriteFile asks.
            objects.push_back({static_cast<int>(2 * i + 1), gameObjects[i]});
            objects.push_back({static_cast<int>(2 * i + 2), transforms[i]});
        }
        const std::string name = "level" + std::to_string(loopLength);
        WriteFile(name, objects,
                  [&]
                  {
                      // Takes all the links apart, so the originals are destroyed as separate
                      // roots and not by walking a loop.
                      for (Transform* transform : transforms)
                      {
                          transform->SetParentInternal(nullptr);
                          transform->GetChildrenInternal().clear();
                      }
                  });

        const std::vector<int> ids = Load(name, static_cast<int>(objects.size()));
        EXPECT_EQ(std::vector<std::string>{kOwnAncestor}, m_Log.Take());
        std::vector<Transform*> loaded;
        for (size_t i = 0; i < transforms.size(); ++i)
        {
            loaded.push_back(At<Transform>(ids[2 * i + 1]));
            ASSERT_NE(nullptr, loaded.back());
        }
        for (Transform* transform : loaded)
        {
            // Every chain ends at a root, and parents and child lists agree.
            int depth = 0;
            // The limit on depth ends the walk even if a loop survived; the assertion below then
            // fails instead of the test hanging.
            for (Transform* up = transform->GetParent(); up && depth <= loopLength + 1; up = up->GetParent())
                ++depth;
            // An opened loop gives a chain of at most loopLength - 1 steps, and the hanging
            // transform adds one. For loopLength 2, cut above transform 1, the chain 2, 0, 1 has
            // two steps.
            ASSERT_LE(depth, loopLength) << transform->GetName();
            if (Transform* parent = transform->GetParent())
            {
                EXPECT_GE(parent->FindChildIndex(transform), 0);
            }
            for (int c = 0; c < transform->GetChildrenCount(); ++c)
                EXPECT_EQ(transform, transform->GetChild(c)->GetParent());
            // The hierarchy walks end.
            transform->GetRoot().SendTransformChanged(Transform::kPositionChanged);
            Matrix4x4f matrix;
            transform->GetLocalToWorldMatrix(matrix);
        }
        EXPECT_EQ(loaded[0], loaded[loopLength]->GetParent()); // the one below the loop keeps its parent
        EXPECT_TRUE(m_Log.Take().empty());
        // Looks each ID up afresh, because destroying a root takes its descendants with it. IDs of
        // transforms give null here and are passed over.
        for (int id : ids)
        {
            if (GameObject* gameObject = At<GameObject>(id))
                DestroyObjectImmediate(gameObject);
        }
    }
}

// Parent and child agree on their link, but the parent's list holds the child twice. One entry
// must go without detaching the child.
TEST_P(LoadConsistencyTest, AChildListedTwiceIsKeptOnce)
{
    GameObject* parent = CreateGameObject("Parent", {"Transform"});
    GameObject* child = CreateGameObject("Child", {"Transform"});
    GetTransformOf(*child)->SetParent(GetTransformOf(*parent));
    TransformList& children = GetTransformOf(*parent)->GetChildrenInternal();
    // Repeats the entry that SetParent made; the callback below removes it again before the
    // originals are destroyed.
    children.push_back(children.back());
    WriteFile("level", {{1, parent}, {2, GetTransformOf(*parent)}, {3, child}, {4, GetTransformOf(*child)}},
              [&] { children.pop_back(); });

    const std::vector<int> ids = Load("level", 4);
    EXPECT_EQ(std::vector<std::string>{"CheckConsistency: Transform child is listed twice"}, m_Log.Take());
    Transform* loadedParent = At<Transform>(ids[1]);
    ASSERT_NE(nullptr, loadedParent);
    ASSERT_EQ(1, loadedParent->GetChildrenCount());
    EXPECT_EQ(ids[3], loadedParent->GetChild(0)->GetInstanceID());
    // The hierarchy goes with its root, each transform once.
    DestroyObjectImmediate(At<GameObject>(ids[0]));
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(ids[3]));
}

TEST_P(LoadConsistencyTest, TimeSettingsOutOfRangeAreBroughtIntoRangeAndAFrameRunsFewFixedSteps)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        // Each row pairs stored values with the expected ones. A fixed step that is too small or
        // NaN becomes 0.0001, the maximum ends between the fixed step and 10, and a refused scale
        // becomes 1 with a message. In the sixth row a NaN maximum becomes the fixed step, 0.02.
        float m_Fixed, m_Maximum, m_Scale; // as stored
        float m_ExpectedFixed, m_ExpectedMaximum, m_ExpectedScale;
        bool m_ScaleRefused;
    } cases[] = {
        {0.0f, 1.0f / 3.0f, 1.0f, 0.0001f, 1.0f / 3.0f, 1.0f, false},
        {-5.0f, 0.0f, 1.0f, 0.0001f, 0.0001f, 1.0f, false},
        {0.02f, 1.0f / 3.0f, nan, 0.02f, 1.0f / 3.0f, 1.0f, true},
        {0.02f, 1.0f / 3.0f, 1e30f, 0.02f, 1.0f / 3.0f, 1.0f, true},
        {0.02f, 1.0f / 3.0f, -1.0f, 0.02f, 1.0f / 3.0f, 1.0f, true},
        {0.02f, nan, 99.0f, 0.02f, 0.02f, 99.0f, false},
        {nan, infinity, 0.5f, 0.0001f, 10.0f, 0.5f, false},
    };
    SetElapsedTimeSource(FakeClock);
    int fileIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Fixed << " " << c.m_Maximum << " " << c.m_Scale);
        // The three floats are written as the object's raw bytes in this order, so out-of-range
        // values reach the file without passing through a TimeManager.
        const float stored[3] = {c.m_Fixed, c.m_Maximum, c.m_Scale};
        SerializedFileWriter writer;
        ASSERT_TRUE(writer.AddObject(1, kClassIDTimeManager, stored, sizeof(stored)));
        const std::string name = "settings" + std::to_string(fileIndex++);
        ASSERT_TRUE(writer.WriteToFile(m_Manager->RemapToAbsolutePath(name)));

        TimeManager* time = At<TimeManager>(Load(name, 1)[0]);
        ASSERT_NE(nullptr, time);
        EXPECT_EQ(c.m_ScaleRefused ? std::vector<std::string>{kTimeScaleError} : std::vector<std::string>{},
                  m_Log.Take());
        // Exact comparison also catches a NaN left in place, since NaN equals nothing.
        EXPECT_EQ(c.m_ExpectedFixed, time->GetFixedDeltaTime());
        EXPECT_EQ(c.m_ExpectedMaximum, time->GetMaximumDeltaTime());
        EXPECT_EQ(c.m_ExpectedScale, time->GetTimeScale());

        // Frames much longer than the maximum step: each runs at most maximum step x scale /
        // fixed delta fixed steps (one more for rounding); the unmeasured frame after a reset
        // steps by 0.02 x scale.
        s_FakeClock = 0.0;
        time->ResetTime();
        const double longestStep = std::max(c.m_ExpectedMaximum, 0.02f) * c.m_ExpectedScale;
        // For the third row, 1/3 divided by 0.02 is about 16.7, rounded up to 17, plus one gives
        // 18.
        const double bound = std::ceil(longestStep / c.m_ExpectedFixed) + 1.0;
        for (int frame = 0; frame < 4; ++frame)
        {
            // Sixty seconds exceeds the largest maximum in the table, 10, so every measured frame
            // has to be cut down.
            s_FakeClock += 60.0;
            time->Update();
            int steps = 0;
            // Stops one step past the bound, so a runaway loop fails the check below and doesn't
            // run on.
            while (steps <= bound && time->StepFixedTime())
                ++steps;
            EXPECT_LE(steps, bound) << "frame " << frame;
            EXPECT_TRUE(std::isfinite(time->GetCurTime()));
        }
        DestroyEngineObject(time);
    }
}

INSTANTIATE_TEST_SUITE_P(LoadPaths, LoadConsistencyTest, testing::Values(kMainThreadRead, kThreadedIntegrated),
                         PathName);
} // namespace
