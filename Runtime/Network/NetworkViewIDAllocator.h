// NetworkViewIDAllocator: hands out the view IDs of views made at run time. The server gives out
// IDs in batches, so every peer allocates without asking each time and anyone can tell an ID's
// owner. Batch n covers IDs n * batchSize .. n * batchSize + batchSize - 1, except the server's
// batch 0, which leaves out ID 0. One per network manager; main thread.
#pragma once

#include "Runtime/Network/NetworkViewID.h"

#include <cstdint>
#include <vector>

class NetworkViewIDAllocator
{
public:
    NetworkViewIDAllocator() { Clear(50, 100, 0, -1); }

    void Clear(int32_t batchSize, int32_t minimumFreeIDs, int32_t serverPlayer, int32_t ownPlayer);
    // Whole batches that lift the free IDs (counting batches asked for) to the minimum.
    int32_t GetBatchesToRequest() const;
    // Server: the player now owns the next batch; its number.
    uint32_t AllocateBatch(int32_t player);
    // Server: the batch's IDs become free here.
    void FeedAvailableBatchOnServer(uint32_t batch);
    // Client: a batch the server gave this peer.
    void AddBatch(uint32_t batch);
    // The next free ID; unassigned when none is free.
    NetworkViewID AllocateViewID();
    // The player who owns the ID: scene IDs the server's; on the server the batch's owner (-1 for
    // a batch never given out); on a client itself for its own batches, else the server.
    int32_t FindOwner(const NetworkViewID& id) const;

    void SetMinimumFreeIDs(int32_t minimum) { m_MinimumFreeIDs = minimum; }
    int32_t GetBatchSize() const { return m_BatchSize; }
    int32_t GetPendingBatches() const { return m_PendingBatches; }
    void AddPendingBatches(int32_t count) { m_PendingBatches += count; }
    // Client: a batch asked for has arrived.
    void ReceivedPendingBatch()
    {
        if (m_PendingBatches > 0)
            --m_PendingBatches;
    }
    int64_t CountFreeIDs() const;

private:
    struct Range
    {
        int32_t first;
        int32_t count;
    };
    std::vector<int32_t> m_BatchOwners;     // server: owner of each batch by number
    std::vector<int32_t> m_ReceivedBatches; // client: batches given to this peer
    std::vector<Range> m_FreeRanges;
    int32_t m_BatchSize = 50;
    int32_t m_MinimumFreeIDs = 100;
    int32_t m_PendingBatches = 0;
    int32_t m_OwnPlayer = -1;
    int32_t m_ServerPlayer = 0;
};
