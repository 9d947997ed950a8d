// AudioFilter: the life of a filter's kit unit. Main thread.
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"

#include "External/audiokit/AudioKit.h"

// Makes a filter's kit unit on first need and keeps it until ReleaseDSP, which nulls the pointer
// so that a later request makes a new one. Enabling goes through AddToManager and disabling
// through RemoveFromManager, which changes just the bypass. A missing manager, missing sound
// system or refused creation leaves the pointer null, and the next request tries again.
AudioFilter::AudioFilter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_DSPType(0), m_DSP(nullptr)
{
}

AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

void AudioFilter::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Update();
}

audiokit::DSP* AudioFilter::GetOrCreateDSP()
{
    if (!m_DSP)
        CreateDSP();
    return m_DSP;
}

void AudioFilter::CreateDSP()
{
    if (m_DSP)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    audiokit::System* system = manager ? manager->GetSoundSystem() : nullptr;
    if (!system)
        return;
    audiokit::DSP* made = nullptr;
    if (system->createDSPByType(m_DSPType, &made) != audiokit::kOK || !made)
        return;
    m_DSP = made;
    m_DSP->setBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP()
{
    if (!m_DSP)
        return;
    m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::AddToManager()
{
    if (!m_DSP)
        CreateDSP();
    // Pushed before the bypass is cleared, so a new unit does not start processing with the kit's
    // defaults.
    Update();
    if (m_DSP)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP)
        m_DSP->setBypass(true);
}

std::vector<AudioFilter*> GetAudioFilters(GameObject& gameObject)
{
    std::vector<AudioFilter*> filters;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component && component->IsDerivedFrom(kClassIDAudioFilter))
            filters.push_back(static_cast<AudioFilter*>(component));
    }
    return filters;
}
