// The libraries opened on first use: a missing one is reported in one line naming it and what is
// lost, and every caller takes the path it takes when the library itself fails; a present library
// forwards, and a function it lacks is reported once.
#include "External/audiokit/AudioKit.h"
#include "External/audiokit/AudioKitInternal.h"
#include "PlatformDependent/Linux/CurlWWW.h"
#include "PlatformDependent/Linux/GLView.h"
#include "PlatformDependent/Linux/LazyLibrary.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

namespace
{
const char* const kMissingLibrary = "liborvik-missing-library.so.0";

// Lines that name the library.
int CountLinesNaming(const std::vector<std::string>& lines, const char* fileName)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.find(fileName) != std::string::npos;
    return count;
}

class LazyLibraryTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (LazyLibrary* library : {&GetLazySDL(), &GetLazyCurl(), &GetLazySndfile(), &GetLazyXmp()})
            library->ResetForTests(nullptr);
    }
};

TEST_F(LazyLibraryTest, AMissingLibraryIsReportedOnceAndItsCallersFail)
{
    // A WAV image of silence, made while every library is there.
    std::vector<uint8_t> wav;
    const std::vector<float> silence(64, 0.0f);
    ASSERT_EQ(audiokit::kOK, audiokit::EncodeSound(audiokit::kSoundTypeWAV, silence.data(), 64, 1, 8000, &wav));
    const std::vector<uint8_t> notASound(256, 0x5a);

    struct Case
    {
        const char* name;
        LazyLibrary& library;
        const char* unavailable;
        std::function<bool()> fails; // true when the caller took its failure path
    } cases[] = {
        {"window", GetLazySDL(), "no window",
         []
         {
             GLViewOptions options;
             options.m_Window = true;
             SetGLViewOptions(options);
             const bool failed = !CreateGfxDevice();
             SetGLViewOptions(GLViewOptions());
             return failed;
         }},
        {"sound device", GetLazySDL(), "no window", [] { return audiokit::GetSDLDeviceCount() == 0; }},
        {"web request", GetLazyCurl(), "web requests fail",
         []
         {
             WWW* request = CreateWWWAndWait("http://127.0.0.1:9/", 1.0);
             const bool failed = request->GetError() != nullptr && request->GetError()[0] != '\0';
             request->Release();
             return failed;
         }},
        {"WAV", GetLazySndfile(), "cannot be read or written",
         [&]
         {
             audiokit::DecodedInfo info;
             std::vector<float> samples;
             return audiokit::DecodeSound(wav.data(), wav.size(), &info, &samples) == audiokit::kErrFormat;
         }},
        {"tracker module", GetLazyXmp(), "tracker modules cannot be read",
         [&]
         {
             audiokit::DecodedInfo info;
             std::vector<float> samples;
             return audiokit::DecodeSound(notASound.data(), notASound.size(), &info, &samples) == audiokit::kErrFormat;
         }},
    };
    for (Case& c : cases)
    {
        c.library.ResetForTests(kMissingLibrary);
        LogCapture log;
        EXPECT_TRUE(c.fails()) << c.name;
        const std::vector<std::string> first = log.Take();
        EXPECT_EQ(1, CountLinesNaming(first, kMissingLibrary)) << c.name;
        for (const std::string& line : first)
        {
            if (line.find(kMissingLibrary) == std::string::npos)
                continue;
            EXPECT_NE(std::string::npos, line.find(c.unavailable)) << c.name << ": " << line;
        }
        EXPECT_FALSE(c.library.IsOpen());
        EXPECT_NE(c.library.GetLoadError(), "");
        // The next use fails the same way and says nothing more.
        EXPECT_TRUE(c.fails()) << c.name;
        EXPECT_EQ(0, CountLinesNaming(log.Take(), kMissingLibrary)) << c.name;
        c.library.ResetForTests(nullptr);
    }
    // Back to the real library, the same call succeeds.
    audiokit::DecodedInfo info;
    std::vector<float> samples;
    EXPECT_EQ(audiokit::kOK, audiokit::DecodeSound(wav.data(), wav.size(), &info, &samples));
    EXPECT_EQ(samples.size(), 64u);
}

TEST_F(LazyLibraryTest, APresentLibraryForwardsAndAMissingFunctionIsReportedOnce)
{
    LazyLibrary library("libc.so.6", "nothing is lost", 2);
    EXPECT_FALSE(library.IsOpen());
    LogCapture log;
    void* found = library.Find(0, "getpid");
    EXPECT_EQ(found, dlsym(RTLD_DEFAULT, "getpid"));
    EXPECT_TRUE(library.IsOpen());
    EXPECT_EQ(library.Find(1, "orvik_no_such_function"), nullptr);
    EXPECT_EQ(library.Find(1, "orvik_no_such_function"), nullptr);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"libc.so.6 lacks orvik_no_such_function: nothing is lost."});
}
} // namespace
