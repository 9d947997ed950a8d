// The references managed handles own: released through the main-thread queue when a handle is
// finalized, and at shut-down when it never is. No managed runtime here: the test plays the
// handles.
#include "Runtime/Misc/AsyncOperation.h"

#include <gtest/gtest.h>

namespace
{
class CountedOperation : public AsyncOperation
{
public:
    explicit CountedOperation(int* deleted) : m_Deleted(deleted) {}
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

protected:
    ~CountedOperation() override { ++*m_Deleted; }

private:
    int* m_Deleted;
};
} // namespace

TEST(AsyncOperationScriptingReferences, ShutDownReleasesWhatNoFinalizerGaveBackAndLaterFinalizersGiveNothing)
{
    int finalizedDeleted = 0, keptDeleted = 0;
    // Two handles own `finalized`; a handle and the engine own `kept`.
    AsyncOperation* finalized = new CountedOperation(&finalizedDeleted);
    AsyncOperation* kept = new CountedOperation(&keptDeleted);
    finalized->Retain();
    AsyncOperation::AddScriptingReference(finalized);
    AsyncOperation::AddScriptingReference(finalized);
    AsyncOperation::AddScriptingReference(kept);
    kept->Retain();

    // One finalized handle: released only on the main thread's drain.
    AsyncOperation::QueueMainThreadRelease(finalized);
    EXPECT_EQ(2, finalized->GetRetainCount());
    AsyncOperation::DrainMainThreadReleases();
    EXPECT_EQ(1, finalized->GetRetainCount());
    // Queued but not drained, then shut-down: released once, not twice.
    AsyncOperation::QueueMainThreadRelease(finalized);
    AsyncOperation::ReleaseScriptingReferences();
    EXPECT_EQ(1, finalizedDeleted);
    // The handle still reaching `kept` was never finalized: shut-down gives its reference back,
    // the engine's stays.
    EXPECT_EQ(0, keptDeleted);
    EXPECT_EQ(1, kept->GetRetainCount());

    // A finalizer that runs after shut-down gives back nothing, even for a deleted operation.
    AsyncOperation::QueueMainThreadRelease(kept);
    AsyncOperation::QueueMainThreadRelease(finalized);
    AsyncOperation::DrainMainThreadReleases();
    EXPECT_EQ(1, kept->GetRetainCount());
    kept->Release();
    EXPECT_EQ(1, keptDeleted);
    EXPECT_EQ(1, finalizedDeleted);
}
