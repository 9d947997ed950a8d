// OcclusionArea: fields and transfer. Main thread.
#include "Runtime/Camera/OcclusionArea.h"

#include "Runtime/Serialize/TransferFunctions.h"

// Gives the component's fields their defaults and passes them through a transfer object, base
// class first. The constructor gets its values from Reset, so defaults need changing in one place.
ORVIK_IMPLEMENT_CLASS(OcclusionArea);

OcclusionArea::OcclusionArea(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    Reset();
}

void OcclusionArea::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_IsViewVolume = true;
    m_IsTargetVolume = true;
    m_TargetResolution = 0;
}

template <class TransferFunction> void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Transfer(m_IsTargetVolume, "m_IsTargetVolume");
    // The two bools before this leave the position unaligned; the integer that follows is
    // transferred after the alignment.
    transfer.Align();
    transfer.Transfer(m_TargetResolution, "m_TargetResolution");
}
ORVIK_IMPLEMENT_TRANSFER(OcclusionArea);
