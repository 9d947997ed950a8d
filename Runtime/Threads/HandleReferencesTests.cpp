// Tests of HandleReferences: references handles give back on the main thread, through the queue,
// or never (released at shut-down), each released exactly once.
#include "Runtime/Threads/HandleReferences.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct CountedReferent
{
    int m_References = 0;
    void Release() { --m_References; }
};
} // namespace

TEST(HandleReferencesTest, EachListedReferenceIsReleasedOnceWhicheverWayItGoes)
{
    HandleReferences<CountedReferent> handles;
    CountedReferent taken, queued, kept;
    for (CountedReferent* each : {&taken, &queued, &kept, &kept})
    {
        ++each->m_References;
        handles.Add(each);
    }
    ++kept.m_References; // the engine's own

    // Taken back on the main thread: the caller releases it; a second take finds nothing.
    ASSERT_TRUE(handles.Take(&taken));
    taken.Release();
    EXPECT_FALSE(handles.Take(&taken));

    // Given up by a finalizer thread: released only by the main thread's drain.
    std::thread finalizer([&] { handles.QueueRelease(&queued); });
    finalizer.join();
    EXPECT_EQ(queued.m_References, 1);
    handles.Drain();
    EXPECT_EQ(queued.m_References, 0);

    // Shut-down releases what handles still own, queued or not, and leaves the engine's.
    handles.QueueRelease(&kept);
    handles.ReleaseAll();
    EXPECT_EQ(kept.m_References, 1);

    // Handles given up after shut-down give nothing.
    handles.QueueRelease(&kept);
    EXPECT_FALSE(handles.Take(&kept));
    handles.Drain();
    EXPECT_EQ(kept.m_References, 1);
    EXPECT_EQ(taken.m_References, 0);
}
