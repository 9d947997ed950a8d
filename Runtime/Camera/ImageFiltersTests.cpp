// The image filter chain's order: ascending order values, equal values in insertion order,
// removal of every equal entry.
#include "Runtime/Camera/ImageFilters.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Order values of the fake objects, written by Filter and read back through OrderOf. The map is
// shared by the tests, so each one clears it first.
std::map<Object*, int> s_Orders;

int OrderOf(Object* object)
{
    return s_Orders[object];
}
void Render(Object*, RenderTexture*, RenderTexture*) {}

// Makes a fake address that only serves as an identity and is never dereferenced here: Key(3) is
// 0x3000, and Keys divides by 0x1000 to get 3 back.
Object* Key(int n)
{
    return reinterpret_cast<Object*>(static_cast<uintptr_t>(0x1000 * n));
}

// The order goes into the map before the entry can reach a chain, because OrderOf would insert and
// return 0 for an unknown object.
ImageFilter Filter(int key, int order)
{
    s_Orders[Key(key)] = order;
    return ImageFilter{Key(key), &Render, &OrderOf};
}

std::vector<int> Keys(const ImageFilters& filters)
{
    std::vector<int> keys;
    for (const ImageFilter& filter : filters.GetFilters())
        keys.push_back(static_cast<int>(reinterpret_cast<uintptr_t>(filter.m_Object) / 0x1000));
    return keys;
}

TEST(ImageFiltersTest, EntriesRunByOrderWithEqualOrdersInInsertionOrder)
{
    s_Orders.clear();
    ImageFilters filters;
    filters.AddImageFilter(Filter(1, 3));
    filters.AddImageFilter(Filter(2, 1));
    EXPECT_EQ((std::vector<int>{2, 1}), Keys(filters));
    filters.AddImageFilter(Filter(3, 1)); // after the old order-1 entry
    filters.AddImageFilter(Filter(4, 0)); // before every greater one
    filters.AddImageFilter(Filter(5, 7));
    // The orders along the chain are now 0, 1, 1, 3, 7, and key 2 stays before key 3 because it
    // was added first.
    EXPECT_EQ((std::vector<int>{4, 2, 3, 1, 5}), Keys(filters));
    EXPECT_EQ(nullptr, filters.GetFirstTarget());
}

TEST(ImageFiltersTest, RemovalTakesEveryEqualEntryAndOnlyThose)
{
    s_Orders.clear();
    ImageFilters filters;
    filters.AddImageFilter(Filter(1, 1));
    filters.AddImageFilter(Filter(2, 2));
    filters.AddImageFilter(Filter(1, 1));
    ImageFilter otherFunction = Filter(2, 2);
    otherFunction.m_Render = [](Object*, RenderTexture*, RenderTexture*) {};
    filters.RemoveImageFilter(otherFunction); // same object, another callback: not equal
    EXPECT_EQ((std::vector<int>{1, 1, 2}), Keys(filters));
    // One call has to take both copies of key 1, although they were added separately.
    filters.RemoveImageFilter(Filter(1, 1));
    EXPECT_EQ((std::vector<int>{2}), Keys(filters));
    filters.RemoveImageFilter(Filter(2, 2));
    EXPECT_FALSE(filters.HasImageFilter());
}
} // namespace
