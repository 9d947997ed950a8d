// The shell's own rules: frame pacing, the command line, the input file, the accelerometer
// watchdog and the start orientation.
#include "app/AccelerometerWatchdog.h"
#include "app/FramePacing.h"
#include "app/InputScript.h"
#include "app/PlayerCommandLine.h"
#include "app/PlayerGlue.h"
#include "app/QuitSignals.h"
#include "Runtime/Input/KeyNames.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

// Calls the shell's functions directly and compares their results with small tables, one row per
// input; only the quit signals need a child process. Command-line tests go through Parse into a
// new PlayerOptions for each case, so no value carries over from one case to the next, and the
// view test passes the parsed options on to GetGLViewOptions. The input script and the watchdog
// keep state between calls, so the order of the calls in their tests is part of what is checked.
TEST(FramePacing, SleepsTheRestOfThePeriodOrOneMillisecondAfterALateFrame)
{
    // The period is 1/30 s, about 33.33 ms. A frame of 33.8 ms is some 0.47 ms late, within the
    // slack, and sleeps 0; one of 40 ms is 6.67 ms late and sleeps 1 ms.
    const struct
    {
        double frame;
        double sleep;
    } cases[] = {
        {0.040, 0.001},               // late by more than 1 ms
        {0.0338, 0.0},                // late by at most 1 ms
        {1.0 / 30.0, 0.0},            // exactly on time
        {0.020, 1.0 / 30.0 - 0.020},  // 13.3 ms left
        {0.0, 1.0 / 30.0},            // an empty frame sleeps the whole period
        {1.0 / 30.0 + 0.0011, 0.001}, // just past the 1 ms slack
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.sleep, GetRenderTimerSleep(c.frame), 1e-12) << c.frame;
    // Checks against a written-out number as well, 33.3333 - 20 = 13.3333 ms, since the table
    // derives its value from the same 1/30 expression.
    EXPECT_NEAR(0.0133333, GetRenderTimerSleep(0.020), 1e-6);
}

namespace
{
// Puts a program name in front, as main's argv has one, so the tests list only the real arguments.
// An empty list therefore still passes one entry, and the parser must accept it.
bool Parse(const std::vector<const char*>& arguments, PlayerOptions& options, std::string& error)
{
    std::vector<const char*> argv = {"orvik-player"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ParsePlayerCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
}
} // namespace

TEST(PlayerCommandLine, ReadsEveryOptionInBothSpellings)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--data", "/tmp/D", "--headless", "--frames=100", "--fixed-frame-time", "0.02", "--trace",
                       "--unpaced", "--allow-crash-test"},
                      options, error))
        << error;
    EXPECT_EQ("/tmp/D", options.m_DataPath);
    EXPECT_TRUE(options.m_Headless);
    EXPECT_EQ(100, options.m_FrameCount);
    // The frame time is kept as a rate: 1 / 0.02 s = 50 frames per second.
    EXPECT_EQ(50, options.m_CaptureFramerate);
    EXPECT_TRUE(options.m_Trace);
    EXPECT_TRUE(options.m_Unpaced);
    // Unpaced alone does not make a benchmark, although a benchmark implies unpaced.
    EXPECT_FALSE(options.m_Benchmark);
    EXPECT_TRUE(options.m_AllowCrashTest);

    PlayerOptions defaults;
    ASSERT_TRUE(Parse({}, defaults, error));
    EXPECT_EQ("", defaults.m_DataPath);
    EXPECT_EQ(0, defaults.m_FrameCount); // run until asked to quit
    EXPECT_FALSE(defaults.m_Unpaced);
    // 0 is the rate when no fixed frame time was given.
    EXPECT_EQ(0, defaults.m_CaptureFramerate);
    EXPECT_FALSE(defaults.m_AllowCrashTest);
}

TEST(PlayerCommandLine, BenchmarkRunsUnpacedForAThousandFramesUnlessCounted)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--benchmark"}, options, error));
    EXPECT_TRUE(options.m_Unpaced);
    EXPECT_EQ(kDefaultBenchmarkFrames, options.m_FrameCount);

    // The count comes before --benchmark here, so the benchmark's default must not replace a count
    // that is already set.
    PlayerOptions counted;
    ASSERT_TRUE(Parse({"--frames", "7", "--benchmark"}, counted, error));
    EXPECT_EQ(7, counted.m_FrameCount);
}

// The view the player asks for: unpaced runs (and benchmarks, which are unpaced) swap without
// waiting for the vertical blank; the surface is portrait whichever way its size was written.
TEST(PlayerCommandLine, TheViewSwapsAtOnceWhenUnpacedAndKeepsTheSurfacePortrait)
{
    // A window comes from --window, even without a display, or from a display being there, and
    // --headless overrules the display. The parser keeps the surface as written, so 1024x768 turns
    // into 768 by 1024 only in GetGLViewOptions.
    const struct
    {
        std::vector<const char*> arguments;
        bool hasDisplay;
        bool window;
        int swapInterval;
        int width, height;
    } cases[] = {
        {{"--window"}, false, true, 1, 320, 480},
        {{"--window", "--unpaced"}, false, true, 0, 320, 480},
        {{"--benchmark", "--surface", "1024x768"}, true, true, 0, 768, 1024},
        {{"--surface", "768x1024"}, true, true, 1, 768, 1024},
        {{"--headless", "--gl", "es1"}, true, false, 1, 320, 480},
        {{}, false, false, 1, 320, 480},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        PlayerOptions options;
        std::string error;
        ASSERT_TRUE(Parse(c.arguments, options, error)) << error;
        const GLViewOptions view = GetGLViewOptions(options, c.hasDisplay);
        EXPECT_EQ(c.window, view.m_Window);
        EXPECT_EQ(c.swapInterval, view.m_SwapInterval);
        EXPECT_EQ(c.width, view.m_SurfaceWidth);
        EXPECT_EQ(c.height, view.m_SurfaceHeight);
        // The chosen GL API must reach the view unchanged.
        EXPECT_EQ(options.m_GLApi, view.m_Api);
    }
}

TEST(PlayerCommandLine, FixedFrameTimeMustBeAWholeFractionOfASecond)
{
    // The inverse of the text must lie close to a whole number from 1 up. 1 / 0.0333 = 30.03
    // counts as 30, but 1 / 0.03 = 33.33 is refused, as is 2, whose inverse is 0.5. Trailing
    // characters, as in 0.02x, refuse the whole text.
    const struct
    {
        const char* text;
        int framerate; // 0: refused
    } cases[] = {{"0.02", 50}, {"0.0333", 30}, {"1", 1}, {"0.0001", 10000}, {"0.03", 0},
                 {"0", 0},     {"-0.02", 0},   {"2", 0}, {"abc", 0},        {"0.02x", 0}};
    for (const auto& c : cases)
    {
        PlayerOptions options;
        std::string error;
        EXPECT_EQ(c.framerate != 0, Parse({"--fixed-frame-time", c.text}, options, error)) << c.text;
        // A refused value must leave the rate at its default of 0, so the same column serves both
        // outcomes.
        EXPECT_EQ(c.framerate, options.m_CaptureFramerate) << c.text;
    }
}

TEST(PlayerCommandLine, BadArgumentsAreRefusedWithTheReason)
{
    // A missing value and an empty one, as in --data=, are separate errors. The count 99999999999
    // does not fit a 32-bit int and must be refused rather than wrapped into some other number.
    const struct
    {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "0"}, "option --frames needs a positive whole number, not '0'"},
        {{"--frames", "12x"}, "option --frames needs a positive whole number, not '12x'"},
        {{"--frames", "99999999999"}, "option --frames needs a positive whole number, not '99999999999'"},
        {{"--data="}, "option --data needs a folder"},
        {{"--headless=yes"}, "option --headless takes no value"},
    };
    for (const auto& c : cases)
    {
        PlayerOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.arguments, options, error)) << c.error;
        EXPECT_EQ(c.error, error);
    }
}

TEST(PlayerCommandLine, SurfaceIsWidthByHeightInPixels)
{
    PlayerOptions defaults;
    std::string error;
    ASSERT_TRUE(Parse({}, defaults, error));
    EXPECT_EQ(320, defaults.m_SurfaceWidth);
    EXPECT_EQ(480, defaults.m_SurfaceHeight);

    // Both ends of the range are covered: 1 and 4096 pass, 0 and 4097 do not. Text after the
    // second number, as in 480x320x2, is refused and not ignored.
    const struct
    {
        const char* text;
        int width; // 0: refused
        int height;
    } cases[] = {{"480x320", 480, 320}, {"1024x768", 1024, 768}, {"1x4096", 1, 4096}, {"0x320", 0, 0},
                 {"480x", 0, 0},        {"x320", 0, 0},          {"480*320", 0, 0},   {"480x320x2", 0, 0},
                 {"4097x320", 0, 0},    {"-480x320", 0, 0},      {"", 0, 0}};
    for (const auto& c : cases)
    {
        PlayerOptions options;
        const bool parsed = Parse({"--surface", c.text}, options, error);
        EXPECT_EQ(c.width != 0, parsed) << c.text;
        if (parsed)
        {
            EXPECT_EQ(c.width, options.m_SurfaceWidth) << c.text;
            EXPECT_EQ(c.height, options.m_SurfaceHeight) << c.text;
        }
        else
        {
            // The message quotes the refused text, so an error left over from an earlier case
            // would not match.
            EXPECT_EQ(std::string("option --surface needs WIDTHxHEIGHT in pixels, each from 1 to 4096 (for example "
                                  "480x320), not '") +
                          c.text + "'",
                      error);
            // Nothing may be stored from a half-valid text: 480x starts with a usable width, yet
            // the width stays 320.
            EXPECT_EQ(320, options.m_SurfaceWidth) << c.text;
        }
    }
}

// The game service's options: the alias must be printable and short enough for a peer to hear it;
// addresses are HOST:PORT (IPv6 hosts in brackets).
TEST(PlayerCommandLine, GameServiceOptions)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--player-name", "Åsa", "--peer-port=4000", "--peer-discovery", "127.255.255.255:4001", "--peer",
                       "[::1]:4002"},
                      options, error))
        << error;
    EXPECT_EQ("Åsa", options.m_GameService.m_PlayerName);
    EXPECT_EQ(4000, options.m_GameService.m_PeerPort);
    EXPECT_EQ("127.255.255.255:4001", options.m_GameService.m_PeerDiscovery);
    EXPECT_EQ("[::1]:4002", options.m_GameService.m_Peer);

    // The limit counts bytes, not letters. Both strings must outlive the table below, which keeps
    // only their c_str pointers.
    const std::string longest(kMaxPlayerNameBytes, 'a');
    const std::string tooLong = longest + "a";
    // Ports run from 1 to 65535. ::1:4000 is refused because without brackets the port cannot be
    // told from the address, and []:4000 because its host is empty. A tab or the byte 0x7f makes a
    // name unprintable.
    const struct
    {
        std::vector<const char*> arguments;
        bool parsed;
    } cases[] = {
        {{"--player-name", longest.c_str()}, true},
        {{"--player-name", tooLong.c_str()}, false},
        {{"--player-name", ""}, false},
        {{"--player-name", "a\tb"}, false},
        {{"--player-name", "a\x7f"}, false},
        {{"--peer-port", "0"}, false},
        {{"--peer-port", "65536"}, false},
        {{"--peer", "host"}, false},
        {{"--peer", ":4000"}, false},
        {{"--peer", "host:0"}, false},
        {{"--peer", "::1:4000"}, false},
        {{"--peer", "[]:4000"}, false},
        {{"--peer-discovery", "host:65535"}, true},
        {{"--peer-discovery", "host:4000x"}, false},
    };
    for (const auto& c : cases)
    {
        PlayerOptions parsed;
        EXPECT_EQ(c.parsed, Parse(c.arguments, parsed, error)) << c.arguments[0] << " " << c.arguments[1];
        // The error must begin with the option at fault, so the user can tell which argument to
        // change.
        if (!c.parsed)
            EXPECT_EQ(0u, error.find(std::string("option ") + c.arguments[0])) << error;
    }
}

TEST(PlayerCommandLine, HelpListsEveryOption)
{
    const std::string usage = GetPlayerUsage("orvik-player");
    for (const char* option :
         {"--data", "--headless", "--frames", "--unpaced", "--fixed-frame-time", "--trace", "--benchmark",
          "--allow-crash-test", "--surface", "--player-name", "--peer-port", "--peer-discovery", "--peer", "--help"})
        EXPECT_NE(std::string::npos, usage.find(option)) << option;
}

// Key names may hold a space when quoted; text keeps its quotes; error lines escape the bytes of
// the file that would break the line or drive the terminal.
TEST(InputScript, QuotedKeyNamesAndEscapedErrorLines)
{
    InputScript script;
    std::string error;
    // The first argument only names the source in error lines, as in "in:1:". A key name loses its
    // quotes, while text takes the rest of its line as it stands, so its unclosed quote is no
    // error.
    ASSERT_TRUE(script.Parse("in", "1 key \"mouse 0\" down\n2 key \"mouse 0\" up\n3 text say \"hi\n", error)) << error;
    ASSERT_EQ(3u, script.GetEvents().size());
    // Without this, a name that gave 0 on both sides would satisfy the next check and prove
    // nothing.
    EXPECT_NE(0, KeyNameToKeyCode("mouse 0"));
    EXPECT_EQ(KeyNameToKeyCode("mouse 0"), script.GetEvents()[0].m_KeyCode);
    // The flag is true for down and false for up.
    EXPECT_TRUE(script.GetEvents()[0].m_Flag);
    EXPECT_FALSE(script.GetEvents()[1].m_Flag);
    EXPECT_EQ("say \"hi", script.GetEvents()[2].m_Text);

    // Each control byte comes out as four printable characters, so 0x0d between a and b reads
    // a\x0db. That case also shows that a carriage return inside quotes does not end the line.
    const struct
    {
        const char* m_Text;
        const char* m_Error;
    } kCases[] = {
        {"1 key \"mouse 0 down\n", "in:1: a quote is not closed"},
        {"1 key no\x1b[2Jkey\x7f down\n", "in:1: unknown key 'no\\x1b[2Jkey\\x7f'"},
        {"1 key \"a\rb\" down\n", "in:1: unknown key 'a\\x0db'"},
    };
    for (const auto& test : kCases)
    {
        EXPECT_FALSE(script.Parse("in", test.m_Text, error)) << test.m_Text;
        EXPECT_EQ(test.m_Error, error);
        // The same script object still held three events from the good text; a failed parse must
        // leave none of them to be played.
        EXPECT_TRUE(script.GetEvents().empty());
    }
}

TEST(AccelerometerWatchdog, ForcesRegistrationOnTheFirstRepaintAndEveryNinetyWhileNoSampleArrives)
{
    AccelerometerWatchdog watchdog;
    std::vector<int> forced;
    // With true the delegate counts as present, yet no sample comes. The first call forces at
    // once, then every ninetieth after it: 1, 91, 181; the next would be 271, beyond the loop.
    for (int repaint = 1; repaint <= 200; ++repaint)
    {
        if (watchdog.ShouldForceRegistration(true))
            forced.push_back(repaint);
    }
    EXPECT_EQ((std::vector<int>{1, 91, 181}), forced);

    // Samples stop it while the delegate stays; a lost delegate starts the countdown again.
    watchdog.OnSample();
    EXPECT_FALSE(watchdog.ShouldForceRegistration(true));
    int forcedAfterLoss = 0;
    // Ninety repaints make one whole interval, so registration is forced exactly once; the test
    // leaves open on which repaint.
    for (int repaint = 0; repaint < 90; ++repaint)
        forcedAfterLoss += watchdog.ShouldForceRegistration(false) ? 1 : 0;
    EXPECT_EQ(1, forcedAfterLoss);
}

TEST(PlayerGlue, StartOrientationFromTheDefaultScreenOrientation)
{
    // Each pair is the setting and the start orientation it must give. The numbering differs
    // between the two, so 1 gives 2 and 2 gives 4, while 4 and the out-of-range -1 both give 0.
    const int expected[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& c : expected)
        EXPECT_EQ(c[1], GetStartScreenOrientation(c[0])) << c[0];
}

TEST(QuitSignals, TheFirstSignalAsksToQuitASecondWhileThatIsPendingEndsTheProcess)
{
    for (int signalNumber : {SIGTERM, SIGINT})
    {
        // In a child process: the handlers are process-wide and the second signal kills.
        const pid_t pid = fork();
        ASSERT_NE(-1, pid);
        if (pid == 0)
        {
            // Must come before the first raise, whose default action would otherwise end the
            // child. The exit codes 10, 11 and 12 tell the parent which step went wrong.
            InstallQuitSignalHandlers();
            // Installing the handlers must not itself count as a request to quit.
            if (IsQuitSignalPending())
                _exit(10);
            // raise returns only after the handler has run, so the pending state can be read on
            // the next line without waiting.
            raise(signalNumber);
            if (!IsQuitSignalPending())
                _exit(11);
            raise(signalNumber);
            // _exit skips the exit handlers and stdio buffers copied from the test process, which
            // would otherwise run or be written twice.
            _exit(12); // still alive
        }
        int status = 0;
        // Waits for this child before the next signal is tried, so no process is left behind.
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status)) << signalNumber << ": exit status " << WEXITSTATUS(status);
        if (WIFSIGNALED(status))
        {
            // The signal number has a meaning only for a child that a signal ended. It must be the
            // one raised, so whoever started the player sees the true cause.
            EXPECT_EQ(signalNumber, WTERMSIG(status));
        }
    }
}
