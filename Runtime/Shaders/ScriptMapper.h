// ScriptMapper: the global table from shader names to shaders (slot 4).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class ScriptMapper : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(ScriptMapper, GlobalGameManager)

public:
    ScriptMapper(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~ScriptMapper() override {}
};
