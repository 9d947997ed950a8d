// GameManager, GlobalGameManager, LevelGameManager. Main thread.
#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"

GameManager::GameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

GameManager::~GameManager()
{
    // Runs after the derived destructors, so a concrete manager is still in its slots while its
    // own destructor works. Without this call the table would keep a dangling pointer, and the
    // player loop would call hooks through it.
    GetManagerContext().ClearManager(this);
}

GlobalGameManager::GlobalGameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

LevelGameManager::LevelGameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

// The bases write and read nothing; a concrete manager transfers its fields after them.
template <class TransferFunction> void GameManager::Transfer(TransferFunction& transfer)
{
    // Links the two derived bases to Object: a LevelGameManager's transfer passes through here on
    // its way up.
    Super::Transfer(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(GameManager);

template <class TransferFunction> void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(GlobalGameManager);

template <class TransferFunction> void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(LevelGameManager);
