// PreloadData. Main thread; the loading thread reads it during a level load.
#include "Runtime/Misc/PreloadData.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(PreloadData);

PreloadData::PreloadData(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets", kNoTransferFlags);
}
ORVIK_IMPLEMENT_TRANSFER(PreloadData);
