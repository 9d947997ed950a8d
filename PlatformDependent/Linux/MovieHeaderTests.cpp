// The movie length from MP4 headers of both versions and box size forms, and the files that have
// none: every broken file is an error with its cause, never a crash or a guessed length.
#include "PlatformDependent/Linux/MovieHeader.h"
#include "PlatformDependent/Linux/MovieTestSupport.h"

namespace
{
class MovieHeaderTest : public MovieFolderTest
{
protected:
    // The length read, or "error: " and the cause's last words.
    std::string Read(const std::string& bytes)
    {
        const std::string path = WriteMovie("movie.mp4", bytes);
        double seconds = -1.0;
        std::string error;
        if (!ReadMovieDuration(path, seconds, error))
        {
            EXPECT_NE(std::string::npos, error.find(path)) << error;
            return "error: " + error.substr(error.rfind('\'') + 2);
        }
        return testing::PrintToString(seconds);
    }
};

TEST_F(MovieHeaderTest, LengthFromEitherHeaderVersionAndBoxSizeForm)
{
    EXPECT_EQ("2.5", Read(MovieOfLength(600, 1500)));
    const std::string moov = MovieHeaderBox(1000, 90000, 1);
    EXPECT_EQ("90", Read(MovieBox("ftyp", "isom") + MovieBox("moov", moov)));
    // A 64-bit box size, and a last box that runs to the end of the file (size 0).
    EXPECT_EQ("90", Read(BigEndian32(1) + "ftyp" + BigEndian64(16 + 4) + "isom" + MovieBox("moov", moov)));
    EXPECT_EQ("90", Read(MovieBox("ftyp", "isom") + BigEndian32(0) + "moov" + moov));
}

TEST_F(MovieHeaderTest, BrokenFilesAreErrors)
{
    const std::string good = MovieOfLength(600, 1500);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* result;
    };
    const Case cases[] = {
        {"empty", "", "error: has no readable movie header"},
        {"not a movie", std::string(100, 'x'), "error: has no readable movie header"},
        {"no moov", MovieBox("ftyp", "isom") + MovieBox("mdat", std::string(40, '\0')),
         "error: has no readable movie header"},
        {"truncated in the middle", good.substr(0, good.size() / 2), "error: has no readable movie header"},
        {"box smaller than its header", BigEndian32(4) + "moov" + good, "error: has no readable movie header"},
        {"box larger than the file", BigEndian32(0xFFFFFFF0u) + "moov" + MovieHeaderBox(600, 1500),
         "error: has no readable movie header"},
        {"64-bit size cut off", BigEndian32(1) + "moov", "error: has no readable movie header"},
        {"header cut short", MovieBox("moov", MovieBox("mvhd", std::string(12, '\0'))),
         "error: has a truncated movie header"},
        {"version 1 header cut short", MovieBox("moov", MovieBox("mvhd", std::string(1, '\1') + std::string(22, '\0'))),
         "error: has a truncated movie header"},
        {"zero timescale", MovieBox("moov", MovieHeaderBox(0, 1500)), "error: does not say how long it is"},
        {"unknown length", MovieBox("moov", MovieHeaderBox(600, 0xFFFFFFFFu)), "error: does not say how long it is"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, Read(c.bytes)) << c.what;

    double seconds = -1.0;
    std::string error;
    EXPECT_FALSE(ReadMovieDuration(JoinPath(m_Folder, "missing.mp4"), seconds, error));
    EXPECT_NE(std::string::npos, error.find("could not be opened")) << error;
    EXPECT_FALSE(ReadMovieDuration(m_Folder, seconds, error)) << "a folder";
}
} // namespace
