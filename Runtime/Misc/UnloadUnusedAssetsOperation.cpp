// UnloadUnusedAssetsOperation. Main thread for the collection.
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"

// Runs the collection to its end before reporting full progress and completion; the factory below
// queues a new operation with the preload manager and returns it.
void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    GarbageCollectSharedAssets();
    SetProgress(1.0f);
    SetDone();
}

AsyncOperation* NewUnloadUnusedAssetsOperation()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
