// BuildSettings: the global build settings (slot 11): the level list and version strings.
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class BuildSettings : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(BuildSettings, GlobalGameManager)

public:
    BuildSettings(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~BuildSettings() override {}
};
