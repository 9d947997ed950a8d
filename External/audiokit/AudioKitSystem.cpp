// The audio kit's System: set-up, sounds, channels, groups, units and the 3D update. The mixer is
// in AudioKitMixer.cpp. Any thread; every call takes the DSP lock.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace audiokit
{
namespace
{
std::mutex s_ConfigLock;
OutputConfig s_Config;
int s_Injected[kInjectCount] = {};

typedef std::lock_guard<std::recursive_mutex> DSPGuard;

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

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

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
    close();
    delete this;
    return kOK;
}

int System::close()
{
    std::unique_ptr<Output> output;
    {
        DSPGuard lock(m_Impl->dspLock);
        output = std::move(m_Impl->output);
    }
    // Outside the lock: the SDL device waits for its callback, which takes it.
    if (output)
        output->Close();
    DSPGuard lock(m_Impl->dspLock);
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
    return driver == 0 ? kOK : kErrInvalidParam;
}

int System::getDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
{
    if (const int injected = TakeInjectedFailure(kInjectGetDriverCaps))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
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
    if (mode < kSpeakerRaw || mode > kSpeakerProLogic)
        return kErrInvalidParam;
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

int System::init(int maxChannels, unsigned flags, void* extraDriverData)
{
    if (const int injected = TakeInjectedFailure(kInjectInit))
        return injected;
    if (maxChannels < 1 || maxChannels > 4093)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    if (m_Impl->initialized)
        return kErrInitialized;
    std::memset(m_Impl->driverData, 0, sizeof(m_Impl->driverData));
    if (extraDriverData)
        std::memcpy(m_Impl->driverData, extraDriverData, sizeof(m_Impl->driverData));
    m_Impl->outputChannels = OutputChannelsOf(m_Impl->speakerMode);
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

void System::getInitDriverData(uint8_t out[8]) const
{
    std::memcpy(out, m_Impl->driverData, sizeof(m_Impl->driverData));
}

int System::update()
{
    if (!m_Impl->initialized)
        return kErrInitialization;
    // The device list: a change raises the system callback, on this thread.
    if (m_Impl->systemCallback && m_Impl->config.allowDevice && ++m_Impl->updatesSinceDeviceCheck >= 60)
    {
        m_Impl->updatesSinceDeviceCheck = 0;
        const int count = GetSDLDeviceCount();
        if (m_Impl->lastDeviceCount >= 0 && count != m_Impl->lastDeviceCount)
            m_Impl->systemCallback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
        m_Impl->lastDeviceCount = count;
    }
    m_Impl->Update3D();
    if (m_Impl->output)
        m_Impl->output->Update(*m_Impl);
    return kOK;
}

float System::Impl::DopplerFactor(const Vector& direction, const ChannelSlot& slot) const
{
    // Speeds toward each other along the line, scaled; the source's approach is kept below the
    // speed of sound so the factor stays finite.
    const float speedOfSound = kSpeedOfSound * distanceFactor;
    const float scale = dopplerScale * slot.dopplerLevel;
    const float listenerApproach = scale * Dot(listenerVelocity, direction);
    const float sourceApproach = -scale * Dot(slot.velocity3D, direction);
    const float factor =
        std::max(0.0f, speedOfSound + listenerApproach) / std::max(0.1f * speedOfSound, speedOfSound - sourceApproach);
    return std::isfinite(factor) ? factor : 1.0f;
}

void System::Impl::Update3D()
{
    // The rolloff callback is called without the DSP lock (it reads engine state); channel state
    // is gathered and written back under it.
    struct Pending
    {
        Channel handle;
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
            if (distance > 0)
            {
                const Vector direction = {d.x / distance, d.y / distance, d.z / distance};
                const float halfSpread = slot.spread * 0.5f * 3.14159265f / 180.0f;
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
            DSPGuard lock(dspLock);
            ChannelSlot* slot = Find(item.handle);
            const float minDistance = slot ? slot->minDistance : 1.0f;
            gain = item.distance > minDistance ? minDistance / item.distance : 1.0f;
        }
        if (!(gain >= 0.0f)) // also NaN
            gain = 0.0f;
        item.distance = std::min(gain, 1.0f);
    }
    DSPGuard lock(dspLock);
    for (const Pending& item : pending)
    {
        if (ChannelSlot* slot = Find(item.handle))
        {
            slot->rolloffGain = item.distance;
            slot->pan3D = item.pan3D;
            slot->doppler3D = item.doppler;
            slot->has3DState = true;
        }
    }
}

int System::setCallback(SystemCallback callback)
{
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->systemCallback = callback;
    m_Impl->lastDeviceCount = m_Impl->config.allowDevice ? GetSDLDeviceCount() : 0;
    return kOK;
}

int System::set3DRolloffCallback(RolloffCallback callback)
{
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->rolloffCallback = callback;
    return kOK;
}

int System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    if (dopplerScale < 0 || distanceFactor <= 0 || rolloffScale < 0)
        return kErrInvalidParam;
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->dopplerScale = dopplerScale;
    m_Impl->distanceFactor = distanceFactor;
    m_Impl->rolloffScale = rolloffScale;
    return kOK;
}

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

int System::getDSPClock(unsigned* high, unsigned* low)
{
    if (!high || !low)
        return kErrInvalidParam;
    const uint64_t clock = m_Impl->clock.load();
    *high = unsigned(clock >> 32);
    *low = unsigned(clock & 0xFFFFFFFFu);
    return kOK;
}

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
    DSPGuard lock(system->m_Impl->dspLock);
    system->m_Impl->clock = clock;
    return kOK;
}

namespace
{
// Reads a whole sound through the caller's file callbacks.
int ReadThroughCallbacks(const char* name, const CreateSoundExInfo& info, std::vector<uint8_t>* bytes)
{
    unsigned fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    int result = info.fileOpen(name, 0, &fileSize, &handle, &userData);
    if (result != kOK)
        return result;
    if (info.fileOffset && info.fileSeek)
    {
        result = info.fileSeek(handle, info.fileOffset, userData);
        if (result != kOK)
        {
            if (info.fileClose)
                info.fileClose(handle, userData);
            return result;
        }
    }
    uint8_t chunk[16384];
    for (;;)
    {
        unsigned read = 0;
        result = info.fileRead(handle, chunk, sizeof(chunk), &read, userData);
        bytes->insert(bytes->end(), chunk, chunk + std::min<unsigned>(read, sizeof(chunk)));
        if (result != kOK || read == 0)
            break;
    }
    if (info.fileClose)
        info.fileClose(handle, userData);
    return result == kErrFileEOF || result == kOK ? kOK : result;
}

int ReadFileSection(const char* path, unsigned offset, unsigned length, std::vector<uint8_t>* bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kErrFileNotFound;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || std::streamoff(offset) > size)
        return kErrFileCouldNotSeek;
    const std::streamoff available = size - std::streamoff(offset);
    const std::streamoff wanted = length ? std::min<std::streamoff>(length, available) : available;
    bytes->resize(size_t(wanted));
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(bytes->data()), wanted);
    return file ? kOK : kErrFileBad;
}
} // namespace

int System::createSound(const char* nameOrData, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound)
{
    if (!sound)
        return kErrInvalidParam;
    *sound = nullptr;
    if (!m_Impl->initialized)
        return kErrInitialization;
    if (const int injected = TakeInjectedFailure(kInjectCreateSound))
        return injected;
    if (exinfo && exinfo->cbsize != int(sizeof(CreateSoundExInfo)))
        return kErrInvalidParam;
    CreateSoundExInfo info = {};
    if (exinfo)
        info = *exinfo;
    if (info.suggestedSoundType == kSoundTypeGCADPCM || info.suggestedSoundType == kSoundTypeXMA)
        return kErrFormat;

    // The encoded image: from memory, through the file callbacks, or from a file.
    std::vector<uint8_t> owned;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (mode & kModeOpenMemory)
    {
        if (!nameOrData || info.length == 0)
            return kErrInvalidParam;
        data = reinterpret_cast<const uint8_t*>(nameOrData);
        size = info.length;
    }
    else
    {
        int read;
        if (info.fileOpen && info.fileRead)
            read = ReadThroughCallbacks(nameOrData, info, &owned);
        else if (nameOrData)
            read = ReadFileSection(nameOrData, info.fileOffset, info.length, &owned);
        else
            read = kErrInvalidParam;
        if (read != kOK)
            return read;
        data = owned.data();
        size = owned.size();
    }

    DecodeSource source;
    if (owned.empty())
        source.image = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    else
        source.image = std::make_shared<const std::vector<uint8_t>>(std::move(owned));
    source.suggestedType = info.suggestedSoundType;
    source.raw = (mode & kModeOpenRaw) != 0;
    source.rawFormat = info.format;
    source.rawChannels = info.numChannels;
    source.rawFrequency = info.defaultFrequency;
    DecodedInfo decoded;
    std::vector<float> samples;
    bool streamed = false;
    const int result = DecodeSoundData(source, m_Impl->config.maxDecodedSamples, &decoded, &samples, &streamed);
    if (result != kOK)
        return result;
    if (decoded.frames == 0 || decoded.channels < 1)
        return kErrFormat;

    SoundImpl* made = new SoundImpl();
    made->owner = m_Impl;
    made->samples = std::move(samples);
    if (streamed)
        made->stream.reset(new DecodeSource(std::move(source)));
    made->channels = decoded.channels;
    made->frames = decoded.frames;
    made->frequency = decoded.frequency;
    made->type = info.suggestedSoundType == kSoundTypeAudioQueue ? kSoundTypeAudioQueue : decoded.type;
    made->format = decoded.format;
    made->bits = decoded.bits;
    made->mode = mode;
    if (!(made->mode & (kMode2D | kMode3D)))
        made->mode |= kMode2D;
    if (!(made->mode & (kModeLoopOff | kModeLoopNormal)))
        made->mode |= kModeLoopOff;
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->sounds.push_back(made);
    *sound = made;
    return kOK;
}

int System::playSound(int channelIndex, Sound* sound, bool paused, Channel* channel)
{
    if (!sound || !channel)
        return kErrInvalidParam;
    if (const int injected = TakeInjectedFailure(kInjectPlaySound))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    SoundImpl* impl = static_cast<SoundImpl*>(sound);
    if (!m_Impl->initialized || impl->owner != m_Impl)
        return kErrInvalidHandle;
    ChannelSlot* slot = nullptr;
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
        for (ChannelSlot& other : m_Impl->channels)
        {
            if (other.active && other.sound == impl && &other != slot)
                m_Impl->FreeSlot(other);
        }
    }
    if (slot && slot->active)
        m_Impl->FreeSlot(*slot);
    if (!slot)
    {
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
    const uint32_t generation = slot->generation;
    *slot = ChannelSlot();
    slot->generation = generation;
    slot->active = true;
    slot->sound = impl;
    slot->group = m_Impl->master;
    slot->frequency = float(impl->frequency);
    slot->paused = paused;
    slot->mode = impl->mode & (kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D);
    if (impl->stream)
    {
        slot->stream.reset(new StreamWindow());
        slot->stream->source = *impl->stream;
        slot->stream->channels = impl->channels;
    }
    *channel = m_Impl->HandleOf(size_t(slot - m_Impl->channels.data()));
    return kOK;
}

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
        made->processor = MakeUnitProcessor(type, m_Impl->sampleRate);
        made->processor->SetParameters(made->parameters.data());
    }
    m_Impl->units.push_back(made);
    *dsp = made;
    return kOK;
}

int System::createReverb(Reverb** reverb)
{
    if (!reverb)
        return kErrInvalidParam;
    *reverb = nullptr;
    if (const int injected = TakeInjectedFailure(kInjectCreateReverb))
        return injected;
    DSPGuard lock(m_Impl->dspLock);
    if (!m_Impl->initialized)
        return kErrInitialization;
    ReverbImpl* made = new ReverbImpl();
    made->owner = m_Impl;
    made->core.reset(new ReverbCore(m_Impl->sampleRate));
    // Silent until given properties: the off record's room level.
    made->properties.Environment = -1;
    made->properties.EnvSize = 7.5f;
    made->properties.EnvDiffusion = 1;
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
    made->core->Configure(ReverbSettingsFromProperties(made->properties));
    m_Impl->reverbs.push_back(made);
    *reverb = made;
    return kOK;
}

ChannelSlot* System::Impl::Find(Channel channel)
{
    const uint64_t index = channel & 0xFFFFFFFFu;
    if (index == 0 || index > channels.size())
        return nullptr;
    ChannelSlot& slot = channels[size_t(index - 1)];
    if (!slot.active || slot.generation != uint32_t(channel >> 32))
        return nullptr;
    return &slot;
}

void System::Impl::FreeSlot(ChannelSlot& slot)
{
    if (!slot.active)
        return;
    slot.active = false;
    slot.sound = nullptr;
    slot.group = nullptr;
    slot.history.reset();
    slot.stream.reset();
    ++slot.generation;
    if (slot.generation == 0)
        slot.generation = 1;
}

void System::Impl::DetachGroup(GroupImpl* group)
{
    if (group->parent)
    {
        std::vector<GroupImpl*>& siblings = group->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
        group->parent = nullptr;
    }
}

// Channel calls: each finds its slot under the DSP lock, or answers kErrInvalidHandle.
// A getter of one slot field.
#define AUDIOKIT_CHANNEL_GETTER(method, Type, field)                                                                   \
    int System::method(Channel channel, Type* value)                                                                   \
    {                                                                                                                  \
        AUDIOKIT_CHANNEL(slot);                                                                                        \
        if (!value)                                                                                                    \
            return kErrInvalidParam;                                                                                   \
        *value = slot->field;                                                                                          \
        return kOK;                                                                                                    \
    }

#define AUDIOKIT_CHANNEL(slotName)                                                                                     \
    DSPGuard lock(m_Impl->dspLock);                                                                                    \
    ChannelSlot* slotName = m_Impl->Find(channel);                                                                     \
    if (!slotName)                                                                                                     \
        return kErrInvalidHandle;

int System::channelStop(Channel channel)
{
    AUDIOKIT_CHANNEL(slot);
    m_Impl->FreeSlot(*slot);
    return kOK;
}

int System::channelSetPaused(Channel channel, bool paused)
{
    AUDIOKIT_CHANNEL(slot);
    slot->paused = paused;
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetPaused, bool, paused)

int System::channelIsPlaying(Channel channel, bool* playing)
{
    AUDIOKIT_CHANNEL(slot);
    if (!playing)
        return kErrInvalidParam;
    *playing = true; // an ended channel is no longer valid
    return kOK;
}

int System::channelSetVolume(Channel channel, float volume)
{
    AUDIOKIT_CHANNEL(slot);
    slot->volume = std::min(std::max(volume, 0.0f), 1.0f);
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetVolume, float, volume)

int System::channelSetFrequency(Channel channel, float frequency)
{
    AUDIOKIT_CHANNEL(slot);
    if (!std::isfinite(frequency))
        return kErrInvalidParam;
    slot->frequency = frequency; // negative plays backwards
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetFrequency, float, frequency)

int System::channelSetPan(Channel channel, float pan)
{
    AUDIOKIT_CHANNEL(slot);
    if (!std::isfinite(pan))
        return kErrInvalidParam;
    slot->pan = std::min(std::max(pan, -1.0f), 1.0f);
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetPan, float, pan)

int System::channelSetMute(Channel channel, bool mute)
{
    AUDIOKIT_CHANNEL(slot);
    slot->mute = mute;
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetMute, bool, mute)

int System::channelSetPriority(Channel channel, int priority)
{
    AUDIOKIT_CHANNEL(slot);
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    slot->priority = priority;
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetPriority, int, priority)

int System::channelSetMode(Channel channel, uint32_t mode)
{
    AUDIOKIT_CHANNEL(slot);
    if (mode & (kModeLoopOff | kModeLoopNormal))
        slot->mode = (slot->mode & ~uint32_t(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
    {
        slot->mode = (slot->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & kMode3D ? kMode3D : kMode2D);
        if (!(slot->mode & kMode3D))
            slot->has3DState = false;
    }
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetMode, uint32_t, mode)

int System::channelSetPosition(Channel channel, unsigned position, unsigned unit)
{
    AUDIOKIT_CHANNEL(slot);
    uint64_t frame;
    if (unit == kTimeUnitPCM)
        frame = position;
    else if (unit == kTimeUnitMS)
        frame = uint64_t(position) * uint64_t(slot->sound->frequency) / 1000u;
    else
        return kErrInvalidParam;
    if (frame >= slot->sound->frames)
        return kErrInvalidParam;
    slot->position = frame << 32;
    return kOK;
}

int System::channelGetPosition(Channel channel, unsigned* position, unsigned unit)
{
    AUDIOKIT_CHANNEL(slot);
    if (!position)
        return kErrInvalidParam;
    const uint64_t frame = slot->position >> 32;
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
    AUDIOKIT_CHANNEL(slot);
    if (type != kDelayDSPClockStart)
        return kErrInvalidParam;
    slot->delayed = true;
    slot->startClock = (uint64_t(high) << 32) | low;
    return kOK;
}

int System::channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity)
{
    AUDIOKIT_CHANNEL(slot);
    if (position)
        slot->position3D = *position;
    if (velocity)
        slot->velocity3D = *velocity;
    return kOK;
}

int System::channelSet3DMinMaxDistance(Channel channel, float minDistance, float maxDistance)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(minDistance >= 0) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    return kOK;
}

int System::channelGet3DMinMaxDistance(Channel channel, float* minDistance, float* maxDistance)
{
    AUDIOKIT_CHANNEL(slot);
    if (minDistance)
        *minDistance = slot->minDistance;
    if (maxDistance)
        *maxDistance = slot->maxDistance;
    return kOK;
}

int System::channelSet3DDopplerLevel(Channel channel, float level)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(level >= 0.0f && level <= 5.0f))
        return kErrInvalidParam;
    slot->dopplerLevel = level;
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGet3DDopplerLevel, float, dopplerLevel)

int System::channelSet3DPanLevel(Channel channel, float level)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(level >= 0.0f && level <= 1.0f))
        return kErrInvalidParam;
    slot->panLevel = level;
    return kOK;
}

int System::channelSet3DSpread(Channel channel, float degrees)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(degrees >= 0.0f && degrees <= 360.0f))
        return kErrInvalidParam;
    slot->spread = degrees;
    return kOK;
}

int System::channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle, float outsideVolume)
{
    AUDIOKIT_CHANNEL(slot);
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
    AUDIOKIT_CHANNEL(slot);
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
    AUDIOKIT_CHANNEL(slot);
    GroupImpl* impl = static_cast<GroupImpl*>(group);
    if (impl && impl->owner != m_Impl)
        return kErrInvalidParam;
    slot->group = impl ? impl : m_Impl->master;
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetChannelGroup, ChannelGroup*, group)

int System::channelSetUserData(Channel channel, void* userData)
{
    AUDIOKIT_CHANNEL(slot);
    slot->userData = userData;
    return kOK;
}

AUDIOKIT_CHANNEL_GETTER(channelGetUserData, void*, userData)

int System::channelGetWaveData(Channel channel, float* data, int count, int channelOffset)
{
    AUDIOKIT_CHANNEL(slot);
    if (!data || channelOffset < 0 || channelOffset >= m_Impl->outputChannels)
        return kErrInvalidParam;
    // A channel keeps its history from the first time it is asked.
    if (!slot->history)
        slot->history.reset(new History());
    return GetWaveDataFromHistory(*slot->history, data, count, channelOffset);
}

int System::channelGetSpectrum(Channel channel, float* data, int count, int channelOffset, int window)
{
    AUDIOKIT_CHANNEL(slot);
    if (!data || channelOffset < 0 || channelOffset >= m_Impl->outputChannels)
        return kErrInvalidParam;
    if (!slot->history)
        slot->history.reset(new History());
    return GetSpectrumFromHistory(*slot->history, data, count, channelOffset, window);
}

#undef AUDIOKIT_CHANNEL_GETTER
#undef AUDIOKIT_CHANNEL

int Sound::release()
{
    SoundImpl* impl = static_cast<SoundImpl*>(this);
    System::Impl* system = impl->owner;
    DSPGuard lock(system->dspLock);
    // Releasing a sound ends every channel that plays it.
    for (ChannelSlot& slot : system->channels)
    {
        if (slot.active && slot.sound == impl)
            system->FreeSlot(slot);
    }
    system->sounds.erase(std::remove(system->sounds.begin(), system->sounds.end(), impl), system->sounds.end());
    delete impl;
    return kOK;
}

int Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    const SoundImpl* impl = static_cast<const SoundImpl*>(this);
    if (type)
        *type = impl->type;
    if (format)
        *format = impl->format;
    if (channels)
        *channels = impl->channels;
    if (bits)
        *bits = impl->bits;
    return kOK;
}

int Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    const SoundImpl* impl = static_cast<const SoundImpl*>(this);
    if (frequency)
        *frequency = float(impl->frequency);
    if (volume)
        *volume = 1.0f;
    if (pan)
        *pan = 0.0f;
    if (priority)
        *priority = 128;
    return kOK;
}

int Sound::getLength(unsigned* length, unsigned unit)
{
    const SoundImpl* impl = static_cast<const SoundImpl*>(this);
    if (!length)
        return kErrInvalidParam;
    switch (unit)
    {
    case kTimeUnitPCM:
        *length = unsigned(impl->frames);
        return kOK;
    case kTimeUnitMS:
        *length = impl->frequency > 0 ? unsigned(impl->frames * 1000u / uint64_t(impl->frequency)) : 0;
        return kOK;
    case kTimeUnitPCMBytes:
        *length = unsigned(impl->frames * uint64_t(impl->channels) * uint64_t(std::max(impl->bits, 8) / 8));
        return kOK;
    default:
        return kErrInvalidParam;
    }
}

int Sound::setMode(uint32_t mode)
{
    SoundImpl* impl = static_cast<SoundImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
    if (mode & (kModeLoopOff | kModeLoopNormal))
        impl->mode = (impl->mode & ~uint32_t(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
        impl->mode = (impl->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & kMode3D ? kMode3D : kMode2D);
    return kOK;
}

int Sound::getMode(uint32_t* mode)
{
    if (!mode)
        return kErrInvalidParam;
    *mode = static_cast<SoundImpl*>(this)->mode;
    return kOK;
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
        if (slot.active && slot.group == impl)
            slot.group = system->master;
    }
    for (GroupImpl* child : impl->children)
    {
        child->parent = system->master;
        system->master->children.push_back(child);
    }
    impl->children.clear();
    for (DSPImpl* unit : impl->units)
        unit->group = nullptr;
    system->DetachGroup(impl);
    system->groups.erase(std::remove(system->groups.begin(), system->groups.end(), impl), system->groups.end());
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
    for (GroupImpl* up = impl; up; up = up->parent)
    {
        if (up == childImpl)
            return kErrInvalidParam; // would make a cycle
    }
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
    impl->volume = std::min(std::max(volume, 0.0f), 1.0f);
    return kOK;
}

int ChannelGroup::getVolume(float* volume)
{
    if (!volume)
        return kErrInvalidParam;
    *volume = static_cast<GroupImpl*>(this)->volume;
    return kOK;
}

int ChannelGroup::addDSP(DSP* dsp, void*)
{
    GroupImpl* impl = static_cast<GroupImpl*>(this);
    DSPImpl* unit = static_cast<DSPImpl*>(dsp);
    if (!unit || unit->owner != impl->owner)
        return kErrInvalidParam;
    DSPGuard lock(impl->owner->dspLock);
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
    if (!impl->history)
        impl->history.reset(new History());
    return GetWaveDataFromHistory(*impl->history, data, count, channelOffset);
}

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
    const std::string& own = static_cast<GroupImpl*>(this)->name;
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
    remove();
    system->units.erase(std::remove(system->units.begin(), system->units.end(), impl), system->units.end());
    delete impl;
    return kOK;
}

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
    impl->bypass = bypass;
    return kOK;
}

int DSP::getBypass(bool* bypass)
{
    if (!bypass)
        return kErrInvalidParam;
    *bypass = static_cast<DSPImpl*>(this)->bypass;
    return kOK;
}

int DSP::setParameter(int index, float value)
{
    DSPImpl* impl = static_cast<DSPImpl*>(this);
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
    if (std::isnan(value))
        return kOK;
    const ParameterRange& range = impl->ranges[size_t(index)];
    impl->parameters[size_t(index)] = std::min(std::max(value, range.low), range.high);
    impl->processor->SetParameters(impl->parameters.data());
    return kOK;
}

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
    if (!type)
        return kErrInvalidParam;
    *type = static_cast<DSPImpl*>(this)->type;
    return kOK;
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
    *active = static_cast<ReverbImpl*>(this)->active;
    return kOK;
}

} // namespace audiokit
