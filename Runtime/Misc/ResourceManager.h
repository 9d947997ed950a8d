// ResourceManager: the global table of assets that scripts load by path (slot 14).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class ResourceManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(ResourceManager, GlobalGameManager)

public:
    ResourceManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~ResourceManager() override {}
};
