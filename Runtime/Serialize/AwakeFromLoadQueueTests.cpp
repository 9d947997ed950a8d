#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_Calls;

// Poses as any class ID so the queue's selection can be driven without the real classes.
class PosingObject : public EditorExtension
{
public:
    PosingObject(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode) {}
    // Add reads the class ID through this override, so the pose must be set before the object is
    // queued.
    int GetInstanceClassID() const override { return m_PoseClassID; }
    void AfterLoad(AfterLoadMode mode) override { s_Calls.push_back(m_Label + ":" + std::to_string(mode.GetBits())); }

    int m_PoseClassID = kClassIDEditorExtension;
    std::string m_Label;
};

struct Posing
{
    const char* label;
    int classID;
};

class AwakeFromLoadQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        s_Calls.clear();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyEngineObject(object);
    }
    PosingObject* Make(const Posing& posing)
    {
        PosingObject* object =
            static_cast<PosingObject*>(ProduceObject<PosingObject>(&GetDefaultAllocator(), kCreateObjectDefault));
        // The queue keeps instance IDs, not pointers, and looks each one up when it runs, so an
        // object needs its ID before Add.
        AllocateInstanceId(object);
        object->m_PoseClassID = posing.classID;
        object->m_Label = posing.label;
        m_Objects.push_back(object);
        return object;
    }
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(AwakeFromLoadQueueTest, SortedRunGoesListByListThenByAscendingInstanceID)
{
    // Run-time IDs count down, so objects made later sort first inside a list.
    const Posing made[] = {
        {"behaviourA", kClassIDMonoBehaviour},
        {"gameObject", kClassIDGameObject},
        {"transform", kClassIDTransform},
        {"rigidbody", kClassIDRigidbody},
        {"material", kClassIDMaterial},
        {"behaviourB", kClassIDMonoBehaviour},
        {"c156", 156},
        {"tagManager", kClassIDTagManager},
    };
    AwakeFromLoadQueue queue;
    queue.Reserve(8);
    for (const Posing& posing : made)
        queue.Add(*Make(posing));

    queue.AwakeFromLoad(kAfterLoadIntegrated);
    // The material was made fifth and the tagManager eighth, so the tagManager has the lower ID
    // and wakes first in their shared list.
    const std::vector<std::string> expected = {"tagManager:3", "material:3", "rigidbody:3",  "transform:3",
                                               "gameObject:3", "c156:3",     "behaviourB:3", "behaviourA:3"};
    EXPECT_EQ(expected, s_Calls);
}

TEST_F(AwakeFromLoadQueueTest, UnsortedRunKeepsInsertionOrderInsideEachList)
{
    AwakeFromLoadQueue queue;
    queue.Add(*Make({"behaviourA", kClassIDMonoBehaviour}));
    queue.Add(*Make({"transform", kClassIDTransform}));
    queue.Add(*Make({"gameObject", kClassIDGameObject}));
    queue.Add(*Make({"behaviourB", kClassIDMonoBehaviour}));
    queue.AwakeFromLoadUnsorted(kAfterLoadMadeByCode);
    // Sorting by ID would put gameObject before transform and behaviourB before behaviourA, so
    // this result tells the two runs apart.
    const std::vector<std::string> expected = {"transform:4", "gameObject:4", "behaviourA:4", "behaviourB:4"};
    EXPECT_EQ(expected, s_Calls);
}

TEST_F(AwakeFromLoadQueueTest, ItemsThatNoLongerResolveAreSkipped)
{
    AwakeFromLoadQueue queue;
    queue.Add(*Make({"kept", kClassIDGameObject}));
    PosingObject* gone = Make({"gone", kClassIDGameObject});
    queue.Add(*gone);
    // Takes `gone`, the last object made, off the fixture's list so that TearDown does not destroy
    // it a second time.
    m_Objects.pop_back();
    DestroyEngineObject(gone);
    queue.AwakeFromLoad(kAfterLoadIntegrated);
    EXPECT_EQ(std::vector<std::string>{"kept:3"}, s_Calls);
}
