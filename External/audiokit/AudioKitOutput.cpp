// The audio kit's outputs: the SDL2 device (mixes on SDL's audio thread), the no-sound output
// (mixes in System::update the time elapsed on its clock, optionally recording to a WAV file) and
// the pull output that tests drive. Also the kit's error texts.
#include "External/audiokit/AudioKitInternal.h"

#include <SDL2/SDL.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace audiokit
{
namespace
{
// Asks SDL first whether audio is already up, because SDL counts each SDL_InitSubSystem call and
// repeated device queries would otherwise add to that count. Returns false if SDL cannot start its
// audio.
bool InitSDLAudio()
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// Open notes the start time and may open the recording, and each Update then mixes the frames that
// came due since the last one. The counters start at zero with the object, and System::init makes
// a new one each time.
class NoSoundOutput : public Output
{
public:
    explicit NoSoundOutput(const OutputConfig& config) : m_Config(config) {}
    ~NoSoundOutput() override { Close(); }

    int Open(System::Impl& system) override
    {
        m_Width = system.outputChannels;
        m_Rate = system.sampleRate;
        m_Start = std::chrono::steady_clock::now();
        if (!m_Config.recordPath.empty())
        {
            SF_INFO info = {};
            info.samplerate = m_Rate;
            info.channels = m_Width;
            // The recording is 32-bit float WAV, so mixed samples go to the file without
            // conversion to integers.
            info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
            m_Record = sf_open(m_Config.recordPath.c_str(), SFM_WRITE, &info);
            if (!m_Record)
                return kErrFileNotFound;
        }
        return kOK;
    }

    void Close() override
    {
        // Clearing the pointer lets Close run twice, since System::close calls it and the
        // destructor calls it again.
        if (m_Record)
        {
            sf_close(m_Record);
            m_Record = nullptr;
        }
    }

    void Update(System::Impl& system) override
    {
        // The frames due: the whole elapsed time on the kit's clock, so rounding never drifts.
        ++m_Updates;
        double seconds;
        // A positive fixedUpdateSeconds replaces the real clock with a count of updates, so a
        // given number of updates asks for the same frames however fast they run.
        if (m_Config.fixedUpdateSeconds > 0)
            seconds = double(m_Updates) * m_Config.fixedUpdateSeconds;
        else
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        // Frames are counted from the start, not per update. At 44100 Hz and 0.016 s per update
        // the totals are 705, 1411 and 2116, so the updates mix 705, 706 and 705 frames. The small
        // term keeps a product just below a whole number from losing a frame.
        const uint64_t due = uint64_t(std::floor(seconds * m_Rate + 1e-6));
        if (due <= m_Mixed)
            return;
        // One update mixes at most four seconds. After a ten second stall at 44100 Hz, 441000
        // frames are due but 176400 are mixed. The total still moves to the full amount, so the
        // rest is dropped and not caught up later.
        const unsigned frames = unsigned(std::min<uint64_t>(due - m_Mixed, uint64_t(m_Rate) * 4));
        m_Mixed = due;
        if (!m_Record)
        {
            // With no recording the mix gets no buffer, but it still runs for the frames due.
            system.Mix(nullptr, frames);
            return;
        }
        m_Buffer.resize(size_t(frames) * size_t(m_Width));
        system.Mix(m_Buffer.data(), frames);
        // libsndfile's writef call counts frames, not single samples, so the width is not
        // multiplied in here as it is for the buffer.
        sf_writef_float(m_Record, m_Buffer.data(), frames);
    }

private:
    OutputConfig m_Config;
    int m_Width = 2;
    int m_Rate = 44100;
    std::chrono::steady_clock::time_point m_Start;
    uint64_t m_Updates = 0;
    uint64_t m_Mixed = 0;
    SNDFILE* m_Record = nullptr;
    std::vector<float> m_Buffer;
};

// Has no clock or device of its own. PullOutputMix finds it by its type and asks for each block.
class PullOutput : public Output
{
public:
    int Open(System::Impl&) override { return kOK; }
};

class SDLOutput : public Output
{
public:
    ~SDLOutput() override { Close(); }

    int Open(System::Impl& system) override
    {
        if (!InitSDLAudio())
            return kErrOutputInit;
        SDL_AudioSpec want = {}, have = {};
        want.freq = system.sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = Uint8(system.outputChannels);
        // SDL takes the block size as 16 bits. System::setDSPBufferSize accepts up to 16384
        // frames, and the device is asked for at most 8192.
        want.samples = Uint16(std::min(system.blockFrames, 8192u));
        want.callback = &SDLOutput::Callback;
        want.userdata = &system;
        // Only the frequency may differ from what was asked. SDL converts format and channel count
        // itself, so the callback can rely on floats at outputChannels wide.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (m_Device == 0)
            return kErrOutputInit;
        // Takes over the rate the device really runs at. SDL opens a device paused, so this is in
        // place before the next line lets the callback start.
        system.sampleRate = have.freq;
        SDL_PauseAudioDevice(m_Device, 0);
        return kOK;
    }

    void Close() override
    {
        if (m_Device)
        {
            SDL_CloseAudioDevice(m_Device);
            m_Device = 0;
        }
    }

private:
    static void Callback(void* userData, Uint8* stream, int length)
    {
        System::Impl* system = static_cast<System::Impl*>(userData);
        // The length is in bytes: 8192 bytes of stereo float are 8192 / (4 * 2) = 1024 frames.
        const unsigned frames = unsigned(length) / (sizeof(float) * unsigned(system->outputChannels));
        system->Mix(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID m_Device = 0;
};
} // namespace

std::unique_ptr<Output> MakeNoSoundOutput(const OutputConfig& config)
{
    return std::unique_ptr<Output>(new NoSoundOutput(config));
}

std::unique_ptr<Output> MakePullOutput()
{
    return std::unique_ptr<Output>(new PullOutput());
}

std::unique_ptr<Output> MakeSDLOutput()
{
    return std::unique_ptr<Output>(new SDLOutput());
}

int GetSDLDeviceCount()
{
    if (!InitSDLAudio())
        return 0;
    // SDL returns -1 when it cannot list the devices. That becomes 0, which makes System::init
    // fall back to the no-sound output under autodetect.
    const int count = SDL_GetNumAudioDevices(0);
    return count > 0 ? count : 0;
}

int GetSDLDeviceSpeakerMode()
{
    SDL_AudioSpec device = {};
    // Reads the first playback device. Any failure gives stereo, as does a channel count without a
    // case below, such as 3 or 7.
    if (!InitSDLAudio() || SDL_GetAudioDeviceSpec(0, 0, &device) != 0)
        return kSpeakerStereo;
    switch (device.channels)
    {
    case 1:
        return kSpeakerMono;
    case 4:
        return kSpeakerQuad;
    case 5:
        return kSpeakerSurround;
    case 6:
        return kSpeaker5Point1;
    case 8:
        return kSpeaker7Point1;
    default:
        return kSpeakerStereo;
    }
}

int PullOutputMix(System* system, unsigned frames, std::vector<float>* out)
{
    if (!system || !system->m_Impl->initialized || !system->m_Impl->output)
        return kErrInitialization;
    // Other outputs mix on their own schedule, so a pull from outside is refused for them.
    if (!dynamic_cast<PullOutput*>(system->m_Impl->output.get()))
        return kErrUnsupported;
    float* target = nullptr;
    // Without a vector the mix still runs but hands back no samples. With one, 512 frames at six
    // channels give 3072 interleaved floats, and the old contents are replaced.
    if (out)
    {
        out->assign(size_t(frames) * size_t(system->m_Impl->outputChannels), 0.0f);
        target = out->data();
    }
    system->m_Impl->Mix(target, frames);
    return kOK;
}

const char* GetErrorString(int result)
{
    switch (result)
    {
    case kOK:
        return "No errors. ";
    case kErrChannelAlloc:
        return "No free channel to play the sound on. ";
    case kErrFileBad:
        return "Error reading the file or data. ";
    case kErrFileCouldNotSeek:
        return "Could not seek to the given position in the file. ";
    case kErrFileEOF:
        return "Reached the end of the file or data unexpectedly. ";
    case kErrFileNotFound:
        return "File not found. ";
    case kErrFormat:
        return "Unsupported or unrecognised audio format. ";
    case kErrInitialization:
        return "The audio system has not been initialised. ";
    case kErrInitialized:
        return "Cannot do this after the audio system was initialised. ";
    case kErrInvalidHandle:
        return "An invalid handle was used (the object was released or the channel has ended). ";
    case kErrInvalidParam:
        return "An invalid parameter was passed. ";
    case kErrMemory:
        return "Not enough memory. ";
    case kErrNotReady:
        return "The data is not ready yet. ";
    case kErrOutputInit:
        return "The output device could not be opened. ";
    case kErrUnsupported:
        return "This call is not supported by the output. ";
    default:
        break;
    }
    if (result >= 1 && result <= 97)
    {
        // One text per remaining code, made once.
        static char s_Texts[98][64];
        // The first call that gets here fills the table, and C++ makes other threads wait until
        // this static is set. The pointers returned stay valid for the life of the program. Rows
        // are indexed by the code itself, so row 0 stays unused.
        static bool s_Made = [] {
            for (int code = 1; code <= 97; ++code)
                std::snprintf(s_Texts[code], sizeof(s_Texts[code]), "The audio kit reported error %d. ", code);
            return true;
        }();
        (void)s_Made;
        return s_Texts[result];
    }
    // Reached by negative codes and those above 97 that have no case of their own.
    return "Unknown error.";
}

} // namespace audiokit
