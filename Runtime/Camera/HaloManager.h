// HaloManager: the current level's halo renderer (slot 19).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class HaloManager : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(HaloManager, LevelGameManager)

public:
    HaloManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~HaloManager() override {}
};
