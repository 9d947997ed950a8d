// The audio kit: our own software mixer behind the narrow interface the engine's audio classes
// call. One System owns an output (an SDL2 device, a no-sound output that mixes when the caller
// updates it, or a pull output that tests drive), the channel groups, the decoded sounds and a pool
// of channels. Every call returns a result code (kOK on success; audiokit::GetErrorString gives
// its text). Sounds, groups and units are objects released explicitly; channels are handles that go
// stale when the kit ends or reuses the channel, and a stale or null handle answers
// kErrInvalidHandle.
//
// Threads: the System's calls may come from any thread; each takes the System's DSP lock, which
// the mixer holds for every block it mixes, so lockDSP / unlockDSP make a group of calls reach the
// mixer together. The rolloff and system callbacks run only inside System::update, on its caller;
// the file callbacks of a sound run inside createSound, on its caller. The SDL output mixes on
// SDL's audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audiokit
{
// Result codes. The numbers are the kit's published ones where callers rely on them.
enum Result : int
{
    kOK = 0,
    kErrChannelAlloc = 6,
    kErrFileBad = 13,
    kErrFileCouldNotSeek = 20,
    kErrFileEOF = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInitialization = 32,
    kErrInitialized = 33,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrMemory = 43,
    kErrNotReady = 56,
    kErrOutputInit = 60,
    kErrUnsupported = 79,
};
// The kit's text for a result code; "Unknown error." outside 1 to 97. Every other text ends
// in a blank.
const char* GetErrorString(int result);

// Mode bits of sounds and channels.
enum Mode : uint32_t
{
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateCompressedSample = 0x200,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeMPEGSearch = 0x8000,
    kModeIgnoreTags = 0x2000000,
    kMode3DCustomRolloff = 0x4000000,
};

// Sound types (the container or codec of the encoded data).
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeAIFF = 2,
    kSoundTypeGCADPCM = 9,
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOGGVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
    kSoundTypeXMA = 22,
    kSoundTypeAudioQueue = 24, // the platform's MPEG decoder
};

// Sample formats of the encoded data.
enum SoundFormat : int
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
    kFormatCompressed = 6, // MPEG, Vorbis
    kFormatTracker = 7,    // a tracker module, rendered by the kit
};

enum TimeUnit : uint32_t
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum SpeakerMode : int
{
    kSpeakerRaw = 0,
    kSpeakerMono = 1,
    kSpeakerStereo = 2,
    kSpeakerQuad = 3,
    kSpeakerSurround = 4,
    kSpeaker5Point1 = 5,
    kSpeaker7Point1 = 6,
    kSpeakerProLogic = 7, // mixed as plain stereo
};

enum OutputType : int
{
    kOutputAutodetect = 0, // the SDL device when the configuration allows one and SDL has one
    kOutputNoSound = 2,    // mixes in update the time elapsed on the kit's clock
    kOutputSDL = 10,
    kOutputPull = 11, // mixes only when the test asks (PullOutputMix)
};

enum FFTWindow : int
{
    kWindowRectangular = 0,
    kWindowTriangle = 1,
    kWindowHamming = 2,
    kWindowHanning = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5,
};

enum ChannelIndex : int
{
    kChannelFree = -1,
    kChannelReuse = -2,
};

enum DelayType : int
{
    kDelayDSPClockStart = 1,
};

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0,
};

// Unit types createDSPByType makes, and the parameter indices of each.
enum DSPType : int
{
    kDSPTypeLowPass = 3,
    kDSPTypeHighPass = 5,
    kDSPTypeEcho = 6,
    kDSPTypeDistortion = 8,
    kDSPTypeChorus = 12,
    kDSPTypeSFXReverb = 18,
};
enum DSPLowPassParameter : int // also the high-pass unit's
{
    kLowPassCutoff = 0,    // Hz, 10 to below half the output rate
    kLowPassResonance = 1, // the filter's Q, 1 to 10
};
enum DSPEchoParameter : int
{
    kEchoDelay = 0,       // ms, 10 to 5000
    kEchoDecayRatio = 1,  // 0 to 1: each repeat after the first is the one before times this
    kEchoMaxChannels = 2, // 0 to 16, kept only
    kEchoDryMix = 3,      // 0 to 1
    kEchoWetMix = 4,      // 0 to 1: the first repeat's level
};
enum DSPDistortionParameter : int
{
    kDistortionLevel = 0, // 0 (the input unchanged) to 1
};
enum DSPChorusParameter : int
{
    kChorusDryMix = 0,
    kChorusWetMix1 = 1, // the three taps, 0 to 1
    kChorusWetMix2 = 2,
    kChorusWetMix3 = 3,
    kChorusDelay = 4,    // ms, 0.1 to 100: the taps' centre
    kChorusRate = 5,     // Hz, 0 to 20
    kChorusDepth = 6,    // 0 to 1, a fraction of the delay
    kChorusFeedback = 7, // 0 to 1, of the first tap
};
// The SFX reverb: levels in millibels, times in seconds, references in Hz, diffusion and density
// in percent.
enum DSPSFXReverbParameter : int
{
    kReverbDryLevel = 0,
    kReverbRoom = 1,
    kReverbRoomHF = 2,
    kReverbRoomRolloff = 3, // kept only
    kReverbDecayTime = 4,
    kReverbDecayHFRatio = 5,
    kReverbReflectionsLevel = 6,
    kReverbReflectionsDelay = 7,
    kReverbReverbLevel = 8,
    kReverbReverbDelay = 9,
    kReverbDiffusion = 10,
    kReverbDensity = 11,
    kReverbHFReference = 12,
    kReverbRoomLF = 13,
    kReverbLFReference = 14,
    kReverbParameterCount = 15,
};

// A 3D reverb's settings. Room, RoomHF, RoomLF, DecayTime, DecayHFRatio, Reflections,
// ReflectionsDelay, Reverb, ReverbDelay, HFReference, LFReference, Diffusion and Density shape the
// sound; the other fields are kept without effect.
struct ReverbProperties
{
    int Instance;
    int Environment;
    float EnvSize;
    float EnvDiffusion;
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    float ReflectionsPan[3];
    int Reverb;
    float ReverbDelay;
    float ReverbPan[3];
    float EchoTime;
    float EchoDepth;
    float ModulationTime;
    float ModulationDepth;
    float AirAbsorptionHF;
    float HFReference;
    float LFReference;
    float RoomRolloffFactor;
    float Diffusion;
    float Density;
    unsigned Flags;
};

struct Vector
{
    float x, y, z;
};

class System;
class Sound;
class ChannelGroup;
class DSP;
class Reverb;

// A channel: index into the System's pool in the low 32 bits, the slot's generation in the high
// ones. 0 is null.
typedef uint64_t Channel;

// File callbacks: the kit reads a sound through them when createSound is given them.
typedef int (*FileOpenCallback)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
typedef int (*FileCloseCallback)(void* handle, void* userData);
typedef int (*FileReadCallback)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
typedef int (*FileSeekCallback)(void* handle, unsigned position, void* userData);
// The gain of a 3D channel at a distance (world units); the kit clamps it to [0, 1].
typedef float (*RolloffCallback)(System* system, Channel channel, float distance);
typedef int (*SystemCallback)(System* system, int type, void* data1, void* data2);

// The extended create-sound information. Offsets are those of a 64-bit build; only the named
// fields are read, and size must be sizeof(CreateSoundExInfo).
struct CreateSoundExInfo
{
    int cbsize;
    unsigned length;       // bytes of the memory image or of the file section
    unsigned fileOffset;   // start of the section in the file
    int numChannels;       // for raw data
    int defaultFrequency;  // for raw data; 0 keeps the decoded rate
    int format;            // SoundFormat of raw data
    unsigned decodeBufferSize;
    void* userData;
    int suggestedSoundType; // SoundType; 0 sniffs
    FileOpenCallback fileOpen;
    FileCloseCallback fileClose;
    FileReadCallback fileRead;
    FileSeekCallback fileSeek;
    const int* audioQueuePolicy; // the platform decoder's policy word (0 default, 1 software only)
};

// The process-wide choice of output for Systems made afterwards: the player sets it from its
// command line, tests set the pull output.
struct OutputConfig
{
    bool allowDevice = false;      // the SDL device may be used (the player runs in a window)
    int sampleRate = 44100;        // output rate of the no-sound and pull outputs
    double fixedUpdateSeconds = 0; // > 0: each no-sound update mixes this much time
    std::string recordPath;        // non-empty: the no-sound output records the mix as a WAV file
    bool pull = false;             // Systems use the pull output
    int pullDriverSpeakerMode = kSpeakerStereo;
    int pullDriverCount = 1;
    // Decoded samples (all channels) a sound may hold, 64 MiB of them; a longer sound streams,
    // decoded a window at a time by each channel that plays it. Tests lower it.
    uint64_t maxDecodedSamples = uint64_t(1) << 24;
};
void SetOutputConfig(const OutputConfig& config);
OutputConfig GetOutputConfig();

// Calls whose failure a test can inject (the next call of that kind answers the code once).
enum InjectedCall : int
{
    kInjectSystemCreate,
    kInjectInit,
    kInjectSetSpeakerMode,
    kInjectGetDriverCaps,
    kInjectSetDSPBufferSize,
    kInjectCreateSound,
    kInjectPlaySound,
    kInjectCreateChannelGroup,
    kInjectCreateDSP,
    kInjectCreateReverb,
    kInjectCount
};
void InjectFailure(InjectedCall call, int result);
void ClearInjectedFailures();

int System_Create(System** system);
int Debug_SetLevel(unsigned level);

class System
{
public:
    int release();
    int close();

    // Before init.
    int setOutput(int output);
    int getOutput(int* output);
    int getNumDrivers(int* count);
    int getDriver(int* driver);
    int setDriver(int driver);
    int getDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency, int* speakerMode);
    int setSpeakerMode(int mode);
    int getSpeakerMode(int* mode);
    int setDSPBufferSize(unsigned length, int numBuffers);
    int getDSPBufferSize(unsigned* length, int* numBuffers);
    int setStreamBufferSize(unsigned size, unsigned unit);
    int init(int maxChannels, unsigned flags, void* extraDriverData);
    // The 8 bytes of driver data init was given (zeros without), kept for tests.
    void getInitDriverData(uint8_t out[8]) const;

    int update();
    int setCallback(SystemCallback callback);
    int set3DRolloffCallback(RolloffCallback callback);
    int set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    int set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                const Vector* up);
    int get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    int getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels);

    int getDSPClock(unsigned* high, unsigned* low);
    int lockDSP();
    int unlockDSP();

    int createSound(const char* nameOrData, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound);
    int playSound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    int createChannelGroup(const char* name, ChannelGroup** group);
    int getMasterChannelGroup(ChannelGroup** group);
    // A unit of a DSPType, with its type's default parameters; any other type makes a unit that
    // passes its input on.
    int createDSPByType(int type, DSP** dsp);
    // A 3D reverb, inactive until setActive. Every playing 3D channel whose group leads into the
    // master group feeds the active reverbs, each weighted by the listener's place: 1 within its
    // minimum distance, falling linearly to 0 at its maximum. Their returns join the master group.
    int createReverb(Reverb** reverb);

    // Channel calls.
    int channelStop(Channel channel);
    int channelSetPaused(Channel channel, bool paused);
    int channelGetPaused(Channel channel, bool* paused);
    int channelIsPlaying(Channel channel, bool* playing);
    int channelSetVolume(Channel channel, float volume);
    int channelGetVolume(Channel channel, float* volume);
    int channelSetFrequency(Channel channel, float frequency);
    int channelGetFrequency(Channel channel, float* frequency);
    int channelSetPan(Channel channel, float pan);
    int channelGetPan(Channel channel, float* pan);
    int channelSetMute(Channel channel, bool mute);
    int channelGetMute(Channel channel, bool* mute);
    int channelSetPriority(Channel channel, int priority);
    int channelGetPriority(Channel channel, int* priority);
    int channelSetMode(Channel channel, uint32_t mode);
    int channelGetMode(Channel channel, uint32_t* mode);
    int channelSetPosition(Channel channel, unsigned position, unsigned unit);
    int channelGetPosition(Channel channel, unsigned* position, unsigned unit);
    int channelSetDelay(Channel channel, int type, unsigned high, unsigned low);
    int channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity);
    int channelSet3DMinMaxDistance(Channel channel, float minDistance, float maxDistance);
    int channelGet3DMinMaxDistance(Channel channel, float* minDistance, float* maxDistance);
    int channelSet3DDopplerLevel(Channel channel, float level);
    int channelGet3DDopplerLevel(Channel channel, float* level);
    int channelSet3DPanLevel(Channel channel, float level);
    int channelSet3DSpread(Channel channel, float degrees);
    // Channels have no orientation: every channel sounds the same in all directions, and a cone
    // narrower than 360 degrees answers kErrUnsupported (out-of-range angles or volume kErrInvalidParam).
    int channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle, float outsideVolume);
    int channelGet3DConeSettings(Channel channel, float* insideAngle, float* outsideAngle, float* outsideVolume);
    int channelSetChannelGroup(Channel channel, ChannelGroup* group);
    int channelGetChannelGroup(Channel channel, ChannelGroup** group);
    int channelSetUserData(Channel channel, void* userData);
    int channelGetUserData(Channel channel, void** userData);
    int channelGetWaveData(Channel channel, float* data, int count, int channelOffset);
    int channelGetSpectrum(Channel channel, float* data, int count, int channelOffset, int window);

    struct Impl;
    Impl* m_Impl;

private:
    friend int System_Create(System**);
    System();
    ~System();
};

class Sound
{
public:
    int release();
    int getFormat(int* type, int* format, int* channels, int* bits);
    int getDefaults(float* frequency, float* volume, float* pan, int* priority);
    int getLength(unsigned* length, unsigned unit);
    int setMode(uint32_t mode);
    int getMode(uint32_t* mode);

protected:
    Sound() {}
    ~Sound() {}
};

class ChannelGroup
{
public:
    int release();
    int addGroup(ChannelGroup* child);
    int setVolume(float volume);
    int getVolume(float* volume);
    int addDSP(DSP* dsp, void* connectionOut);
    int getWaveData(float* data, int count, int channelOffset);
    int getSpectrum(float* data, int count, int channelOffset, int window);
    int getName(char* name, int length);
    // The units on the group, in the order they process its signal.
    int getNumDSPs(int* count);
    int getDSP(int index, DSP** dsp);

protected:
    ChannelGroup() {}
    ~ChannelGroup() {}
};

// A processing unit. addDSP appends it to a group's chain: the units process the group's summed
// input in the order they were added, before the group's volume. A bypassed unit passes its input
// on unchanged. A parameter is clamped to the unit's range; NaN keeps the value it had. Releasing
// a unit detaches it.
class DSP
{
public:
    int release();
    int remove();
    int setBypass(bool bypass);
    int getBypass(bool* bypass);
    int setParameter(int index, float value);
    int getParameter(int index, float* value);
    int getType(int* type);
    // The group the unit is on; null when it is on none.
    int getChannelGroup(ChannelGroup** group);

protected:
    DSP() {}
    ~DSP() {}
};

class Reverb
{
public:
    int release();
    int set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    int get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    int setProperties(const ReverbProperties* properties);
    int getProperties(ReverbProperties* properties);
    int setActive(bool active);
    int getActive(bool* active);

protected:
    Reverb() {}
    ~Reverb() {}
};

// Pull output: mixes frames into the System's output (and returns them interleaved when out is
// given). Only for a System on the pull output.
int PullOutputMix(System* system, unsigned frames, std::vector<float>* out);
// Sets the DSP clock of a System (any output), e.g. near a word boundary.
int SetDSPClock(System* system, uint64_t clock);

// Decoding outside a System: the type, format, channels and rate of an encoded image (kErrFormat
// when no decoder takes it), and the whole image as interleaved floats.
struct DecodedInfo
{
    int type = 0;
    int format = 0;
    int channels = 0;
    int bits = 0;
    int frequency = 0;
    uint64_t frames = 0;
};
int ProbeSound(const void* data, size_t size, DecodedInfo* info);
int DecodeSound(const void* data, size_t size, DecodedInfo* info, std::vector<float>* samples);
// Encodes interleaved floats as a WAV, AIFF, MP3 or Ogg Vorbis image (type kSoundTypeWAV,
// kSoundTypeAIFF, kSoundTypeMPEG or kSoundTypeOGGVorbis); WAV and AIFF are 16-bit PCM.
int EncodeSound(int type, const float* samples, uint64_t frames, int channels, int frequency,
                std::vector<uint8_t>* image);

} // namespace audiokit
