// Fuzz target: the audio kit's decoders as a clip reaches them, through sound creation from
// memory. The first byte picks how the sound is made (a sample decoded into memory, a stream, a
// compressed sample or raw PCM with its format and channel count) and whether it loops; the
// second the suggested type or the raw layout; the rest is the encoded image. A sound that is
// made is asked for its format and lengths, then played, seeked near its end and mixed for a
// fixed number of frames on the pull output. Whatever the input, creation ends with a sound or
// a result code, and decoding keeps memory and time bounded (libFuzzer's -rss_limit_mb and
// -timeout).
//
// Single-threaded, like its callers (libFuzzer and the corpus replay).
#include "External/audiokit/AudioKit.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
audiokit::System* SystemOnce()
{
    static audiokit::System* s_System = nullptr;
    if (s_System)
        return s_System;
    audiokit::OutputConfig config;
    config.pull = true;
    config.sampleRate = 44100;
    audiokit::SetOutputConfig(config);
    if (audiokit::System_Create(&s_System) != audiokit::kOK || s_System->init(8, 0, nullptr) != audiokit::kOK)
        std::abort();
    return s_System;
}

const int kSuggestedTypes[] = {
    audiokit::kSoundTypeUnknown, audiokit::kSoundTypeAIFF,       audiokit::kSoundTypeIT,  audiokit::kSoundTypeMOD,
    audiokit::kSoundTypeMPEG,    audiokit::kSoundTypeOGGVorbis,  audiokit::kSoundTypeS3M, audiokit::kSoundTypeWAV,
    audiokit::kSoundTypeXM,      audiokit::kSoundTypeAudioQueue,
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > (1u << 20))
        return 0;
    audiokit::System* system = SystemOnce();
    const uint8_t how = data[0], layout = data[1];
    audiokit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.length = unsigned(size - 2);
    uint32_t mode = audiokit::kModeOpenMemory | audiokit::kModeSoftware |
                    ((how & 4) ? audiokit::kModeLoopNormal : audiokit::kModeLoopOff) |
                    ((how & 8) ? audiokit::kMode3D : audiokit::kMode2D);
    switch (how & 3)
    {
    case 1:
        mode |= audiokit::kModeCreateStream;
        break;
    case 2:
        mode |= audiokit::kModeCreateCompressedSample;
        break;
    case 3:
        mode |= audiokit::kModeOpenRaw;
        info.numChannels = 1 + (layout & 31);
        info.format = audiokit::kFormatPCM8 + (layout >> 5) % 5;
        info.defaultFrequency = 8000 << (how >> 6);
        break;
    default:
        break;
    }
    if ((how & 3) != 3)
        info.suggestedSoundType = kSuggestedTypes[layout % (sizeof(kSuggestedTypes) / sizeof(kSuggestedTypes[0]))];

    audiokit::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data + 2), mode, &info, &sound) != audiokit::kOK)
    {
        if (sound)
            std::abort();
        return 0;
    }
    int type = 0, format = 0, channels = 0, bits = 0;
    sound->getFormat(&type, &format, &channels, &bits);
    unsigned pcm = 0, ms = 0, bytes = 0;
    sound->getLength(&pcm, audiokit::kTimeUnitPCM);
    sound->getLength(&ms, audiokit::kTimeUnitMS);
    sound->getLength(&bytes, audiokit::kTimeUnitPCMBytes);
    if (channels < 1)
        std::abort();

    audiokit::Channel channel = 0;
    if (system->playSound(audiokit::kChannelFree, sound, false, &channel) == audiokit::kOK)
    {
        audiokit::PullOutputMix(system, 2048, nullptr);
        if (pcm > 100)
            system->channelSetPosition(channel, pcm - 100, audiokit::kTimeUnitPCM);
        audiokit::PullOutputMix(system, 2048, nullptr);
        system->channelSetPosition(channel, 0, audiokit::kTimeUnitPCM);
        audiokit::PullOutputMix(system, 1024, nullptr);
    }
    sound->release();
    return 0;
}
