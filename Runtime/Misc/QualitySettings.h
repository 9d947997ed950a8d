// QualitySettings: the global quality levels (slot 13).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class QualitySettings : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(QualitySettings, GlobalGameManager)

public:
    QualitySettings(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~QualitySettings() override {}
};
