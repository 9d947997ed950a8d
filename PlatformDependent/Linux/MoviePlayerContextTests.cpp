// The movie stand-in's timeline on an injected clock: the player paused while a movie plays,
// the gap the platform needs between two movies, cancelling by touch, load errors, and where
// script paths lead.
#include "PlatformDependent/Linux/MoviePlayerContext.h"

#include "PlatformDependent/Linux/MovieTestSupport.h"
#include "Runtime/Misc/DeviceUtilities.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"

namespace
{
double s_Now = 0.0;
// The process-wide player's clock never runs backwards from one test to the next.
double s_ProcessNow = 0.0;
std::vector<int> s_PauseStates;

double TestClock()
{
    return s_Now;
}

void RecordPause(int state)
{
    s_PauseStates.push_back(state);
}

const ColorRGBA32 kBlack(0, 0, 0, 255);

class MoviePlayerContextTest : public MovieFolderTest
{
protected:
    void SetUp() override
    {
        MovieFolderTest::SetUp();
        s_Now = 100.0;
        s_PauseStates.clear();
        m_Movie = WriteMovie("Data/Raw/intro.mp4", MovieOfLength(1000, 2500));
    }

    // Advances the clock and runs the platform's run loop once; the console lines it printed.
    std::string At(double seconds)
    {
        s_Now = seconds;
        m_Context.Update();
        return m_Console.TakeText();
    }
    int PauseState() const { return s_PauseStates.empty() ? kPlayerRunning : s_PauseStates.back(); }

    MoviePlayerContext m_Context{&TestClock, &RecordPause};
    ConsoleCapture m_Console;
    LogCapture m_Log;
    std::string m_Movie;
};

TEST_F(MoviePlayerContextTest, TheMoviePausesThePlayerForItsLength)
{
    s_Now = 0.1; // the first movie starts at once, however soon after the clock's start
    m_Context.InitAndPlay(m_Movie, false, kBlack, 0, 1, false);
    EXPECT_EQ("-> moviePreloadDidFinish()\n", At(0.1));
    At(2.6);
    s_PauseStates.clear();

    s_Now = 100.0;
    m_Context.InitAndPlay(m_Movie, false, kBlack, 0, 1, false);
    EXPECT_TRUE(m_Context.IsPlaying());
    EXPECT_EQ(kPlayerPaused, PauseState());
    EXPECT_EQ("-> moviePreloadDidFinish()\n", At(100.0));
    EXPECT_EQ("", At(102.49));
    EXPECT_EQ(kPlayerPaused, PauseState());
    EXPECT_EQ("-> moviePlayBackDidFinish()\n", At(102.5));
    EXPECT_EQ(kPlayerRunning, PauseState());
    EXPECT_FALSE(m_Context.IsPlaying());
    EXPECT_EQ((std::vector<int>{kPlayerPaused, kPlayerRunning}), s_PauseStates);
    EXPECT_TRUE(m_Log.TakeEntries().empty());
}

TEST_F(MoviePlayerContextTest, ANewMovieWaitsForTheGapAfterTheLastOne)
{
    m_Context.InitAndPlay(m_Movie, false, kBlack, 0, 1, false);
    At(100.0);
    At(102.5); // ended

    // 0.25 s after the end: the start waits 0.75 - 0.25 + 0.1 = 0.6 s more.
    m_Context.InitAndPlay(m_Movie, false, kBlack, 0, 1, false);
    s_Now = 102.75;
    EXPECT_EQ(kPlayerPaused, PauseState());
    EXPECT_EQ("", At(103.34));
    EXPECT_EQ("-> moviePreloadDidFinish()\n", At(103.35));
    EXPECT_EQ("", At(105.84));
    EXPECT_EQ("-> moviePlayBackDidFinish()\n", At(105.85));

    // After the whole gap a movie starts at once.
    s_Now = 106.6;
    m_Context.InitAndPlay(m_Movie, false, kBlack, 0, 1, false);
    EXPECT_EQ("-> moviePreloadDidFinish()\n", At(106.6));
}

TEST_F(MoviePlayerContextTest, ATouchCancelsOnlyAfterHalfASecond)
{
    EXPECT_FALSE(m_Context.TouchEnded()); // no movie, no view
    m_Context.InitAndPlay(m_Movie, false, kBlack, 2, 1, true);
    EXPECT_FALSE(m_Context.HasCancelView()); // the view comes with the loaded movie
    At(100.0);
    ASSERT_TRUE(m_Context.HasCancelView());
    s_Now = 100.49;
    EXPECT_TRUE(m_Context.TouchEnded()); // taken, but too early
    EXPECT_EQ("", m_Console.TakeText());
    EXPECT_TRUE(m_Context.IsPlaying());
    s_Now = 100.5;
    EXPECT_TRUE(m_Context.TouchEnded());
    EXPECT_EQ("-> moviePlayBackCancelled()\n-> moviePlayBackDidFinish()\n", m_Console.TakeText());
    EXPECT_FALSE(m_Context.IsPlaying());
    EXPECT_FALSE(m_Context.HasCancelView());
    EXPECT_EQ(kPlayerRunning, PauseState());
    EXPECT_EQ("", At(103.0)); // the cancelled movie's end never comes

    // Without cancel on touch there is no view to take the touch.
    s_Now = 110.0;
    m_Context.InitAndPlay(m_Movie, false, kBlack, 2, 1, false);
    At(110.0);
    EXPECT_FALSE(m_Context.TouchEnded());
}

TEST_F(MoviePlayerContextTest, UnreadableMoviesAndURLsEndThroughTheLoadError)
{
    const std::string broken = WriteMovie("Data/Raw/broken.mp4", MovieOfLength(600, 1500).substr(0, 30));
    const struct
    {
        std::string path;
        bool isURL;
        const char* cause;
    } cases[] = {
        {broken, false, "has no readable movie header"},
        {JoinPath(m_Folder, "missing.mp4"), false, "could not be opened"},
        {"http://example.com/intro.mp4", true, "cannot be streamed from URLs"},
    };
    double now = 100.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        s_Now = now;
        m_Context.InitAndPlay(c.path, c.isURL, kBlack, 0, 1, false);
        EXPECT_EQ(kPlayerPaused, PauseState());
        const std::string console = At(now);
        EXPECT_EQ(0u, console.find("-> moviePreloadDidFinish()\n"));
        // The platform layer's lines name their source from the repository root.
        EXPECT_NE(std::string::npos, console.find("(Filename: PlatformDependent/Linux/MoviePlayerContext Line: "))
            << console;
        EXPECT_FALSE(m_Context.IsPlaying());
        EXPECT_EQ(kPlayerRunning, PauseState());
        std::vector<LogCapture::Entry> entries = m_Log.TakeEntries();
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(kLogTypeError, entries[0].type);
        EXPECT_NE(std::string::npos, entries[0].message.find(c.cause)) << entries[0].message;
        now += 1.0;
    }
}

// The script-facing call on the process-wide player: paths, ignored requests and mode defaults.
class PlayFullScreenMovieTest : public MoviePlayerContextTest
{
protected:
    void SetUp() override
    {
        MoviePlayerContextTest::SetUp();
        s_Now = s_ProcessNow + 100.0;
        SetElapsedTimeSource(&TestClock);
        m_PreviousBase = GetBaseDirectory();
        SetBaseDirectory(m_DataFolder);
        WriteMovie("outro.mp4", MovieOfLength(10, 10)); // beside the data folder
    }
    void TearDown() override
    {
        // Let a movie that is still playing end, for the next test.
        s_Now += 1000.0;
        UpdateMoviePlayback();
        s_ProcessNow = s_Now;
        SetBaseDirectory(m_PreviousBase);
        SetElapsedTimeSource(nullptr);
        MoviePlayerContextTest::TearDown();
    }
    // Plays the script path to its end; the error logged on the way, or "".
    std::string Play(const std::string& path, int controlMode = 0, int scalingMode = 1)
    {
        s_Now += 10.0;
        PlayFullScreenMovie(path, kBlack, controlMode, scalingMode, false);
        UpdateMoviePlayback();
        s_Now += 10.0;
        UpdateMoviePlayback();
        m_Console.TakeText();
        std::vector<LogCapture::Entry> entries = m_Log.TakeEntries();
        return entries.empty() ? "" : entries[0].message;
    }
    std::string m_PreviousBase;
};

TEST_F(PlayFullScreenMovieTest, NamesPlayFromRawAndRootedNamesBesideTheDataFolder)
{
    EXPECT_EQ("", Play("intro.mp4"));
    EXPECT_EQ("", Play("/outro.mp4"));
    EXPECT_NE(std::string::npos, Play("outro.mp4").find("Data/Raw/outro.mp4"));
    EXPECT_NE(std::string::npos, Play("/intro.mp4").find(m_Folder + "/intro.mp4"));
}

TEST_F(PlayFullScreenMovieTest, RequestsWhilePlayingAndEmptyNamesAreIgnored)
{
    PlayFullScreenMovie("", kBlack, 0, 1, false);
    EXPECT_FALSE(GetMoviePlayerContext().IsPlaying());
    s_Now += 10.0;
    PlayFullScreenMovie("intro.mp4", kBlack, 0, 1, false);
    UpdateMoviePlayback();
    ASSERT_TRUE(GetMoviePlayerContext().IsPlaying());
    PlayFullScreenMovie("http://example.com/a.mp4", kBlack, 0, 1, true); // would fail at once
    UpdateMoviePlayback();
    EXPECT_TRUE(GetMoviePlayerContext().IsPlaying());
    EXPECT_TRUE(m_Log.TakeEntries().empty());
}

TEST_F(PlayFullScreenMovieTest, ModesOutsideTheTablesPlayAsTheDefaults)
{
    // Script control modes map to the platform's controls (2 and 3: none; 2 cancels on touch);
    // modes past the tables play as control mode 0 and scaling mode 1.
    const struct
    {
        int controlMode;
        int scalingMode;
        int platformControl;
        int platformScaling;
        bool cancelView;
    } cases[] = {{0, 0, 0, 0, false},  {1, 3, 1, 3, false},  {2, 1, 2, 1, true},       {3, 2, 2, 2, false},
                 {4, 9, 0, 1, false},  {-1, -1, 0, 1, false}, {1000000, 4, 0, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.controlMode);
        s_Now += 10.0;
        PlayFullScreenMovie("intro.mp4", kBlack, c.controlMode, c.scalingMode, false);
        UpdateMoviePlayback();
        EXPECT_TRUE(GetMoviePlayerContext().IsPlaying());
        EXPECT_EQ(c.cancelView, GetMoviePlayerContext().HasCancelView());
        EXPECT_EQ(c.platformControl, GetMoviePlayerContext().GetMovieControlMode());
        EXPECT_EQ(c.platformScaling, GetMoviePlayerContext().GetScalingMode());
        s_Now += 10.0;
        UpdateMoviePlayback();
        EXPECT_FALSE(GetMoviePlayerContext().IsPlaying());
    }
}
} // namespace
