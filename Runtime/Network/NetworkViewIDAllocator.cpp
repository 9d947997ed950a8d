// NetworkViewIDAllocator. Main thread.
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <algorithm>

void NetworkViewIDAllocator::Clear(int32_t batchSize, int32_t minimumFreeIDs, int32_t serverPlayer, int32_t ownPlayer)
{
    // A batch size below one would divide by zero in every owner lookup.
    m_BatchSize = std::max(batchSize, 1);
    m_MinimumFreeIDs = minimumFreeIDs;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_FreeRanges.clear();
    m_PendingBatches = 0;
}

int64_t NetworkViewIDAllocator::CountFreeIDs() const
{
    int64_t count = 0;
    for (const Range& range : m_FreeRanges)
        count += range.count;
    return count;
}

// Batches in flight count as free. A fresh server with 49 IDs and a minimum of 100 needs (100 - 49
// - 1) / 50 + 1 = 2.
int32_t NetworkViewIDAllocator::GetBatchesToRequest() const
{
    const int64_t have = CountFreeIDs() + int64_t(m_PendingBatches) * m_BatchSize;
    if (have >= m_MinimumFreeIDs)
        return 0;
    return int32_t((m_MinimumFreeIDs - have - 1) / m_BatchSize + 1);
}

// A batch number is its position in the owner list, so the first call after Clear gives 0.
uint32_t NetworkViewIDAllocator::AllocateBatch(int32_t player)
{
    m_BatchOwners.push_back(player);
    return uint32_t(m_BatchOwners.size() - 1);
}

void NetworkViewIDAllocator::FeedAvailableBatchOnServer(uint32_t batch)
{
    const int64_t first = int64_t(batch) * m_BatchSize;
    // ID 0 is left out because an allocated ID 0 equals the unassigned ID.
    if (batch == 0)
        m_FreeRanges.push_back(Range{1, m_BatchSize - 1});
    else if (first + m_BatchSize <= INT32_MAX)
        m_FreeRanges.push_back(Range{int32_t(first), m_BatchSize});
}

void NetworkViewIDAllocator::AddBatch(uint32_t batch)
{
    const int64_t first = int64_t(batch) * m_BatchSize;
    m_ReceivedBatches.push_back(int32_t(batch));
    // A batch number from the wire past the ID range is kept as received but gives no IDs.
    if (first + m_BatchSize <= INT32_MAX)
        m_FreeRanges.push_back(Range{int32_t(first), m_BatchSize});
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    // Drops ranges that came in empty, as batch 0 does when the batch size is 1.
    while (!m_FreeRanges.empty() && m_FreeRanges.front().count <= 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    if (m_FreeRanges.empty())
        return NetworkViewID::Unassigned();
    Range& range = m_FreeRanges.front();
    NetworkViewID id;
    id.m_ID = uint32_t(range.first);
    ++range.first;
    // The ID is copied out by now, since erasing ends the life of `range`.
    if (--range.count == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    return id;
}

int32_t NetworkViewIDAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.m_Type != 0)
        return m_ServerPlayer;
    const uint32_t batch = id.m_ID / uint32_t(m_BatchSize);
    // Having received no batch selects the owner table; otherwise this peer's own batches are
    // searched. With a batch size of 50, ID 60 lies in batch 1.
    if (m_ReceivedBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    for (int32_t received : m_ReceivedBatches)
        if (uint32_t(received) == batch)
            return m_OwnPlayer;
    return m_ServerPlayer;
}
