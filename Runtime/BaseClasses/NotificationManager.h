// NotificationManager: the global dispatcher of engine notifications to subscribed objects (slot 12).
// Its fields and its work arrive with its own subsystem; until then it is a manager with default
// state that the factory can make, so the manager table can be filled. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

class NotificationManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(NotificationManager, GlobalGameManager)

public:
    NotificationManager(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~NotificationManager() override {}
};
