// TimeManager: the global game clock (slot 7).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class TimeManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(TimeManager, GlobalGameManager)

public:
    TimeManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~TimeManager() override {}
};
