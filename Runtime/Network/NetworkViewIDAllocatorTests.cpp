// The view-ID allocator: batches on server and client, requests, owners.
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <gtest/gtest.h>

namespace
{
NetworkViewID AllocatedID(uint32_t id)
{
    NetworkViewID result;
    result.m_ID = id;
    return result;
}

// What a server does on start: batch 0 for itself, fed to its free IDs.
NetworkViewIDAllocator StartedServer(int32_t minimum = 100)
{
    NetworkViewIDAllocator allocator;
    allocator.Clear(50, minimum, 0, -1);
    allocator.FeedAvailableBatchOnServer(allocator.AllocateBatch(0));
    return allocator;
}

TEST(NetworkViewIDAllocator, FreshServerHoldsFortyNineAndItsFirstAllocationAddsTwoBatches)
{
    NetworkViewIDAllocator server = StartedServer();
    EXPECT_EQ(server.CountFreeIDs(), 49);
    // The manager's allocation step: batches first, then the ID.
    const int32_t batches = server.GetBatchesToRequest();
    ASSERT_EQ(batches, 2);
    for (int32_t i = 0; i < batches; ++i)
    {
        const uint32_t batch = server.AllocateBatch(0);
        EXPECT_EQ(batch, uint32_t(i + 1));
        server.FeedAvailableBatchOnServer(batch);
    }
    EXPECT_EQ(server.AllocateViewID(), AllocatedID(1));
    EXPECT_EQ(server.FindOwner(AllocatedID(120)), 0);
    EXPECT_EQ(server.FindOwner(AllocatedID(150)), -1); // never given out
}

TEST(NetworkViewIDAllocator, ClientGivenTwoBatchesAsksForOneAtItsSecondAllocation)
{
    NetworkViewIDAllocator server = StartedServer();
    const uint32_t first = server.AllocateBatch(3), second = server.AllocateBatch(3);
    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 3);
    client.AddBatch(first);
    client.AddBatch(second);
    EXPECT_EQ(client.GetBatchesToRequest(), 0);
    EXPECT_EQ(client.AllocateViewID(), AllocatedID(50));
    EXPECT_EQ(client.GetBatchesToRequest(), 1);
    client.AddPendingBatches(1);
    EXPECT_EQ(client.GetBatchesToRequest(), 0); // the request in flight counts
    EXPECT_EQ(client.AllocateViewID(), AllocatedID(51));

    EXPECT_EQ(client.FindOwner(AllocatedID(60)), 3);
    EXPECT_EQ(client.FindOwner(AllocatedID(160)), 0); // another client's batch: the server, as far as it knows
    NetworkViewID scene;
    scene.m_ID = 60;
    scene.m_Type = 1;
    EXPECT_EQ(client.FindOwner(scene), 0);
    EXPECT_EQ(server.FindOwner(AllocatedID(60)), 3);
}

TEST(NetworkViewIDAllocator, BatchesForAMinimumRoundUp)
{
    const struct
    {
        int32_t minimum, batches;
    } cases[] = {{100, 2}, {101, 3}, {50, 1}, {1, 1}};
    for (const auto& c : cases)
    {
        NetworkViewIDAllocator allocator;
        allocator.Clear(50, c.minimum, 0, 1);
        EXPECT_EQ(allocator.GetBatchesToRequest(), c.batches) << c.minimum;
        EXPECT_EQ((c.minimum - 1) / 50 + 1, c.batches); // the count a joining client is given
    }
}

TEST(NetworkViewIDAllocator, ExhaustedAllocatorYieldsTheUnassignedIDAndRangesRunInOrder)
{
    NetworkViewIDAllocator client;
    client.Clear(2, 0, 0, 1);
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Unassigned());
    client.AddBatch(5);
    client.AddBatch(1);
    for (uint32_t expected : {10u, 11u, 2u, 3u})
        EXPECT_EQ(client.AllocateViewID(), AllocatedID(expected));
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Unassigned());
    // A batch number from the wire past the ID range gives nothing, and nothing breaks.
    client.AddBatch(0xFFFFFFFFu);
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Unassigned());
}
} // namespace
