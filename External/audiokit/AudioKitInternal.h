// The audio kit's inner objects, shared by its System, mixer, outputs and decoders. Not part of
// the kit's interface: only External/audiokit includes it.
#pragma once

#include "External/audiokit/AudioKit.h"
#include "External/audiokit/AudioKitDSP.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace audiokit
{
// Holds a System's DSP lock (recursive: a call may make others, and lockDSP groups calls).
typedef std::lock_guard<std::recursive_mutex> DSPGuard;

// Everything is mixed in stereo; wider outputs get the pair in their first two channels.
constexpr int kMixChannels = 2;
constexpr int kHistoryFrames = 16384;
constexpr unsigned kDefaultBlockFrames = 1024;
// Metres per second; the distance factor turns it into world units.
constexpr float kSpeedOfSound = 340.0f;

// The latest kHistoryFrames stereo frames that passed a group or channel.
struct History
{
    std::vector<float> frames; // kHistoryFrames * kMixChannels, a ring
    size_t write = 0;          // next frame to write

    History() : frames(size_t(kHistoryFrames) * kMixChannels, 0.0f) {}
    void Append(const float* interleaved, unsigned count);
    // The latest `count` samples of one side, oldest first.
    void Latest(float* out, int count, int side) const;
};

int GetWaveDataFromHistory(const History& history, float* data, int count, int side);
int GetSpectrumFromHistory(const History& history, float* data, int count, int side, int window);
// In-place radix-2 transform of n complex values (n a power of two).
void FFT(float* real, float* imag, int n);

struct SoundImpl : public Sound
{
    System::Impl* owner = nullptr;
    std::vector<float> samples; // interleaved decoded frames
    int channels = 0;
    uint64_t frames = 0;
    int frequency = 0;
    int type = 0;
    int format = 0;
    int bits = 0;
    uint32_t mode = 0;
};

struct DSPImpl;

struct GroupImpl : public ChannelGroup
{
    System::Impl* owner = nullptr;
    std::string name;
    GroupImpl* parent = nullptr;
    std::vector<GroupImpl*> children;
    std::vector<DSPImpl*> units; // in the order they were added
    float volume = 1.0f;
    std::vector<float> buffer; // this block's mix
    std::unique_ptr<History> history;
    bool isMaster = false;
};

struct DSPImpl : public DSP
{
    System::Impl* owner = nullptr;
    int type = 0;
    bool bypass = false;
    GroupImpl* group = nullptr;
    std::vector<float> parameters;
    std::vector<ParameterRange> ranges;       // empty for a type without a processor
    std::unique_ptr<UnitProcessor> processor; // null for a type without one
};

struct ReverbImpl : public Reverb
{
    System::Impl* owner = nullptr;
    Vector position = {0, 0, 0};
    float minDistance = 0, maxDistance = 0;
    ReverbProperties properties = {};
    bool active = false;
    std::unique_ptr<ReverbCore> core;
};

struct ChannelSlot
{
    uint32_t generation = 1;
    bool active = false;
    SoundImpl* sound = nullptr;
    GroupImpl* group = nullptr;
    uint64_t position = 0; // frames, 32.32 fixed point
    float frequency = 0;
    float volume = 1;
    float pan = 0;
    bool mute = false;
    bool paused = false;
    int priority = 128;
    uint32_t mode = 0;
    bool delayed = false;
    uint64_t startClock = 0;
    Vector position3D = {0, 0, 0};
    Vector velocity3D = {0, 0, 0};
    float minDistance = 1, maxDistance = 10000;
    float dopplerLevel = 1, panLevel = 1, spread = 0;
    float coneInside = 360, coneOutside = 360, coneOutsideVolume = 1;
    void* userData = nullptr;
    // Set by update for 3D channels; a 3D channel stays silent until its first update.
    bool has3DState = false;
    float rolloffGain = 1;
    float pan3D = 0;
    float doppler3D = 1; // pitch factor of the relative motion along the line to the listener
    std::unique_ptr<History> history;
};

struct Output;

struct System::Impl
{
    System* self = nullptr;
    std::recursive_mutex dspLock;
    bool initialized = false;
    int outputType = kOutputAutodetect;
    int speakerMode = kSpeakerStereo;
    int outputChannels = 2;
    int sampleRate = 44100;
    unsigned blockFrames = kDefaultBlockFrames;
    int numBuffers = 4;
    unsigned streamBufferSize = 16384;
    uint8_t driverData[8] = {};
    OutputConfig config;
    std::unique_ptr<Output> output;
    std::atomic<uint64_t> clock{0};

    SystemCallback systemCallback = nullptr;
    RolloffCallback rolloffCallback = nullptr;
    float dopplerScale = 1, distanceFactor = 1, rolloffScale = 1;
    Vector listenerPosition = {0, 0, 0}, listenerVelocity = {0, 0, 0};
    Vector listenerForward = {0, 0, 1}, listenerUp = {0, 1, 0};
    int lastDeviceCount = -1;
    unsigned updatesSinceDeviceCheck = 0;

    std::vector<ChannelSlot> channels;
    std::vector<SoundImpl*> sounds;
    std::vector<GroupImpl*> groups;
    std::vector<DSPImpl*> units;
    std::vector<ReverbImpl*> reverbs;
    GroupImpl* master = nullptr;
    std::vector<float> scratch;
    std::vector<float> reverbInput; // this block's feed of the 3D reverbs

    ChannelSlot* Find(Channel channel);
    Channel HandleOf(size_t index) const { return (uint64_t(channels[index].generation) << 32) | uint64_t(index + 1); }
    void FreeSlot(ChannelSlot& slot);
    void DetachGroup(GroupImpl* group);
    // Mixes `frames` frames (any count) into out (outputChannels interleaved; may be null).
    void Mix(float* out, unsigned frames);
    void MixBlock(float* out, unsigned frames);
    void MixChannel(ChannelSlot& slot, uint64_t blockStart, unsigned frames);
    void MixGroup(GroupImpl* group, unsigned frames, float* out);
    bool AnyReverbActive() const;
    // True when the channel's group leads into the master group.
    bool FeedsReverbs(const ChannelSlot& slot) const;
    // Adds the returns of the active 3D reverbs to the master group's buffer.
    void MixReverbs(unsigned frames);
    void Update3D();
    float DopplerFactor(const Vector& direction, const ChannelSlot& slot) const;
};

// An output: where the mix goes.
struct Output
{
    virtual ~Output() {}
    virtual int Open(System::Impl& system) = 0;
    virtual void Close() {}
    // Called by System::update on its caller.
    virtual void Update(System::Impl& system) {}
};
std::unique_ptr<Output> MakeNoSoundOutput(const OutputConfig& config);
std::unique_ptr<Output> MakePullOutput();
std::unique_ptr<Output> MakeSDLOutput();
int GetSDLDeviceCount();
int GetSDLDeviceSpeakerMode();

// The next injected failure of a call kind, or kOK (consumed).
int TakeInjectedFailure(InjectedCall call);

// Decodes an image: sniffs libsndfile's formats, then tracker modules; `suggestedType` 9 and 22
// have no decoder here.
int DecodeImage(const void* data, size_t size, int suggestedType, DecodedInfo* info, std::vector<float>* samples);

} // namespace audiokit
