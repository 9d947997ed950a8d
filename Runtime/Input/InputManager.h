// InputManager: the global input manager (slot 1): input axes, touches, keys and the accelerometer.
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class InputManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(InputManager, GlobalGameManager)

public:
    InputManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~InputManager() override {}
};
