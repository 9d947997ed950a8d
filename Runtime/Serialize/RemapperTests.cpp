// The remapper: numbering of new pairs from the file counter, the reservation of a block for a
// whole-file load, removal by ID and by file, and the node pool. Main thread.
#include "Runtime/Serialize/Remapper.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
class RemapperTest : public testing::Test
{
protected:
    void SetUp() override { ResetInstanceIdCountersForTests(); }
    void TearDown() override { ResetInstanceIdCountersForTests(); }

    SerializedObjectIdentifier Lookup(int instanceID, bool expectFound = true)
    {
        SerializedObjectIdentifier identifier;
        EXPECT_EQ(expectFound, m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier)) << instanceID;
        return identifier;
    }

    Remapper m_Remapper;
};

SerializedObjectIdentifier Pair(int file, int pathID)
{
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = file;
    identifier.pathID = pathID;
    return identifier;
}
} // namespace

TEST_F(RemapperTest, NewPairsCountUpFromTwoAndKeepTheirIDs)
{
    EXPECT_EQ(2, m_Remapper.GetOrCreateInstanceID(0, 1));
    EXPECT_EQ(4, m_Remapper.GetOrCreateInstanceID(0, 7));
    EXPECT_EQ(6, m_Remapper.GetOrCreateInstanceID(3, 1));
    EXPECT_EQ(2, m_Remapper.GetOrCreateInstanceID(0, 1));
    EXPECT_EQ(4, m_Remapper.GetOrCreateInstanceID(0, 7));
    EXPECT_EQ(3u, m_Remapper.GetMappedCount());

    EXPECT_EQ(Pair(3, 1), Lookup(6));
    EXPECT_EQ(Pair(-1, 0), Lookup(8, false));
    EXPECT_EQ(Pair(-1, 0), Lookup(0, false));

    // The counter is process-wide: IDs handed out elsewhere are skipped.
    EXPECT_EQ(8, AllocateFileInstanceId());
    EXPECT_EQ(10, m_Remapper.GetOrCreateInstanceID(3, 2));
}

TEST_F(RemapperTest, RaisedBoundsContinueAt10002)
{
    EXPECT_EQ(2, m_Remapper.GetOrCreateInstanceID(0, 1));
    RaiseInstanceIdBounds();
    EXPECT_EQ(10002, m_Remapper.GetOrCreateInstanceID(0, 2));
    RaiseInstanceIdBounds(); // already past the bound: no jump
    EXPECT_EQ(10004, m_Remapper.GetOrCreateInstanceID(0, 3));
}

TEST_F(RemapperTest, AReservationTranslatesWithoutMapEntriesUntilItEnds)
{
    RaiseInstanceIdBounds();
    Remapper& remapper = m_Remapper;
    ASSERT_EQ(10002, remapper.PreallocateIDs(7, 5));

    EXPECT_EQ(10012, remapper.GetOrCreateInstanceID(7, 5));
    EXPECT_EQ(10002, remapper.GetOrCreateInstanceID(7, 0));
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(10012, identifier));
    EXPECT_EQ(Pair(7, 5), identifier);
    EXPECT_TRUE(remapper.IsPreallocatedID(10012));
    EXPECT_EQ(0u, remapper.GetMappedCount());

    // The counter moved past the block, so other pairs and path IDs beyond it never collide.
    EXPECT_EQ(10014, remapper.GetOrCreateInstanceID(2, 1));
    EXPECT_EQ(10016, remapper.GetOrCreateInstanceID(7, 6));
    EXPECT_EQ(10018, remapper.GetOrCreateInstanceID(7, -3));
    EXPECT_EQ(3u, remapper.GetMappedCount());

    remapper.ClearPreallocatedIDs();
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(10012, identifier));
    EXPECT_EQ(-1, identifier.serializedFileIndex);
    EXPECT_FALSE(remapper.IsPreallocatedID(10012));
    EXPECT_EQ(10016, remapper.GetOrCreateInstanceID(7, 6)); // the mapped pair survives
}

TEST_F(RemapperTest, APairNumberedBeforeAReservationKeepsItsID)
{
    RaiseInstanceIdBounds();
    const int mapped = m_Remapper.GetOrCreateInstanceID(7, 3);
    const int base = m_Remapper.PreallocateIDs(7, 5);
    ASSERT_NE(0, base);
    EXPECT_EQ(mapped, m_Remapper.GetOrCreateInstanceID(7, 3));
    EXPECT_EQ(base + 4, m_Remapper.GetOrCreateInstanceID(7, 2));
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(m_Remapper.InstanceIDToSerializedObjectIdentifier(mapped, identifier));
    EXPECT_EQ(Pair(7, 3), identifier);
    EXPECT_EQ(1u, m_Remapper.GetMappedCount());
    m_Remapper.ClearPreallocatedIDs();
    EXPECT_EQ(mapped, m_Remapper.GetOrCreateInstanceID(7, 3));
}

TEST_F(RemapperTest, ReservationsThatCannotBeMadeReserveNothing)
{
    LogCapture log;
    ASSERT_EQ(2, m_Remapper.PreallocateIDs(1, -4)); // a negative largest path ID reserves path ID 0 only
    EXPECT_EQ(0, m_Remapper.PreallocateIDs(2, 3));  // one at a time
    EXPECT_EQ(1u, log.Take().size());
    m_Remapper.ClearPreallocatedIDs();

    EXPECT_EQ(0, m_Remapper.PreallocateIDs(1, 0x7FFFFFF0)); // past the largest ID
    EXPECT_EQ(std::vector<std::string>{"Cannot reserve instance IDs for file 1 up to path ID 2147483632: the "
                                       "instance ID range is exhausted"},
              log.Take());
    EXPECT_FALSE(m_Remapper.IsPreallocatedID(4));
    EXPECT_EQ(4, m_Remapper.GetOrCreateInstanceID(1, 0)); // the counter did not move
}

TEST_F(RemapperTest, OnceTheFileCounterIsExhaustedNewPairsGetNoID)
{
    LogCapture log;
    // A block up to the last ID but one moves the counter there.
    ASSERT_EQ(2, AllocateFileInstanceIdRange((INT32_MAX - 1 - 2) / 2 - 1));
    EXPECT_EQ(INT32_MAX - 1, m_Remapper.GetOrCreateInstanceID(0, 1)); // the last one
    EXPECT_EQ(0, m_Remapper.GetOrCreateInstanceID(0, 2));
    EXPECT_EQ(0, AllocateFileInstanceId()); // never wraps to a negative (run-time) ID
    const std::string exhausted = "Cannot give a file object an instance ID: the instance ID range is exhausted";
    EXPECT_EQ((std::vector<std::string>{exhausted, exhausted}), log.Take());
    EXPECT_EQ(1u, m_Remapper.GetMappedCount()); // the refused pair left no entry
    EXPECT_EQ(INT32_MAX - 1, m_Remapper.GetOrCreateInstanceID(0, 1));

    ResetInstanceIdCountersForTests();
    EXPECT_EQ(2, m_Remapper.GetOrCreateInstanceID(0, 2));
}

TEST_F(RemapperTest, RemovingByIDAndByFile)
{
    const int a1 = m_Remapper.GetOrCreateInstanceID(1, 1);
    const int b5 = m_Remapper.GetOrCreateInstanceID(2, 5);
    const int bNegative = m_Remapper.GetOrCreateInstanceID(2, -7);
    const int b9 = m_Remapper.GetOrCreateInstanceID(2, 9);
    const int c1 = m_Remapper.GetOrCreateInstanceID(3, 1);

    m_Remapper.RemoveInstanceID(a1);
    m_Remapper.RemoveInstanceID(12345); // unknown: ignored
    Lookup(a1, false);

    std::vector<int> removed;
    m_Remapper.RemoveCompleteSerializedFileIndex(2, removed);
    EXPECT_EQ((std::vector<int>{bNegative, b5, b9}), removed);
    Lookup(b5, false);
    Lookup(b9, false);
    EXPECT_EQ(Pair(3, 1), Lookup(c1));
    EXPECT_EQ(1u, m_Remapper.GetMappedCount());

    // A forgotten pair is numbered anew.
    EXPECT_NE(b5, m_Remapper.GetOrCreateInstanceID(2, 5));
}

TEST_F(RemapperTest, SetupRemappingEntersExistingIDsAndRefusesConflicts)
{
    LogCapture log;
    EXPECT_TRUE(m_Remapper.SetupRemapping(-12, Pair(4, 3)));
    EXPECT_TRUE(m_Remapper.SetupRemapping(-12, Pair(4, 3))); // the same mapping again
    EXPECT_EQ(-12, m_Remapper.GetOrCreateInstanceID(4, 3));
    EXPECT_EQ(Pair(4, 3), Lookup(-12));
    EXPECT_TRUE(log.Take().empty());

    EXPECT_FALSE(m_Remapper.SetupRemapping(-12, Pair(4, 4))); // the ID is mapped elsewhere
    EXPECT_FALSE(m_Remapper.SetupRemapping(-14, Pair(4, 3))); // the place is taken
    EXPECT_FALSE(m_Remapper.SetupRemapping(0, Pair(4, 5)));
    EXPECT_EQ(3u, log.Take().size());
    EXPECT_EQ(Pair(4, 3), Lookup(-12));
    EXPECT_EQ(1u, m_Remapper.GetMappedCount());
}

TEST_F(RemapperTest, LoadedObjectsAtIndexAreThoseInTheObjectTable)
{
    RegisterEngineClassesForTests();
    const int loaded = m_Remapper.GetOrCreateInstanceID(5, 1);
    m_Remapper.GetOrCreateInstanceID(5, 2); // never loaded
    const int otherFile = m_Remapper.GetOrCreateInstanceID(6, 1);
    Object* a = CreateObjectFromClassId(kClassIDEditorExtension, loaded, nullptr, kCreateObjectDefault);
    Object* b = CreateObjectFromClassId(kClassIDEditorExtension, otherFile, nullptr, kCreateObjectDefault);

    std::set<int> ids;
    m_Remapper.GetAllLoadedObjectsAtIndex(5, ids);
    EXPECT_EQ(std::set<int>{loaded}, ids);

    DestroyObjectLocked(a);
    DestroyObjectLocked(b);
    ids.clear();
    m_Remapper.GetAllLoadedObjectsAtIndex(5, ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(RemapperTest, BothMapsTakeTheirNodesFromThePool)
{
    const size_t perBubble = m_Remapper.GetMemoryPool().GetBlocksPerBubble();
    ASSERT_EQ(1u, m_Remapper.GetMemoryPool().GetBubbleCount());
    // Two nodes per pair: after perBubble pairs the pool must have grown to two bubbles.
    for (size_t i = 0; i < perBubble; ++i)
        m_Remapper.GetOrCreateInstanceID(1, static_cast<int>(i));
    EXPECT_EQ(2u, m_Remapper.GetMemoryPool().GetBubbleCount());
    std::vector<int> removed;
    m_Remapper.RemoveCompleteSerializedFileIndex(1, removed);
    for (size_t i = 0; i < perBubble; ++i)
        m_Remapper.GetOrCreateInstanceID(2, static_cast<int>(i));
    EXPECT_EQ(2u, m_Remapper.GetMemoryPool().GetBubbleCount()); // freed nodes are reused
}
