// The audio kit's sounds: reading an encoded image (from memory, through the caller's file
// callbacks or from a file), decoding it or taking raw samples, and the Sound calls. Any thread;
// every call takes the DSP lock, except while reading and decoding, which touch no shared state.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace audiokit
{
namespace
{
// Reads a whole sound through the caller's file callbacks.
int ReadThroughCallbacks(const char* name, const CreateSoundExInfo& info, std::vector<uint8_t>* bytes)
{
    unsigned fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    // If the open fails there is no handle to close, so its result goes straight back. After it
    // succeeds, each way out closes the handle when a close callback is given.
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
        // The bytes are kept before the result is looked at, because the last read may deliver
        // data and report end of file together. A 40000 byte file arrives as 16384, 16384 and 7232
        // bytes. The count is clamped to the chunk, so a callback that reports too much cannot
        // make the insert run past the buffer.
        bytes->insert(bytes->end(), chunk, chunk + std::min<unsigned>(read, sizeof(chunk)));
        if (result != kOK || read == 0)
            break;
    }
    if (info.fileClose)
        info.fileClose(handle, userData);
    // End of file is the normal way for the loop to stop, so it counts as success. Other errors
    // are passed on, and the bytes read so far stay in the vector.
    return result == kErrFileEOF || result == kOK ? kOK : result;
}

int ReadFileSection(const char* path, unsigned offset, unsigned length, std::vector<uint8_t>* bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kErrFileNotFound;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 when the size cannot be found. An offset equal to the size is accepted and
    // yields no bytes.
    if (size < 0 || std::streamoff(offset) > size)
        return kErrFileCouldNotSeek;
    const std::streamoff available = size - std::streamoff(offset);
    // A length of 0 means up to the end of the file, and a longer one is cut to what is there.
    // With 1000 bytes, offset 900 and length 500, 100 bytes are read.
    const std::streamoff wanted = length ? std::min<std::streamoff>(length, available) : available;
    bytes->resize(size_t(wanted));
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(bytes->data()), wanted);
    // A read that comes up short sets the stream's fail state, so a partly filled buffer is
    // reported as an error.
    return file ? kOK : kErrFileBad;
}
} // namespace

// Gathers the encoded bytes, decodes them, and only then builds the SoundImpl and adds it to the
// system's list. Each failure returns before that object exists, so there is nothing to undo and
// the caller's pointer stays null.
int System::createSound(const char* nameOrData, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound)
{
    if (!sound)
        return kErrInvalidParam;
    *sound = nullptr;
    if (!m_Impl->initialized)
        return kErrInitialization;
    // Comes after the pointer and initialization checks, so a call they refuse does not use up the
    // injected failure.
    if (const int injected = TakeInjectedFailure(kInjectCreateSound))
        return injected;
    // The size field must match this build's structure exactly, which is checked before any other
    // field is read.
    if (exinfo && exinfo->cbsize != int(sizeof(CreateSoundExInfo)))
        return kErrInvalidParam;
    // Starting from zeroes lets the rest of the method read the fields without asking whether the
    // caller passed a structure.
    CreateSoundExInfo info = {};
    if (exinfo)
        info = *exinfo;
    // These two types are refused by the hint alone, before any bytes are read.
    if (info.suggestedSoundType == kSoundTypeGCADPCM || info.suggestedSoundType == kSoundTypeXMA)
        return kErrFormat;

    // The encoded image: from memory, through the file callbacks, or from a file.
    std::vector<uint8_t> owned;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (mode & kModeOpenMemory)
    {
        // In memory mode the pointer is data, not a name, and has no end marker, so the length is
        // required.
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
    // Memory given by the caller is copied, so the caller may free it once this returns. Bytes
    // read here are moved in without a second copy. The image is shared and constant from then on.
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
    // Decoding can succeed and still yield nothing playable, and such a sound is refused here.
    if (decoded.frames == 0 || decoded.channels < 1)
        return kErrFormat;

    SoundImpl* made = new SoundImpl();
    made->owner = m_Impl;
    made->samples = std::move(samples);
    // A streamed sound keeps its source, including the encoded image, for as long as the sound
    // lives. Otherwise the source goes away when this method returns.
    if (streamed)
        made->stream.reset(new DecodeSource(std::move(source)));
    made->channels = decoded.channels;
    made->frames = decoded.frames;
    made->frequency = decoded.frequency;
    // An audio queue hint is reported back as the sound's type in place of the one the decoder
    // found.
    made->type = info.suggestedSoundType == kSoundTypeAudioQueue ? kSoundTypeAudioQueue : decoded.type;
    made->format = decoded.format;
    made->bits = decoded.bits;
    made->mode = mode;
    // Fills in what the caller left open, so a mode of 0 becomes 2D with looping off.
    if (!(made->mode & (kMode2D | kMode3D)))
        made->mode |= kMode2D;
    if (!(made->mode & (kModeLoopOff | kModeLoopNormal)))
        made->mode |= kModeLoopOff;
    // Until now only this thread knew the sound. Once it is in the list, the system owns it and
    // System::close deletes it if release has not.
    DSPGuard lock(m_Impl->dspLock);
    m_Impl->sounds.push_back(made);
    *sound = made;
    return kOK;
}

// Deletes the sound, so the caller's pointer is dead afterwards. The same holds after
// System::close, which deletes the listed sounds itself.
int Sound::release()
{
    SoundImpl* impl = static_cast<SoundImpl*>(this);
    System::Impl* system = impl->owner;
    DSPGuard lock(system->dspLock);
    // Releasing a sound ends every channel that plays it.
    for (ChannelSlot& slot : system->channels)
    {
        // Slots hold a bare pointer to the sound, so they are freed before the delete. The lock
        // covers both steps, and a mix cannot come in between.
        if (slot.active && slot.sound == impl)
            system->FreeSlot(slot);
    }
    system->sounds.erase(std::remove(system->sounds.begin(), system->sounds.end(), impl), system->sounds.end());
    delete impl;
    return kOK;
}

// Each result is optional, so a caller passes null for the values it does not need.
int Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    const SoundImpl* impl = static_cast<const SoundImpl*>(this);
    DSPGuard lock(impl->owner->dspLock);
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
    DSPGuard lock(impl->owner->dspLock);
    if (frequency)
        *frequency = float(impl->frequency);
    // Only the frequency belongs to the sound. Volume, pan and priority are the same fixed values
    // for every sound.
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
    DSPGuard lock(impl->owner->dspLock);
    switch (unit)
    {
    case kTimeUnitPCM:
        *length = unsigned(impl->frames);
        return kOK;
    // Multiplying before dividing keeps lengths below a second: 22050 frames at 44100 Hz give 500
    // ms. A sound without a frequency reports 0 and avoids dividing by zero.
    case kTimeUnitMS:
        *length = impl->frequency > 0 ? unsigned(impl->frames * 1000u / uint64_t(impl->frequency)) : 0;
        return kOK;
    // A depth below 8 bits counts as one byte per sample. 1000 stereo frames at 16 bits give 4000
    // bytes.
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
    // The loop flags and the 2D/3D flags are replaced separately, and a group missing from the
    // argument keeps its value. Passing only kModeLoopNormal to a 2D sound with looping off leaves
    // it 2D and makes it loop. Other bits in the argument are ignored.
    if (mode & (kModeLoopOff | kModeLoopNormal))
        impl->mode = (impl->mode & ~uint32_t(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    // If both are passed, 3D wins, so the stored mode holds exactly one of the two.
    if (mode & (kMode2D | kMode3D))
        impl->mode = (impl->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & kMode3D ? kMode3D : kMode2D);
    return kOK;
}

int Sound::getMode(uint32_t* mode)
{
    return GetLockedField(*static_cast<const SoundImpl*>(this), &SoundImpl::mode, mode);
}

} // namespace audiokit
