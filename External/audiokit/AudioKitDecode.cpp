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
    // Set only for reading. The bytes belong to someone else and must outlive this struct.
    const uint8_t* data = nullptr;
    // Set only for writing, and its presence is what permits MemoryWrite. The vector belongs to
    // the caller.
    std::vector<uint8_t>* growing = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}

// Moving past the end is allowed: a read there returns nothing, and a write there grows the file.
// Only a target before the start is refused, leaving the position as it was.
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
    // The position may be past the end, which would make the difference negative; at position 120
    // of 100 bytes this gives 0 rather than -20.
    const sf_count_t available = std::max<sf_count_t>(0, file->size - file->position);
    const sf_count_t n = std::min(count, available);
    // The vector's address is fetched on each call because a write may have moved its storage.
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
    // A write may land inside what is already there, as when libsndfile goes back to fill in a
    // header. The vector grows only if the write ends past its end, and the size never shrinks.
    const sf_count_t end = file->position + count;
    // The resize fills with zeros, so a gap left by seeking past the end reads as zeros.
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

// The order is the one libsndfile's struct lays down: length, seek, read, write, tell. One table
// serves both directions, as the MemoryFile passed along with it decides whether writing works.
SF_VIRTUAL_IO s_MemoryIO = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};

// The container and the sample encoding are looked up separately, since the same encoding can
// occur in several containers.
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
    // OpenSndfile refuses this type, which gives the tracker loader a chance at the data.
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
        // Lossy and other packed encodings have no sample width of their own, so 16 bits are
        // reported.
        info->format = kFormatCompressed;
        info->bits = 16;
        break;
    }
    info->channels = sf.channels;
    info->frequency = sf.samplerate;
    // An unknown length becomes 0, which callers treat as no promise about the length.
    info->frames = sf.frames > 0 ? uint64_t(sf.frames) : 0;
}

// libsndfile over an image in memory.
class SndfileDecoder : public StreamDecoder
{
public:
    // Frames decoded before a seek's target in lossy formats, whose first frames after a jump
    // lack the overlap of the block before them.
    static constexpr uint64_t kSeekPreroll = 8192;

    explicit SndfileDecoder(const SharedImage& image) : m_Image(image)
    {
        // A bare pointer into the image. m_Image holds a share of it, so the bytes last as long as
        // the decoder.
        m_File.data = image->data();
        m_File.size = sf_count_t(image->size());
    }
    ~SndfileDecoder() override
    {
        if (m_Handle)
            sf_close(m_Handle);
    }
    bool Open(SF_INFO& sf)
    {
        // libsndfile keeps the address of m_File, so the decoder must stay in one place while
        // open; its users hold it by pointer.
        m_Handle = sf_open_virtual(&s_MemoryIO, SFM_READ, &sf, &m_File);
        const int subtype = sf.format & SF_FORMAT_SUBMASK;
        // Read after opening, because it is the open call that fills in the format.
        m_Lossy = subtype == SF_FORMAT_VORBIS || subtype == SF_FORMAT_OPUS || (sf.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
        m_Channels = sf.channels;
        return m_Handle != nullptr;
    }
    uint64_t Read(float* out, uint64_t frames) override
    {
        // Counts are in frames, so `out` must hold frames x channels floats.
        const sf_count_t read = sf_readf_float(m_Handle, out, sf_count_t(frames));
        return read > 0 ? uint64_t(read) : 0;
    }
    bool Seek(uint64_t frame) override
    {
        // For a lossy format, a seek to frame 10000 goes to 1808, then decodes and drops 8192
        // frames. A seek to 3000 starts from 0 and drops 3000. Lossless formats jump straight to
        // the frame.
        const uint64_t preroll = m_Lossy ? std::min(frame, kSeekPreroll) : 0;
        if (sf_seek(m_Handle, sf_count_t(frame - preroll), SEEK_SET) != sf_count_t(frame - preroll))
            return false;
        std::vector<float> skipped(size_t(preroll) * size_t(m_Channels));
        // After a short preroll the decoder would not stand at the target, so it counts as a
        // failed seek.
        return preroll == 0 || Read(skipped.data(), preroll) == preroll;
    }

private:
    SharedImage m_Image;
    MemoryFile m_File;
    SNDFILE* m_Handle = nullptr;
    bool m_Lossy = false;
    int m_Channels = 1;
};

// Works on libxmp's descriptive format name, which varies with the module, so it searches for
// parts of it. Whatever matches none of them is reported as MOD.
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

// libxmp renders a module once through, in blocks of kBlockFrames stereo frames at 44100 Hz, up
// to kMaxTrackerSeconds. Seeking back starts the player again and renders up to the frame.
class TrackerDecoder : public StreamDecoder
{
public:
    static constexpr int kFrequency = 44100;
    static constexpr unsigned kBlockFrames = 2048;

    explicit TrackerDecoder(const SharedImage& image) : m_Image(image) {}
    // Undone in the reverse order of Open, and only as far as Open got: the player, then the
    // module, then the context.
    ~TrackerDecoder() override
    {
        if (m_Started)
            xmp_end_player(m_Context);
        if (m_Loaded)
            xmp_release_module(m_Context);
        if (m_Context)
            xmp_free_context(m_Context);
    }
    bool Open()
    {
        m_Context = xmp_create_context();
        m_Loaded = xmp_load_module_from_memory(m_Context, const_cast<uint8_t*>(m_Image->data()),
                                               long(m_Image->size())) == 0;
        // The player is started here because GetEstimatedFrames and Read both depend on it.
        return m_Loaded && Start();
    }
    // The length of one pass, as the player reckons it.
    uint64_t GetEstimatedFrames()
    {
        xmp_frame_info frame;
        xmp_get_frame_info(m_Context, &frame);
        // The total time is in milliseconds: 90500 ms gives 90500 x 44100 / 1000 = 3991050 frames.
        // A negative time is raised to 0 first, since it would turn into a huge unsigned number.
        const uint64_t frames = uint64_t(std::max(frame.total_time, 0)) * kFrequency / 1000u;
        return std::min(frames, kMaxTrackerSeconds * kFrequency);
    }
    uint64_t Read(float* out, uint64_t frames) override
    {
        uint64_t done = 0;
        while (done < frames)
        {
            // A new block is rendered only when the held one is used up. Reading 3000 frames from
            // the start takes all 2048 of the first block and 952 of the second, and the next read
            // goes on from there.
            if (m_Offset == m_Held && !RenderBlock())
                break;
            const uint64_t n = std::min<uint64_t>(frames - done, m_Held - m_Offset);
            // Each frame is two samples. Dividing by 32768 maps -32768 to exactly -1.
            for (uint64_t i = 0; i < n * 2; ++i)
                out[done * 2 + i] = float(m_Block[m_Offset * 2 + i]) / 32768.0f;
            m_Offset += unsigned(n);
            done += n;
        }
        m_Position += done;
        return done;
    }
    bool Seek(uint64_t frame) override
    {
        // The player is only run forward here, so an earlier frame means starting over. Seeking to
        // the current frame does nothing.
        if (frame < m_Position)
        {
            xmp_end_player(m_Context);
            // Cleared before the restart, so that the destructor does not end the player a second
            // time if Start fails.
            m_Started = false;
            if (!Start())
                return false;
        }
        float scratch[kBlockFrames * 2];
        while (m_Position < frame)
        {
            // No frames means the module ended, or reached the time limit, before the wanted
            // frame.
            if (Read(scratch, std::min<uint64_t>(frame - m_Position, kBlockFrames)) == 0)
                return false;
        }
        return true;
    }

private:
    bool Start()
    {
        // Format 0 asks libxmp for signed 16-bit stereo, which is the layout m_Block and Read rely
        // on.
        m_Started = xmp_start_player(m_Context, kFrequency, 0) == 0;
        m_Position = 0;
        m_Rendered = 0;
        // Equal counts mark the block as empty, so the next Read renders a new one instead of
        // using samples from before the restart.
        m_Held = m_Offset = 0;
        return m_Started;
    }
    bool RenderBlock()
    {
        // The limit is tested first, so a module that never ends still stops. The last argument
        // makes libxmp report the end when the module comes round to repeat.
        if (m_Rendered >= kMaxTrackerSeconds * kFrequency ||
            xmp_play_buffer(m_Context, m_Block, int(sizeof(m_Block)), 1) != 0)
            return false;
        m_Rendered += kBlockFrames;
        m_Held = kBlockFrames;
        m_Offset = 0;
        return true;
    }

    SharedImage m_Image;
    xmp_context m_Context = nullptr;
    bool m_Loaded = false;
    bool m_Started = false;
    int16_t m_Block[kBlockFrames * 2];
    unsigned m_Held = 0, m_Offset = 0; // frames in the block and frames of it taken
    uint64_t m_Rendered = 0;            // frames rendered since the start
    uint64_t m_Position = 0;            // frames read since the start
};

// Raw PCM in one of the kit's sample formats.
class RawDecoder : public StreamDecoder
{
public:
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames, and 2
    // bytes are ignored. OpenRaw has made sure that neither divisor is zero.
    RawDecoder(const SharedImage& image, int format, int channels, int bytesPer)
        : m_Image(image), m_Format(format), m_Channels(channels), m_BytesPer(bytesPer),
          m_Frames(image->size() / size_t(bytesPer) / size_t(channels))
    {
    }
    uint64_t GetFrames() const { return m_Frames; }
    uint64_t Read(float* out, uint64_t frames) override
    {
        // The position never passes m_Frames, so this unsigned subtraction cannot wrap; Seek keeps
        // to that rule too.
        const uint64_t n = std::min(frames, m_Frames - m_Position);
        const uint8_t* p = m_Image->data() + m_Position * uint64_t(m_Channels) * uint64_t(m_BytesPer);
        for (uint64_t i = 0; i < n * uint64_t(m_Channels); ++i, p += m_BytesPer)
            out[i] = Convert(p);
        m_Position += n;
        return n;
    }
    bool Seek(uint64_t frame) override
    {
        // A seek to the very end is accepted, and the next Read then returns 0.
        if (frame > m_Frames)
            return false;
        m_Position = frame;
        return true;
    }

private:
    float Convert(const uint8_t* p) const
    {
        switch (m_Format)
        {
        case kFormatPCM8:
            // 8-bit raw samples are taken as signed, so the byte 0x80 is -1 and 0 is silence.
            return float(int8_t(p[0])) / 128.0f;
        case kFormatPCM16:
            // Multi-byte samples are put together low byte first, whatever the machine's own
            // order: the bytes 00 40 give 16384, or 0.5.
            return float(int16_t(uint16_t(p[0] | (p[1] << 8)))) / 32768.0f;
        case kFormatPCM24:
            // The three bytes go into the top of a 32-bit value so that the shift back down
            // carries the sign: 00 00 80 becomes -8388608, or -1.
            return float(int32_t(uint32_t(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24)) >> 8) / 8388608.0f;
        case kFormatPCM32:
            return float(int32_t(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24))) / 2147483648.0f;
        default:
        {
            float value;
            // Float samples are passed on unscaled. They are copied rather than read through a
            // cast pointer because the data may not be aligned for a float.
            std::memcpy(&value, p, 4);
            return value;
        }
        }
    }

    SharedImage m_Image;
    int m_Format, m_Channels, m_BytesPer;
    uint64_t m_Frames;
    uint64_t m_Position = 0;
};

// The caller's decoder is set only on success, but `info` may already be filled in when the format
// is refused; OpenDecoder clears it before its next attempt.
int OpenSndfile(const SharedImage& image, DecodedInfo* info, std::unique_ptr<StreamDecoder>* decoder)
{
    std::unique_ptr<SndfileDecoder> made(new SndfileDecoder(image));
    // libsndfile expects the format field to be zero when opening for reading, so that it finds
    // the format by itself.
    SF_INFO sf = {};
    if (!made->Open(sf))
        return kErrFormat;
    DescribeSndfile(sf, info);
    if (info->type == kSoundTypeUnknown || sf.channels < 1 || sf.samplerate <= 0)
        return kErrFormat;
    *decoder = std::move(made);
    return kOK;
}

int OpenTracker(const SharedImage& image, DecodedInfo* info, std::unique_ptr<StreamDecoder>* decoder)
{
    struct xmp_test_info test;
    // libxmp takes the size as a long, which has 32 bits on some platforms; a larger image would
    // turn into a negative size.
    if (image->size() > 0x7FFFFFFF ||
        xmp_test_module_from_memory(const_cast<uint8_t*>(image->data()), long(image->size()), &test) != 0)
        return kErrFormat;
    info->type = TrackerTypeOf(test.type);
    info->format = kFormatTracker;
    info->bits = 16;
    // This describes what libxmp renders, not the number of channels in the module.
    info->channels = 2;
    info->frequency = TrackerDecoder::kFrequency;
    std::unique_ptr<TrackerDecoder> made(new TrackerDecoder(image));
    if (!made->Open())
        return kErrFormat;
    // Only an estimate, and available only because Open has started the player. Length checks
    // elsewhere make an exception for trackers for this reason.
    info->frames = made->GetEstimatedFrames();
    *decoder = std::move(made);
    return kOK;
}

int OpenRaw(const DecodeSource& source, DecodedInfo* info, std::unique_ptr<StreamDecoder>* decoder)
{
    int bytesPer = 0;
    switch (source.rawFormat)
    {
    case kFormatPCM8:
        bytesPer = 1;
        break;
    case kFormatPCM16:
        bytesPer = 2;
        break;
    case kFormatPCM24:
        bytesPer = 3;
        break;
    case kFormatPCM32:
    case kFormatPCMFloat:
        bytesPer = 4;
        break;
    default:
        return kErrFormat;
    }
    // Raw data has no header to check against, so the caller's description is tested here before
    // the decoder divides by it.
    if (source.rawChannels < 1 || source.rawChannels > kMaxSoundChannels || source.rawFrequency <= 0)
        return kErrFormat;
    std::unique_ptr<RawDecoder> made(
        new RawDecoder(source.image, source.rawFormat, source.rawChannels, bytesPer));
    info->type = kSoundTypeRaw;
    info->format = source.rawFormat;
    info->channels = source.rawChannels;
    info->bits = bytesPer * 8;
    info->frequency = source.rawFrequency;
    info->frames = made->GetFrames();
    *decoder = std::move(made);
    return kOK;
}
} // namespace

int OpenDecoder(const DecodeSource& source, DecodedInfo* info, std::unique_ptr<StreamDecoder>* decoder)
{
    *info = DecodedInfo();
    // A missing or empty image is refused here, so the openers below can use the image without
    // testing it.
    if (!source.image || source.image->empty())
        return kErrFormat;
    int result;
    if (source.raw)
        result = OpenRaw(source, info, decoder);
    else if (source.suggestedType == kSoundTypeGCADPCM || source.suggestedType == kSoundTypeXMA)
        result = kErrFormat;
    else
    {
        // The tracker loader is tried only after libsndfile has refused the data, so libsndfile
        // wins if both would accept it.
        result = OpenSndfile(source.image, info, decoder);
        if (result == kErrFormat)
        {
            *info = DecodedInfo();
            result = OpenTracker(source.image, info, decoder);
        }
    }
    // Wider sounds are refused before anything is decoded: 64 channels of silence decode to
    // gigabytes from a few kilobytes.
    if (result == kOK && (info->channels < 1 || info->channels > kMaxSoundChannels))
    {
        // Dropped so that a caller never receives both an error and a usable decoder.
        decoder->reset();
        return kErrFormat;
    }
    return result;
}

// Reads until the decoder yields nothing, so the result has the real length whatever the header
// said. When the limit is passed, the samples gathered so far stay in the vector and the caller
// has to discard them.
int DecodeAll(StreamDecoder& decoder, int channels, uint64_t maxSamples, std::vector<float>* samples)
{
    samples->clear();
    const uint64_t chunkFrames = 4096;
    std::vector<float> chunk(size_t(chunkFrames) * size_t(channels));
    for (;;)
    {
        const uint64_t read = decoder.Read(chunk.data(), chunkFrames);
        if (read == 0)
            return kOK;
        // Tested before the chunk is added, so the vector never holds more than the limit.
        if (samples->size() + read * uint64_t(channels) > maxSamples)
            return kErrMemory;
        samples->insert(samples->end(), chunk.begin(), chunk.begin() + ptrdiff_t(read * uint64_t(channels)));
    }
}

int DecodeSoundData(const DecodeSource& source, uint64_t maxSamples, DecodedInfo* info, std::vector<float>* samples,
                    bool* streamed)
{
    std::unique_ptr<StreamDecoder> decoder;
    const int opened = OpenDecoder(source, info, &decoder);
    if (opened != kOK)
        return opened;
    *streamed = false;
    samples->clear();
    const uint64_t promised = info->frames;
    const uint64_t channels = uint64_t(info->channels);
    // Dividing the limit avoids the overflow that multiplying a huge promised length by the
    // channels could cause. The limit is passed to DecodeAll too, because a header may promise
    // less than the data holds, or nothing.
    if (promised <= maxSamples / channels && DecodeAll(*decoder, info->channels, maxSamples, samples) == kOK)
    {
        // From here on the counted length replaces the promised one.
        info->frames = samples->size() / channels;
        if (info->frames == 0)
            return kErrFormat;
        // A header that promises more than the data holds is a truncated file.
        if (promised > info->frames && info->type != kSoundTypeMPEG && info->format != kFormatTracker &&
            info->type != kSoundTypeRaw)
            return kErrFileEOF;
        return kOK;
    }
    // Too long to hold decoded: the channels decode it as they play, for the length its header names.
    std::vector<float>().swap(*samples);
    // A streamed sound relies on the header for its length, so one without a length cannot be
    // streamed.
    if (promised == 0)
        return kErrFormat;
    *streamed = true;
    return kOK;
}

// Returns a pointer to the frame's samples, refilling the window from that frame if it lies
// outside. The pointer holds only until the next refill. Null means that the frame is past the end
// or could not be reached.
const float* StreamWindow::Frame(uint64_t index)
{
    // One unsigned test covers both ends. With first at 1000 and count at 500, index 999 wraps to
    // a huge number and 1500 gives 500, so both miss.
    if (index - first < count)
        return &samples[size_t(index - first) * size_t(channels)];
    samples.resize(size_t(kStreamWindowFrames) * size_t(channels));
    // The cursor is the frame the decoder will deliver next. Playing straight on finds it equal to
    // the index, so no seek is made.
    if (!decoder || (index != cursor && !decoder->Seek(index)))
    {
        // No decoder yet, or one that cannot seek there: a fresh one, read up to the frame.
        DecodedInfo info;
        // Emptied first, so that a failure below does not leave the window claiming samples that
        // the skipping has overwritten.
        count = 0;
        cursor = 0;
        // The window's size and indexing depend on the channel count, so a decoder with a
        // different count cannot be used.
        if (OpenDecoder(source, &info, &decoder) != kOK || info.channels != channels)
        {
            decoder.reset();
            return nullptr;
        }
        while (cursor < index)
        {
            // Skipped frames are decoded into the window's own buffer, which the refill below
            // overwrites, so no second buffer is needed.
            const uint64_t skipped = decoder->Read(samples.data(), std::min<uint64_t>(index - cursor, kStreamWindowFrames));
            if (skipped == 0)
                return nullptr;
            cursor += skipped;
        }
    }
    first = index;
    count = decoder->Read(samples.data(), kStreamWindowFrames);
    cursor = first + count;
    // A count of 0 also leaves the window empty, so the next call tries the decoder again.
    return count ? samples.data() : nullptr;
}

namespace
{
int DecodeImage(const void* data, size_t size, int suggestedType, DecodedInfo* info, std::vector<float>* samples)
{
    if (!data || size == 0)
        return kErrFormat;
    DecodeSource source;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The bytes are copied, so the decoder does not depend on how long the caller keeps the data.
    source.image = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
    source.suggestedType = suggestedType;
    std::unique_ptr<StreamDecoder> decoder;
    const int opened = OpenDecoder(source, info, &decoder);
    if (opened != kOK)
        return opened;
    const uint64_t promised = info->frames;
    // With no limit on the samples, DecodeAll has no failure to report, so its result is not
    // looked at.
    DecodeAll(*decoder, info->channels, UINT64_MAX, samples);
    info->frames = samples->size() / size_t(info->channels);
    // MPEG and tracker lengths can be estimates, so falling short of them does not show that data
    // is missing.
    if (promised > info->frames && info->type != kSoundTypeMPEG && info->format != kFormatTracker)
        return kErrFileEOF;
    return kOK;
}

} // namespace

// Decodes the whole sound and throws the samples away. It costs as much as DecodeSound, but gives
// the real length and notices a truncated file.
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
    // Zero frames are allowed even without a samples pointer; they produce a file with no audio in
    // it.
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
    // libsndfile writes straight into the caller's vector, which may therefore hold a partial file
    // if encoding fails.
    file.growing = image;
    SNDFILE* handle = sf_open_virtual(&s_MemoryIO, SFM_WRITE, &sf, &file);
    if (!handle)
        return kErrFormat;
    // Full scale stays full scale: no clipping guard rescales the input.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t written = frames ? sf_writef_float(handle, samples, sf_count_t(frames)) : 0;
    // Closing writes out what libsndfile still holds and completes the header, so the image is
    // finished only after this call.
    sf_close(handle);
    // Fewer frames written than asked for is reported as a bad file.
    return written == sf_count_t(frames) ? kOK : kErrFileBad;
}

} // namespace audiokit
