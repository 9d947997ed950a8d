// AudioClip: load modes, dropped and kept bytes, the stream-instance pool, download streams and
// the kit's file callbacks over a download.
#include "PlatformDependent/Linux/CurlWWW.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/Deadline.h"
#include "tests/HttpTestServer.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A download held in memory: `received` bytes of `data` have arrived, progress as given.
class ClipTestDownload : public WWW
{
public:
    // Received count and progress are set separately, so a test can describe a download that is
    // half done, finished or still without a byte.
    ClipTestDownload(const std::string& url, std::vector<uint8_t> data, size_t received, float progress)
        : m_Url(url), m_Data(std::move(data)), m_Received(received), m_Progress(progress)
    {
    }
    // Counting is all it does: the object lives on a test's stack, so a count of 0 must not delete
    // it. The tests read the count to see who holds a reference.
    void Retain() override { ++m_References; }
    void Release() override { --m_References; }
    const uint8_t* GetData() override { return m_Data.data(); }
    // Returns the whole data whatever has been received, so the reader has to limit itself by
    // GetPartialSize.
    const uint8_t* GetPartialData() override { return m_Data.data(); }
    size_t GetSize() override { return m_Received; }
    size_t GetPartialSize() override { return m_Received; }
    float GetETA() override { return 0; }
    // Lock and unlock cancel out, so a count other than 0 after a test shows a path that returned
    // without unlocking.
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
    // The fixture owns the clip and destroys it in TearDown. A test that destroys one earlier must
    // also take it off m_Clips, or it would be destroyed twice.
    AudioClip* NewClip()
    {
        AudioClip* clip =
            static_cast<AudioClip*>(CreateObjectFromClassId(kClassIDAudioClip, 0, nullptr, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return clip;
    }
    // Runs before the members are destroyed, so the clips release their sounds while m_Scope still
    // exists.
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
    // The rows differ by the flags their case adds. Against the decoded third row, the first has
    // 0x80 more for a stream and the second 0x200 for a compressed sample. The fourth has the
    // stream bit too, trades the 2D bit for the 3D one and lacks the memory flag, since a section
    // is opened by path.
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
            // The clip holds no bytes, so a length of 1000 can come from the section alone.
            const audiokit::CreateSoundExInfo info = clip->FillCreateSoundInfo();
            EXPECT_EQ(4096u, info.fileOffset);
            EXPECT_EQ(1000u, info.length);
            EXPECT_EQ(int(sizeof(audiokit::CreateSoundExInfo)), info.cbsize);
        }
    }
}

TEST_F(AudioClipTest, ASampleDropsItsBytesAndAMemoryStreamKeepsThem)
{
    // Stream mode 0 decodes to a sample: 1.5 s at 44100 Hz make the 66150 samples expected below,
    // and the encoded bytes are gone once the sound exists.
    AudioClip* sample = m_Scope.MakeClip(1.5, 440, 0.5, false, 0);
    EXPECT_TRUE(sample->GetAudioData().empty());
    EXPECT_FLOAT_EQ(1.5f, sample->GetLength());
    EXPECT_EQ(66150u, sample->GetSamples());
    EXPECT_EQ(44100, sample->GetFrequency());
    EXPECT_EQ(1, sample->GetChannelCount());
    EXPECT_EQ(16, sample->GetBitsPerSample());

    // The type matters: Ogg Vorbis in mode 1 becomes a memory stream, whereas MPEG would be a
    // compressed sample and drop its bytes.
    AudioClip* stream = m_Scope.MakeClip(1.0, 440, 0.5, false, 1, audiokit::kSoundTypeOGGVorbis);
    EXPECT_FALSE(stream->GetAudioData().empty());
    // LoadSound puts the first instance into the pool itself, before anything has played.
    EXPECT_EQ(1u, stream->GetStreamInstanceCount());
}

TEST_F(AudioClipTest, AStreamPlayedTwiceAtOnceOpensASecondInstanceAndReusesIdleOnes)
{
    // Very short, so that the pull below runs past the end of both plays.
    AudioClip* stream = m_Scope.MakeClip(0.01, 440, 0.5, false, 1, audiokit::kSoundTypeOGGVorbis);
    AudioSource& a = m_Scope.MakeSource(stream);
    AudioSource& b = m_Scope.MakeSource(stream);
    a.Play();
    b.Play();
    // The first source takes the instance LoadSound made; the second finds it busy and has another
    // opened.
    EXPECT_EQ(2u, stream->GetStreamInstanceCount());
    m_Scope.Manager().Update();
    m_Scope.Pull(2048); // both end
    a.Stop();
    a.Play();
    // The count stays at 2 because an instance that has ended is taken again before a third is
    // considered.
    EXPECT_EQ(2u, stream->GetStreamInstanceCount());
}

TEST_F(AudioClipTest, AClipWithoutDataHasNoSoundAndReadsZero)
{
    AudioClip* clip = NewClip();
    EXPECT_FALSE(clip->LoadSound());
    // The state the constructor set; a failed LoadSound doesn't change it.
    EXPECT_EQ(3, clip->GetLoadState());
    EXPECT_FLOAT_EQ(0.0f, clip->GetLength());
    EXPECT_EQ(0u, clip->GetSamples());
    EXPECT_EQ(0, clip->GetFrequency());
    // m_Sound is null and the clip isn't a stream, so the null goes to PlayOnFreeChannel, which
    // has to answer with channel 0.
    EXPECT_EQ(0u, clip->CreateChannel());
}

TEST_F(AudioClipTest, UndecodableDataCreatesNoSound)
{
    AudioClip* clip = NewClip();
    // The first byte is 7 and the other 99 are 0, which no decoder of the kit accepts.
    const uint8_t junk[100] = {7};
    clip->SetAudioData(junk, sizeof(junk));
    EXPECT_FALSE(clip->LoadSound());
    // Failures on a memory image aren't logged by the clip, so the manager's last error is the
    // place to look.
    EXPECT_EQ(audiokit::kErrFormat, m_Scope.Manager().GetLastError());
    DestroyEngineObject(clip);
    m_Clips.pop_back();
}

TEST_F(AudioClipTest, DownloadsStreamByTheirExtension)
{
    LogCapture log;
    // The upper-case name shows the extension being lowered. In the last two addresses the dots
    // stand before the final slash, so the extension comes out empty.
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
        // Nothing has arrived and the progress is 0.5, so even a streamable clip can't have a
        // sound yet.
        ClipTestDownload download(c.url, {}, 0, 0.5f);
        AudioClip* clip = NewClip();
        // The result depends on the extension alone; a load that can't succeed yet still counts as
        // attached.
        EXPECT_EQ(c.type != 0, clip->InitStream(&download)) << c.url;
        EXPECT_EQ(c.type, clip->GetType()) << c.url;
        const std::vector<std::string> lines = log.Take();
        if (c.message)
        {
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ(c.message, lines[0]);
            // A refused download is never retained, so the clip can outlive it and wait for
            // TearDown.
            EXPECT_EQ(0, download.m_References);
        }
        else
        {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(1, download.m_References);
            EXPECT_FALSE(clip->IsReadyToPlay()); // still downloading
            // The clip must go before the download leaves scope at the end of this pass, because
            // its destructor calls Release on it.
            DestroyEngineObject(clip);
            m_Clips.pop_back();
        }
    }
}

TEST_F(AudioClipTest, AFinishedDownloadBecomesPlayableOnTheFirstQuery)
{
    // 4410 samples at 44100 Hz are 0.1 s of sound.
    std::vector<float> tone(4410, 0.5f);
    std::vector<uint8_t> image;
    ASSERT_EQ(audiokit::kOK, audiokit::EncodeSound(audiokit::kSoundTypeWAV, tone.data(), 4410, 1, 44100, &image));
    // Half the bytes at progress 0.5: the file callbacks could already estimate the full size, but
    // CreateClipSound waits for the whole download.
    ClipTestDownload download("http://a.b/beep.wav", image, image.size() / 2, 0.5f);
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitStream(&download));
    EXPECT_FALSE(clip->IsReadyToPlay());
    // Both values change together, as in a real download; the next query then builds the sound
    // without any other call.
    download.m_Received = image.size();
    download.m_Progress = 1.0f;
    EXPECT_TRUE(clip->IsReadyToPlay());
    EXPECT_EQ(4410u, clip->GetSamples());
    // The kit has read the data through the callbacks by now, and each lock has been matched by an
    // unlock.
    EXPECT_EQ(0, download.m_Locks);
    DestroyEngineObject(clip);
    m_Clips.pop_back();
    // Destroying the clip gave back the one reference InitStream took.
    EXPECT_EQ(0, download.m_References);
}

// A download that never announced its length reports progress 0 to its end: finished is
// complete whatever the headers said. Read from a file, in the chunked coding, and as an
// HTTP/1.0 reply ended by closing, each clip becomes playable once its download is done.
TEST_F(AudioClipTest, ADownloadWithoutALengthIsCompleteWhenItEnds)
{
    std::vector<float> tone(4410, 0.5f);
    std::vector<uint8_t> image;
    ASSERT_EQ(audiokit::kOK, audiokit::EncodeSound(audiokit::kSoundTypeWAV, tone.data(), 4410, 1, 44100, &image));
    const std::string bytes(image.begin(), image.end());
    HttpTestServer server;
    server.SetFile("beep.wav", bytes);
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::string path = "/tmp/orvik-clip-test-" + std::to_string(getpid()) + ".wav";
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the download opens the file.
    std::ofstream(path, std::ios::binary) << bytes;

    for (const std::string& url : {"file://" + path, server.Url("/chunked/beep.wav"), server.Url("/http10/beep.wav"),
                                   server.Url("/file/beep.wav")})
    {
        WWW* download = CreateWWW(url, nullptr, -1, WWW::HeaderMap());
        // The test's own reference keeps the download usable after the clip has dropped its own;
        // the Release at the end of the loop gives it back.
        download->Retain();
        AudioClip* clip = NewClip();
        ASSERT_TRUE(clip->InitStream(download)) << url;
        // The predicate pumps the requests itself before it asks, so waiting and progress happen
        // in one loop on this thread.
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                PumpWebRequests();
                return download->IsDone();
            }))
            << url;
        EXPECT_EQ(nullptr, download->GetError()) << url;
        // Where the progress stays at 0, IsDone alone lets CreateClipSound go on.
        EXPECT_TRUE(clip->IsReadyToPlay()) << url;
        EXPECT_EQ(4410u, clip->GetSamples()) << url;
        DestroyEngineObject(clip);
        m_Clips.pop_back();
        download->Release();
    }
    // Waits for the running requests to reach 0 while the server and the file still exist.
    EXPECT_TRUE(WaitUntil(
        []
        {
            PumpWebRequests();
            return GetRunningWebRequestCount() == 0;
        }));
    std::remove(path.c_str());
}

// A downloaded sound wider than the kit takes (64 channels under a WAV name) makes no sound: the
// clip stays unready, with nothing decoded.
TEST_F(AudioClipTest, ADownloadedSoundTooWideForTheKitIsNeverReady)
{
    // 64 channels of 100 frames at 2 bytes each make 12800 bytes of sample data.
    const uint32_t channels = 64, frames = 100, dataBytes = channels * frames * 2;
    std::vector<uint8_t> wav;
    // Appends the low bytes of a value, lowest first, which is the order WAV headers use.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(uint8_t(value >> (8 * i)));
    };
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 36 bytes of remaining headers plus 12800 of
    // data give 12836, in a file of 12844 bytes.
    put(36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk in order: its size 16, PCM, the channels, the rate, the bytes per second,
    // the 128 bytes of one frame and 16 bits a sample. The header is consistent, so the channel
    // count is the one thing for the kit to refuse.
    put(16, 4), put(1, 2), put(channels, 2), put(44100, 4), put(44100 * channels * 2, 4), put(channels * 2, 2),
        put(16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    ClipTestDownload download("http://a.b/loud.wav", wav, wav.size(), 1.0f);
    AudioClip* clip = NewClip();
    // True although the download is complete and the sound has already been refused: InitStream
    // ignores the result of its load.
    ASSERT_TRUE(clip->InitStream(&download));
    // The query loads once more and fails again, which leaves the clip in state 3.
    EXPECT_FALSE(clip->IsReadyToPlay());
    EXPECT_EQ(0u, clip->GetSamples());
    EXPECT_EQ(audiokit::kErrFormat, m_Scope.Manager().GetLastError());
    DestroyEngineObject(clip);
    m_Clips.pop_back();
}

TEST_F(AudioClipTest, FileCallbacksReadSeekAndReportShortReads)
{
    // Each byte holds its own index, so a value in the buffer tells where it was read from.
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    ClipTestDownload download("http://a.b/x.wav", bytes, 50, 0.5f);
    unsigned size = 0;
    void* handle = nullptr;
    void* record = nullptr;
    // The cast to WWW* comes first because the callback turns the name straight back into that
    // type.
    ASSERT_EQ(audiokit::kOK, AudioClipFileOpen(reinterpret_cast<const char*>(static_cast<WWW*>(&download)), 0,
                                               &size, &handle, &record));
    EXPECT_EQ(100u, size); // received bytes scaled by the progress
    uint8_t buffer[64];
    unsigned read = 0;
    EXPECT_EQ(audiokit::kOK, AudioClipFileRead(handle, buffer, 40, &read, record));
    EXPECT_EQ(40u, read);
    // 10 of the 50 received bytes are left after the first read. They are delivered together with
    // the end-of-file code, so a caller must look at the count as well.
    EXPECT_EQ(audiokit::kErrFileEOF, AudioClipFileRead(handle, buffer, 40, &read, record));
    EXPECT_EQ(10u, read);
    // The second read began at position 40, so its tenth byte is 49.
    EXPECT_EQ(49, buffer[9]);
    // Allowed because it equals the estimated size, though only 50 bytes have arrived; the read
    // that follows finds position 100 beyond them and isn't ready.
    EXPECT_EQ(audiokit::kOK, AudioClipFileSeek(handle, 100, record));
    EXPECT_EQ(audiokit::kErrNotReady, AudioClipFileRead(handle, buffer, 1, &read, record));
    EXPECT_EQ(audiokit::kErrFileCouldNotSeek, AudioClipFileSeek(handle, 101, record));
    EXPECT_EQ(audiokit::kErrInvalidParam, AudioClipFileSeek(nullptr, 0, record));
    EXPECT_EQ(audiokit::kOK, AudioClipFileClose(handle, record));
    // Reads that failed or came up short have unlocked too.
    EXPECT_EQ(0, download.m_Locks);

    ClipTestDownload empty("http://a.b/x.wav", {}, 0, 0.0f);
    EXPECT_EQ(audiokit::kErrNotReady,
              AudioClipFileOpen(reinterpret_cast<const char*>(static_cast<WWW*>(&empty)), 0, &size, &handle, &record));
    EXPECT_EQ(audiokit::kErrInvalidParam, AudioClipFileOpen(nullptr, 0, &size, &handle, &record));
}

// A clip streamed from a resource file, read from a serialized file that offers its streaming
// image: "ri_size" and "ri_offset" stand where the bytes would be, the clip keeps no bytes and
// streams the section of the image file; sections outside the file are logged and leave a clip
// without a sound. Without an image the same clip reads its bytes inline.
TEST_F(AudioClipTest, AStreamedClipFindsItsBytesInTheStreamingImageAndBadSectionsAreLogged)
{
    // 22050 samples at 44100 Hz give the 0.5 s checked below.
    std::vector<float> tone(22050, 0.25f);
    std::vector<uint8_t> wav;
    ASSERT_EQ(audiokit::kOK, audiokit::EncodeSound(audiokit::kSoundTypeWAV, tone.data(), 22050, 1, 44100, &wav));
    const std::string path = testing::TempDir() + "clip-" + std::to_string(getpid()) + ".streamingResourceImage";
    // 100 bytes before the sound, 50 after.
    std::vector<uint8_t> file(100 + wav.size() + 50, 0xCD);
    // The filler before the sound differs from that after it, and neither is a WAV header, so a
    // stream opened at a wrong offset fails instead of playing.
    std::fill(file.begin(), file.begin() + 100, 0xAB);
    std::copy(wav.begin(), wav.end(), file.begin() + 100);
    {
        // The block closes the file, so all of it is written before the image opens the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ResourceImage image(path, true);
    // The third slot is the streaming image, the one ReadResourceSection asks for.
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, &image};

    // The stored clip: 3D, streamed from a file; its empty array's count becomes the section.
    AudioClip* stored = NewClip();
    stored->SetName("Streamed");
    stored->Set3D(true);
    stored->SetStreamMode(2);
    stored->SetFormatAndType(audiokit::kFormatPCM16, audiokit::kSoundTypeWAV);
    std::vector<uint8_t> inlineBytes;
    WriteObjectToBuffer(*stored, inlineBytes);
    auto withSection = [&](uint32_t offset, uint32_t size)
    {
        // The inline form ends in the 4-byte count of an empty array. Cutting it off and adding
        // two 4-byte values puts the section exactly where the array would begin.
        std::vector<uint8_t> bytes(inlineBytes.begin(), inlineBytes.end() - 4);
        // Size goes before offset, lowest byte first, to match the order in which
        // ReadResourceSection takes them.
        for (uint32_t value : {size, offset})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(value >> shift));
        return bytes;
    };
    // Reads a new clip from the bytes with the given images, then loads it as the engine would on
    // the main thread. Null offers no image at all.
    auto read = [&](std::vector<uint8_t> bytes, ResourceImage** offered)
    {
        AudioClip* clip = NewClip();
        MemoryCacher cache(bytes, int(bytes.size()));
        BinaryReadTransfer reader;
        reader.SetResourceImages(offered);
        reader.SetupReading(cache, 0, int(bytes.size()));
        clip->TransferBinaryRead(reader);
        // The read has to end exactly at the last byte. This also holds for a rejected section,
        // since its two values are consumed before the check and no array is read after them.
        EXPECT_EQ(int(bytes.size()), reader.EndReading());
        clip->AfterLoad(kAfterLoadDefault);
        return clip;
    };

    LogCapture log;
    AudioClip* clip = read(withSection(100, uint32_t(wav.size())), images);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(path, clip->GetResourcePath());
    EXPECT_EQ(100u, clip->GetResourceOffset());
    EXPECT_EQ(uint32_t(wav.size()), clip->GetResourceSize());
    EXPECT_TRUE(clip->GetAudioData().empty());
    // The same mode as the resource row of the modes test: a 3D stream opened by path.
    EXPECT_EQ(0x40080D2u, clip->GetMode());
    EXPECT_EQ(0, clip->GetLoadState());
    EXPECT_FLOAT_EQ(0.5f, clip->GetLength());
    EXPECT_EQ(44100, clip->GetFrequency());

    const uint32_t fileSize = uint32_t(file.size());
    // In turn: a size of 0, one byte starting at the end of the file, a section that runs 100
    // bytes past it, and a sum that would wrap to 0x10 in 32 bits.
    const uint32_t bad[][2] = {{100, 0}, {fileSize, 1}, {100, fileSize}, {0xFFFFFFF0u, 0x20}};
    for (const auto& section : bad)
    {
        AudioClip* broken = read(withSection(section[0], section[1]), images);
        const std::vector<std::string> lines = log.Take();
        // Exactly one line: with neither path nor bytes left, the load that follows fails without
        // logging anything.
        ASSERT_EQ(1u, lines.size()) << section[0] << " " << section[1];
        EXPECT_NE(std::string::npos, lines[0].find("The audio clip 'Streamed' names bytes")) << lines[0];
        EXPECT_TRUE(broken->GetResourcePath().empty());
        EXPECT_EQ(3, broken->GetLoadState());
        EXPECT_FLOAT_EQ(0.0f, broken->GetLength());
    }

    // A section inside the file whose bytes are no sound: logged with the kit's text.
    AudioClip* junk = read(withSection(0, 100), images);
    std::vector<std::string> lines = log.Take();
    // Just the last line is compared, so lines logged before the clip's own message do no harm.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.back().find("The audio clip 'Streamed' could not be streamed from"))
        << lines.back();
    EXPECT_EQ(3, junk->GetLoadState());

    // No image offered: the bytes are inline.
    stored->SetAudioData(wav.data(), wav.size());
    WriteObjectToBuffer(*stored, inlineBytes);
    AudioClip* inlined = read(inlineBytes, nullptr);
    EXPECT_TRUE(inlined->GetResourcePath().empty());
    EXPECT_FLOAT_EQ(0.5f, inlined->GetLength());
    EXPECT_TRUE(log.Take().empty());
    std::remove(path.c_str());
}
} // namespace
