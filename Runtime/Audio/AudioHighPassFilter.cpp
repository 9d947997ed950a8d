// AudioHighPassFilter: fields, clamps and the push. Main thread.
#include "Runtime/Audio/AudioHighPassFilter.h"

#include "Runtime/Serialize/TransferFunctions.h"

#include "External/audiokit/AudioKit.h"

// Keeps a cutoff and a resonance as plain fields that are loaded, clamped and then written to a
// high-pass unit by Update. The constructor only picks the unit type, so the fields can change
// before a unit exists.
ORVIK_IMPLEMENT_CLASS(AudioHighPassFilter);

template <class TransferFunction> void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}
ORVIK_IMPLEMENT_TRANSFER(AudioHighPassFilter);

AudioHighPassFilter::AudioHighPassFilter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_CutoffFrequency(5000.0f), m_HighpassResonanceQ(1.0f)
{
    m_DSPType = audiokit::kDSPTypeHighPass;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = ClampFilterValue(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::Update()
{
    // With no unit yet the values simply wait in the fields; Update has to run once the unit is
    // made for them to be heard.
    if (!m_DSP)
        return;
    m_DSP->setParameter(0, m_CutoffFrequency);
    m_DSP->setParameter(1, m_HighpassResonanceQ);
}
