// InstanceIdMap storage, insertion, erasure and resizing. Not synchronised.
#include "Runtime/BaseClasses/InstanceIdMap.h"

InstanceIdMap::Bucket InstanceIdMap::s_EmptyBucket = {InstanceIdMap::kEmptyKey, nullptr};

InstanceIdMap::~InstanceIdMap()
{
    // A map that never allocated still points at the static s_EmptyBucket, which must not reach
    // delete[]; a bucket count of 0 marks that state.
    if (m_BucketCount != 0)
        delete[] m_Buckets;
}

// A tombstone does not stop the search, because the key may lie further along the probe path. The
// keys -1 and -2 would match an empty or deleted bucket, so Insert and Erase refuse them before
// calling this.
InstanceIdMap::Bucket* InstanceIdMap::FindBucket(int instanceID)
{
    size_t index = Hash(instanceID) & m_Mask;
    for (size_t step = 1; step <= m_Mask + 1; ++step)
    {
        Bucket& bucket = m_Buckets[index];
        if (bucket.m_Key == instanceID)
            return &bucket;
        if (bucket.m_Key == kEmptyKey)
            return nullptr;
        index = (index + step) & m_Mask;
    }
    return nullptr;
}

void InstanceIdMap::InsertNew(int instanceID, Object* object)
{
    // The first empty or deleted bucket on the probe path; the ID is absent, so reusing a
    // tombstone cannot shadow a later entry with the same key.
    size_t index = Hash(instanceID) & m_Mask;
    // The loop has no probe limit: it relies on its callers, Insert and Rehash, having left a free
    // bucket.
    for (size_t step = 1;; ++step)
    {
        Bucket& bucket = m_Buckets[index];
        if (bucket.m_Key == kEmptyKey || bucket.m_Key == kDeletedKey)
        {
            if (bucket.m_Key == kDeletedKey)
                --m_Deleted;
            bucket.m_Key = instanceID;
            bucket.m_Value = object;
            ++m_Size;
            return;
        }
        index = (index + step) & m_Mask;
    }
}

bool InstanceIdMap::Insert(int instanceID, Object* object)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    if (FindBucket(instanceID))
        return false;

    // With 64 buckets and 12 live entries, 60 < 64 halves the table to 32, where 13 entries still
    // fit at half load.
    if (m_BucketCount > kMinBucketCount && m_Size * 5 < m_BucketCount)
        Rehash(m_BucketCount / 2);
    // Tombstones count here because they lengthen probes as live entries do: 10 live and 6 deleted
    // in 32 buckets give 34 > 32, so the table grows to 64.
    if ((m_Size + m_Deleted + 1) * 2 > m_BucketCount)
        Rehash(m_BucketCount == 0 ? kMinBucketCount : m_BucketCount * 2);

    InsertNew(instanceID, object);
    return true;
}

bool InstanceIdMap::Erase(int instanceID, const Object* object)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    Bucket* bucket = FindBucket(instanceID);
    if (!bucket || bucket->m_Value != object)
        return false;
    bucket->m_Key = kDeletedKey;
    bucket->m_Value = nullptr;
    --m_Size;
    ++m_Deleted;
    return true;
}

void InstanceIdMap::Rehash(size_t bucketCount)
{
    // The size must be settled while m_Size still holds the live count, as it is zeroed below and
    // InsertNew counts the entries again.
    size_t newCount = kMinBucketCount;
    while (newCount < bucketCount || (m_Size + 1) * 2 > newCount)
        newCount *= 2;

    Bucket* oldBuckets = m_Buckets;
    const size_t oldCount = m_BucketCount;

    m_Buckets = new Bucket[newCount];
    for (size_t i = 0; i < newCount; ++i)
        m_Buckets[i] = Bucket{kEmptyKey, nullptr};
    m_BucketCount = newCount;
    m_Mask = newCount - 1;
    m_Size = 0;
    m_Deleted = 0;

    for (size_t i = 0; i < oldCount; ++i)
    {
        if (oldBuckets[i].m_Key != kEmptyKey && oldBuckets[i].m_Key != kDeletedKey)
            InsertNew(oldBuckets[i].m_Key, oldBuckets[i].m_Value);
    }
    if (oldCount != 0)
        delete[] oldBuckets;
}
