// MonoManager: the global manager of the script assemblies and script classes (slot 5).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class MonoManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(MonoManager, GlobalGameManager)

public:
    MonoManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~MonoManager() override {}
};
