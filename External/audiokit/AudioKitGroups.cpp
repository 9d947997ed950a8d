// The audio kit's channel groups and units: creating them, the group tree (a released group's
// channels and children move to the master group), volumes, the units on a group, and a group's
// wave data and spectrum. Any thread; every call takes the DSP lock.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audiokit
{
// Builds and edits the graph that the mixer walks: groups linked by parent and children, each with
// an ordered chain of units. The System owns the groups and units through its lists, and the links
// between them are plain pointers, so each release unlinks an object before deleting it. A new
// group has no parent and mixes straight into the output, past the master group's volume and
// units, until addGroup places it under another. Edits hold the System's recursive DSP lock, which
// the mixer takes once per block, so a change falls between two blocks.
int System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    *group = nullptr;
    if (const int injected = TakeInjectedFailure(kInjectCreateChannelGroup))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    if (!m_Impl->initialized)
        return kErrInitialization;
    GroupImpl* made = new GroupImpl();
    made->owner = m_Impl;
    made->name = name ? name : "";
    m_Impl->groups.push_back(made);
    *group = made;
    return kOK;
}

int System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    *group = m_Impl->master;
    return m_Impl->master ? kOK : kErrInitialization;
}

// Creates a unit that belongs to no group and processes nothing until addDSP. A type without
// parameter ranges still succeeds but gets no processor, and the mixer passes over it.
int System::createDSPByType(int type, DSP** dsp)
{
    if (!dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    if (const int injected = TakeInjectedFailure(kInjectCreateDSP))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    if (!m_Impl->initialized)
        return kErrInitialization;
    DSPImpl* made = new DSPImpl();
    made->owner = m_Impl;
    made->type = type;
    if (GetParameterRanges(type, m_Impl->sampleRate, &made->ranges))
    {
        for (const ParameterRange& range : made->ranges)
            made->parameters.push_back(range.initial);
        // The processor starts from the same initial values that getParameter reports.
        made->processor = MakeUnitProcessor(type, m_Impl->sampleRate);
        made->processor->SetParameters(made->parameters.data());
    }
    m_Impl->units.push_back(made);
    *dsp = made;
    return kOK;
}

// Leaves the group without a parent but still in the System's list, so it would mix straight to
// the output. The caller must hold the DSP lock, as this takes none.
void System::Impl::DetachGroup(GroupImpl* group)
{
    if (group->parent)
    {
        std::vector<GroupImpl*>& siblings = group->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
        group->parent = nullptr;
    }
}

int ChannelGroup::release()
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    System::Impl* system = impl->owner;
    DSPGuard lock(system->dspLock);
    if (impl->isMaster)
        return kErrInvalidParam;
    // What played through the group plays through the master group from now on.
    for (ChannelSlot& slot : system->channels)
    {
        // Slots must not keep a pointer to the deleted group, since the mixer writes into its
        // buffer.
        if (slot.active && slot.group == impl)
            slot.group = system->master;
    }
    // Children are linked to the master by hand: DetachGroup would erase from the very list this
    // loop walks.
    for (GroupImpl* child : impl->children)
    {
        child->parent = system->master;
        system->master->children.push_back(child);
    }
    impl->children.clear();
    // The units outlive the group; they stay in the System's list and can be added to another
    // group.
    for (DSPImpl* unit : impl->units)
        unit->group = nullptr;
    // Without this the parent would keep a dangling child, which MixGroup would recurse into.
    system->DetachGroup(impl);
    system->groups.erase(std::remove(system->groups.begin(), system->groups.end(), impl), system->groups.end());
    // The guard refers to the System's mutex, not to the group, so it can still unlock after the
    // delete.
    delete impl;
    return kOK;
}

int ChannelGroup::addGroup(ChannelGroup* child)
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    GroupImpl* childImpl = static_cast<GroupImpl*>(child);
    if (!childImpl || childImpl == impl || childImpl->isMaster || childImpl->owner != impl->owner)
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
    // Walks from this group up to its root. If A holds B, B.addGroup(A) visits B, then A, and is
    // refused; a cycle would make MixGroup recurse without end.
    for (GroupImpl* up = impl; up; up = up->parent)
    {
        if (up == childImpl)
            return kErrInvalidParam; // would make a cycle
    }
    // A group has one parent at most, or its buffer would be mixed twice in a block.
    impl->owner->DetachGroup(childImpl);
    childImpl->parent = impl;
    impl->children.push_back(childImpl);
    return kOK;
}

int ChannelGroup::setVolume(float volume)
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
    // 1.5 is stored as 1 and -0.2 as 0, so a group can only attenuate.
    impl->volume = std::min(std::max(volume, 0.0f), 1.0f);
    return kOK;
}

int ChannelGroup::getVolume(float* volume)
{
    return GetLockedField(*static_cast<const GroupImpl*>(this), &GroupImpl::volume, volume);
}

int ChannelGroup::addDSP(DSP* dsp, void*)
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    DSPImpl* unit = static_cast<DSPImpl*>(dsp);
    if (!unit || unit->owner != impl->owner)
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
    // Keeps a unit in one chain at a time. Adding it again to the same group moves it to the end,
    // where it processes last.
    unit->remove();
    impl->units.push_back(unit);
    unit->group = impl;
    return kOK;
}

int ChannelGroup::getWaveData(float* data, int count, int channelOffset)
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    if (!data || channelOffset < 0 || channelOffset >= impl->owner->outputChannels)
        return kErrInvalidParam;
    // History is kept only once somebody asks, so the first call reads silence. Later blocks are
    // appended after the group's units and volume have been applied.
    if (!impl->history)
        impl->history.reset(new History());
    return GetWaveDataFromHistory(*impl->history, data, count, channelOffset);
}

// Shares its history with getWaveData. A count of 512 transforms the latest 1024 samples; sides
// beyond stereo read as zeros.
int ChannelGroup::getSpectrum(float* data, int count, int channelOffset, int window)
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    if (!data || channelOffset < 0 || channelOffset >= impl->owner->outputChannels)
        return kErrInvalidParam;
    if (!impl->history)
        impl->history.reset(new History());
    return GetSpectrumFromHistory(*impl->history, data, count, channelOffset, window);
}

int ChannelGroup::getNumDSPs(int* count)
{
    if (!count)
        return kErrInvalidParam;
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    *count = int(impl->units.size());
    return kOK;
}

int ChannelGroup::getDSP(int index, DSP** dsp)
{
    if (!dsp)
        return kErrInvalidParam;
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    if (index < 0 || size_t(index) >= impl->units.size())
        return kErrInvalidParam;
    *dsp = impl->units[size_t(index)];
    return kOK;
}

int ChannelGroup::getName(char* name, int length)
{
    if (!name || length <= 0)
        return kErrInvalidParam;
    const GroupImpl* impl = static_cast<const GroupImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    const std::string& own = impl->name;
    // Leaves room for the terminator: "music" with a length of 4 gives "mus", and a length of 1
    // gives an empty string.
    const size_t n = std::min(own.size(), size_t(length - 1));
    std::memcpy(name, own.data(), n);
    name[n] = '\0';
    return kOK;
}

int DSP::release()
{
    DSPImpl* impl = static_cast<DSPImpl*>(this);
    System::Impl* system = impl->owner;
    DSPGuard lock(system->dspLock);
    // Takes the same lock again, which works because the mutex is recursive.
    remove();
    system->units.erase(std::remove(system->units.begin(), system->units.end(), impl), system->units.end());
    delete impl;
    return kOK;
}

// The unit's group pointer and the group's unit list change together. A unit in no group is left
// as it is, with kOK.
int DSP::remove()
{
    DSPImpl* impl = static_cast<DSPImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    if (impl->group)
    {
        std::vector<DSPImpl*>& units = impl->group->units;
        units.erase(std::remove(units.begin(), units.end(), impl), units.end());
        impl->group = nullptr;
    }
    return kOK;
}

int DSP::setBypass(bool bypass)
{
    DSPImpl* impl = static_cast<DSPImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    // A bypassed unit keeps its place in the chain, but its processor is not run.
    impl->bypass = bypass;
    return kOK;
}

int DSP::getBypass(bool* bypass)
{
    return GetLockedField(*static_cast<const DSPImpl*>(this), &DSPImpl::bypass, bypass);
}

int DSP::setParameter(int index, float value)
{
    DSPImpl* impl = static_cast<DSPImpl*>(this);
    // Units with ranges accept only their own indices; others accept 0 to 63, which bounds the
    // growth below.
    if (index < 0 || index >= 64 || (!impl->ranges.empty() && size_t(index) >= impl->ranges.size()))
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
    if (impl->ranges.empty())
    {
        // A unit without a processor keeps what it is given.
        if (impl->parameters.size() <= size_t(index))
            impl->parameters.resize(size_t(index) + 1, 0.0f);
        impl->parameters[size_t(index)] = value;
        return kOK;
    }
    // NaN would pass through the clamp below unchanged and reach the processor, so the old value
    // stays. Infinities clamp to the ends of the range.
    if (std::isnan(value))
        return kOK;
    const ParameterRange& range = impl->ranges[size_t(index)];
    impl->parameters[size_t(index)] = std::min(std::max(value, range.low), range.high);
    impl->processor->SetParameters(impl->parameters.data());
    return kOK;
}

// An index past the stored values reads as 0 with kOK, where setParameter may refuse it.
int DSP::getParameter(int index, float* value)
{
    DSPImpl* impl = static_cast<DSPImpl*>(this);
    if (!value || index < 0)
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
    *value = size_t(index) < impl->parameters.size() ? impl->parameters[size_t(index)] : 0.0f;
    return kOK;
}

int DSP::getType(int* type)
{
    return GetLockedField(*static_cast<const DSPImpl*>(this), &DSPImpl::type, type);
}

int DSP::getChannelGroup(ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    DSPImpl* impl = static_cast<DSPImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    *group = impl->group;
    return kOK;
}

} // namespace audiokit
