// AudioReverbFilter: fields, clamps, presets and the push. Main thread.
#include "Runtime/Audio/AudioReverbFilter.h"

#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include "External/audiokit/AudioKit.h"

// Feeds the kit's SFX reverb unit from fifteen float fields. Loaded values are clamped in
// CheckConsistency, and every push goes through Update, which lets the selected preset row
// overwrite its share of the fields and then writes them all to the unit in parameter order. The
// fields are therefore the single source of what is sent, and they follow the preset even while
// there is no unit to receive them.
ORVIK_IMPLEMENT_CLASS(AudioReverbFilter);

template <class TransferFunction> void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The sequence here is not the kit's parameter order: m_ReflectionsDelay comes near the end
    // here but is parameter 7 in Update.
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    TransferAsInt(transfer, m_ReverbPreset, "m_ReverbPreset");
}
ORVIK_IMPLEMENT_TRANSFER(AudioReverbFilter);

// Starting on the user preset keeps these defaults through the first Update, since no row is
// copied over them.
AudioReverbFilter::AudioReverbFilter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_DryLevel(0), m_Room(0), m_RoomHF(0), m_RoomRolloff(10), m_DecayTime(1),
      m_DecayHFRatio(0.5f), m_ReflectionsLevel(-10000), m_ReverbLevel(0), m_ReverbDelay(0.04f), m_Diffusion(100),
      m_Density(100), m_HFReference(5000), m_RoomLF(0), m_LFReference(250), m_ReflectionsDelay(0),
      m_ReverbPreset(kReverbPresetUser)
{
    m_DSPType = audiokit::kDSPTypeSFXReverb;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // m_ReverbPreset needs no clamp, because any value outside 0 to 26 counts as user.
    m_DryLevel = ClampFilterValue(m_DryLevel, -10000, 0);
    m_Room = ClampFilterValue(m_Room, -10000, 0);
    m_RoomHF = ClampFilterValue(m_RoomHF, -10000, 0);
    m_RoomRolloff = ClampFilterValue(m_RoomRolloff, 0, 10);
    m_DecayTime = ClampFilterValue(m_DecayTime, 0.1f, 20);
    m_DecayHFRatio = ClampFilterValue(m_DecayHFRatio, 0.1f, 2);
    m_ReflectionsLevel = ClampFilterValue(m_ReflectionsLevel, -10000, 1000);
    m_ReverbLevel = ClampFilterValue(m_ReverbLevel, -10000, 2000);
    m_ReverbDelay = ClampFilterValue(m_ReverbDelay, 0, 0.1f);
    m_Diffusion = ClampFilterValue(m_Diffusion, 0, 100);
    m_Density = ClampFilterValue(m_Density, 0, 100);
    m_HFReference = ClampFilterValue(m_HFReference, 20, 20000);
    m_RoomLF = ClampFilterValue(m_RoomLF, -10000, 0);
    m_LFReference = ClampFilterValue(m_LFReference, 20, 10000);
}

void AudioReverbFilter::ApplyReverbPreset()
{
    // GetReverbPresetRow answers row 0 for a value out of range, so without this test a user
    // preset would lose its own values to that row.
    if (!IsReverbPresetRow(m_ReverbPreset))
        return;
    const audiokit::ReverbProperties& row = GetReverbPresetRow(m_ReverbPreset);
    // The row also carries a ReflectionsDelay, which is left out here on purpose of the split: the
    // filter keeps its own.
    m_Room = float(row.Room);
    m_RoomHF = float(row.RoomHF);
    m_RoomRolloff = row.RoomRolloffFactor;
    m_DecayTime = row.DecayTime;
    m_DecayHFRatio = row.DecayHFRatio;
    m_ReflectionsLevel = float(row.Reflections);
    m_ReverbLevel = float(row.Reverb);
    m_ReverbDelay = row.ReverbDelay;
    m_Diffusion = row.Diffusion;
    m_Density = row.Density;
    m_HFReference = row.HFReference;
    m_RoomLF = float(row.RoomLF);
    m_LFReference = row.LFReference;
}

void AudioReverbFilter::SetReverbPreset(int preset)
{
    m_ReverbPreset = preset;
    // Update repeats this copy with the same result. Going from preset 5 to 27 copies nothing, so
    // the user values start out as row 5's.
    ApplyReverbPreset();
    Update();
}

void AudioReverbFilter::Update()
{
    ApplyReverbPreset();
    if (!m_DSP)
        return;
    // The place in this array is the kit's parameter index, for example m_DryLevel 0,
    // m_ReflectionsDelay 7 and m_LFReference 14. Reordering it would send values to the wrong
    // parameters.
    const float values[audiokit::kReverbParameterCount] = {
        m_DryLevel,         m_Room,        m_RoomHF,      m_RoomRolloff,      m_DecayTime,
        m_DecayHFRatio,     m_ReflectionsLevel, m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay,
        m_Diffusion,        m_Density,     m_HFReference, m_RoomLF,           m_LFReference};
    for (int index = 0; index < audiokit::kReverbParameterCount; ++index)
        m_DSP->setParameter(index, values[index]);
}
