// UnloadUnusedAssetsOperation: a queued unused-asset collection. It has nothing to do on the
// loading thread; its main-thread step runs the collection while the loading thread waits, so
// no object is being read while objects are swept.
//
// Threads: as PreloadManagerOperation.
#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

protected:
    ~UnloadUnusedAssetsOperation() override {}
};

// Queues a collection; the result carries the caller's reference.
AsyncOperation* NewUnloadUnusedAssetsOperation();
