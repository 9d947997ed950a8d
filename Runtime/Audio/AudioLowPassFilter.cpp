// AudioLowPassFilter: fields, clamps and the push. Main thread.
#include "Runtime/Audio/AudioLowPassFilter.h"

#include "Runtime/Serialize/TransferFunctions.h"

#include "External/audiokit/AudioKit.h"

// Holds cutoff, resonance and a level curve, and writes the first two to a low-pass unit when one
// exists. The curve is loaded and handed out by reference but takes no part in Update.
ORVIK_IMPLEMENT_CLASS(AudioLowPassFilter);

template <class TransferFunction> void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // This key has no m_ prefix, unlike the two above; saved data is matched by it, so it must not
    // be brought in line with the field name.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}
ORVIK_IMPLEMENT_TRANSFER(AudioLowPassFilter);

AudioLowPassFilter::AudioLowPassFilter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_CutoffFrequency(5000.0f), m_LowpassResonanceQ(1.0f)
{
    m_DSPType = audiokit::kDSPTypeLowPass;
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = ClampFilterValue(m_LowpassResonanceQ, 1.0f, 10.0f);
}

void AudioLowPassFilter::Update()
{
    // Without a unit nothing is sent, and the fields keep their values for the next Update.
    if (!m_DSP)
        return;
    m_DSP->setParameter(0, m_CutoffFrequency);
    m_DSP->setParameter(1, m_LowpassResonanceQ);
}
