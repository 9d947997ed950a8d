// AudioClip: load modes, dropped and kept bytes, the stream-instance pool, download streams and
// the kit's file callbacks over a download.
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Misc/WWW.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// A download held in memory: `received` bytes of `data` have arrived, progress as given.
class ClipTestDownload : public WWW
{
public:
    ClipTestDownload(const std::string& url, std::vector<uint8_t> data, size_t received, float progress)
        : m_Url(url), m_Data(std::move(data)), m_Received(received), m_Progress(progress)
    {
    }
    void Retain() override { ++m_References; }
    void Release() override { --m_References; }
    const uint8_t* GetData() override { return m_Data.data(); }
    const uint8_t* GetPartialData() override { return m_Data.data(); }
    size_t GetSize() override { return m_Received; }
    size_t GetPartialSize() override { return m_Received; }
    float GetETA() override { return 0; }
    void LockPartialData() override { ++m_Locks; }
    void UnlockPartialData() override { --m_Locks; }
    void Cancel() override {}
    bool IsDone() override { return m_Progress == 1.0f; }
    float GetProgress() override { return m_Progress; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return nullptr; }
    const std::string& GetUrl() override { return m_Url; }
    bool HasDownloaded() override { return IsDone(); }
    bool WaitForWebStream() override { return true; }
    int GetType() override { return 0; }

    std::string m_Url;
    std::vector<uint8_t> m_Data;
    size_t m_Received;
    float m_Progress;
    int m_References = 0;
    int m_Locks = 0;
};

class AudioClipTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Scope.Start(); }
    AudioClip* NewClip()
    {
        AudioClip* clip =
            static_cast<AudioClip*>(CreateObjectFromClassId(kClassIDAudioClip, 0, nullptr, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return clip;
    }
    void TearDown() override
    {
        for (AudioClip* clip : m_Clips)
            DestroyEngineObject(clip);
    }
    AudioTestScope m_Scope;
    std::vector<AudioClip*> m_Clips;
};

TEST_F(AudioClipTest, ModesFollowDimensionLoadMethodAndType)
{
    struct
    {
        bool is3D;
        int stream;
        int type;
        bool resource;
        uint32_t mode;
    } cases[] = {{false, 1, audiokit::kSoundTypeOGGVorbis, false, 0x40088CA},
                 {false, 1, audiokit::kSoundTypeMPEG, false, 0x4008A4A},
                 {false, 0, audiokit::kSoundTypeOGGVorbis, false, 0x400884A},
                 {true, 2, audiokit::kSoundTypeWAV, true, 0x40080D2}};
    for (const auto& c : cases)
    {
        AudioClip* clip = NewClip();
        clip->Set3D(c.is3D);
        clip->SetStreamMode(c.stream);
        clip->SetFormatAndType(0, c.type);
        if (c.resource)
            clip->SetResourceSection("sharedassets0.resource", 4096, 1000);
        EXPECT_EQ(c.mode, clip->GetMode()) << c.type;
        if (c.resource)
        {
            const audiokit::CreateSoundExInfo info = clip->FillCreateSoundInfo();
            EXPECT_EQ(4096u, info.fileOffset);
            EXPECT_EQ(1000u, info.length);
            EXPECT_EQ(int(sizeof(audiokit::CreateSoundExInfo)), info.cbsize);
        }
    }
}

TEST_F(AudioClipTest, ASampleDropsItsBytesAndAMemoryStreamKeepsThem)
{
    AudioClip* sample = m_Scope.MakeClip(1.5, 440, 0.5, false, 0);
    EXPECT_TRUE(sample->GetAudioData().empty());
    EXPECT_FLOAT_EQ(1.5f, sample->GetLength());
    EXPECT_EQ(66150u, sample->GetSamples());
    EXPECT_EQ(44100, sample->GetFrequency());
    EXPECT_EQ(1, sample->GetChannelCount());
    EXPECT_EQ(16, sample->GetBitsPerSample());

    AudioClip* stream = m_Scope.MakeClip(1.0, 440, 0.5, false, 1, audiokit::kSoundTypeOGGVorbis);
    EXPECT_FALSE(stream->GetAudioData().empty());
    EXPECT_EQ(1u, stream->GetStreamInstanceCount());
}

TEST_F(AudioClipTest, AStreamPlayedTwiceAtOnceOpensASecondInstanceAndReusesIdleOnes)
{
    AudioClip* stream = m_Scope.MakeClip(0.01, 440, 0.5, false, 1, audiokit::kSoundTypeOGGVorbis);
    AudioSource& a = m_Scope.MakeSource(stream);
    AudioSource& b = m_Scope.MakeSource(stream);
    a.Play();
    b.Play();
    EXPECT_EQ(2u, stream->GetStreamInstanceCount());
    m_Scope.Manager().Update();
    m_Scope.Pull(2048); // both end
    a.Stop();
    a.Play();
    EXPECT_EQ(2u, stream->GetStreamInstanceCount());
}

TEST_F(AudioClipTest, AClipWithoutDataHasNoSoundAndReadsZero)
{
    AudioClip* clip = NewClip();
    EXPECT_FALSE(clip->LoadSound());
    EXPECT_EQ(3, clip->GetLoadState());
    EXPECT_FLOAT_EQ(0.0f, clip->GetLength());
    EXPECT_EQ(0u, clip->GetSamples());
    EXPECT_EQ(0, clip->GetFrequency());
    EXPECT_EQ(0u, clip->CreateChannel());
}

TEST_F(AudioClipTest, UndecodableDataCreatesNoSound)
{
    AudioClip* clip = NewClip();
    const uint8_t junk[100] = {7};
    clip->SetAudioData(junk, sizeof(junk));
    EXPECT_FALSE(clip->LoadSound());
    EXPECT_EQ(audiokit::kErrFormat, m_Scope.Manager().GetLastError());
}

TEST_F(AudioClipTest, DownloadsStreamByTheirExtension)
{
    LogCapture log;
    struct
    {
        const char* url;
        int type;
        const char* message;
    } cases[] = {{"http://a.b/Song.MP3", audiokit::kSoundTypeMPEG, nullptr},
                 {"http://a.b/song.ogg", 0, "Streaming of 'ogg' on this platform is not supported"},
                 {"http://a.b/c", 0, "Streaming of '' on this platform is not supported"},
                 {"http://a.b.c/d/e", 0, "Streaming of '' on this platform is not supported"}};
    for (const auto& c : cases)
    {
        ClipTestDownload download(c.url, {}, 0, 0.5f);
        AudioClip* clip = NewClip();
        EXPECT_EQ(c.type != 0, clip->InitStream(&download)) << c.url;
        EXPECT_EQ(c.type, clip->GetType()) << c.url;
        const std::vector<std::string> lines = log.Take();
        if (c.message)
        {
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ(c.message, lines[0]);
            EXPECT_EQ(0, download.m_References);
        }
        else
        {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(1, download.m_References);
            EXPECT_FALSE(clip->IsReadyToPlay()); // still downloading
            DestroyEngineObject(clip);
            m_Clips.pop_back();
        }
    }
}

TEST_F(AudioClipTest, AFinishedDownloadBecomesPlayableOnTheFirstQuery)
{
    std::vector<float> tone(4410, 0.5f);
    std::vector<uint8_t> image;
    ASSERT_EQ(audiokit::kOK, audiokit::EncodeSound(audiokit::kSoundTypeWAV, tone.data(), 4410, 1, 44100, &image));
    ClipTestDownload download("http://a.b/beep.wav", image, image.size() / 2, 0.5f);
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitStream(&download));
    EXPECT_FALSE(clip->IsReadyToPlay());
    download.m_Received = image.size();
    download.m_Progress = 1.0f;
    EXPECT_TRUE(clip->IsReadyToPlay());
    EXPECT_EQ(4410u, clip->GetSamples());
    EXPECT_EQ(0, download.m_Locks);
    DestroyEngineObject(clip);
    m_Clips.pop_back();
    EXPECT_EQ(0, download.m_References);
}

TEST_F(AudioClipTest, FileCallbacksReadSeekAndReportShortReads)
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    ClipTestDownload download("http://a.b/x.wav", bytes, 50, 0.5f);
    unsigned size = 0;
    void* handle = nullptr;
    void* record = nullptr;
    ASSERT_EQ(audiokit::kOK, AudioClipFileOpen(reinterpret_cast<const char*>(static_cast<WWW*>(&download)), 0,
                                               &size, &handle, &record));
    EXPECT_EQ(100u, size); // received bytes scaled by the progress
    uint8_t buffer[64];
    unsigned read = 0;
    EXPECT_EQ(audiokit::kOK, AudioClipFileRead(handle, buffer, 40, &read, record));
    EXPECT_EQ(40u, read);
    EXPECT_EQ(audiokit::kErrFileEOF, AudioClipFileRead(handle, buffer, 40, &read, record));
    EXPECT_EQ(10u, read);
    EXPECT_EQ(49, buffer[9]);
    EXPECT_EQ(audiokit::kOK, AudioClipFileSeek(handle, 100, record));
    EXPECT_EQ(audiokit::kErrNotReady, AudioClipFileRead(handle, buffer, 1, &read, record));
    EXPECT_EQ(audiokit::kErrFileCouldNotSeek, AudioClipFileSeek(handle, 101, record));
    EXPECT_EQ(audiokit::kErrInvalidParam, AudioClipFileSeek(nullptr, 0, record));
    EXPECT_EQ(audiokit::kOK, AudioClipFileClose(handle, record));
    EXPECT_EQ(0, download.m_Locks);

    ClipTestDownload empty("http://a.b/x.wav", {}, 0, 0.0f);
    EXPECT_EQ(audiokit::kErrNotReady,
              AudioClipFileOpen(reinterpret_cast<const char*>(static_cast<WWW*>(&empty)), 0, &size, &handle, &record));
    EXPECT_EQ(audiokit::kErrInvalidParam, AudioClipFileOpen(nullptr, 0, &size, &handle, &record));
}
} // namespace
