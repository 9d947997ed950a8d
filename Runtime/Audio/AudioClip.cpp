// AudioClip: transfer, sound creation, the stream-instance pool, downloads and the kit's file
// callbacks over them. Threads as in the header.
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

// Turns encoded bytes, a section of a resource file or a download into a kit sound and hands out
// paused channels playing it. Transfer fills the data fields, LoadSound builds the sound through
// CreateClipSound, and CreateChannel plays that sound, a fresh hardware stream or an instance from
// the pool. The pool owns the software streams, while m_Sound points at the one used last. A
// download reaches the kit through the file callbacks, which receive the WWW pointer in place of a
// file name.
ORVIK_IMPLEMENT_CLASS(AudioClip);

namespace
{
const TransferMetaFlags kFlags = kMetaFlagReadOnly;

// What an opened download looks like to the kit.
struct AudioClipFileHandle
{
    // Borrowed: the record neither retains nor releases the download.
    WWW* download;
    unsigned position;
    // Estimated once, at open. Seeks are checked against it; reads go by the bytes received so
    // far.
    unsigned size;
};
} // namespace

template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Format, "m_Format", kFlags);
    transfer.Transfer(m_Type, "m_Type", kFlags);
    transfer.Transfer(m_3D, "m_3D", kFlags);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kFlags);
    transfer.Align();
    TransferAsInt(transfer, m_Stream, "m_Stream", kFlags);
    // A binary read alone can meet a section instead of the bytes; other transfers, writing
    // included, use the inline array. m_Stream must have been read by now, since it decides which
    // of the two follows.
    if constexpr (std::is_same<TransferFunction, BinaryReadTransfer>::value)
    {
        if (m_Stream == 2 && ReadResourceSection(transfer))
            return; // "ri_size" and "ri_offset" stand in for the bytes, with no alignment after them
        // Inline bytes replace a section left from an earlier read: a non-empty path would win
        // over them in GetMode and CreateSoundFromData.
        SetResourceSection(std::string(), 0, 0);
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}
ORVIK_IMPLEMENT_TRANSFER(AudioClip);

AudioClip::AudioClip(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Format(0), m_Type(0), m_3D(true), m_UseHardware(false), m_Stream(0), m_Frequency(0),
      m_Channels(0), m_BitsPerSample(0), m_Sound(nullptr), m_ResourceOffset(0), m_ResourceSize(0),
      m_DownloadStream(nullptr), m_IsExternalStream(false), m_LoadState(3)
{
}

// The sound goes before the download, because a stream made from the download reads its bytes
// through the callbacks. The Release gives back the reference taken in InitStream.
AudioClip::~AudioClip()
{
    ReleaseSound();
    if (m_DownloadStream)
        m_DownloadStream->Release();
}

void AudioClip::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // AfterLoadOnLoaderThread has made the sound already. A second LoadSound would release it and,
    // for a sample whose bytes are gone, find nothing to rebuild it from.
    if (mode & kAfterLoadOnLoadingThread)
        return;
    LoadSound();
}

void AudioClip::AfterLoadOnLoaderThread()
{
    LoadSound();
}

bool AudioClip::ReadResourceSection(BinaryReadTransfer& reader)
{
    reader.SetActiveResourceImage(kStreamingResourceImage);
    // False sends Transfer on to the inline array, so nothing may be read from the stream before
    // this test.
    if (!reader.HasActiveResourceImage())
        return false;
    uint32_t size = 0, offset = 0;
    reader.TransferBasicData(size);
    reader.TransferBasicData(offset);
    StreamingInfo info;
    reader.GetStreamedData(offset, size, info);
    reader.SetActiveResourceImage(-1);
    // Old bytes and the old section go before the new one is checked, so a rejected section leaves
    // the clip empty instead of holding stale data. The swap frees the capacity as well.
    std::vector<uint8_t>().swap(m_AudioData);
    SetResourceSection(std::string(), 0, 0);
    // Offsets and sizes are outside input: a section must lie inside the file it names.
    const uint64_t end = uint64_t(offset) + uint64_t(size);
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 ends at 0x100000010 and is
    // refused, where 32 bits would wrap to 0x10 and could pass.
    if (reader.IsOutOfBounds() || size == 0 || end > uint64_t(GetFileLength(info.m_Path)))
    {
        ErrorString("The audio clip '" + std::string(GetName()) + "' names bytes " + std::to_string(offset) + " to " +
                    std::to_string(end) + " of '" + info.m_Path + "', which holds no such section");
        // True even on failure: size and offset are already consumed, and Transfer must not look
        // for an array after them.
        return true;
    }
    SetResourceSection(info.m_Path, offset, size);
    return true;
}

void AudioClip::SetResourceSection(const std::string& path, uint32_t offset, uint32_t size)
{
    m_ResourcePath = path;
    m_ResourceOffset = offset;
    m_ResourceSize = size;
}

uint32_t AudioClip::GetMode() const
{
    uint32_t mode = audiokit::kMode3DCustomRolloff | audiokit::kModeMPEGSearch | audiokit::kModeSoftware |
                    audiokit::kModeLoopNormal | (m_3D ? audiokit::kMode3D : audiokit::kMode2D);
    // A section is streamed from its file whatever m_Stream says. Without the memory flag the kit
    // takes the name it is given as a path.
    if (!m_ResourcePath.empty())
        return mode | audiokit::kModeCreateStream;
    mode |= audiokit::kModeOpenMemory;
    // With 1, the types listed stay compressed in memory and others, Ogg Vorbis for example,
    // become memory streams. Other values add neither flag and the clip is decoded to a sample;
    // that includes 2 when the bytes came inline.
    if (m_Stream == 1)
    {
        switch (m_Type)
        {
        case audiokit::kSoundTypeXMA:
        case audiokit::kSoundTypeMPEG:
        case audiokit::kSoundTypeGCADPCM:
        case audiokit::kSoundTypeWAV:
        case audiokit::kSoundTypeAIFF:
        case audiokit::kSoundTypeIT:
        case audiokit::kSoundTypeXM:
        case audiokit::kSoundTypeS3M:
        case audiokit::kSoundTypeMOD:
            mode |= audiokit::kModeCreateCompressedSample;
            break;
        default:
            mode |= audiokit::kModeCreateStream;
            break;
        }
    }
    return mode;
}

// Describes the encoded data; length counts its bytes, not its playing time. Channels and
// frequency are 0 until LoadSound has read them from a first sound, and later creations pass the
// values found there.
audiokit::CreateSoundExInfo AudioClip::FillCreateSoundInfo() const
{
    audiokit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.length = !m_ResourcePath.empty() ? m_ResourceSize : unsigned(m_AudioData.size());
    info.fileOffset = !m_ResourcePath.empty() ? m_ResourceOffset : 0;
    info.numChannels = m_Channels;
    info.defaultFrequency = m_Frequency;
    info.format = m_Format;
    info.suggestedSoundType = m_Type;
    return info;
}

// The caller owns the result. Null means no manager, no bytes or a refusal by the kit. A failed
// section is logged here, while a failed memory image leaves its error with the manager.
audiokit::Sound* AudioClip::CreateSoundFromData()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return nullptr;
    const audiokit::CreateSoundExInfo info = FillCreateSoundInfo();
    if (!m_ResourcePath.empty())
    {
        audiokit::Sound* sound = manager->CreateSound(m_ResourcePath.c_str(), info, GetMode(), m_UseHardware);
        if (!sound)
            ErrorString("The audio clip '" + std::string(GetName()) + "' could not be streamed from '" +
                        m_ResourcePath + "': " + manager->GetLastErrorString());
        return sound;
    }
    if (m_AudioData.empty())
        return nullptr;
    // In memory mode the name argument is the address of the bytes, and info.length says how many
    // there are.
    return manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, GetMode(), m_UseHardware);
}

// Uses the download once it is complete, otherwise the clip's own data. Making a sample,
// compressed or decoded, empties m_AudioData, so a further call for it yields null until Reload
// has brought the bytes back.
audiokit::Sound* AudioClip::CreateClipSound()
{
    if (m_IsExternalStream)
    {
        if (!m_DownloadStream)
            return m_Sound;
        // A download without a length reports progress 0 to its end: a finished one is complete
        // whatever its headers said.
        if (m_DownloadStream->GetProgress() != 1.0f && !m_DownloadStream->IsDone())
            return nullptr; // not ready yet
        AudioManager* manager = GetAudioManagerPtr();
        return manager ? manager->CreateWWWStreamSound(m_DownloadStream, m_3D, m_Type, m_Format, m_Frequency, m_Channels)
                       : nullptr;
    }
    audiokit::Sound* sound = CreateSoundFromData();
    // A sample holds its decoded copy: the encoded bytes go (streams keep them for more instances).
    if (sound && m_ResourcePath.empty() && !(GetMode() & audiokit::kModeCreateStream))
        std::vector<uint8_t>().swap(m_AudioData);
    return sound;
}

bool AudioClip::LoadSound()
{
    // Comes first so that the pool is empty when the new first instance enters it, and so that the
    // old sound isn't lost when m_Sound is overwritten.
    ReleaseSound();
    m_Sound = CreateClipSound();
    if (!m_Sound)
        return false;
    m_LoadState = 0;
    const bool stream = (GetMode() & audiokit::kModeCreateStream) != 0 || m_IsExternalStream;
    // Channel 0 marks an instance that has not been played; GetStreamInstanceChannel starts it on
    // the first request.
    if (stream && !m_UseHardware)
        m_StreamInstances.push_back(std::make_pair(m_Sound, audiokit::Channel(0)));
    float frequency = 0;
    m_Sound->getFormat(nullptr, nullptr, &m_Channels, &m_BitsPerSample);
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = int(frequency);
    // A hardware stream is opened here just to learn its format, as CreateChannel opens a new one
    // for each play. The result is still true with m_Sound null, so GetLength gives 0 until the
    // first play.
    if (m_UseHardware && stream)
    {
        m_Sound->release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReleaseSound()
{
    // GetStreamInstanceChannel points m_Sound at a pooled sound, so with a pool the release goes
    // through the entries alone; doing both would release one sound twice.
    if (m_StreamInstances.empty())
    {
        if (m_Sound)
            m_Sound->release();
    }
    else
    {
        audiokit::System* system = GetAudioManagerPtr() ? GetAudioManagerPtr()->GetSoundSystem() : nullptr;
        for (std::pair<audiokit::Sound*, audiokit::Channel>& instance : m_StreamInstances)
        {
            // The channel stops before its sound is released. Without a sound system there is
            // nothing to stop, but the release still takes place.
            if (instance.second && system)
                system->channelStop(instance.second);
            if (instance.first)
                instance.first->release();
        }
        m_StreamInstances.clear();
    }
    m_Sound = nullptr;
}

void AudioClip::Reload()
{
    // All three sources are empty for a sample that gave up its bytes in CreateClipSound. Memory
    // streams, sections and downloads still have theirs and can be loaded at once.
    if (m_AudioData.empty() && m_ResourcePath.empty() && !m_IsExternalStream)
        GetPersistentManager().ReloadFromDisk(this);
    LoadSound();
}

audiokit::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager || !manager->GetSoundSystem())
        return 0;
    audiokit::Channel channel = 0;
    const bool stream = (GetMode() & audiokit::kModeCreateStream) != 0 || m_IsExternalStream;
    // The flag starts the channel paused, so the caller can set it up before it is heard. Samples
    // share m_Sound between plays and need no pool.
    if (!stream)
        channel = manager->PlayOnFreeChannel(m_Sound, true);
    else if (m_UseHardware)
    {
        // Releasing the previous hardware stream ends its playback.
        if (m_Sound)
            m_Sound->release();
        m_Sound = m_IsExternalStream ? CreateClipSound() : CreateSoundFromData();
        channel = manager->PlayOnFreeChannel(m_Sound, true);
    }
    else
        channel = GetStreamInstanceChannel();
    // Set3D changes the field and not an existing sound, so the dimension is applied to the
    // channel at each play.
    if (channel)
        manager->GetSoundSystem()->channelSetMode(channel, m_3D ? audiokit::kMode3D : audiokit::kMode2D);
    return channel;
}

// Takes the first instance that is free and opens another when all are busy. An instance serves
// one play at a time, so the pool grows to the largest number of plays that overlapped.
audiokit::Channel AudioClip::GetStreamInstanceChannel()
{
    AudioManager& manager = GetAudioManager();
    audiokit::System* system = manager.GetSoundSystem();
    for (std::pair<audiokit::Sound*, audiokit::Channel>& instance : m_StreamInstances)
    {
        // m_Sound follows the instance being tried, so after a return GetLength and GetSamples ask
        // the one handed out.
        m_Sound = instance.first;
        if (!instance.second)
        {
            system->playSound(audiokit::kChannelFree, instance.first, true, &instance.second);
            return instance.second;
        }
        bool playing = false, paused = false;
        system->channelIsPlaying(instance.second, &playing);
        if (system->channelGetPaused(instance.second, &paused) == audiokit::kOK)
        {
            // A paused channel counts as busy, since its source may resume it. One that is neither
            // playing nor paused is handed out as it stands.
            if (!playing && !paused)
                return instance.second;
            continue; // busy
        }
        // The handle ended: play the instance again on it.
        system->playSound(audiokit::kChannelReuse, instance.first, true, &instance.second);
        return instance.second;
    }
    audiokit::Sound* sound = m_IsExternalStream ? CreateClipSound() : CreateSoundFromData();
    if (!sound)
        return 0;
    m_Sound = sound;
    const audiokit::Channel channel = manager.PlayOnFreeChannel(sound, true);
    if (channel)
        m_StreamInstances.push_back(std::make_pair(sound, channel));
    else
        sound->release();
    return channel;
}

bool AudioClip::IsReadyToPlay()
{
    // A clip without a download counts as ready even if it has no sound. State 0 keeps a loaded
    // download from being built again at every query.
    if (!m_DownloadStream || m_LoadState == 0)
        return true;
    // The query does the loading itself: CreateClipSound gives null until the download is
    // complete, so callers simply ask again.
    if (!LoadSound())
    {
        m_LoadState = 3;
        return false;
    }
    m_LoadState = 0;
    return true;
}

bool AudioClip::InitStream(WWW* download)
{
    m_DownloadStream = download;
    if (!download)
        return true;
    const std::string& url = download->GetUrl();
    const size_t dot = url.rfind('.');
    const size_t slash = url.rfind('/');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        extension = url.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    m_Type = GetSoundTypeFromExtension(extension);
    if (m_Type == 0)
    {
        LogAtSite(kLogSiteStreamingUnsupported, "Streaming of '" + extension + "' on this platform is not supported",
                  kLogModeError);
        // No reference has been taken yet. Leaving the pointer set would make the destructor
        // release one the clip never held.
        m_DownloadStream = nullptr;
        return false;
    }
    download->Retain();
    m_IsExternalStream = true;
    // The result is ignored because a download still under way makes no sound; IsReadyToPlay tries
    // again.
    LoadSound();
    return true;
}

float AudioClip::GetLength() const
{
    if (!m_Sound)
        return 0.0f;
    unsigned length = 0;
    m_Sound->getLength(&length, audiokit::kTimeUnitMS);
    // The division is in floating point to keep the fraction: 1500 ms gives 1.5, not 1.
    return float(length / 1000.0);
}

unsigned AudioClip::GetSamples() const
{
    if (!m_Sound)
        return 0;
    unsigned samples = 0;
    m_Sound->getLength(&samples, audiokit::kTimeUnitPCM);
    return samples;
}

// Matches exactly, so the caller lowers the case first. An extension not listed, "ogg" for one,
// gives 0 and InitStream refuses it.
int GetSoundTypeFromExtension(const std::string& extension)
{
    if (extension == "mp2" || extension == "mp3")
        return audiokit::kSoundTypeMPEG;
    if (extension == "wav")
        return audiokit::kSoundTypeWAV;
    if (extension == "it")
        return audiokit::kSoundTypeIT;
    if (extension == "xm")
        return audiokit::kSoundTypeXM;
    if (extension == "s3m")
        return audiokit::kSoundTypeS3M;
    if (extension == "mod")
        return audiokit::kSoundTypeMOD;
    return 0;
}

int AudioClipFileOpen(const char* name, int, unsigned* fileSize, void** handle, void** userData)
{
    // The pointer must have been a WWW* before it was cast to a name; this cast adjusts nothing,
    // so a derived pointer could end up wrong.
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (!download)
        return audiokit::kErrInvalidParam;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    // With no bytes there is nothing to estimate a size from, so the kit is told to come back
    // later.
    if (received == 0)
    {
        download->UnlockPartialData();
        return audiokit::kErrNotReady;
    }
    const float progress = download->GetProgress();
    // The full size is scaled up from the progress: 50 bytes at 0.5 give 100. At progress 0, as
    // with an unannounced length, the bytes received so far are taken as the size.
    const double size = progress > 0 ? (1.0 / double(progress)) * double(received) : double(received);
    AudioClipFileHandle* record = new AudioClipFileHandle{download, 0, unsigned(size)};
    if (fileSize)
        *fileSize = record->size;
    *userData = record;
    *handle = download;
    download->UnlockPartialData();
    return audiokit::kOK;
}

int AudioClipFileClose(void* handle, void* userData)
{
    if (!handle)
        return audiokit::kErrInvalidParam;
    // Frees the record made at open. The download stays untouched, as opening took no reference to
    // it.
    delete static_cast<AudioClipFileHandle*>(userData);
    return audiokit::kOK;
}

int AudioClipFileRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData)
{
    AudioClipFileHandle* record = static_cast<AudioClipFileHandle*>(userData);
    if (!handle || !record)
        return audiokit::kErrInvalidParam;
    WWW* download = record->download;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    // A seek may have gone past what has arrived. Standing exactly at the end passes this test and
    // gives a read of 0 bytes with end of file.
    if (received < record->position)
    {
        download->UnlockPartialData();
        return audiokit::kErrNotReady;
    }
    const unsigned n = unsigned(std::min<size_t>(received - record->position, sizeBytes));
    if (n > 0)
        std::memcpy(buffer, download->GetPartialData() + record->position, n);
    if (bytesRead)
        *bytesRead = n;
    record->position += n;
    download->UnlockPartialData();
    // A short read reports end of file even while the download goes on: with 50 bytes received,
    // two reads of 40 give 40, then 10 with the error.
    return n < sizeBytes ? audiokit::kErrFileEOF : audiokit::kOK;
}

int AudioClipFileSeek(void* handle, unsigned position, void* userData)
{
    AudioClipFileHandle* record = static_cast<AudioClipFileHandle*>(userData);
    if (!handle || !record)
        return audiokit::kErrInvalidParam;
    // The end itself is a valid position: with size 100, 100 succeeds and 101 fails. Bytes not yet
    // received don't matter here; the next read reports them as not ready.
    if (position > record->size)
        return audiokit::kErrFileCouldNotSeek;
    record->position = position;
    return audiokit::kOK;
}
