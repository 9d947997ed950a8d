// PhysicsManager: the global physics manager (slot 10) over the physics kit.
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class PhysicsManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(PhysicsManager, GlobalGameManager)

public:
    PhysicsManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~PhysicsManager() override {}
};
