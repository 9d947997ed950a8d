// Transfer utilities and the class transfers: write -> read round trips of every class through
// memory buffers, deterministic output, reference remapping, copying and owned-object collection.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LayerMask.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
// Equal results mean equal serialized state, which is how the tests below compare whole objects; a
// field that the class does not write cannot show up here.
std::vector<uint8_t> Bytes(Object& object)
{
    std::vector<uint8_t> buffer;
    WriteObjectToBuffer(object, buffer, 0);
    return buffer;
}

Object* Make(int classID)
{
    return CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault);
}

// Records every reference the remap visits; answers id + m_Offset.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    // Bits are recorded as they arrive, so the tests can check both the visiting order and the
    // flags each reference inherited from its field.
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
    {
        m_Seen.push_back(std::make_pair(instanceID, metaFlags.GetBits()));
        // ID 0 is the null reference and must stay null; any other ID is shifted, for example -40
        // to -1040.
        return instanceID == 0 ? 0 : instanceID + m_Offset;
    }
    std::vector<std::pair<int, uint32_t>> m_Seen;
    int m_Offset = -1000;
};

TEST(MemoryCacherTest, AWriteLockGrowsTheBufferWithZerosToHoldTheBlock)
{
    std::vector<uint8_t> buffer;
    MemoryCacher cacher(buffer, 0);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    // Block 3 covers bytes 768 to 1023, so the empty buffer has to grow to 4 * 256 = 1024 bytes.
    cacher.LockCacheBlockForWrite(3, &start, &end);
    ASSERT_EQ(1024u, buffer.size());
    EXPECT_EQ(std::vector<uint8_t>(1024, 0), buffer);
    EXPECT_EQ(buffer.data() + 768, start);
    // A write lock spans the whole block even though the stream length is still 0.
    EXPECT_EQ(256, end - start);
    cacher.UnlockCacheBlock(3);
    EXPECT_EQ(0, cacher.GetFileLength()); // the length follows SetFileLength only
    // The buffer now has bytes for block 0, but reads are bounded by the stream length, not by the
    // buffer size.
    EXPECT_FALSE(cacher.LockCacheBlock(0, &start, &end));
    EXPECT_EQ(start, end);
}

// Gives each test the registered classes, default tags and layers, and a log capture. Objects made
// through New live until TearDown, so a test may link them to each other freely and must not
// destroy them itself.
class TransferRoundTripTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        TestBehaviour::Register();
        TransferTestObject::Register();
        RegisterDefaultTagsAndLayers();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyEngineObject(object);
        // The tag and layer tables are shared by the whole process, so names a test registered are
        // reset here as well as in SetUp.
        RegisterDefaultTagsAndLayers();
    }
    // T only sets the static type of the result. The cast is unchecked, so an explicit classID
    // must name T or a class derived from it; RoundTrip passes a run-time class ID and keeps the
    // default Object.
    template <class T = Object> T* New(int classID = T::kClassID)
    {
        Object* object = Make(classID);
        m_Objects.push_back(object);
        return static_cast<T*>(object);
    }

    // Writes the source, reads it into a fresh object of its class and checks that the copy
    // writes the same bytes; answers the copy.
    Object* RoundTrip(Object& source)
    {
        // Comparing bytes catches a field that is written but not read back, or read in another
        // order. A field left out of both directions goes unnoticed, which is why callers also
        // check single fields.
        std::vector<uint8_t> bytes = Bytes(source);
        EXPECT_EQ(bytes, Bytes(source)) << "the same object written twice";
        Object* copy = New(source.GetInstanceClassID());
        ReadObjectFromBuffer(*copy, bytes, 0);
        EXPECT_EQ(bytes, Bytes(*copy)) << source.GetClassName();
        return copy;
    }

    LogCapture m_Log;
    std::vector<Object*> m_Objects;
};

TEST_F(TransferRoundTripTest, EveryFieldKindSurvivesAMemoryRoundTrip)
{
    TransferTestObject* source = New<TransferTestObject>();
    source->Fill(3);
    source->m_Target = PPtr<Object>::FromInstanceID(-40);
    // The second entry is a null reference, so an array holding both kinds is covered. Only IDs
    // are compared; nothing here resolves the references.
    source->m_Owned = {PPtr<Object>::FromInstanceID(-42), PPtr<Object>()};
    TransferTestObject* copy = static_cast<TransferTestObject*>(RoundTrip(*source));
    EXPECT_STREQ("object 3", copy->GetName());
    EXPECT_TRUE(copy->m_Flag);
    EXPECT_EQ(-6, copy->m_Short);
    EXPECT_EQ(0xDEADBEEFu, copy->m_UInt);
    EXPECT_EQ(-2.25, copy->m_Double);
    EXPECT_EQ(source->m_Strings, copy->m_Strings);
    EXPECT_EQ(source->m_Map, copy->m_Map);
    EXPECT_EQ(source->m_Color32, copy->m_Color32);
    // The matrix is compared bit for bit: a binary round trip must not change a float at all, so
    // no tolerance is allowed.
    EXPECT_EQ(0, std::memcmp(&source->m_Matrix, &copy->m_Matrix, sizeof(Matrix4x4f)));
    EXPECT_EQ(0x80000001u, copy->m_Mask.m_Bits);
    EXPECT_EQ(-40, copy->m_Target.GetInstanceID());
    EXPECT_EQ(-42, copy->m_Owned[0].GetInstanceID());
    EXPECT_EQ(source->m_Blob, copy->m_Blob);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(TransferRoundTripTest, EngineClassesSurviveAMemoryRoundTrip)
{
    GameObject* gameObject = New<GameObject>();
    Component* component = New<Component>();
    TestBehaviour* behaviour = New<TestBehaviour>();
    gameObject->SetName("Player one");
    gameObject->SetLayer(9);
    gameObject->SetTag(6);
    // The order matters: the component lands at index 0 and the behaviour at index 1, where the
    // checks on the copy look for it. The list entry and the link back to the game object are
    // separate fields, so both are set.
    for (Component* attached : {component, static_cast<Component*>(behaviour)})
    {
        GameObject::ComponentPair entry;
        entry.first = attached->GetInstanceClassID();
        entry.second = attached;
        gameObject->GetComponentContainerInternal().push_back(entry);
        attached->SetGameObjectInternal(gameObject);
    }
    behaviour->SetEnabled(false);

    GameObject* gameObjectCopy = static_cast<GameObject*>(RoundTrip(*gameObject));
    EXPECT_STREQ("Player one", gameObjectCopy->GetName());
    EXPECT_EQ(9, gameObjectCopy->GetLayer());
    EXPECT_EQ(6, gameObjectCopy->GetTag());
    // The source was never activated, so the flag travels as 0; the test after this one covers the
    // value 1.
    EXPECT_FALSE(gameObjectCopy->IsActive());
    ASSERT_EQ(2, gameObjectCopy->GetComponentCount());
    EXPECT_EQ(TestBehaviour::kClassID, gameObjectCopy->GetComponentClassIdAtIndex(1));
    // References travel as instance IDs, so the copy lists the original behaviour and no component
    // is duplicated. The behaviour itself still points at the first game object.
    EXPECT_EQ(behaviour, gameObjectCopy->GetComponentAtIndex(1));

    Component* componentCopy = static_cast<Component*>(RoundTrip(*component));
    EXPECT_EQ(gameObject->GetInstanceID(), componentCopy->GetGameObjectInstanceID());
    TestBehaviour* behaviourCopy = static_cast<TestBehaviour*>(RoundTrip(*behaviour));
    EXPECT_FALSE(behaviourCopy->GetEnabled());
    // 8 bytes for the reference, 1 for the flag and 3 of padding up to the next multiple of four.
    EXPECT_EQ(12u, Bytes(*behaviour).size()); // reference, one byte, padding

    RoundTrip(*New<EditorExtension>());
    // The class writes no fields, so its round trip above also shows that reading an empty buffer
    // is silent when nothing is asked of it.
    EXPECT_TRUE(Bytes(*New<EditorExtension>()).empty());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(TransferRoundTripTest, AnActiveFlagReadsBackFromItsByte)
{
    GameObject* gameObject = New<GameObject>();
    std::vector<uint8_t> bytes = Bytes(*gameObject);
    ASSERT_FALSE(bytes.empty());
    // Patching the byte gives a buffer with the flag set without having to activate the source
    // object.
    bytes.back() = 1; // m_IsActive is the last byte, unpadded
    GameObject* copy = New<GameObject>();
    ReadObjectFromBuffer(*copy, bytes, 0);
    EXPECT_TRUE(copy->IsActive());
    copy->AfterLoad(kAfterLoadMadeByCode); // joins the active lists, as a loaded object does
    // Takes the copy out of the active state again before TearDown destroys it.
    copy->Deactivate(DeactivateMode::kByScript);
}

TEST_F(TransferRoundTripTest, TheTagManagerWritesTheTablesAndRegistersWhatItReads)
{
    // The names go into the shared tables, not into the manager: nothing is set on the object, and
    // writing it gathers what the tables hold.
    RegisterTag(kFirstProjectTag, "Enemy");
    RegisterTag(kFirstProjectTag + 1, "Pickup");
    RegisterLayerName(9, "Ground");
    TagManager* manager = New<TagManager>();
    std::vector<uint8_t> bytes = Bytes(*manager);
    EXPECT_EQ((std::vector<std::string>{"Enemy", "Pickup", ""}), manager->GetSerializedTags());

    // Empties the project entries, so the lookups after the read can succeed only if reading
    // registered the names again.
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(kUndefinedTag, StringToTag("Pickup"));
    TagManager* copy = New<TagManager>();
    ReadObjectFromBuffer(*copy, bytes, 0);
    EXPECT_EQ(kFirstProjectTag + 1, StringToTag("Pickup"));
    EXPECT_EQ(kFirstProjectTag + 2, StringToTag(""));
    EXPECT_EQ(9, LayerMask::NameToLayer("Ground"));
    // The copy writes from the tables as the read left them, so equal bytes mean that tags and
    // layers were both restored in full.
    EXPECT_EQ(bytes, Bytes(*copy));
}

TEST_F(TransferRoundTripTest, ATruncatedBufferReadsZerosAndIsReported)
{
    TransferTestObject* source = New<TransferTestObject>();
    source->Fill(1);
    std::vector<uint8_t> bytes = Bytes(*source);
    // Half the bytes are kept, so the object starts reading normally and runs out part way through
    // its fields.
    bytes.resize(bytes.size() / 2);
    TransferTestObject* copy = New<TransferTestObject>();
    ReadObjectFromBuffer(*copy, bytes, 0);
    std::vector<std::string> lines = m_Log.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("The file 'MemoryStream' is corrupted! Remove it and launch orvik again!\n[Position out of bounds!]",
              lines[0]);
    // These fields lie beyond the cut. The missing bytes read as zeros, and a zero element count
    // leaves the blob empty.
    EXPECT_EQ(0u, copy->m_Mask.m_Bits);
    EXPECT_TRUE(copy->m_Blob.empty());

    // Every cut, the empty buffer included, is reported and reads nothing past the bytes given
    // (ASan watches the copies); the whole buffer reads back silently.
    const std::vector<uint8_t> whole = Bytes(*source);
    // The upper bound is inclusive on purpose: the last turn passes the whole buffer and is the
    // one case that must log nothing.
    for (size_t size = 0; size <= whole.size(); ++size)
    {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        // Spare capacity would hide a read just past the end, because those bytes would still
        // belong to the allocation.
        cut.shrink_to_fit();
        TransferTestObject* target = New<TransferTestObject>();
        ReadObjectFromBuffer(*target, cut, 0);
        // Taking the lines on every turn also empties the capture, so a report from a shorter cut
        // cannot count for the next one.
        EXPECT_EQ(size < whole.size(), !m_Log.Take().empty()) << size;
    }
}

// A damaged file's bool byte (any value but 0 or 1) reads as a plain true or false.
TEST(BinaryReadTransferTest, BoolBytesOtherThanZeroAndOneReadAsTrue)
{
    std::vector<uint8_t> bytes = {70, 0, 1, 255};
    MemoryCacher cacher(bytes, static_cast<int>(bytes.size()));
    BinaryReadTransfer transfer(0);
    transfer.SetupReading(cacher, 0, static_cast<int>(bytes.size()));
    // Each value starts as the opposite of what its byte should give (70 true, 0 false, 1 true,
    // 255 true), so a read that stores nothing fails.
    bool values[4] = {false, true, false, false};
    for (bool& value : values)
        transfer.Transfer(value, "value");
    transfer.EndReading();
    for (int i = 0; i < 4; ++i)
    {
        uint8_t stored;
        // The stored byte is inspected instead of the bool, since a bool holding 70 could still
        // compare as true; it must be exactly 0 or 1.
        std::memcpy(&stored, &values[i], 1);
        EXPECT_EQ(i == 1 ? 0 : 1, stored) << i;
    }
}

TEST_F(TransferRoundTripTest, RemappingWithoutWriteBackVisitsEveryReferenceAndChangesNothing)
{
    TransferTestObject* object = New<TransferTestObject>();
    object->m_Target = PPtr<Object>::FromInstanceID(-40);
    object->m_Owned = {PPtr<Object>::FromInstanceID(-42), PPtr<Object>::FromInstanceID(-44)};
    const std::vector<uint8_t> before = Bytes(*object);

    RecordingFunctor functor;
    // The second argument turns write-back on. With false the functor is still asked about each
    // reference, but its answers, such as -1040, are dropped.
    PPtrRemapTransfer readOnly(0, false);
    readOnly.SetGenerateIDFunctor(&functor);
    object->TransferPPtrRemap(readOnly);
    // The plain target arrives with no flags, while the list's elements carry the 0x40
    // owned-reference bit set on the list field.
    const std::vector<std::pair<int, uint32_t>> expected = {{-40, 0u}, {-42, 0x40u}, {-44, 0x40u}};
    EXPECT_EQ(expected, functor.m_Seen);
    EXPECT_EQ(before, Bytes(*object));

    PPtrRemapTransfer writing(0, true);
    writing.SetGenerateIDFunctor(&functor);
    object->TransferPPtrRemap(writing);
    // With write-back the shifted IDs are stored: -40 - 1000 = -1040 and -44 - 1000 = -1044.
    EXPECT_EQ(-1040, object->m_Target.GetInstanceID());
    EXPECT_EQ(-1044, object->m_Owned[1].GetInstanceID());
}

TEST_F(TransferRoundTripTest, RemappingAGameObjectSeesItsComponentsWithTheListFlags)
{
    GameObject* gameObject = New<GameObject>();
    Component* component = New<Component>();
    gameObject->GetComponentContainerInternal().push_back(GameObject::ComponentPair(kClassIDComponent, {}));
    gameObject->GetComponentContainerInternal().back().second = component;
    component->SetGameObjectInternal(gameObject);

    RecordingFunctor functor;
    // With no shift the functor answers every ID unchanged, the same way IDCollectorFunctor does.
    functor.m_Offset = 0;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    gameObject->TransferPPtrRemap(transfer);
    component->TransferPPtrRemap(transfer);
    // Both directions of the link carry the same flags, including the 0x40 owned bit, so a
    // collection can walk from either end to the other.
    const std::vector<std::pair<int, uint32_t>> expected = {{component->GetInstanceID(), 0x10061u},
                                                            {gameObject->GetInstanceID(), 0x10061u}};
    EXPECT_EQ(expected, functor.m_Seen);
    // Unchanged answers are not stored: the resolved links stay resolved.
    EXPECT_EQ(component, gameObject->GetComponentAtIndex(0));
    EXPECT_EQ(gameObject, component->GetGameObjectPtr());
}

TEST_F(TransferRoundTripTest, CopySerializedCopiesStateClearsHideFlagsAndWakesWithModeFour)
{
    TransferTestObject* source = New<TransferTestObject>();
    source->Fill(5);
    source->m_Target = PPtr<Object>::FromInstanceID(-50);
    TransferTestObject* destination = New<TransferTestObject>();
    // Set to a nonzero value first, so the check for 0 below proves that the copy cleared it.
    destination->SetHideFlags(5);
    CopySerialized(*source, *destination);
    EXPECT_EQ(Bytes(*source), Bytes(*destination));
    EXPECT_EQ(-50, destination->m_Target.GetInstanceID());
    EXPECT_EQ(0, destination->GetHideFlags());
    // The test object keeps the mode it was woken with, so this also shows that AfterLoad ran on
    // the destination.
    EXPECT_EQ(4, destination->m_AfterLoadMode);
}

TEST_F(TransferRoundTripTest, CollectingOwnedObjectsFollowsOnlyOwnedReferences)
{
    TransferTestObject* root = New<TransferTestObject>();
    TransferTestObject* owned = New<TransferTestObject>();
    TransferTestObject* ownedByOwned = New<TransferTestObject>();
    TransferTestObject* merelyReferenced = New<TransferTestObject>();
    root->m_Owned = {PPtr<Object>(owned), PPtr<Object>::FromInstanceID(-9998)}; // the second is gone
    root->m_Target = PPtr<Object>(merelyReferenced);
    // The walk ends despite the cycle only because an ID already in the set is not queued a second
    // time.
    owned->m_Owned = {PPtr<Object>(ownedByOwned), PPtr<Object>(root)}; // a cycle back to the root
    // Ownership is not followed backwards: this object owns a collected one, yet it must stay out
    // of the result.
    merelyReferenced->m_Owned = {PPtr<Object>(ownedByOwned)};

    std::set<int> ids;
    CollectOwnedObjects(*root, ids);
    // The root itself is included; the ID that resolves to no object and the plain m_Target
    // reference are not.
    EXPECT_EQ((std::set<int>{root->GetInstanceID(), owned->GetInstanceID(), ownedByOwned->GetInstanceID()}), ids);

    GameObject* gameObject = New<GameObject>();
    Component* component = New<Component>();
    gameObject->GetComponentContainerInternal().push_back(GameObject::ComponentPair(kClassIDComponent, {}));
    gameObject->GetComponentContainerInternal().back().second = component;
    component->SetGameObjectInternal(gameObject);
    std::set<int> fromComponent;
    // Starting from the component reaches the game object through its link back, so either end
    // yields the same pair.
    CollectOwnedObjects(*component, fromComponent);
    EXPECT_EQ((std::set<int>{gameObject->GetInstanceID(), component->GetInstanceID()}), fromComponent);
}
} // namespace
