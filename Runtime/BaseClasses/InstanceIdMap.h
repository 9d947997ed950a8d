// InstanceIdMap: the open-addressed hash map from instance ID to Object that backs the
// process-wide object table (see BaseObject.h for the table's functions and its lock).
//
// Layout: a power-of-two array of (key, value) buckets; key -1 marks an empty bucket and -2 a
// deleted one (a tombstone), so those two IDs can never be entries. Home bucket = Jenkins hash of
// the ID masked by bucket count - 1; the k-th probe steps k buckets on from the previous one,
// which visits every bucket of a power-of-two table. The map is kept at most half full (live +
// tombstones), so every probe sequence ends at an empty bucket.
//
// Not synchronised. A default-constructed map is constant-initialised (usable before any static
// constructor runs) and allocates on its first insertion.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;

class InstanceIdMap
{
public:
    static const int kEmptyKey = -1;
    static const int kDeletedKey = -2;
    static const size_t kMinBucketCount = 32;

    constexpr InstanceIdMap() : m_Buckets(&s_EmptyBucket), m_Mask(0), m_BucketCount(0), m_Size(0), m_Deleted(0) {}
    ~InstanceIdMap();
    InstanceIdMap(const InstanceIdMap&) = delete;
    InstanceIdMap& operator=(const InstanceIdMap&) = delete;

    // The object of an ID, or null. Looking up -1 or -2 yields null (empty and deleted buckets
    // hold null values).
    Object* Find(int instanceID) const
    {
        size_t index = Hash(instanceID) & m_Mask;
        for (size_t step = 1; step <= m_Mask + 1; ++step)
        {
            const Bucket& bucket = m_Buckets[index];
            if (bucket.m_Key == instanceID)
                return bucket.m_Value;
            if (bucket.m_Key == kEmptyKey)
                return nullptr;
            index = (index + step) & m_Mask;
        }
        return nullptr;
    }

    // Enters (ID, object). An ID already present keeps its entry; -1 and -2 are refused. Before
    // inserting, halves a table whose live entries fell below a fifth of the buckets, and doubles
    // one whose live entries and tombstones would exceed half of them. Returns whether it entered.
    bool Insert(int instanceID, Object* object);
    // Erases the ID only while it maps to `object`, leaving a tombstone; returns whether it did.
    // An object that never entered the map (or lost its ID to another) cannot remove that entry.
    bool Erase(int instanceID, const Object* object);

    // Resizes to `bucketCount` (rounded up to a power of two, at least kMinBucketCount and room
    // for the live entries at half load), dropping every tombstone.
    void Rehash(size_t bucketCount);

    size_t GetSize() const { return m_Size; }
    size_t GetDeletedCount() const { return m_Deleted; }
    size_t GetBucketCount() const { return m_BucketCount; }

    // Calls f(instanceID, object) for every entry, in bucket order.
    template <class F> void ForEach(F f) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (m_Buckets[i].m_Key != kEmptyKey && m_Buckets[i].m_Key != kDeletedKey)
                f(m_Buckets[i].m_Key, m_Buckets[i].m_Value);
        }
    }

    // Robert Jenkins' 32-bit integer hash.
    static uint32_t Hash(int instanceID)
    {
        uint32_t h = static_cast<uint32_t>(instanceID);
        h = (h + 0x7ED55D16u) + (h << 12);
        h = (h ^ 0xC761C23Cu) ^ (h >> 19);
        h = (h + 0x165667B1u) + (h << 5);
        h = (h + 0xD3A2646Cu) ^ (h << 9);
        h = (h + 0xFD7046C5u) + (h << 3);
        h = (h ^ 0xB55A4F09u) ^ (h >> 16);
        return h;
    }

private:
    struct Bucket
    {
        int m_Key;
        Object* m_Value;
    };

    Bucket* FindBucket(int instanceID);
    void InsertNew(int instanceID, Object* object); // the ID is known to be absent

    // The one empty bucket an unallocated map probes; never written.
    static Bucket s_EmptyBucket;

    Bucket* m_Buckets;
    size_t m_Mask;
    size_t m_BucketCount; // 0 while m_Buckets is the shared empty bucket
    size_t m_Size;
    size_t m_Deleted;
};
