// MasterServerInterface. Main thread.
#include "Runtime/Network/MasterServerInterface.h"

ORVIK_IMPLEMENT_CLASS(MasterServerInterface);

MasterServerInterface::MasterServerInterface(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
}
