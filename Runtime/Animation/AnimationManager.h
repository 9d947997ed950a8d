// AnimationManager: the global manager that advances the playing animations (slot 8).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class AnimationManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(AnimationManager, GlobalGameManager)

public:
    AnimationManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~AnimationManager() override {}
};
