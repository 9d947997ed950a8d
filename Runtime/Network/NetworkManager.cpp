// NetworkManager. Main thread.
#include "Runtime/Network/NetworkManager.h"

ORVIK_IMPLEMENT_CLASS(NetworkManager);

NetworkManager::NetworkManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}
