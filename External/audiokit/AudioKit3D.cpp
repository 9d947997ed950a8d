// The audio kit's 3D sound: the listener and the 3D settings, the update that gives each 3D
// channel its rolloff, pan and Doppler pitch, and the 3D reverbs. Any thread; every call takes the
// DSP lock, except that the rolloff callback runs without it, on the caller of System::update.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cmath>

namespace audiokit
{
namespace
{
// Scalar product. Update3D also uses it for length, as the square root of a vector dotted with
// itself.
float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// With up (0, 1, 0) and forward (0, 0, 1) the product of up and forward is (1, 0, 0), so +x is to
// the listener's right. Swapping the arguments would flip the sign and exchange left and right.
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

// A null callback brings back the built-in law in Update3D, the channel's minimum distance divided
// by the distance.
int System::set3DRolloffCallback(RolloffCallback callback)
{
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->rolloffCallback = callback;
    return kOK;
}

int System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // distanceFactor must be above zero because DopplerFactor multiplies the speed of sound by it
    // and divides by the result. A dopplerScale of 0 is allowed and switches the pitch shift off.
    if (dopplerScale < 0 || distanceFactor <= 0 || rolloffScale < 0)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->dopplerScale = dopplerScale;
    m_Impl->distanceFactor = distanceFactor;
    m_Impl->rolloffScale = rolloffScale;
    return kOK;
}

// Only listener 0 exists. A null pointer leaves that vector as it was, so a caller can move the
// listener without restating its orientation. Vectors are stored as given, without normalizing;
// forward and up should be perpendicular unit vectors, since Update3D builds the pan axis straight
// from them.
int System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                    const Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    if (position)
        m_Impl->listenerPosition = *position;
    if (velocity)
        m_Impl->listenerVelocity = *velocity;
    if (forward)
        m_Impl->listenerForward = *forward;
    if (up)
        m_Impl->listenerUp = *up;
    return kOK;
}

int System::get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    // One lock around all four copies keeps them from mixing the values of two set calls.
    DSPGuard lock(m_Impl->dspLock);
    if (position)
        *position = m_Impl->listenerPosition;
    if (velocity)
        *velocity = m_Impl->listenerVelocity;
    if (forward)
        *forward = m_Impl->listenerForward;
    if (up)
        *up = m_Impl->listenerUp;
    return kOK;
}

// Returns the pitch multiplier of a channel. direction must be the unit vector from the listener
// to the source, and the caller holds the DSP lock. A source closing in at half the speed of sound
// gives 1 / (1 - 0.5) = 2; one receding at the full speed gives 1 / (1 + 1) = 0.5.
float System::Impl::DopplerFactor(const Vector& direction, const ChannelSlot& slot) const
{
    // Speeds toward each other along the line, scaled; the source's approach is kept below the
    // speed of sound so the factor stays finite.
    const float speedOfSound = kSpeedOfSound * distanceFactor;
    const float scale = dopplerScale * slot.dopplerLevel;
    const float listenerApproach = scale * Dot(listenerVelocity, direction);
    // Negated because direction points away from the listener, so a source coming closer has a
    // negative dot product.
    const float sourceApproach = -scale * Dot(slot.velocity3D, direction);
    // The divisor never drops below a tenth of the speed of sound, which limits the factor to 10
    // for a listener at rest. A listener fleeing faster than sound gives 0 rather than a negative
    // pitch.
    const float factor =
        std::max(0.0f, speedOfSound + listenerApproach) / std::max(0.1f * speedOfSound, speedOfSound - sourceApproach);
    // An infinite quotient would spoil the channel's pitch, so it becomes 1, no shift.
    return std::isfinite(factor) ? factor : 1.0f;
}

// Works in three passes: measure each active 3D channel under the lock, turn distances into gains
// with the lock released around the callback, then store the results under the lock again.
void System::Impl::Update3D()
{
    // The rolloff callback is called without the DSP lock (it reads engine state); channel state
    // is gathered and written back under it.
    struct Pending
    {
        // A handle rather than a slot pointer, because the channel may end or its slot be reused
        // while the lock is released.
        Channel handle;
        // Holds the distance after the first pass and the clamped gain after the second.
        float distance;
        float pan3D;
        float doppler;
    };
    std::vector<Pending> pending;
    {
        DSPGuard lock(dspLock);
        const Vector right = Cross(listenerUp, listenerForward);
        for (size_t i = 0; i < channels.size(); ++i)
        {
            ChannelSlot& slot = channels[i];
            if (!slot.active || !(slot.mode & kMode3D))
                continue;
            const Vector d = {slot.position3D.x - listenerPosition.x, slot.position3D.y - listenerPosition.y,
                              slot.position3D.z - listenerPosition.z};
            const float distance = std::sqrt(Dot(d, d));
            float pan = 0, doppler = 1;
            // At the listener's own position there is no direction to divide out, so the channel
            // stays centred and unshifted.
            if (distance > 0)
            {
                const Vector direction = {d.x / distance, d.y / distance, d.z / distance};
                const float halfSpread = slot.spread * 0.5f * 3.14159265f / 180.0f;
                // The pan runs from -1 at the left to 1 at the right. With right at (1, 0, 0), an
                // offset of (3, 0, 4) has distance 5 and pans to 0.6. Spread narrows this: 0
                // degrees keeps it whole, 180 degrees brings it to the centre because cos(90
                // degrees) is 0.
                pan = Dot(direction, right) * std::cos(halfSpread);
                doppler = DopplerFactor(direction, slot);
            }
            pending.push_back({HandleOf(i), distance, pan, doppler});
        }
    }
    for (Pending& item : pending)
    {
        float gain;
        if (rolloffCallback)
            gain = rolloffCallback(self, item.handle, item.distance);
        else
        {
            // The lock is taken per channel here because minDistance lives in the slot. If the
            // handle has gone stale, the 1.0 only fills in, as the last pass drops the entry.
            DSPGuard lock(dspLock);
            ChannelSlot* slot = Find(item.handle);
            const float minDistance = slot ? slot->minDistance : 1.0f;
            // With a minimum of 1, a distance of 4 gives 0.25. Anything within the minimum plays
            // at full gain, which also keeps a zero distance out of the division.
            gain = item.distance > minDistance ? minDistance / item.distance : 1.0f;
        }
        if (!(gain >= 0.0f)) // also NaN
            gain = 0.0f;
        item.distance = std::min(gain, 1.0f);
    }
    DSPGuard lock(dspLock);
    for (const Pending& item : pending)
    {
        // Looks the handle up again, so results for a channel that ended meanwhile do not land on
        // the sound that took over its slot.
        if (ChannelSlot* slot = Find(item.handle))
        {
            slot->rolloffGain = item.distance;
            slot->pan3D = item.pan3D;
            slot->doppler3D = item.doppler;
            slot->has3DState = true;
        }
    }
}

int System::createReverb(Reverb** reverb)
{
    if (!reverb)
        return kErrInvalidParam;
    *reverb = nullptr;
    // Runs after the output pointer is cleared, so an injected failure leaves the caller with
    // null, as the failed initialization check does.
    if (const int injected = TakeInjectedFailure(kInjectCreateReverb))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    if (!m_Impl->initialized)
        return kErrInitialization;
    ReverbImpl* made = new ReverbImpl();
    made->owner = m_Impl;
    // The core gets its sample rate only here; later property changes pass it settings alone.
    made->core.reset(new ReverbCore(m_Impl->sampleRate));
    // Silent until given properties: the off record's room level.
    made->properties.Environment = -1;
    made->properties.EnvSize = 7.5f;
    made->properties.EnvDiffusion = 1;
    // Levels are in millibels, so -10000 is -100 dB, an amplitude factor of 0.00001.
    made->properties.Room = -10000;
    made->properties.RoomHF = -10000;
    made->properties.DecayTime = 1;
    made->properties.DecayHFRatio = 1;
    made->properties.DecayLFRatio = 1;
    made->properties.Reflections = -2602;
    made->properties.ReflectionsDelay = 0.007f;
    made->properties.Reverb = 200;
    made->properties.ReverbDelay = 0.011f;
    made->properties.EchoTime = 0.25f;
    made->properties.ModulationTime = 0.25f;
    made->properties.AirAbsorptionHF = -5;
    made->properties.HFReference = 5000;
    made->properties.LFReference = 250;
    made->properties.Flags = 0x33f;
    // Brings the core in line with the record above, so getProperties reports what the core was
    // configured with from the start.
    made->core->Configure(ReverbSettingsFromProperties(made->properties));
    m_Impl->reverbs.push_back(made);
    *reverb = made;
    return kOK;
}

// Unlinks the reverb before deleting it, both under the lock, so the System's list never holds a
// dangling pointer. The lock belongs to the System, which is why the guard can outlive the deleted
// object. The pointer is invalid afterwards.
int Reverb::release()
{
    ReverbImpl* impl = static_cast<ReverbImpl*>(this);
    System::Impl* system = impl->owner;
    DSPGuard lock(system->dspLock);
    system->reverbs.erase(std::remove(system->reverbs.begin(), system->reverbs.end(), impl), system->reverbs.end());
    delete impl;
    return kOK;
}

int Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    ReverbImpl* impl = static_cast<ReverbImpl*>(this);
    // The finite checks are needed because NaN fails every ordered comparison and would slip past
    // the other two. Equal distances are accepted. A null position keeps the old one.
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0 || maxDistance < minDistance)
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
    if (position)
        impl->position = *position;
    impl->minDistance = minDistance;
    impl->maxDistance = maxDistance;
    return kOK;
}

int Reverb::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    ReverbImpl* impl = static_cast<ReverbImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    if (position)
        *position = impl->position;
    if (minDistance)
        *minDistance = impl->minDistance;
    if (maxDistance)
        *maxDistance = impl->maxDistance;
    return kOK;
}

// Replaces the whole record, so a caller changing one field should start from getProperties.
// Record and core change under one lock and stay in step.
int Reverb::setProperties(const ReverbProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    ReverbImpl* impl = static_cast<ReverbImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    impl->properties = *properties;
    impl->core->Configure(ReverbSettingsFromProperties(*properties));
    return kOK;
}

int Reverb::getProperties(ReverbProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    ReverbImpl* impl = static_cast<ReverbImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    *properties = impl->properties;
    return kOK;
}

// Only flips the flag; position, distances and properties survive being switched off.
int Reverb::setActive(bool active)
{
    ReverbImpl* impl = static_cast<ReverbImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    impl->active = active;
    return kOK;
}

int Reverb::getActive(bool* active)
{
    if (!active)
        return kErrInvalidParam;
    const ReverbImpl* impl = static_cast<const ReverbImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    *active = impl->active;
    return kOK;
}

} // namespace audiokit
