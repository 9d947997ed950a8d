// DelayedCallManager: the global queue of calls delayed by time or to a point of the frame (slot 9).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class DelayedCallManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(DelayedCallManager, GlobalGameManager)

public:
    DelayedCallManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~DelayedCallManager() override {}
};
