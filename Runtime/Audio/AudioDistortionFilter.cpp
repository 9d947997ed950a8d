// AudioDistortionFilter: fields, clamps and the push. Main thread.
#include "Runtime/Audio/AudioDistortionFilter.h"

#include "Runtime/Serialize/TransferFunctions.h"

#include "External/audiokit/AudioKit.h"

// Holds one level that starts at 0.5, is brought into 0 to 1 by CheckConsistency and is sent to
// the unit by Update, so a setter can push a value outside that range.
ORVIK_IMPLEMENT_CLASS(AudioDistortionFilter);

template <class TransferFunction> void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}
ORVIK_IMPLEMENT_TRANSFER(AudioDistortionFilter);

AudioDistortionFilter::AudioDistortionFilter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_DistortionLevel(0.5f)
{
    // The base constructor leaves the type at 0, so it is set here, before CreateDSP can ask for a
    // unit.
    m_DSPType = audiokit::kDSPTypeDistortion;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = ClampFilterValue(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Update()
{
    if (!m_DSP)
        return;
    m_DSP->setParameter(0, m_DistortionLevel);
}
