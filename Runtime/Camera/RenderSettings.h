// RenderSettings: the current level's render settings: fog, ambient light, skybox (slot 18).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class RenderSettings : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(RenderSettings, LevelGameManager)

public:
    RenderSettings(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~RenderSettings() override {}
};
