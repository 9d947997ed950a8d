// Logger tests: exact console bytes, callback arguments, the console gate, the
// per-thread re-entrancy guard and the main-thread rule of the callback.
#include "Runtime/Utilities/LogAssert.h"
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Owns copies of the strings: the callback gets bare pointers, and the text behind them may be
// gone once the log call returns.
struct CallbackCall
{
    std::string message;
    std::string stackTrace;
    LogType type;
};

// Guards the three captures below, as some tests log from worker threads. Test bodies read them
// without the lock, which holds only because each worker is joined first.
std::mutex s_CaptureMutex;
std::string s_Console;
// One entry per sink call, so its length also counts the console writes.
std::vector<int> s_ConsoleLevels;
std::vector<CallbackCall> s_Calls;

void CaptureConsole(const char* text, int level)
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    s_Console += text;
    s_ConsoleLevels.push_back(level);
}

// Building strings from these pointers needs them non-null; LogFormatted replaces a null message
// or stripped trace with an empty string before the call.
void RecordCallback(const char* message, const char* stackTrace, LogType type)
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    s_Calls.push_back({message, stackTrace, type});
}

class LogAssertTest : public testing::Test
{
protected:
    // Leaves the gate open and installs no callback; a test that needs a closed console or a
    // callback arranges it itself.
    void SetUp() override
    {
        s_Console.clear();
        s_ConsoleLevels.clear();
        s_Calls.clear();
        SetConsoleSink(CaptureConsole);
        OpenConsole();
    }
    // The callback, sink and gate are process-wide, so whatever a test left set would reach the
    // next one. The reset also forgets held lines, which a later ConsolePrintfAlways would
    // otherwise print first.
    void TearDown() override
    {
        SetLogCallback(nullptr, false);
        SetConsoleSink(nullptr);
        ResetConsoleForTests();
    }
};
} // namespace

// LogMessage passes an empty stack trace, not a null one. LogFormatted therefore still appends a
// newline, "Foo" becomes "Foo\n", and that newline selects the multi-line form.
TEST_F(LogAssertTest, LogMessageAlwaysPrintsTheMultiLineForm)
{
    struct Case
    {
        const char* message;
        int errorNum;
        const char* expected;
    };
    // Only an error number of zero drops the Error part, so -3 is printed. The "%s" inside a
    // message survives because the text is passed as an argument, not as the format.
    const Case cases[] = {
        {"Foo", 0, "Foo\n \n(Filename: F Line: 12)\n\n"},
        {"Foo", 5, "Foo\n \n(Error: 5 Filename: F Line: 12)\n\n"},
        {"Foo", -3, "Foo\n \n(Error: -3 Filename: F Line: 12)\n\n"},
        {"A\nB", 0, "A\nB\n \n(Filename: F Line: 12)\n\n"},
        {"100%s done", 0, "100%s done\n \n(Filename: F Line: 12)\n\n"},
    };
    SetLogCallback(RecordCallback, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // SetUp runs once per test, not per case, so the captures are emptied here to keep the
        // exact text and the single call attributable to this case.
        s_Console.clear();
        s_Calls.clear();
        LogMessage(c.message, c.errorNum, "F", 12, kLogModeError);
        EXPECT_EQ(c.expected, s_Console);
        ASSERT_EQ(1u, s_Calls.size());
        EXPECT_EQ(c.message, s_Calls[0].message);
        EXPECT_EQ("", s_Calls[0].stackTrace);
        EXPECT_EQ(kLogTypeError, s_Calls[0].type);
    }
}

// With a null stack trace nothing is appended, so "Foo" stays on one line; a newline in the
// message or any non-null trace switches to the multi-line form.
TEST_F(LogAssertTest, LogFormattedPicksTheFormFromTextAndStackTrace)
{
    struct Case
    {
        const char* message;
        const char* stackTrace;
        int errorNum;
        const char* expected;
    };
    const Case cases[] = {
        {"Foo", nullptr, 0, "Foo (Filename: F Line: 12)\n"},
        {"Foo", nullptr, 5, "Foo (Error: 5 Filename: F Line: 12)\n"},
        {"A\nB", nullptr, 0, "A\nB \n(Filename: F Line: 12)\n\n"},
        {"Foo", "at Bar ()", 0, "Foo\nat Bar () \n(Filename: F Line: 12)\n\n"},
        {"Foo", "at Bar ()", 7, "Foo\nat Bar () \n(Error: 7 Filename: F Line: 12)\n\n"},
    };
    SetLogCallback(RecordCallback, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        s_Console.clear();
        s_Calls.clear();
        // The two traces go different ways: the stripped one to the callback, the full one to the
        // console text.
        LogFormatted(c.message, "stripped", c.stackTrace, c.errorNum, "F", 12, kLogModeScriptException, 0, 0);
        EXPECT_EQ(c.expected, s_Console);
        ASSERT_EQ(1u, s_Calls.size());
        EXPECT_EQ("stripped", s_Calls[0].stackTrace);
        EXPECT_EQ(kLogTypeException, s_Calls[0].type);
    }
}

TEST_F(LogAssertTest, ModeBitsGiveLogTypeAndConsoleLevel)
{
    struct Case
    {
        int mode;
        LogType type;
        int level;
    };
    // The masks overlap, so test order decides. 0x3 has error and assert bits: the type is error,
    // tested first, while the level is 1 from the assert bit. 0x804 is an error through 0x800 but
    // gets level 3 through 0x4. 0x1000 is a warning outside the level 2 mask, so its level is 0.
    const Case cases[] = {
        {0x1, kLogTypeError, 0},         {0x2, kLogTypeAssert, 1},     {0x4, kLogTypeLog, 3},
        {0x200, kLogTypeWarning, 2},     {0x8011, kLogTypeError, 0},   {0x804, kLogTypeError, 3},
        {0x4400, kLogTypeLog, 3},        {0x4200, kLogTypeWarning, 2}, {0x4100, kLogTypeError, 0},
        {0x20104, kLogTypeException, 3}, {0x80, kLogTypeWarning, 2},   {0x1000, kLogTypeWarning, 0},
        {0x2000, kLogTypeError, 0},      {0x3, kLogTypeError, 1},      {0, kLogTypeLog, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(c.type, GetLogTypeFromMode(c.mode));
        EXPECT_EQ(c.level, GetConsoleLevelFromMode(c.mode));
        s_ConsoleLevels.clear();
        LogMessage("x", 0, "F", 1, c.mode);
        EXPECT_EQ(std::vector<int>{c.level}, s_ConsoleLevels);
    }
}

TEST_F(LogAssertTest, ClosedConsoleDropsEverythingButConsolePrintfAlways)
{
    // Undoes the OpenConsole of SetUp. The information line below is then lost for good, since
    // only types other than kLogTypeLog are held.
    ResetConsoleForTests();
    SetLogCallback(RecordCallback, false);
    EXPECT_FALSE(IsConsoleOpen());
    LogMessage("information", 0, "F", 1, kLogModeLog);
    ConsolePrintf("lost too %d\n", 1);
    ConsolePrintfAlways("No mainData file was found, quitting player!\n");
    ConsolePrintfAlways("PlayerInitEngineNoGraphics settings: %s\n", "bad");
    EXPECT_EQ("No mainData file was found, quitting player!\nPlayerInitEngineNoGraphics settings: bad\n", s_Console);
    EXPECT_EQ(1u, s_Calls.size()); // the callback does not depend on the console

    OpenConsole();
    EXPECT_TRUE(IsConsoleOpen());
    // Drops the two level 5 entries left by ConsolePrintfAlways, so the check below sees the gated
    // ConsolePrintf alone.
    s_ConsoleLevels.clear();
    ConsolePrintf("%d items\n", 3);
    EXPECT_EQ("No mainData file was found, quitting player!\nPlayerInitEngineNoGraphics settings: bad\n3 items\n",
              s_Console);
    EXPECT_EQ(std::vector<int>{5}, s_ConsoleLevels);
}

TEST_F(LogAssertTest, ErrorsAndWarningsTheClosedConsoleDroppedPrecedeTheFirstFailureLine)
{
    ResetConsoleForTests();
    LogMessage("Bad version", 0, "F", 12, kLogModeError);
    LogMessage("information", 0, "F", 13, kLogModeLog);
    ConsolePrintf("progress\n");
    LogMessage("Ignoring type trees", 7, "G", 14, kLogModeWarning);
    // The null stack trace makes this line single-line. The form is fixed when the line is held,
    // not when it is printed.
    LogFormatted("Assertion failed", nullptr, nullptr, 0, "H", 15, kLogModeAssert, 0, 0);
    EXPECT_EQ("", s_Console);

    ConsolePrintfAlways("   engine intialization failed\n");
    ConsolePrintfAlways("again\n"); // printed once only
    EXPECT_EQ("Bad version\n \n(Filename: F Line: 12)\n\n"
              "Ignoring type trees\n \n(Error: 7 Filename: G Line: 14)\n\n"
              "Assertion failed (Filename: H Line: 15)\n"
              "   engine intialization failed\nagain\n",
              s_Console);
    // Held lines keep the level of their own mode: 0 for the error, 2 for the warning, 1 for the
    // assert. The two direct prints follow at 5.
    EXPECT_EQ((std::vector<int>{0, 2, 1, 5, 5}), s_ConsoleLevels);

    // A start-up that succeeded forgets them; lines logged with the console open are not held.
    s_Console.clear();
    // The gate is still closed here, so this line is held until the discard; without that, the
    // ConsolePrintfAlways below would print it.
    LogMessage("Dropped for good", 0, "F", 1, kLogModeError);
    DiscardHeldConsoleLines();
    OpenConsole();
    LogMessage("Shown", 0, "F", 2, kLogModeError);
    ConsolePrintfAlways("end\n");
    EXPECT_EQ("Shown\n \n(Filename: F Line: 2)\n\nend\n", s_Console);

    // Only the first lines are held.
    ResetConsoleForTests();
    s_Console.clear();
    // The loop index serves as the line number: 0 to 63 fill the 64 places, and 64 is the first
    // one refused.
    for (int i = 0; i < 1000; ++i)
        LogMessage("x", 0, "F", i, kLogModeError);
    ConsolePrintfAlways("end\n");
    EXPECT_NE(std::string::npos, s_Console.find("(Filename: F Line: 63)"));
    EXPECT_EQ(std::string::npos, s_Console.find("(Filename: F Line: 64)"));
}

TEST_F(LogAssertTest, ConsoleLinesLongerThanTheStackBufferArriveWhole)
{
    // 5000 characters exceed the 1024-byte buffer in FormatV, which then formats a second time
    // into a string of the reported length. The closing bar shows that the tail is not cut.
    std::string longText(5000, 'x');
    ConsolePrintf("%s|\n", longText.c_str());
    EXPECT_EQ(longText + "|\n", s_Console);
}

namespace
{
// Runs while the thread's flag is set, so the inner call returns before it reaches the callback or
// the console. Without the guard this would recurse without end.
void LogAgainCallback(const char* message, const char* stackTrace, LogType type)
{
    RecordCallback(message, stackTrace, type);
    LogMessage("inner", 0, "G", 2, kLogModeError);
}
} // namespace

TEST_F(LogAssertTest, MessageLoggedFromTheCallbackIsDropped)
{
    SetLogCallback(LogAgainCallback, false);
    LogMessage("outer", 0, "F", 1, kLogModeError);
    ASSERT_EQ(1u, s_Calls.size());
    EXPECT_EQ("outer", s_Calls[0].message);
    EXPECT_EQ("outer\n \n(Filename: F Line: 1)\n\n", s_Console);

    // The guard is released afterwards.
    LogMessage("next", 0, "F", 3, kLogModeError);
    EXPECT_EQ(2u, s_Calls.size());
}

namespace
{
// Logs from a new thread only for "outer"; otherwise the inner message would start a further
// thread, and so on. RecordCallback has released the capture mutex by then, which matters because
// the joined thread takes it too.
void LogFromAnotherThreadCallback(const char* message, const char* stackTrace, LogType type)
{
    RecordCallback(message, stackTrace, type);
    if (std::string(message) == "outer")
        std::thread([] { LogMessage("inner", 0, "G", 2, kLogModeError); }).join();
}
} // namespace

TEST_F(LogAssertTest, ReentrancyGuardIsPerThread)
{
    // The any-thread flag is needed for the callback to see the inner message, which is logged off
    // the main thread.
    SetLogCallback(LogFromAnotherThreadCallback, true);
    LogMessage("outer", 0, "F", 1, kLogModeError);
    ASSERT_EQ(2u, s_Calls.size());
    EXPECT_EQ("inner", s_Calls[1].message);
    // The inner line comes first: LogFormatted runs the callback before it writes to the console,
    // and the callback waits for the other thread to finish.
    EXPECT_EQ("inner\n \n(Filename: G Line: 2)\n\nouter\n \n(Filename: F Line: 1)\n\n", s_Console);
}

// The thread rule limits the callback alone; the worker's line reaches the console either way.
TEST_F(LogAssertTest, CallbackRunsOffTheMainThreadOnlyWithTheThreadFlag)
{
    SetLogCallback(RecordCallback, false);
    std::thread([] { LogMessage("worker", 0, "F", 1, kLogModeError); }).join();
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_EQ("worker\n \n(Filename: F Line: 1)\n\n", s_Console);

    SetLogCallback(RecordCallback, true);
    std::thread([] { LogMessage("worker", 0, "F", 1, kLogModeError); }).join();
    ASSERT_EQ(1u, s_Calls.size());
    EXPECT_EQ("worker", s_Calls[0].message);

    // A null callback is skipped even with the thread flag set, so the count stays at one.
    SetLogCallback(nullptr, true);
    LogMessage("main", 0, "F", 1, kLogModeError);
    EXPECT_EQ(1u, s_Calls.size());
}

// Uses no fixture, as StripSourcePath touches none of the logger's shared state.
TEST(LogAssert, StripSourcePathKeepsThePathFromTheRepositoryRootWithoutExtension)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // The last matching component wins, so "/x/Runtime/../External/blitter/Blitter.cpp" starts at
    // External. A root must match from the start of a component, which rules out "MyRuntime/" and
    // "mapp/". The extension is looked for after the last slash only, so the dot in "v1.2" cuts
    // nothing.
    const Case cases[] = {
        {"/x/y/Runtime/Utilities/File.cpp", "Runtime/Utilities/File"},
        {"Runtime/Misc/Player.cpp", "Runtime/Misc/Player"},
        {"/x/Runtime/../External/blitter/Blitter.cpp", "External/blitter/Blitter"},
        {"/home/Runtime/orvik/Runtime/Threads/Thread.cpp", "Runtime/Threads/Thread"},
        {"F", "F"},
        {"/src/tests/TestMain.cpp", "/src/tests/TestMain"},
        {"/src/MyRuntime/File.cpp", "/src/MyRuntime/File"},
        {"/src/v1.2/Runtime/Misc/Makefile", "Runtime/Misc/Makefile"},
        {"/src/v1.2/File", "/src/v1.2/File"},
        {"../PlatformDependent/Linux/MoviePlayerContext.cpp", "PlatformDependent/Linux/MoviePlayerContext"},
        {"./app/PlayerShell.cpp", "app/PlayerShell"},
        {"/w/clone/tools/databuild/DataBuild.cpp", "tools/databuild/DataBuild"},
        {"../../External/shaderlang/Scanner.cpp", "External/shaderlang/Scanner"},
        {"/home/app/orvik/Runtime/Misc/Player.cpp", "Runtime/Misc/Player"},
        {"Runtime/Misc/mapp/File.cpp", "Runtime/Misc/mapp/File"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StripSourcePath(c.path)) << (c.path ? c.path : "null");
}

TEST_F(LogAssertTest, MacrosReportTheStrippedSourceFileAndLine)
{
    SetLogCallback(RecordCallback, false);
    // The macro call must stay on the very next line, because the expected number is computed from
    // this one.
    const int line = __LINE__ + 1;
    WarningString("careful");
    EXPECT_EQ("careful\n \n(Filename: Runtime/Utilities/LogAssertTests Line: " + std::to_string(line) + ")\n\n",
              s_Console);
    ASSERT_EQ(1u, s_Calls.size());
    EXPECT_EQ(kLogTypeWarning, s_Calls[0].type);
}

TEST_F(LogAssertTest, WithoutASinkLinesGoToStandardOutput)
{
    // A null sink sends output through vfprintf to stdout, so the capture has to be running before
    // the first line is logged.
    SetConsoleSink(nullptr);
    testing::internal::CaptureStdout();
    LogMessage("Foo", 0, "F", 12, kLogModeError);
    ConsolePrintf("%s\n", "plain");
    EXPECT_EQ("Foo\n \n(Filename: F Line: 12)\n\nplain\n", testing::internal::GetCapturedStdout());
}
