// AudioReverbZone: fields, clamps, presets and the kit reverb. Main thread.
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <algorithm>

// Keeps one kit reverb in step with the zone's transform, distances and reverb values. Init
// creates it on first need, switches it on and sends everything; disabling only switches it off,
// and the destructor releases it. Value and distance setters store, clamp and apply, while the
// per-frame Update sends just the placement. BuildReverbProperties alone decides between a preset
// row and the zone's own fields, and both loading and applying go through it.
ORVIK_IMPLEMENT_CLASS(AudioReverbZone);

namespace
{
// All three arguments must have the same type for T to be deduced, which is why the float calls
// below write 20.0f and not 20.
template <class T> T ClampZoneValue(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

template <class TransferFunction> void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    TransferAsInt(transfer, m_ReverbPreset, "m_ReverbPreset");
    TransferAsInt(transfer, m_Room, "m_Room");
    TransferAsInt(transfer, m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    TransferAsInt(transfer, m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    TransferAsInt(transfer, m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    TransferAsInt(transfer, m_RoomLF, "m_RoomLF");
}
ORVIK_IMPLEMENT_TRANSFER(AudioReverbZone);

AudioReverbZone::AudioReverbZone(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_MinDistance(10), m_MaxDistance(15), m_ReverbPreset(1), m_Room(0), m_RoomHF(0),
      m_DecayTime(0), m_DecayHFRatio(0), m_Reflections(0), m_ReflectionsDelay(0), m_Reverb(0), m_ReverbDelay(0),
      m_HFReference(0), m_RoomRolloffFactor(0), m_Diffusion(0), m_Density(0), m_LFReference(0), m_RoomLF(0),
      m_ReverbZoneNode(this), m_KitReverb(nullptr)
{
    // The zeros above are placeholders: m_ReverbPreset is already 1 here, so row 1 fills the
    // fourteen values.
    LoadPresetValues();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    // The node is a member, so it has to leave the manager's list before its memory goes.
    m_ReverbZoneNode.RemoveFromList();
}

void AudioReverbZone::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // With a preset of 0 to 26 the row replaces whatever values were loaded. With a user preset
    // the loaded values come back unchanged.
    LoadPresetValues();
    ApplyToKitReverb();
}

void AudioReverbZone::BuildReverbProperties(audiokit::ReverbProperties* record, int preset) const
{
    // The choice follows the argument, not m_ReverbPreset, so a caller can ask for the record of
    // another preset.
    if (IsReverbPresetRow(preset))
    {
        *record = GetReverbPresetRow(preset);
        return;
    }
    *record = GetReverbPresetRow(0);
    // Row 0 has filled the whole record first, so members the zone has no field for are still
    // defined. The fourteen own values then replace theirs.
    record->Room = m_Room;
    record->RoomHF = m_RoomHF;
    record->RoomLF = m_RoomLF;
    record->DecayTime = m_DecayTime;
    record->DecayHFRatio = m_DecayHFRatio;
    record->Reflections = m_Reflections;
    record->ReflectionsDelay = m_ReflectionsDelay;
    record->Reverb = m_Reverb;
    record->ReverbDelay = m_ReverbDelay;
    record->HFReference = m_HFReference;
    record->LFReference = m_LFReference;
    record->RoomRolloffFactor = m_RoomRolloffFactor;
    record->Diffusion = m_Diffusion;
    record->Density = m_Density;
}

void AudioReverbZone::LoadPresetValues()
{
    audiokit::ReverbProperties record;
    // For a user preset this is a round trip: the fields go into the record and come back as they
    // were.
    BuildReverbProperties(&record, m_ReverbPreset);
    m_Room = record.Room;
    m_RoomHF = record.RoomHF;
    m_RoomLF = record.RoomLF;
    m_DecayTime = record.DecayTime;
    m_DecayHFRatio = record.DecayHFRatio;
    m_Reflections = record.Reflections;
    m_ReflectionsDelay = record.ReflectionsDelay;
    m_Reverb = record.Reverb;
    m_ReverbDelay = record.ReverbDelay;
    m_HFReference = record.HFReference;
    m_LFReference = record.LFReference;
    m_RoomRolloffFactor = record.RoomRolloffFactor;
    m_Diffusion = record.Diffusion;
    m_Density = record.Density;
}

void AudioReverbZone::ClampProperties()
{
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Raising the minimum can push the maximum up: with the default 10 and 15, a minimum of 20
    // gives 20 and 20. A maximum of 4 against a minimum of 10 becomes 10.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = ClampZoneValue(m_Room, -10000, 0);
    m_RoomHF = ClampZoneValue(m_RoomHF, -10000, 0);
    m_DecayTime = ClampZoneValue(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = ClampZoneValue(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = ClampZoneValue(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = ClampZoneValue(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = ClampZoneValue(m_Reverb, -10000, 2000);
    m_ReverbDelay = ClampZoneValue(m_ReverbDelay, 0.0f, 0.1f);
    // The zone's ranges are not the reverb filter's: this one starts at 1000 where the filter's
    // starts at 20, and m_LFReference below ends at 1000 where the filter's ends at 10000.
    m_HFReference = ClampZoneValue(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = ClampZoneValue(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = ClampZoneValue(m_Diffusion, 0.0f, 100.0f);
    m_Density = ClampZoneValue(m_Density, 0.0f, 100.0f);
    m_LFReference = ClampZoneValue(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = ClampZoneValue(m_RoomLF, -10000, 0);
}

audiokit::Vector AudioReverbZone::GetKitPosition() const
{
    // Without a transform the reverb sits at the origin.
    Transform* transform = GetAudioTransform(*this);
    const Vector3f position = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    return {position.x, position.y, position.z};
}

void AudioReverbZone::ApplyToKitReverb()
{
    if (!m_KitReverb)
        return;
    const audiokit::Vector position = GetKitPosition();
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    audiokit::ReverbProperties record;
    // While a preset of 0 to 26 is selected the record is its row, so a value set by script
    // changes the field but not what the kit receives. Switching to a user preset then sends the
    // fields as they stand.
    BuildReverbProperties(&record, m_ReverbPreset);
    m_KitReverb->setProperties(&record);
}

void AudioReverbZone::Update()
{
    if (!m_KitReverb)
        return;
    // The record is left out because the setters send it whenever a value changes.
    const audiokit::Vector position = GetKitPosition();
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::Init()
{
    if (!m_KitReverb)
    {
        AudioManager* manager = GetAudioManagerPtr();
        audiokit::System* system = manager ? manager->GetSoundSystem() : nullptr;
        if (!system)
            return;
        audiokit::Reverb* made = nullptr;
        const int result = system->createReverb(&made);
        // A success code without an object counts as a failure too. m_KitReverb then stays null,
        // so the next Init tries again.
        if (result != audiokit::kOK || !made)
        {
            LogAtSite(kLogSiteReverbCreate, audiokit::GetErrorString(result), kLogModeError);
            return;
        }
        m_KitReverb = made;
    }
    // This also wakes a reverb that RemoveFromManager switched off and kept.
    m_KitReverb->setActive(true);
    // The zone may have moved while it was off the list and Update did not run, so the placement
    // is sent again with the record.
    ApplyToKitReverb();
}

void AudioReverbZone::ReleaseReverb()
{
    if (!m_KitReverb)
        return;
    m_KitReverb->release();
    // Null makes the other methods skip the kit and lets Init create a new reverb.
    m_KitReverb = nullptr;
}

void AudioReverbZone::AddToManager()
{
    Init();
    // The zone joins the list even if Init made no reverb; Update then returns at once.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(m_ReverbZoneNode);
}

void AudioReverbZone::RemoveFromManager()
{
    if (m_KitReverb)
        m_KitReverb->setActive(false);
    m_ReverbZoneNode.RemoveFromList();
}

void AudioReverbZone::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    ClampProperties();
    ApplyToKitReverb();
}

void AudioReverbZone::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    ClampProperties();
    ApplyToKitReverb();
}

void AudioReverbZone::SetReverbPreset(int preset)
{
    if (preset == m_ReverbPreset)
        return;
    // The new value must be stored first, since LoadPresetValues and ApplyToKitReverb both read
    // m_ReverbPreset.
    m_ReverbPreset = preset;
    LoadPresetValues();
    ApplyToKitReverb();
}
