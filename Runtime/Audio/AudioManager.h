// AudioManager: the global audio manager (slot 3) over the audio kit.
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class AudioManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(AudioManager, GlobalGameManager)

public:
    AudioManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~AudioManager() override {}
};
