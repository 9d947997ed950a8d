// MasterServerInterface: the global client of the master server (slot 16).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class MasterServerInterface : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(MasterServerInterface, GlobalGameManager)

public:
    MasterServerInterface(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~MasterServerInterface() override {}
};
