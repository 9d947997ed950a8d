// PlayerSettings: the player's global settings (manager slot 0); filling its slot opens the console.
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class PlayerSettings : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(PlayerSettings, GlobalGameManager)

public:
    PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~PlayerSettings() override {}
};
