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

// Channels of a sound the kit takes.
constexpr int kMaxSoundChannels = 16;
// Frames a streaming channel holds decoded.
constexpr unsigned kStreamWindowFrames = 4096;
// Tracker modules play once, for at most ten minutes.
constexpr uint64_t kMaxTrackerSeconds = 600;

// A decoder positioned in its sound: reads interleaved float frames onward, seeks to a frame.
class StreamDecoder
{
public:
    virtual ~StreamDecoder() {}
    // Up to `frames` frames into out (frames x channels floats); fewer only at the end (or where
    // the data stops decoding).
    virtual uint64_t Read(float* out, uint64_t frames) = 0;
    // False when the decoder cannot reach the frame (it is then at no defined position).
    virtual bool Seek(uint64_t frame) = 0;
};

// An encoded image, shared by a streaming sound and the decoders of its channels.
typedef std::shared_ptr<const std::vector<uint8_t>> SharedImage;

// How to decode an image: sniffed (libsndfile's formats, then tracker modules; suggested types
// 9 and 22 have no decoder here), or raw PCM of the given format, channels and rate.
struct DecodeSource
{
    SharedImage image;
    int suggestedType = 0;
    bool raw = false;
    int rawFormat = 0;
    int rawChannels = 0;
    int rawFrequency = 0;
};

// Opens a decoder: info gets the type, format, channels and rate, and the frames the header
// names (0 when it names none). kErrFormat when nothing decodes the image or its channels are
// outside 1 to kMaxSoundChannels.
int OpenDecoder(const DecodeSource& source, DecodedInfo* info, std::unique_ptr<StreamDecoder>* decoder);
// Reads the decoder to its end; kErrMemory, with what was read so far, once more than
// maxSamples samples came out.
int DecodeAll(StreamDecoder& decoder, int channels, uint64_t maxSamples, std::vector<float>* samples);

// A channel's decoded window of a streaming sound.
struct StreamWindow
{
    DecodeSource source;
    int channels = 0;
    std::unique_ptr<StreamDecoder> decoder; // opened on the first frame
    std::vector<float> samples; // kStreamWindowFrames frames
    uint64_t first = 0;         // frame of samples[0]
    uint64_t count = 0;         // frames held
    uint64_t cursor = 0;        // the decoder's next frame

    // The samples of one frame, decoded on demand: a frame outside the window refills it from
    // there, seeking unless it follows on (a decoder that cannot seek is opened anew and read up
    // to the frame). Null past the end of the data. The pointer lasts until the next call.
    const float* Frame(uint64_t index);
};

struct SoundImpl : public Sound
{
    System::Impl* owner = nullptr;
    std::vector<float> samples; // interleaved decoded frames; empty when the sound streams
    std::unique_ptr<DecodeSource> stream; // set when the sound streams: its channels decode from it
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
    std::unique_ptr<StreamWindow> stream; // the channel's window when its sound streams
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

// A sound's samples from its source: decoded whole when they fit maxSamples (a header that
// promises more frames than the data holds is a truncated file, kErrFileEOF, except for MPEG and
// tracker modules), else `streamed` is set and the samples stay empty: each channel playing it
// decodes a window of frames at a time, so a few kilobytes that decode to gigabytes cost neither
// the memory nor the time up front. kErrFormat for an image that does not decode, has no frames,
// or would stream without a length in its header.
int DecodeSoundData(const DecodeSource& source, uint64_t maxSamples, DecodedInfo* info, std::vector<float>* samples,
                    bool* streamed);

// A getter of one field of a sound, group or unit, read under its system's lock:
// kErrInvalidParam for a null result pointer.
template <class Impl, class Field, class Value>
int GetLockedField(const Impl& impl, Field Impl::*field, Value* value)
{
    if (!value)
        return kErrInvalidParam;
    DSPGuard lock(impl.owner->dspLock);
    *value = impl.*field;
    return kOK;
}

} // namespace audiokit
