// EditorExtension. Main thread.
#include "Runtime/BaseClasses/EditorExtension.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(EditorExtension);

EditorExtension::EditorExtension(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void EditorExtension::Transfer(TransferFunction& transfer)
{
    // A derived class reaches Object's own transfer through this call; without it Object would
    // drop out of the chain.
    Super::Transfer(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(EditorExtension);
