// Scene: the current level's renderer registry and culling data (slot 17).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class Scene : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(Scene, LevelGameManager)

public:
    Scene(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~Scene() override {}
};
