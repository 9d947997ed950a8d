// Cloning: hierarchies copied through the binary visitors, references remapped by their field's
// meta flags, clones woken with mode 4; the block memory stream the copies go through.
#include "Runtime/Misc/Instantiate.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/TransferTestSupport.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A component with one reference of each remapping kind.
class CloneTestComponent : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 195;
    CloneTestComponent(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    // Every call is recorded, so comparing with {4} catches a missing wake as well as a second
    // one.
    void AfterLoad(AfterLoadMode mode) override { m_AfterLoadModes.push_back(static_cast<int>(mode.GetBits())); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Target, "m_Target");
        transfer.Transfer(m_Other, "m_Other");
        // The flags belong to the field and not to the reference: the same target gives different
        // results in m_Target, m_Script and m_Cleared.
        transfer.Transfer(m_Script, "m_Script", kMetaFlagNeverRemapped);
        transfer.Transfer(m_Cleared, "m_Cleared", kMetaFlagClearedOnClone);
    }
    void TransferTypeTree(TypeTreeTransfer& transfer) override { TransferObjectTypeTree(*this, transfer); }
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void TransferBinaryRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    int m_Value = 0;
    PPtr<Object> m_Target;
    PPtr<Object> m_Other;
    PPtr<Object> m_Script;
    PPtr<Object> m_Cleared;
    // Left out of Transfer, so a clone starts with an empty list and not with a copy of its
    // source's.
    std::vector<int> m_AfterLoadModes;

protected:
    ~CloneTestComponent() override {}
};

class InstantiateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes first because the tests create this component by its name and cloning
        // creates it by its class ID.
        RegisterTestClass<CloneTestComponent>("CloneTestComponent");
        TransferTestObject::Register();
    }
    void TearDown() override
    {
        std::vector<Object*> roots;
        for (Object* object : Objects(kClassIDGameObject))
        {
            Transform* transform = Of<Transform>(*static_cast<GameObject*>(object));
            // Only game objects without a parent are gathered, since destroying a root takes its
            // descendants along and their pointers in a full list would dangle.
            if (!transform || !transform->GetParent())
                roots.push_back(object);
        }
        for (Object* root : roots)
            DestroyObjectImmediate(root);
        // These assets belong to no game object, so destroying the roots does not reach them.
        for (Object* object : Objects(TransferTestObject::kClassID))
            DestroyObjectLocked(object);
    }
    static std::vector<Object*> Objects(int classID)
    {
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(classID, &objects);
        return objects;
    }

    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, {"Transform", "CloneTestComponent"});
        // Parenting links the transforms; game objects have no hierarchy of their own.
        if (parent)
            Of<Transform>(*gameObject)->SetParent(Of<Transform>(*parent));
        return *gameObject;
    }
    template <class T> static T* Of(GameObject& gameObject)
    {
        // The unchecked cast relies on the search by T's own class ID; a null result stays null.
        return static_cast<T*>(gameObject.FindComponentDerivedFrom(T::kClassID));
    }
};
} // namespace

TEST_F(InstantiateTest, InactiveGameObjectClonesActiveWithReferencesRemappedByFieldFlags)
{
    GameObject& outside = Make("Outside");
    GameObject& source = Make("Enemy");
    Transform* transform = Of<Transform>(source);
    CloneTestComponent* component = Of<CloneTestComponent>(source);
    component->m_Value = 7;
    component->m_Target = transform;  // inside: goes to the clone
    component->m_Other = &outside;    // outside: unchanged
    component->m_Script = transform;  // never remapped, even inside
    component->m_Cleared = transform; // cleared on clone
    // Deactivated before cloning, so an active clone shows that the copied flag was overridden.
    source.Deactivate(DeactivateMode::kByScript);

    // Capturing starts after the setup, so the check for an empty log at the end covers the
    // cloning alone.
    LogCapture log;
    GameObject* clone = ObjectDynamicCast<GameObject>(CloneObject(source));
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(&source, clone);
    EXPECT_STREQ("Enemy(Clone)", clone->GetName());
    EXPECT_STREQ("Enemy", source.GetName());
    EXPECT_TRUE(clone->IsActive());
    EXPECT_FALSE(source.IsActive());
    EXPECT_LT(clone->GetInstanceID(), 0); // a run-time object

    ASSERT_EQ(2, clone->GetComponentCount());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(source.GetComponentAtIndex(i), clone->GetComponentAtIndex(i));
        // Each cloned component must belong to the cloned game object, which shows that the link
        // between them was remapped too.
        EXPECT_EQ(clone, clone->GetComponentAtIndex(i)->GetGameObjectPtr());
    }
    CloneTestComponent* componentClone = Of<CloneTestComponent>(*clone);
    EXPECT_EQ(7, componentClone->m_Value);
    EXPECT_EQ(Of<Transform>(*clone), static_cast<Object*>(componentClone->m_Target));
    EXPECT_EQ(&outside, static_cast<Object*>(componentClone->m_Other));
    EXPECT_EQ(transform, static_cast<Object*>(componentClone->m_Script));
    // The ID is compared and not the pointer, because a reference to a missing object could also
    // give null; 0 means it was really cleared.
    EXPECT_EQ(0, componentClone->m_Cleared.GetInstanceID());
    EXPECT_EQ(std::vector<int>{4}, componentClone->m_AfterLoadModes);
    EXPECT_EQ(transform, static_cast<Object*>(component->m_Target)); // the source is untouched
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(InstantiateTest, CloningAComponentClonesItsGameObjectAndOnlyTheReturnedCloneIsRenamed)
{
    GameObject& source = Make("Ship");
    InstanceIDPairs pairs;
    const Vector3f position(1, 2, 3);
    Object* clone = InstantiateObject(*Of<CloneTestComponent>(source), position, Quaternionf::identity(), pairs);
    // The answer is the counterpart of what was passed in: a component gives a component, though
    // its whole game object was cloned.
    ASSERT_NE(nullptr, ObjectDynamicCast<CloneTestComponent>(clone));
    GameObject* cloneObject = static_cast<CloneTestComponent*>(clone)->GetGameObjectPtr();
    ASSERT_NE(nullptr, cloneObject);
    // The suffix was set through the component and shows up as the name of its game object.
    EXPECT_STREQ("Ship(Clone)", cloneObject->GetName());
    // One pair each for the game object, its transform and the test component.
    EXPECT_EQ(3u, pairs.size());
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
    EXPECT_TRUE(static_cast<CloneTestComponent*>(clone)->m_AfterLoadModes.empty()); // the caller wakes
    AwakeClonedObjects(pairs);
    EXPECT_EQ(std::vector<int>{4}, static_cast<CloneTestComponent*>(clone)->m_AfterLoadModes);
    // Read after waking, so it also shows that the wake leaves the placement alone.
    const Vector3f placed = Of<Transform>(*cloneObject)->GetPosition();
    EXPECT_EQ(position.x, placed.x);
    EXPECT_EQ(position.z, placed.z);

    // The suffix is added to whatever name the source has, so cloning a clone adds a second one.
    GameObject* again = ObjectDynamicCast<GameObject>(CloneObject(*cloneObject));
    ASSERT_NE(nullptr, again);
    EXPECT_STREQ("Ship(Clone)(Clone)", again->GetName());
}

TEST_F(InstantiateTest, AnAssetClonesAloneWithItsStateAndWakesWithMode4)
{
    // The source is neither a game object nor a component, so it is the only object cloned.
    TransferTestObject* source = TransferTestObject::Make();
    source->Fill(1);
    // A flag on the source makes the 0 expected on the clone meaningful, while the source must
    // keep its 4.
    source->SetHideFlags(4);
    TransferTestObject* clone = ObjectDynamicCast<TransferTestObject>(CloneObject(*source));
    ASSERT_NE(nullptr, clone);
    EXPECT_STREQ("object 1(Clone)", clone->GetName());
    EXPECT_EQ(source->m_Ints, clone->m_Ints);
    EXPECT_EQ(source->m_Map, clone->m_Map);
    EXPECT_EQ(source->m_Blob, clone->m_Blob);
    // Compared byte by byte, so the matrix must come through the stream exactly and not just
    // nearly.
    EXPECT_EQ(0, std::memcmp(&source->m_Matrix, &clone->m_Matrix, sizeof(clone->m_Matrix)));
    EXPECT_EQ(4, clone->m_AfterLoadMode);
    EXPECT_EQ(0, clone->GetHideFlags());
    EXPECT_EQ(4, source->GetHideFlags());
}

TEST(RemapFunctorVectorMapTest, MetaFlagRulesInOrder)
{
    // Listed in ascending order of source ID, the order CloneObjectHierarchy delivers.
    InstanceIDPairs pairs = {{-20, -40}, {6, -42}};
    struct Case
    {
        int id;
        uint32_t flags;
        uint32_t options;
        int expected;
    };
    // Each row gives ID, field flags, options and expected ID. {6, 0x4, 6} and {6, 0x4, 2} differ
    // only in option bit 4: with it the reference becomes 0, without it the clone -42. 0x6 has
    // both 0x2 and 0x4 set and gives 0, so the clearing rule wins over the never-remapped one.
    const Case cases[] = {
        {6, 0, 6, -42},                       // a source: its clone
        {-20, 0, 6, -40},                     //
        {8, 0, 6, 8},                         // outside: unchanged
        {6, 0x2, 6, 6},                       // never remapped
        {6, 0x22, 6, 6},                      // a behaviour's script
        {6, 0x4, 6, 0},                       // cleared when asked ...
        {6, 0x4, 2, -42},                     // ... and remapped when not
        {6, 0x6, 6, 0},                       // clearing comes first
        {8, 0x10081, 6, 0},                   // a parent outside the set
        {6, 0x10081, 6, -42}, {-30, 0, 1, 0}, // no file behind it
        {0, 0, 6, 0},
    };
    for (const Case& c : cases)
    {
        // Options are fixed when the functor is built, so every row needs its own.
        RemapFunctorVectorMap remap(pairs, c.options);
        // The message names the failing row, as all rows share this line. Flags print in decimal:
        // 0x22 shows as 34, 0x10081 as 65665.
        EXPECT_EQ(c.expected, remap.GenerateInstanceID(c.id, TransferMetaFlags::FromBits(c.flags))) << c.id << " " << c.flags << " " << c.options;
    }
}

namespace
{
// Counts what the stream takes and gives back.
class CountingAllocator : public BaseAllocator
{
public:
    void* Allocate(size_t size) override
    {
        // m_Live is allocations minus deallocations, so 0 at the end means that everything taken
        // was given back.
        ++m_Live;
        return GetDefaultAllocator().Allocate(size);
    }
    void Deallocate(void* p) override
    {
        --m_Live;
        GetDefaultAllocator().Deallocate(p);
    }
    bool UseHeapInstead(size_t, size_t) override { return false; }
    int m_Live = 0;
};
} // namespace

TEST(BlockMemoryCacherTest, WritesReadBackAcrossBlocksAndShrinkingGivesBlocksBack)
{
    CountingAllocator allocator;
    {
        // The inner scope ends the stream's life before the last count is checked.
        BlockMemoryCacher stream(allocator);
        EXPECT_EQ(1, allocator.m_Live); // the block table
        // 700 bytes are two full blocks of 256 and 188 bytes of a third.
        std::vector<uint8_t> bytes(700);
        // Neighbouring bytes differ, so a read that is off by one position does not compare equal.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7);
        for (int block = 0; block < 3; ++block)
        {
            uint8_t* start = nullptr;
            uint8_t* end = nullptr;
            // A write lock gives the full 256 bytes even for a block not written before; the
            // length is set separately below.
            stream.LockCacheBlockForWrite(block, &start, &end);
            ASSERT_EQ(256, end - start);
            // The last round copies only min(256, 700 - 512) = 188 bytes, so it does not read past
            // the source vector.
            std::memcpy(start, bytes.data() + block * 256, std::min<size_t>(256, bytes.size() - block * 256));
            stream.UnlockCacheBlock(block);
        }
        // Cuts the three whole blocks, 768 bytes, down to the 700 that carry data.
        ASSERT_TRUE(stream.SetFileLength(700));
        EXPECT_EQ(3, stream.GetBlockCount());

        std::vector<uint8_t> read(300);
        // Bytes 200 to 499 cross the boundary at 256: 56 come from block 0 and 244 from block 1.
        EXPECT_TRUE(stream.DirectRead(read.data(), 200, 300));
        EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 200));
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        // Unlike a write lock, a read lock ends at the file's length, so the last block shows 188
        // bytes.
        EXPECT_TRUE(stream.LockCacheBlock(2, &start, &end));
        EXPECT_EQ(700 - 512, end - start);
        stream.UnlockCacheBlock(2);
        EXPECT_FALSE(stream.LockCacheBlock(3, &start, &end));
        // The refused lock is paired with an unlock just like a granted one, and the lock count
        // must still come out as 0.
        stream.UnlockCacheBlock(3);
        EXPECT_EQ(0, stream.GetLockCount());
        // Asks for bytes 650 to 749 while the data ends at 700, so the last byte of the buffer,
        // index 99, lies past the end.
        EXPECT_FALSE(stream.DirectRead(read.data(), 650, 100)); // past the end: zeros
        EXPECT_EQ(0, read[99]);

        // 10 bytes need one block, so two blocks go back to the allocator.
        stream.SetFileLength(10);
        EXPECT_EQ(1, stream.GetBlockCount());
        // The block table and the one remaining block.
        EXPECT_EQ(2, allocator.m_Live);
    }
    EXPECT_EQ(0, allocator.m_Live);
}

TEST_F(InstantiateTest, AChildClonesWithItsDescendantsOnlyAsAnActiveRootWithoutParent)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    GameObject& grandchild = Make("Grandchild", &child);
    Of<CloneTestComponent>(grandchild)->m_Target = &child; // inside
    Of<CloneTestComponent>(grandchild)->m_Other = &parent; // outside
    // Both levels are deactivated themselves, so the active checks at the end cover the cloned
    // root and its descendant separately.
    grandchild.Deactivate(DeactivateMode::kByScript);
    child.Deactivate(DeactivateMode::kByScript);

    std::vector<Object*> collected;
    CollectHierarchyObjects(*Of<Transform>(child), collected);
    const std::vector<Object*> preOrder = {&child,      Of<Transform>(child),      Of<CloneTestComponent>(child),
                                           &grandchild, Of<Transform>(grandchild), Of<CloneTestComponent>(grandchild)};
    // Pointers are compared in order, so a component listed out of place or a child listed before
    // its parent fails.
    EXPECT_EQ(preOrder, collected);

    GameObject* clone = ObjectDynamicCast<GameObject>(CloneObject(child));
    ASSERT_NE(nullptr, clone);
    Transform* cloneTransform = Of<Transform>(*clone);
    // The parent's transform is not among the sources, so the clone's parent link has no clone to
    // go to and ends up null.
    EXPECT_EQ(nullptr, cloneTransform->GetParent());
    EXPECT_EQ(1, Of<Transform>(parent)->GetChildrenCount()); // the parent did not gain the clone
    ASSERT_EQ(1, cloneTransform->GetChildrenCount());
    Transform* grandchildClone = cloneTransform->GetChild(0);
    ASSERT_NE(Of<Transform>(grandchild), grandchildClone);
    // The link is checked in both directions, child list and parent reference, as each has to be
    // remapped.
    EXPECT_EQ(cloneTransform, grandchildClone->GetParent());
    GameObject* grandchildObject = grandchildClone->GetGameObjectPtr();
    EXPECT_STREQ("Child(Clone)", clone->GetName());
    EXPECT_STREQ("Grandchild", grandchildObject->GetName()); // only the returned clone is renamed
    EXPECT_TRUE(clone->IsActive());
    EXPECT_TRUE(grandchildObject->IsActive());
    // A reference up the hierarchy follows its target into the clone, because the child was cloned
    // too, while the one to the parent outside keeps the original.
    EXPECT_EQ(clone, static_cast<Object*>(Of<CloneTestComponent>(*grandchildObject)->m_Target));
    EXPECT_EQ(&parent, static_cast<Object*>(Of<CloneTestComponent>(*grandchildObject)->m_Other));
}
