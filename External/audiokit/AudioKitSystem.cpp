// The audio kit's System: creation, the output and its drivers, init and close, update, the DSP
// clock and lock, and the output configuration tests set. Sounds, channels, groups and units, and
// the 3D update have files of their own; the mixer is in AudioKitMixer.cpp. Any thread; every
// call takes the DSP lock.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace audiokit
{
namespace
{
// Guards the configuration and the injected failures below. They belong to the whole process and
// are used before a system exists, so no system's DSP lock could cover them.
std::mutex s_ConfigLock;
OutputConfig s_Config;
// One pending result for each call that can be made to fail. Zero means the call runs normally.
int s_Injected[kInjectCount] = {};

// Gives the width of the mix for a speaker mode. For the modes listed, it agrees with the channel
// counts that GetSDLDeviceSpeakerMode maps the other way.
int OutputChannelsOf(int speakerMode)
{
    switch (speakerMode)
    {
    case kSpeakerMono:
        return 1;
    case kSpeakerQuad:
        return 4;
    case kSpeakerSurround:
        return 5;
    case kSpeaker5Point1:
        return 6;
    case kSpeaker7Point1:
        return 8;
    default:
        return 2; // raw, stereo and Pro Logic mix as stereo
    }
}
} // namespace

// System_Create copies this into the new system, so a change reaches systems created later and
// leaves existing ones as they are.
void SetOutputConfig(const OutputConfig& config)
{
    std::lock_guard<std::mutex> lock(s_ConfigLock);
    s_Config = config;
}

OutputConfig GetOutputConfig()
{
    std::lock_guard<std::mutex> lock(s_ConfigLock);
    return s_Config;
}

// Sets the result that the next matching call returns in place of doing its work. A second
// injection for the same call replaces the first, and a result of 0 cancels it.
void InjectFailure(InjectedCall call, int result)
{
    std::lock_guard<std::mutex> lock(s_ConfigLock);
    s_Injected[call] = result;
}

void ClearInjectedFailures()
{
    std::lock_guard<std::mutex> lock(s_ConfigLock);
    std::fill(std::begin(s_Injected), std::end(s_Injected), 0);
}

// Reads and clears under one lock, so an injected failure hits exactly one call even when two
// threads make it together.
int TakeInjectedFailure(InjectedCall call)
{
    std::lock_guard<std::mutex> lock(s_ConfigLock);
    const int result = s_Injected[call];
    s_Injected[call] = kOK;
    return result;
}

int Debug_SetLevel(unsigned)
{
    return kOK; // the kit logs nothing
}

int System_Create(System** system)
{
    if (!system)
        return kErrInvalidParam;
    *system = nullptr;
    if (const int injected = TakeInjectedFailure(kInjectSystemCreate))
        return injected;
    System* made = new System();
    made->m_Impl->config = GetOutputConfig();
    // Starts from the configured output. setOutput can still change it until init.
    made->m_Impl->outputType = made->m_Impl->config.pull ? kOutputPull : kOutputAutodetect;
    made->m_Impl->sampleRate = made->m_Impl->config.sampleRate > 0 ? made->m_Impl->config.sampleRate : 44100;
    *system = made;
    return kOK;
}

System::System() : m_Impl(new Impl())
{
    m_Impl->self = this;
}

System::~System()
{
    delete m_Impl;
}

int System::release()
{
    // The output must be stopped and the listed objects deleted while m_Impl still exists, so
    // close runs before the delete. It is harmless on a system that was never initialised, where
    // the output is null.
    close();
    delete this;
    return kOK;
}

// Stops the output and deletes everything the system owns, so pointers to its sounds, units,
// reverbs and groups are dead afterwards. Settings such as the output type and speaker mode stay,
// and init may be called again.
int System::close()
{
    std::unique_ptr<Output> output;
    {
        DSPGuard lock(m_Impl->dspLock);
        // Taking the output out under the lock means an update on another thread finds none and
        // does not use it while it closes.
        output = std::move(m_Impl->output);
    }
    // Outside the lock: the SDL device waits for its callback, which takes it.
    if (output)
        output->Close();
    DSPGuard lock(m_Impl->dspLock);
    // Slots go first because they point at the sounds deleted next.
    for (ChannelSlot& slot : m_Impl->channels)
        m_Impl->FreeSlot(slot);
    m_Impl->channels.clear();
    for (SoundImpl* sound : m_Impl->sounds)
        delete sound;
    m_Impl->sounds.clear();
    for (DSPImpl* unit : m_Impl->units)
        delete unit;
    m_Impl->units.clear();
    for (ReverbImpl* reverb : m_Impl->reverbs)
        delete reverb;
    m_Impl->reverbs.clear();
    for (GroupImpl* group : m_Impl->groups)
        delete group;
    m_Impl->groups.clear();
    // The master group is also in the groups list and was deleted with it, so the pointer is only
    // cleared.
    m_Impl->master = nullptr;
    m_Impl->initialized = false;
    m_Impl->clock = 0;
    return kOK;
}

int System::setOutput(int output)
{
    DSPGuard lock(m_Impl->dspLock);
    if (m_Impl->initialized)
        return kErrInitialized;
    // Autodetect is stored as it is and resolved in init.
    if (output != kOutputAutodetect && output != kOutputNoSound && output != kOutputSDL && output != kOutputPull)
        return kErrInvalidParam;
    m_Impl->outputType = output;
    return kOK;
}

int System::getOutput(int* output)
{
    if (!output)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    *output = m_Impl->outputType;
    return kOK;
}

int System::getNumDrivers(int* count)
{
    if (!count)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    // The default case covers SDL and autodetect. When devices are not allowed it answers 0
    // without touching SDL.
    switch (m_Impl->outputType)
    {
    case kOutputPull:
        *count = m_Impl->config.pullDriverCount;
        break;
    case kOutputNoSound:
        *count = 1;
        break;
    default:
        *count = m_Impl->config.allowDevice ? GetSDLDeviceCount() : 0;
        break;
    }
    return kOK;
}

int System::getDriver(int* driver)
{
    if (!driver)
        return kErrInvalidParam;
    *driver = 0;
    return kOK;
}

int System::setDriver(int driver)
{
    // Driver 0 is the one choice, which fits SDLOutput opening the system's default device by
    // passing no name.
    return driver == 0 ? kOK : kErrInvalidParam;
}

int System::getDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
{
    if (const int injected = TakeInjectedFailure(kInjectGetDriverCaps))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    // Stereo stands unless the pull configuration names a mode or a device may be asked.
    // Autodetect asks the device only when devices are allowed. The capability flags and frequency
    // range below are fixed answers, not read from hardware.
    int mode = kSpeakerStereo;
    if (m_Impl->outputType == kOutputPull)
        mode = m_Impl->config.pullDriverSpeakerMode;
    else if (m_Impl->outputType == kOutputSDL || (m_Impl->outputType == kOutputAutodetect && m_Impl->config.allowDevice))
        mode = GetSDLDeviceSpeakerMode();
    if (caps)
        *caps = 0;
    if (minFrequency)
        *minFrequency = 8000;
    if (maxFrequency)
        *maxFrequency = 192000;
    if (speakerMode)
        *speakerMode = mode;
    return kOK;
}

int System::setSpeakerMode(int mode)
{
    if (const int injected = TakeInjectedFailure(kInjectSetSpeakerMode))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    if (m_Impl->initialized)
        return kErrInitialized;
    // A range check, which relies on the speaker modes being numbered in a row from raw to Pro
    // Logic.
    if (mode < kSpeakerRaw || mode > kSpeakerProLogic)
        return kErrInvalidParam;
    // The channel count is not touched here. Init derives it from this mode.
    m_Impl->speakerMode = mode;
    return kOK;
}

int System::getSpeakerMode(int* mode)
{
    if (!mode)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    *mode = m_Impl->speakerMode;
    return kOK;
}

int System::setDSPBufferSize(unsigned length, int numBuffers)
{
    if (const int injected = TakeInjectedFailure(kInjectSetDSPBufferSize))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    // Init hands the block size to the output when it opens, so it cannot change afterwards.
    if (m_Impl->initialized)
        return kErrInitialized;
    if (length == 0 || length > 16384 || numBuffers < 2)
        return kErrInvalidParam;
    m_Impl->blockFrames = length;
    m_Impl->numBuffers = numBuffers;
    return kOK;
}

int System::getDSPBufferSize(unsigned* length, int* numBuffers)
{
    DSPGuard lock(m_Impl->dspLock);
    if (length)
        *length = m_Impl->blockFrames;
    if (numBuffers)
        *numBuffers = m_Impl->numBuffers;
    return kOK;
}

int System::setStreamBufferSize(unsigned size, unsigned unit)
{
    if (size == 0 || (unit != kTimeUnitMS && unit != kTimeUnitPCM && unit != kTimeUnitPCMBytes && unit != kTimeUnitRawBytes))
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->streamBufferSize = size;
    return kOK;
}

// Sets up the channel slots, the master group and the clock, then opens the output, and marks the
// system initialised only when that worked. The lock is held throughout, so a device callback that
// starts early waits until everything is in place.
int System::init(int maxChannels, unsigned flags, void* extraDriverData)
{
    if (const int injected = TakeInjectedFailure(kInjectInit))
        return injected;
    if (maxChannels < 1 || maxChannels > 4093)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    if (m_Impl->initialized)
        return kErrInitialized;
    // Clearing first keeps data from an earlier init from surviving when none is passed this time.
    // A pointer that is passed must lead to at least as many bytes as driverData holds.
    std::memset(m_Impl->driverData, 0, sizeof(m_Impl->driverData));
    if (extraDriverData)
        std::memcpy(m_Impl->driverData, extraDriverData, sizeof(m_Impl->driverData));
    // Must come before Open, since the outputs take their width from it.
    m_Impl->outputChannels = OutputChannelsOf(m_Impl->speakerMode);
    // The choice is made in a local, so outputType stays at autodetect. getOutput keeps reporting
    // that, and a later init looks for a device again.
    int type = m_Impl->outputType;
    if (type == kOutputAutodetect)
        type = m_Impl->config.allowDevice && GetSDLDeviceCount() > 0 ? kOutputSDL : kOutputNoSound;
    std::unique_ptr<Output> output = type == kOutputPull  ? MakePullOutput()
                                     : type == kOutputSDL ? MakeSDLOutput()
                                                          : MakeNoSoundOutput(m_Impl->config);
    m_Impl->channels.clear();
    m_Impl->channels.resize(size_t(maxChannels));
    m_Impl->master = new GroupImpl();
    m_Impl->master->owner = m_Impl;
    m_Impl->master->name = "master";
    m_Impl->master->isMaster = true;
    m_Impl->master->history.reset(new History());
    m_Impl->groups.push_back(m_Impl->master);
    m_Impl->clock = 0;
    const int opened = output->Open(*m_Impl);
    if (opened != kOK)
    {
        // Takes back the slots and the master group, so a failed open leaves the system
        // uninitialised and init can be tried again, for example with another output.
        m_Impl->channels.clear();
        delete m_Impl->master;
        m_Impl->groups.clear();
        m_Impl->master = nullptr;
        return opened;
    }
    m_Impl->output = std::move(output);
    m_Impl->initialized = true;
    return kOK;
}

// The caller's array must hold 8 bytes. They are those given to init, or zeroes if init was given
// none.
void System::getInitDriverData(uint8_t out[8]) const
{
    DSPGuard lock(m_Impl->dspLock);
    std::memcpy(out, m_Impl->driverData, sizeof(m_Impl->driverData));
}

// Checks the device list, raises the callback, runs the 3D update and then lets the output mix.
// The 3D step comes before the mix, so the no-sound output's frames already reflect it.
int System::update()
{
    SystemCallback deviceListChanged = nullptr;
    {
        DSPGuard lock(m_Impl->dspLock);
        if (!m_Impl->initialized)
            return kErrInitialization;
        // The device list, every 60 updates: a change raises the system callback.
        if (m_Impl->systemCallback && m_Impl->config.allowDevice && ++m_Impl->updatesSinceDeviceCheck >= 60)
        {
            m_Impl->updatesSinceDeviceCheck = 0;
            // A negative last count means none has been taken yet, so the first one cannot raise a
            // false change. The new count is then stored, so going from 2 devices to 3 is reported
            // once.
            const int count = GetSDLDeviceCount();
            if (m_Impl->lastDeviceCount >= 0 && count != m_Impl->lastDeviceCount)
                deviceListChanged = m_Impl->systemCallback;
            m_Impl->lastDeviceCount = count;
        }
    }
    // Callbacks run on the caller without the DSP lock: they read engine state.
    if (deviceListChanged)
        deviceListChanged(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
    m_Impl->Update3D();
    DSPGuard lock(m_Impl->dspLock);
    // Looked at again because the lock was given up for the callback, and a close in that time
    // leaves no output.
    if (m_Impl->output)
        m_Impl->output->Update(*m_Impl);
    return kOK;
}

int System::setCallback(SystemCallback callback)
{
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->systemCallback = callback;
    // Counts the devices now, so the first check in update compares with the list as it stood when
    // the callback was set.
    m_Impl->lastDeviceCount = m_Impl->config.allowDevice ? GetSDLDeviceCount() : 0;
    return kOK;
}

// On the SDL output the rate is the one the device settled on in init, which may differ from the
// configured one.
int System::getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels)
{
    DSPGuard lock(m_Impl->dspLock);
    if (sampleRate)
        *sampleRate = m_Impl->sampleRate;
    if (format)
        *format = kFormatPCMFloat;
    if (numOutputChannels)
        *numOutputChannels = m_Impl->outputChannels;
    return kOK;
}

// The clock is atomic: the mixer advances it, and reading it waits for no block.
int System::getDSPClock(unsigned* high, unsigned* low)
{
    if (!high || !low)
        return kErrInvalidParam;
    // Loaded once so both halves come from the same moment. A clock of 4294967301 gives high 1 and
    // low 5.
    const uint64_t clock = m_Impl->clock.load();
    *high = unsigned(clock >> 32);
    *low = unsigned(clock & 0xFFFFFFFFu);
    return kOK;
}

// Holds back the mixer and the other calls that take this lock until unlockDSP, so each call needs
// its matching unlock, and the time between them should be short.
int System::lockDSP()
{
    m_Impl->dspLock.lock();
    return kOK;
}

int System::unlockDSP()
{
    m_Impl->dspLock.unlock();
    return kOK;
}

int SetDSPClock(System* system, uint64_t clock)
{
    if (!system)
        return kErrInvalidParam;
    // The clock is atomic, but the lock keeps it from jumping while a block is being mixed.
    DSPGuard lock(system->m_Impl->dspLock);
    system->m_Impl->clock = clock;
    return kOK;
}

} // namespace audiokit
