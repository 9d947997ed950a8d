// The resource manager's container: equal paths in file order, and its transfer (binary round
// trip, type tree, reference remapping).
#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

namespace
{
// Flattens the range of one path into its instance IDs, keeping the container's order so that
// tests can compare sequences. An unknown path gives an empty list.
std::vector<int> IDsAt(const ResourceManager& manager, const std::string& path)
{
    std::vector<int> ids;
    ResourceManager::Range range = manager.GetPathRange(path);
    for (ResourceManager::Container::const_iterator it = range.first; it != range.second; ++it)
        ids.push_back(it->second.GetInstanceID());
    return ids;
}

class ResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must precede New(), which creates the objects by class ID.
        RegisterEngineClassesForTests();
        // Two separate objects, so what is found in the second after a read can come just from the
        // bytes.
        m_Written = New();
        m_Read = New();
    }
    void TearDown() override
    {
        DestroyEngineObject(m_Written);
        DestroyEngineObject(m_Read);
    }
    static ResourceManager* New()
    {
        // The static cast relies on the class ID naming the same class; nothing checks it here.
        return static_cast<ResourceManager*>(
            CreateObjectFromClassId(ResourceManager::kClassID, 0, nullptr, kCreateObjectDefault));
    }

    ResourceManager* m_Written;
    ResourceManager* m_Read;
};

TEST_F(ResourceManagerTest, EqualPathsKeepTheOrderTheyWereReadIn)
{
    // The later entry has the smaller ID, so an order by value would swap them.
    m_Written->AddResource("textures/grass", PPtr<Object>::FromInstanceID(40));
    // An equal path goes behind the first, and the entry for another path in between must not
    // disturb the sequence 40, 20, 30.
    m_Written->AddResource("textures/grass", PPtr<Object>::FromInstanceID(20));
    m_Written->AddResource("a", PPtr<Object>::FromInstanceID(60));
    m_Written->AddResource("textures/grass", PPtr<Object>::FromInstanceID(30));
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*m_Written, bytes);
    m_Read->AddResource("stale", PPtr<Object>::FromInstanceID(80)); // reading replaces the container
    ReadObjectFromBuffer(*m_Read, bytes);

    EXPECT_EQ((std::vector<int>{40, 20, 30}), IDsAt(*m_Read, "textures/grass"));
    EXPECT_EQ((std::vector<int>{60}), IDsAt(*m_Read, "a"));
    EXPECT_TRUE(IDsAt(*m_Read, "Textures/Grass").empty()); // callers lower-case first
    // Three entries for the grass path and one for the other. A surviving stale entry would make
    // it 5.
    EXPECT_EQ(4u, m_Read->GetContainer().size());

    std::vector<uint8_t> again;
    // Writing the read object again must give the same bytes, which catches a changed order among
    // equal paths as well. The size is 4 for the count, 3 * 28 for the 14-letter path padded to
    // 16, and 16 for the one-letter path padded to 4: 104 bytes.
    WriteObjectToBuffer(*m_Read, again);
    EXPECT_EQ(bytes, again);
    // count, then per pair: length-prefixed key padded to 4, then (m_FileID, m_PathID)
    EXPECT_EQ(4u + 3 * (4 + 16 + 8) + (4 + 4 + 8), bytes.size());
}

TEST_F(ResourceManagerTest, TypeTreeIsAMapOfStringToReference)
{
    TypeTree tree;
    // The container is still empty here, so the tree describes the element type without needing an
    // entry.
    GenerateTypeTree(*m_Written, tree, 0);
    EXPECT_EQ("ResourceManager", tree.m_Type);
    const TypeTree* container = FindTypeTreeChildByPath(tree, "m_Container");
    ASSERT_NE(nullptr, container);
    EXPECT_EQ("map", container->m_Type);
    const TypeTree* first = FindTypeTreeChildByPath(tree, "m_Container.Array.data.first");
    const TypeTree* second = FindTypeTreeChildByPath(tree, "m_Container.Array.data.second");
    // Stops the test before the lines below dereference either pointer.
    ASSERT_TRUE(first && second);
    EXPECT_EQ("string", first->m_Type);
    EXPECT_EQ("PPtr<Object>", second->m_Type);
    // This node is the parent of the two found above, so the lookup can be dereferenced directly.
    EXPECT_EQ("pair", FindTypeTreeChildByPath(tree, "m_Container.Array.data")->m_Type);
}

TEST_F(ResourceManagerTest, RemappingVisitsEveryReference)
{
    // Adding a fixed amount makes each visit show: a skipped reference would keep its ID, and one
    // visited twice would gain 20.
    class AddTen : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int instanceID, TransferMetaFlags) override { return instanceID + 10; }
    } functor;
    m_Written->AddResource("x", PPtr<Object>::FromInstanceID(2));
    // The same path again, so the visit must reach each entry and not just one for each distinct
    // key.
    m_Written->AddResource("x", PPtr<Object>::FromInstanceID(4));
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    m_Written->TransferPPtrRemap(transfer);
    // 2 and 4 become 12 and 14 in place, with their order kept, since remapping changes the values
    // and not the paths.
    EXPECT_EQ((std::vector<int>{12, 14}), IDsAt(*m_Written, "x"));
}
} // namespace
