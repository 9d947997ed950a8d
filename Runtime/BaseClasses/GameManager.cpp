// GameManager, GlobalGameManager, LevelGameManager. Main thread.
#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"

GameManager::GameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

GameManager::~GameManager()
{
    GetManagerContext().ClearManager(this);
}

GlobalGameManager::GlobalGameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

LevelGameManager::LevelGameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
