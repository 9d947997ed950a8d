// AudioListener. Main thread.
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

// Registers the listener with the manager, turns its transform's movement into position and
// velocity for the kit, and hangs the game object's filter units on the effects group. Update and
// FixedUpdate both run, but the velocity mode lets at most one of them send attributes.
ORVIK_IMPLEMENT_CLASS(AudioListener);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(AudioListener, &AudioListener::InitializeClass, &AudioListener::CleanupClass);

namespace
{
void ApplyListenerFiltersOnAdd(Object* receiver, int, const MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
} // namespace

AudioListener::AudioListener(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_LastPosition(0, 0, 0), m_VelocityUpdateMode(kVelocityUpdateAutomatic), m_Node(this)
{
}

AudioListener::~AudioListener()
{
    m_Node.RemoveFromList();
}

void AudioListener::InitializeClass()
{
    // ApplyFilters otherwise runs on registration or a sound system reload, so without this
    // handler a filter added to a live listener would stay off the effects group.
    GameObject::RegisterMessageHandler(kClassID, kOnDidAddComponent, &ApplyListenerFiltersOnAdd, 0);
}

void AudioListener::AddToManager()
{
    // Seeds the last position, so the first update doesn't see a jump from the origin or from
    // where the listener was last enabled as a huge velocity.
    if (Transform* transform = GetAudioTransform(*this))
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

void AudioListener::Update()
{
    // The resolved mode overwrites the automatic one, so a Rigidbody added later is noticed only
    // after the mode is set to automatic again.
    if (m_VelocityUpdateMode == kVelocityUpdateAutomatic)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateListenerAttributes();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUpdateAutomatic)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateListenerAttributes();
}

void AudioListener::UpdateListenerAttributes()
{
    Transform* transform = GetAudioTransform(*this);
    if (!transform)
        return;
    const Vector3f position = transform->GetPosition();
    // Over the step being run: the fixed step inside a fixed update, the frame otherwise.
    const Vector3f velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    const Vector3f up = NormalizeSafe(transform->TransformDirection(Vector3f(0, 1, 0)));
    const Vector3f forward = NormalizeSafe(transform->TransformDirection(Vector3f(0, 0, 1)));
    // The last position changes only after the velocity is taken from it. A move of 0.5 in a step
    // of 0.02 gives 0.5 * 50 = 25 units per second.
    GetAudioManager().SetListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    AudioManager* manager = GetAudioManagerPtr();
    if (!gameObject || !manager || !manager->GetEffectsGroup())
        return;
    for (AudioFilter* filter : GetAudioFilters(*gameObject))
    {
        if (audiokit::DSP* unit = filter->GetOrCreateDSP())
        {
            // The unit may already sit in a chain, as this method runs again for each added
            // component; taking it out first keeps it from being inserted twice.
            unit->remove();
            manager->GetEffectsGroup()->addDSP(unit, nullptr);
        }
    }
}

void AudioListener::ReleaseFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject)
        return;
    for (AudioFilter* filter : GetAudioFilters(*gameObject))
        filter->ReleaseDSP();
}
