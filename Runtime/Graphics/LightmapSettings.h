// LightmapSettings: the current level's lightmaps (slot 20).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class LightmapSettings : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(LightmapSettings, LevelGameManager)

public:
    LightmapSettings(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~LightmapSettings() override {}
};
