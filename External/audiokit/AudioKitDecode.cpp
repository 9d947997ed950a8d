// The audio kit's decoders and encoder: libsndfile for WAV, AIFF, MPEG and Ogg Vorbis, libxmp
// for tracker modules (IT, XM, S3M, MOD), each sniffed from the data itself. Any thread; no
// shared state.
#include "External/audiokit/AudioKitInternal.h"

#include <sndfile.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace audiokit
{
namespace
{
// A memory image as libsndfile's virtual file, read-only or growing.
struct MemoryFile
{
    const uint8_t* data = nullptr;
    std::vector<uint8_t>* growing = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile* file = static_cast<MemoryFile*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = file->position + offset;
    else if (whence == SEEK_END)
        target = file->size + offset;
    if (target < 0)
        return -1;
    file->position = target;
    return target;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user)
{
    MemoryFile* file = static_cast<MemoryFile*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, file->size - file->position);
    const sf_count_t n = std::min(count, available);
    const uint8_t* source = file->growing ? file->growing->data() : file->data;
    if (n > 0)
        std::memcpy(buffer, source + file->position, size_t(n));
    file->position += n;
    return n;
}

sf_count_t MemoryWrite(const void* buffer, sf_count_t count, void* user)
{
    MemoryFile* file = static_cast<MemoryFile*>(user);
    if (!file->growing)
        return 0;
    const sf_count_t end = file->position + count;
    if (end > sf_count_t(file->growing->size()))
        file->growing->resize(size_t(end));
    std::memcpy(file->growing->data() + file->position, buffer, size_t(count));
    file->position = end;
    file->size = std::max(file->size, end);
    return count;
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

SF_VIRTUAL_IO s_MemoryIO = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};

void DescribeSndfile(const SF_INFO& sf, DecodedInfo* info)
{
    switch (sf.format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        info->type = kSoundTypeWAV;
        break;
    case SF_FORMAT_AIFF:
        info->type = kSoundTypeAIFF;
        break;
    case SF_FORMAT_OGG:
        info->type = kSoundTypeOGGVorbis;
        break;
    case SF_FORMAT_MPEG:
        info->type = kSoundTypeMPEG;
        break;
    default:
        info->type = kSoundTypeUnknown;
        break;
    }
    switch (sf.format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        info->format = kFormatPCM8;
        info->bits = 8;
        break;
    case SF_FORMAT_PCM_16:
        info->format = kFormatPCM16;
        info->bits = 16;
        break;
    case SF_FORMAT_PCM_24:
        info->format = kFormatPCM24;
        info->bits = 24;
        break;
    case SF_FORMAT_PCM_32:
        info->format = kFormatPCM32;
        info->bits = 32;
        break;
    case SF_FORMAT_FLOAT:
        info->format = kFormatPCMFloat;
        info->bits = 32;
        break;
    default:
        info->format = kFormatCompressed;
        info->bits = 16;
        break;
    }
    info->channels = sf.channels;
    info->frequency = sf.samplerate;
    info->frames = sf.frames > 0 ? uint64_t(sf.frames) : 0;
}

int DecodeSndfile(const void* data, size_t size, DecodedInfo* info, std::vector<float>* samples)
{
    MemoryFile file;
    file.data = static_cast<const uint8_t*>(data);
    file.size = sf_count_t(size);
    SF_INFO sf = {};
    SNDFILE* handle = sf_open_virtual(&s_MemoryIO, SFM_READ, &sf, &file);
    if (!handle)
        return kErrFormat;
    DescribeSndfile(sf, info);
    int result = info->type == kSoundTypeUnknown || sf.channels < 1 || sf.samplerate <= 0 ? kErrFormat : kOK;
    if (result == kOK && samples)
    {
        samples->clear();
        std::vector<float> chunk(size_t(4096) * size_t(sf.channels));
        for (;;)
        {
            const sf_count_t read = sf_readf_float(handle, chunk.data(), 4096);
            if (read <= 0)
                break;
            samples->insert(samples->end(), chunk.begin(), chunk.begin() + read * sf.channels);
        }
        info->frames = samples->size() / size_t(sf.channels);
        // A header that promises more than the data holds is a truncated file.
        if (sf.frames > 0 && uint64_t(sf.frames) > info->frames && info->type != kSoundTypeMPEG)
            result = kErrFileEOF;
    }
    sf_close(handle);
    return result;
}

int TrackerTypeOf(const char* name)
{
    const std::string type(name);
    if (type.find("(XM)") != std::string::npos || type.find("Fast Tracker") != std::string::npos)
        return kSoundTypeXM;
    if (type.find("(IT)") != std::string::npos || type.find("Impulse") != std::string::npos)
        return kSoundTypeIT;
    if (type.find("(S3M)") != std::string::npos || type.find("Scream Tracker 3") != std::string::npos)
        return kSoundTypeS3M;
    return kSoundTypeMOD;
}

int DecodeTracker(const void* data, size_t size, DecodedInfo* info, std::vector<float>* samples)
{
    struct xmp_test_info test;
    if (size > 0x7FFFFFFF || xmp_test_module_from_memory(const_cast<void*>(data), long(size), &test) != 0)
        return kErrFormat;
    info->type = TrackerTypeOf(test.type);
    info->format = kFormatTracker;
    info->bits = 16;
    info->channels = 2;
    info->frequency = 44100;
    if (!samples)
        return kOK;
    xmp_context context = xmp_create_context();
    if (xmp_load_module_from_memory(context, const_cast<void*>(data), long(size)) != 0)
    {
        xmp_free_context(context);
        return kErrFormat;
    }
    int result = kOK;
    if (xmp_start_player(context, info->frequency, 0) != 0)
        result = kErrFormat;
    else
    {
        samples->clear();
        // One pass through the song, at most ten minutes.
        const size_t limit = size_t(info->frequency) * 600 * 2;
        int16_t buffer[4096];
        while (samples->size() < limit && xmp_play_buffer(context, buffer, sizeof(buffer), 1) == 0)
        {
            for (int16_t value : buffer)
                samples->push_back(float(value) / 32768.0f);
        }
        xmp_end_player(context);
        info->frames = samples->size() / 2;
    }
    xmp_release_module(context);
    xmp_free_context(context);
    return result;
}
} // namespace

int DecodeImage(const void* data, size_t size, int suggestedType, DecodedInfo* info, std::vector<float>* samples)
{
    if (!data || size == 0)
        return kErrFormat;
    if (suggestedType == kSoundTypeGCADPCM || suggestedType == kSoundTypeXMA)
        return kErrFormat;
    const int result = DecodeSndfile(data, size, info, samples);
    if (result != kErrFormat)
        return result;
    *info = DecodedInfo();
    return DecodeTracker(data, size, info, samples);
}

int ProbeSound(const void* data, size_t size, DecodedInfo* info)
{
    if (!info)
        return kErrInvalidParam;
    *info = DecodedInfo();
    std::vector<float> samples;
    return DecodeImage(data, size, 0, info, &samples);
}

int DecodeSound(const void* data, size_t size, DecodedInfo* info, std::vector<float>* samples)
{
    if (!info || !samples)
        return kErrInvalidParam;
    *info = DecodedInfo();
    return DecodeImage(data, size, 0, info, samples);
}

int EncodeSound(int type, const float* samples, uint64_t frames, int channels, int frequency,
                std::vector<uint8_t>* image)
{
    if (!image || channels < 1 || channels > 8 || frequency <= 0 || (frames > 0 && !samples))
        return kErrInvalidParam;
    SF_INFO sf = {};
    sf.channels = channels;
    sf.samplerate = frequency;
    switch (type)
    {
    case kSoundTypeWAV:
        sf.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        break;
    case kSoundTypeAIFF:
        sf.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
        break;
    case kSoundTypeMPEG:
        sf.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        break;
    case kSoundTypeOGGVorbis:
        sf.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        break;
    default:
        return kErrFormat;
    }
    image->clear();
    MemoryFile file;
    file.growing = image;
    SNDFILE* handle = sf_open_virtual(&s_MemoryIO, SFM_WRITE, &sf, &file);
    if (!handle)
        return kErrFormat;
    // Full scale stays full scale: no clipping guard rescales the input.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t written = frames ? sf_writef_float(handle, samples, sf_count_t(frames)) : 0;
    sf_close(handle);
    return written == sf_count_t(frames) ? kOK : kErrFileBad;
}

} // namespace audiokit
