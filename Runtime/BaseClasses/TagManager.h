// TagManager: the global registry of tag and layer names (slot 2).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class TagManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(TagManager, GlobalGameManager)

public:
    TagManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~TagManager() override {}
};
