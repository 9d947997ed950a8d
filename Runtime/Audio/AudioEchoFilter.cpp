// AudioEchoFilter: fields, clamps and the push. Main thread.
#include "Runtime/Audio/AudioEchoFilter.h"

#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include "External/audiokit/AudioKit.h"

#include <cmath>

ORVIK_IMPLEMENT_CLASS(AudioEchoFilter);

template <class TransferFunction> void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAsUnsignedInt(transfer, m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}
ORVIK_IMPLEMENT_TRANSFER(AudioEchoFilter);

AudioEchoFilter::AudioEchoFilter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Delay(500), m_DecayRatio(0.5f), m_WetMix(1.0f), m_DryMix(1.0f)
{
    m_DSPType = audiokit::kDSPTypeEcho;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Compared as a signed value: a stored delay of 2^31 or more is below the range.
    const int32_t delay = int32_t(m_Delay);
    m_Delay = uint32_t(delay < 10 ? 10 : (delay > 5000 ? 5000 : delay));
    m_DecayRatio = ClampFilterValue(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = ClampFilterValue(m_WetMix, 0.0f, 1.0f);
    m_DryMix = ClampFilterValue(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::SetDelay(float milliseconds)
{
    // Not a number and negative values give 0; values past the type's range its largest.
    if (!(milliseconds > 0.0f))
        m_Delay = 0;
    else if (milliseconds >= 4294967296.0f)
        m_Delay = 0xFFFFFFFFu;
    else
        m_Delay = uint32_t(milliseconds);
    Update();
}

void AudioEchoFilter::Update()
{
    if (!m_DSP)
        return;
    m_DSP->setParameter(audiokit::kEchoDelay, float(m_Delay));
    m_DSP->setParameter(audiokit::kEchoDecayRatio, m_DecayRatio);
    m_DSP->setParameter(audiokit::kEchoDryMix, m_DryMix);
    m_DSP->setParameter(audiokit::kEchoWetMix, m_WetMix);
}
