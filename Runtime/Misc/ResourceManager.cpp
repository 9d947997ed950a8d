// ResourceManager. Main thread.
#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(ResourceManager);

ResourceManager::ResourceManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Entries are written in map order, equal paths in insertion order, so reading them back in
    // sequence restores both.
    transfer.Transfer(m_Container, "m_Container");
}
ORVIK_IMPLEMENT_TRANSFER(ResourceManager);

ResourceManager* GetResourceManager()
{
    // An empty slot comes back as null; the cast itself checks no type.
    return static_cast<ResourceManager*>(GetManagerPtrFromContext(ManagerContext::kResourceManager));
}
