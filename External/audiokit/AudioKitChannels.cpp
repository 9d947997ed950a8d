// The audio kit's channels: playing a sound on one, the handle look-up, and the channel calls.
// A handle names a slot and its generation; a stale handle answers kErrInvalidHandle. Any thread;
// every call takes the DSP lock.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cmath>

namespace audiokit
{
// Works in two halves: every check that can refuse the call comes before any slot is touched, then
// a slot is chosen, cleared and filled. A full table is the one failure found later, and it frees
// nothing: had the stream step freed a slot, the search would have found it.
int System::playSound(int channelIndex, Sound* sound, bool paused, Channel* channel)
{
    if (!sound || !channel)
        return kErrInvalidParam;
    // A test hook: a nonzero injected code is returned as the result, before the lock is taken and
    // with no channel changed.
    if (const int injected = TakeInjectedFailure(kInjectPlaySound))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    SoundImpl* impl = static_cast<SoundImpl*>(sound);
    // A sound belongs to the System that made it; one from another System is refused even though
    // both pointers are good.
    if (!m_Impl->initialized || impl->owner != m_Impl)
        return kErrInvalidHandle;
    ChannelSlot* slot = nullptr;
    // Reuse reads the handle that *channel holds on entry, so the caller must have set it. If that
    // handle is stale or zero, Find gives null and the call goes on to look for a free slot, as
    // kChannelFree does.
    if (channelIndex == kChannelReuse)
        slot = m_Impl->Find(*channel);
    else if (channelIndex >= 0)
    {
        if (size_t(channelIndex) >= m_Impl->channels.size())
            return kErrInvalidParam;
        slot = &m_Impl->channels[size_t(channelIndex)];
    }
    else if (channelIndex != kChannelFree && channelIndex != kChannelReuse)
        return kErrInvalidParam;
    // A stream has one playing position: playing it again takes its channel.
    if (impl->mode & kModeCreateStream)
    {
        // The chosen slot is left out here because the next step frees it anyway. This runs before
        // the free-slot search, so with every slot busy a replayed stream can still take the slot
        // it has just given up.
        for (ChannelSlot& other : m_Impl->channels)
        {
            if (other.active && other.sound == impl && &other != slot)
                m_Impl->FreeSlot(other);
        }
    }
    // Playing on a busy slot ends what it played. FreeSlot also moves the generation on, so
    // handles to the earlier sound turn stale instead of steering the new one.
    if (slot && slot->active)
        m_Impl->FreeSlot(*slot);
    if (!slot)
    {
        // The lowest free slot wins. With no free slot the call fails; no playing channel is
        // stopped to make room, whatever its priority.
        for (ChannelSlot& candidate : m_Impl->channels)
        {
            if (!candidate.active)
            {
                slot = &candidate;
                break;
            }
        }
    }
    if (!slot)
        return kErrChannelAlloc;
    // The generation has to outlive the reset below. Were it to fall back to its default, an old
    // handle to this slot could match again. The reset itself keeps volume, pan, delay and 3D
    // settings of the last sound from leaking into this one.
    const uint32_t generation = slot->generation;
    *slot = ChannelSlot();
    slot->generation = generation;
    slot->active = true;
    slot->sound = impl;
    slot->group = m_Impl->master;
    // Starts at the sound's own rate. channelSetFrequency later changes this copy alone, while
    // position arithmetic keeps using the sound's rate.
    slot->frequency = float(impl->frequency);
    slot->paused = paused;
    // Only the loop and 2D/3D bits pass to the channel, so channelGetMode does not report creation
    // flags such as kModeCreateStream.
    slot->mode = impl->mode & (kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D);
    if (impl->stream)
    {
        // Each play of a streamed sound gets a new window, owned by the slot and dropped by
        // FreeSlot.
        slot->stream.reset(new StreamWindow());
        slot->stream->source = *impl->stream;
        slot->stream->channels = impl->channels;
    }
    *channel = m_Impl->HandleOf(size_t(slot - m_Impl->channels.data()));
    return kOK;
}

// The low 32 bits hold the slot index plus one and the high 32 bits the generation:
// 0x0000000500000003 means slot 2, generation 5. The plus one makes a zero handle invalid. The
// caller must hold the DSP lock, and the pointer is good only while it is held.
ChannelSlot* System::Impl::Find(Channel channel)
{
    const uint64_t index = channel & 0xFFFFFFFFu;
    if (index == 0 || index > channels.size())
        return nullptr;
    ChannelSlot& slot = channels[size_t(index - 1)];
    // Both tests matter: a freed slot is inactive until its next play, and after that only the
    // generation tells the old handle from the new.
    if (!slot.active || slot.generation != uint32_t(channel >> 32))
        return nullptr;
    return &slot;
}

// Call with the DSP lock held. Settings such as volume stay behind in the slot; playSound clears
// them on the next play.
void System::Impl::FreeSlot(ChannelSlot& slot)
{
    // Without this return a second free would advance the generation again and drop nothing more.
    if (!slot.active)
        return;
    slot.active = false;
    slot.sound = nullptr;
    slot.group = nullptr;
    slot.history.reset();
    slot.stream.reset();
    // Moving the generation on is what makes outstanding handles stale. The count skips 0 when it
    // wraps, so 0xFFFFFFFF is followed by 1.
    ++slot.generation;
    if (slot.generation == 0)
        slot.generation = 1;
}

namespace
{
// A channel call's slot, looked up and used under the DSP lock, which the helper holds for its
// whole life. A stale or null handle finds no slot: test the helper before using it.
class LockedChannel
{
public:
    // Members are built in the order they are declared, not the order written here, so m_Lock must
    // stay declared above m_Slot. Swapped, Find would read the slot table without the lock.
    LockedChannel(System::Impl& system, Channel channel) : m_Lock(system.dspLock), m_Slot(system.Find(channel)) {}
    LockedChannel(const LockedChannel&) = delete;
    LockedChannel& operator=(const LockedChannel&) = delete;

    explicit operator bool() const { return m_Slot != nullptr; }
    ChannelSlot* operator->() const { return m_Slot; }
    // The whole slot is needed for FreeSlot and for the pointer-to-member access in the two field
    // helpers.
    ChannelSlot& operator*() const { return *m_Slot; }

private:
    DSPGuard m_Lock;
    ChannelSlot* const m_Slot;
};

// A getter of one slot field: kErrInvalidHandle for a stale handle, then kErrInvalidParam for a
// null result pointer.
template <class Field, class Value>
int GetChannelField(System::Impl& system, Channel channel, Field ChannelSlot::*field, Value* value)
{
    // Field and Value are separate types so that a slot's GroupImpl pointer can be handed out as a
    // ChannelGroup pointer.
    LockedChannel slot(system, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (!value)
        return kErrInvalidParam;
    *value = (*slot).*field;
    return kOK;
}

// A setter of one slot field: kErrInvalidHandle for a stale handle, then kErrInvalidParam for a
// value the caller found out of range.
template <class Field>
int SetChannelField(System::Impl& system, Channel channel, Field ChannelSlot::*field, Field value,
                    bool inRange = true)
{
    // The caller works out inRange before the lock is taken, yet the handle is tested first, so a
    // stale handle with a bad value still answers kErrInvalidHandle.
    LockedChannel slot(system, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (!inRange)
        return kErrInvalidParam;
    (*slot).*field = value;
    return kOK;
}
} // namespace

int System::channelStop(Channel channel)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    m_Impl->FreeSlot(*slot);
    return kOK;
}

int System::channelSetPaused(Channel channel, bool paused)
{
    return SetChannelField(*m_Impl, channel, &ChannelSlot::paused, paused);
}

int System::channelGetPaused(Channel channel, bool* paused)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::paused, paused);
}

int System::channelIsPlaying(Channel channel, bool* playing)
{
    // The answer is never false: a channel that has stopped answers kErrInvalidHandle instead, and
    // callers must read that as not playing.
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (!playing)
        return kErrInvalidParam;
    *playing = true; // an ended channel is no longer valid
    return kOK;
}

// A level outside the range is clamped and not refused: 1.5 is stored as 1 and -0.2 as 0, both
// with kOK.
int System::channelSetVolume(Channel channel, float volume)
{
    return SetChannelField(*m_Impl, channel, &ChannelSlot::volume, std::min(std::max(volume, 0.0f), 1.0f));
}

int System::channelGetVolume(Channel channel, float* volume)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::volume, volume);
}

// Zero is accepted as well; only NaN and the infinities are refused.
int System::channelSetFrequency(Channel channel, float frequency)
{
    // Negative plays backwards.
    return SetChannelField(*m_Impl, channel, &ChannelSlot::frequency, frequency, std::isfinite(frequency));
}

int System::channelGetFrequency(Channel channel, float* frequency)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::frequency, frequency);
}

int System::channelSetPan(Channel channel, float pan)
{
    // A finite pan is clamped, so -3 is stored as -1. The finite test looks at the original value
    // because NaN would pass through the clamp unchanged.
    return SetChannelField(*m_Impl, channel, &ChannelSlot::pan, std::min(std::max(pan, -1.0f), 1.0f), std::isfinite(pan));
}

int System::channelGetPan(Channel channel, float* pan)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::pan, pan);
}

int System::channelSetMute(Channel channel, bool mute)
{
    return SetChannelField(*m_Impl, channel, &ChannelSlot::mute, mute);
}

int System::channelGetMute(Channel channel, bool* mute)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::mute, mute);
}

int System::channelSetPriority(Channel channel, int priority)
{
    // Both ends are allowed, which makes 257 possible priorities.
    return SetChannelField(*m_Impl, channel, &ChannelSlot::priority, priority, priority >= 0 && priority <= 256);
}

int System::channelGetPriority(Channel channel, int* priority)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::priority, priority);
}

int System::channelSetMode(Channel channel, uint32_t mode)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    // The loop bits and the 2D/3D bits are two separate groups. A group with no bit in mode keeps
    // its setting, so a call may change one alone.
    if (mode & (kModeLoopOff | kModeLoopNormal))
        slot->mode = (slot->mode & ~uint32_t(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
    {
        // When both bits are given, 3D wins, so the slot ends with exactly one of them.
        slot->mode = (slot->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & kMode3D ? kMode3D : kMode2D);
        // Leaving 3D drops the flag for stored 3D state, so a later return to 3D does not carry on
        // from values of the earlier spell.
        if (!(slot->mode & kMode3D))
            slot->has3DState = false;
    }
    return kOK;
}

int System::channelGetMode(Channel channel, uint32_t* mode)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::mode, mode);
}

int System::channelSetPosition(Channel channel, unsigned position, unsigned unit)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    uint64_t frame;
    // Milliseconds are turned into frames at the sound's own rate, not the channel's: 1500 ms at
    // 44100 Hz is frame 66150. The product is taken in 64 bits because 100000 ms at 48000 Hz
    // already passes 32 bits.
    if (unit == kTimeUnitPCM)
        frame = position;
    else if (unit == kTimeUnitMS)
        frame = uint64_t(position) * uint64_t(slot->sound->frequency) / 1000u;
    else
        return kErrInvalidParam;
    // The last valid position is frames - 1; a sound with no frames refuses every position.
    if (frame >= slot->sound->frames)
        return kErrInvalidParam;
    // The position is fixed point, with the whole frame in the high 32 bits and the fraction in
    // the low 32. A seek lands on an exact frame, fraction zero.
    slot->position = frame << 32;
    return kOK;
}

int System::channelGetPosition(Channel channel, unsigned* position, unsigned unit)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (!position)
        return kErrInvalidParam;
    const uint64_t frame = slot->position >> 32;
    // The fraction is dropped. Milliseconds also round down, so at 44100 Hz frame 66149 reads back
    // as 1499. A rate of zero gives 0 and avoids the division.
    if (unit == kTimeUnitPCM)
        *position = unsigned(frame);
    else if (unit == kTimeUnitMS)
        *position = slot->sound->frequency > 0 ? unsigned(frame * 1000u / uint64_t(slot->sound->frequency)) : 0;
    else
        return kErrInvalidParam;
    return kOK;
}

int System::channelSetDelay(Channel channel, int type, unsigned high, unsigned low)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (type != kDelayDSPClockStart)
        return kErrInvalidParam;
    // The flag is kept apart from the clock value, so a start clock of 0 can still be told from no
    // delay.
    slot->delayed = true;
    // The cast must come before the shift, since shifting a 32-bit value by 32 is undefined. High
    // 1 with low 0 gives 4294967296.
    slot->startClock = (uint64_t(high) << 32) | low;
    return kOK;
}

int System::channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    // A null pointer leaves that part as it was, so position and velocity can be set separately.
    if (position)
        slot->position3D = *position;
    if (velocity)
        slot->velocity3D = *velocity;
    return kOK;
}

int System::channelSet3DMinMaxDistance(Channel channel, float minDistance, float maxDistance)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    // Equal distances are allowed.
    if (!(minDistance >= 0) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    return kOK;
}

int System::channelGet3DMinMaxDistance(Channel channel, float* minDistance, float* maxDistance)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    // Either pointer may be null here, unlike the single-value getters, which refuse a null result
    // pointer.
    if (minDistance)
        *minDistance = slot->minDistance;
    if (maxDistance)
        *maxDistance = slot->maxDistance;
    return kOK;
}

int System::channelSet3DDopplerLevel(Channel channel, float level)
{
    return SetChannelField(*m_Impl, channel, &ChannelSlot::dopplerLevel, level, level >= 0.0f && level <= 5.0f);
}

int System::channelGet3DDopplerLevel(Channel channel, float* level)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::dopplerLevel, level);
}

int System::channelSet3DPanLevel(Channel channel, float level)
{
    return SetChannelField(*m_Impl, channel, &ChannelSlot::panLevel, level, level >= 0.0f && level <= 1.0f);
}

int System::channelSet3DSpread(Channel channel, float degrees)
{
    return SetChannelField(*m_Impl, channel, &ChannelSlot::spread, degrees, degrees >= 0.0f && degrees <= 360.0f);
}

int System::channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle, float outsideVolume)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    // Bad values are sorted out before unsupported ones: 90 and 45 degrees answer
    // kErrInvalidParam, 90 and 180 answer kErrUnsupported. Since outside may not be less than
    // inside, the one accepted pair of angles is 360 and 360.
    if (!(insideAngle >= 0 && outsideAngle >= insideAngle && outsideAngle <= 360 && outsideVolume >= 0 &&
          outsideVolume <= 1))
        return kErrInvalidParam;
    // Channels carry a position and a velocity but no orientation, so only the open cone can be
    // honoured; a narrower one is refused rather than kept and silently ignored by the mixer.
    if (insideAngle != 360.0f)
        return kErrUnsupported;
    slot->coneInside = insideAngle;
    slot->coneOutside = outsideAngle;
    slot->coneOutsideVolume = outsideVolume;
    return kOK;
}

int System::channelGet3DConeSettings(Channel channel, float* insideAngle, float* outsideAngle, float* outsideVolume)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (insideAngle)
        *insideAngle = slot->coneInside;
    if (outsideAngle)
        *outsideAngle = slot->coneOutside;
    if (outsideVolume)
        *outsideVolume = slot->coneOutsideVolume;
    return kOK;
}

int System::channelSetChannelGroup(Channel channel, ChannelGroup* group)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    GroupImpl* impl = static_cast<GroupImpl*>(group);
    // A group of another System is refused: the slot stores a bare pointer, and the group has to
    // belong to the same mixer.
    if (impl && impl->owner != m_Impl)
        return kErrInvalidParam;
    // Null puts the channel back in the master group, so an active slot always has a group.
    slot->group = impl ? impl : m_Impl->master;
    return kOK;
}

int System::channelGetChannelGroup(Channel channel, ChannelGroup** group)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::group, group);
}

int System::channelSetUserData(Channel channel, void* userData)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    slot->userData = userData;
    return kOK;
}

int System::channelGetUserData(Channel channel, void** userData)
{
    return GetChannelField(*m_Impl, channel, &ChannelSlot::userData, userData);
}

int System::channelGetWaveData(Channel channel, float* data, int count, int channelOffset)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    // The offset picks one output channel, so it is checked against the output's channel count and
    // not the sound's. The count is passed on to the helper unchecked.
    if (!data || channelOffset < 0 || channelOffset >= m_Impl->outputChannels)
        return kErrInvalidParam;
    // A channel keeps its history from the first time it is asked.
    if (!slot->history)
        slot->history.reset(new History());
    return GetWaveDataFromHistory(*slot->history, data, count, channelOffset);
}

int System::channelGetSpectrum(Channel channel, float* data, int count, int channelOffset, int window)
{
    LockedChannel slot(*m_Impl, channel);
    if (!slot)
        return kErrInvalidHandle;
    if (!data || channelOffset < 0 || channelOffset >= m_Impl->outputChannels)
        return kErrInvalidParam;
    // Whichever of the two analysis calls comes first creates the history, and both then share it.
    // It goes when the slot is freed, so a new play starts without one.
    if (!slot->history)
        slot->history.reset(new History());
    return GetSpectrumFromHistory(*slot->history, data, count, channelOffset, window);
}

} // namespace audiokit
