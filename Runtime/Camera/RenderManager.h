// RenderManager: the global manager that renders every camera once per frame (slot 6).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class RenderManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(RenderManager, GlobalGameManager)

public:
    RenderManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~RenderManager() override {}
};
