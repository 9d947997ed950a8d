// NetworkManager: the global multiplayer network manager (slot 15).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class NetworkManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(NetworkManager, GlobalGameManager)

public:
    NetworkManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~NetworkManager() override {}
};
