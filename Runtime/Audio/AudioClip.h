// AudioClip: the sound asset. It holds the encoded bytes of one audio file (or where to find them:
// a section of a resource file, or a download), makes the kit sound from them through the
// AudioManager and hands out paused kit channels for sources to play it on. Streamed clips keep a
// pool of stream instances, one per concurrent play.
//
// Threads: main thread; LoadSound also runs on the loading thread (AfterLoadOnLoaderThread),
// where the kit and the manager's error record are locked. The four file callbacks run inside the
// kit's sound creation and touch the download only under its partial-data lock.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"

#include "External/audiokit/AudioKit.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class BinaryReadTransfer;
class WWW;

class AudioClip : public NamedObject
{
    ORVIK_DECLARE_OBJECT(AudioClip, NamedObject)

    int m_Format;      // the kit's sample format of the data
    int m_Type;        // the kit's sound type of the data (the load method depends on it)
    bool m_3D;         // channels in 3D
    bool m_UseHardware; // streams: a fresh stream per play; then aligned to 4
    int m_Stream;      // 0 decompress into memory, 1 keep compressed or stream from memory, 2 stream from file
    std::vector<uint8_t> m_AudioData; // the whole encoded file; then aligned to 4
    ORVIK_DECLARE_TRANSFER(AudioClip) // version 3

public:
    AudioClip(BaseAllocator* allocator, ObjectCreationMode mode);

    // Mode 2 (loaded on the loading thread, which made the sound already) does nothing.
    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadOnLoaderThread() override;

    // (Re)creates the kit sound; false when none could be made.
    bool LoadSound();
    // A paused channel playing the clip, or 0.
    audiokit::Channel CreateChannel();
    bool IsReadyToPlay();
    void ReleaseSound();
    // After the sound system restarted: samples that dropped their bytes re-read them first.
    void Reload();
    // Attaches a download as the clip's stream; false (logged) when its extension cannot stream.
    bool InitStream(WWW* download);

    float GetLength() const;
    unsigned GetSamples() const;
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool Is3D() const { return m_3D; }
    int GetLoadState() const { return m_LoadState; }
    uint32_t GetMode() const;
    audiokit::CreateSoundExInfo FillCreateSoundInfo() const;

    // Data set-up, for the data build, downloads and tests.
    void SetAudioData(const uint8_t* data, size_t size) { m_AudioData.assign(data, data + size); }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetFormatAndType(int format, int type)
    {
        m_Format = format;
        m_Type = type;
    }
    int GetFormat() const { return m_Format; }
    int GetType() const { return m_Type; }
    void Set3D(bool is3D) { m_3D = is3D; }
    void SetUseHardware(bool useHardware) { m_UseHardware = useHardware; }
    void SetStreamMode(int stream) { m_Stream = stream; }
    int GetStreamMode() const { return m_Stream; }
    // Where a clip streamed from a resource file finds its bytes.
    void SetResourceSection(const std::string& path, uint32_t offset, uint32_t size);
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    uint32_t GetResourceOffset() const { return m_ResourceOffset; }
    uint32_t GetResourceSize() const { return m_ResourceSize; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }

protected:
    ~AudioClip() override;

private:
    // A clip streamed from a file whose reader offers a streaming resource image reads where its
    // bytes lie there instead of the bytes; false (nothing read) without such an image. A section
    // outside the file is logged and left empty.
    bool ReadResourceSection(BinaryReadTransfer& reader);
    audiokit::Sound* CreateClipSound();
    // A new kit sound from the resource file or the memory image.
    audiokit::Sound* CreateSoundFromData();
    audiokit::Channel GetStreamInstanceChannel();

    int m_Frequency;
    int m_Channels;
    int m_BitsPerSample;
    audiokit::Sound* m_Sound;
    std::vector<std::pair<audiokit::Sound*, audiokit::Channel>> m_StreamInstances;
    std::string m_ResourcePath;
    uint32_t m_ResourceOffset;
    uint32_t m_ResourceSize;
    WWW* m_DownloadStream;
    bool m_IsExternalStream;
    int m_LoadState; // 3 made or failed, 0 a sound exists
};

// The kit sound type a download's (lower-case) extension streams as, or 0.
int GetSoundTypeFromExtension(const std::string& extension);

// The kit's file callbacks over a download.
int AudioClipFileOpen(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
int AudioClipFileClose(void* handle, void* userData);
int AudioClipFileRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
int AudioClipFileSeek(void* handle, unsigned position, void* userData);
