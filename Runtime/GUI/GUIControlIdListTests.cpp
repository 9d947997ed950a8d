/*
 * Checks that control IDs repeat from pass to pass. The lists are locals, but their new IDs come
 * from the counter in the shared GUI state, which the fixture rebuilds so that numbering starts at
 * 1. ResetIdx plays the start of a new pass.
 */
#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/GUI/GUIState.h"

#include <gtest/gtest.h>

namespace
{
class GUIControlIdListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupGUIState();
        InitGUIState();
    }
    void TearDown() override { CleanupGUIState(); }
};

TEST_F(GUIControlIdListTest, SameHintsGiveSameIDsAfterReset)
{
    GUIControlIdList list;
    const int n = list.CalculateNextFromHintList(11);
    EXPECT_EQ(1, n) << "one counter from 1";
    EXPECT_EQ(n + 1, list.CalculateNextFromHintList(22));
    EXPECT_EQ(n + 2, list.CalculateNextFromHintList(33));
    // Replays twice, since the first replay must not disturb the entries the second one reads.
    for (int pass = 0; pass < 2; ++pass)
    {
        list.ResetIdx();
        EXPECT_EQ(n, list.CalculateNextFromHintList(11));
        EXPECT_EQ(n + 1, list.CalculateNextFromHintList(22));
        EXPECT_EQ(n + 2, list.CalculateNextFromHintList(33));
    }
    EXPECT_EQ(3u, list.GetEntries().size());
}

TEST_F(GUIControlIdListTest, OutOfOrderHintDoesNotWrapAround)
{
    GUIControlIdList list;
    const int h1 = list.CalculateNextFromHintList(1);
    const int h2 = list.CalculateNextFromHintList(2);
    list.ResetIdx();
    // Finding hint 2 moves the read index past hint 1 as well.
    EXPECT_EQ(h2, list.CalculateNextFromHintList(2));
    EXPECT_EQ(2u, list.GetReadIndex());
    // Entry 0 is now behind the read index, so hint 1 gets a third entry with ID 3.
    const int fresh = list.CalculateNextFromHintList(1);
    EXPECT_NE(h1, fresh);
    EXPECT_EQ(h2 + 1, fresh);
    EXPECT_EQ(3u, list.GetEntries().size());
}

TEST_F(GUIControlIdListTest, RepeatedHintGetsTwoStableIDs)
{
    GUIControlIdList list;
    const int a = list.CalculateNextFromHintList(7);
    const int b = list.CalculateNextFromHintList(7);
    EXPECT_NE(a, b);
    list.ResetIdx();
    // The first match moves the index on, so the second request meets the second entry.
    EXPECT_EQ(a, list.CalculateNextFromHintList(7));
    EXPECT_EQ(b, list.CalculateNextFromHintList(7));
}

TEST_F(GUIControlIdListTest, CounterIsSharedByEveryList)
{
    GUIControlIdList first, second;
    const int a = first.CalculateNextFromHintList(5);
    const int b = second.CalculateNextFromHintList(5);
    const int c = GetGUIControlState().inGameWindows.CalculateNextFromHintList(5);
    EXPECT_EQ(a + 1, b);
    EXPECT_EQ(b + 1, c);
}

TEST_F(GUIControlIdListTest, SkipToControlID)
{
    GUIControlIdList list;
    list.CalculateNextFromHintList(1);
    const int second = list.CalculateNextFromHintList(2);
    list.CalculateNextFromHintList(3);
    list.ResetIdx();
    list.SkipToControlID(second);
    EXPECT_EQ(1u, list.GetReadIndex()) << "points at the entry, not past it";
    // Because the index rests on the entry itself, this request reuses it and moves the index to
    // 2.
    EXPECT_EQ(second, list.CalculateNextFromHintList(2));
    list.SkipToControlID(second); // behind the read index now: no change
    EXPECT_EQ(2u, list.GetReadIndex());
    list.SkipToControlID(12345);
    EXPECT_EQ(2u, list.GetReadIndex());
}
} // namespace
