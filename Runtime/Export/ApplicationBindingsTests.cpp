// Tests of the application bindings through the script API: the log callback (thread rules,
// types, a handler that logs or throws), quitting and cancelling, URLs and screenshot names that
// are refused or handed on as they are, crash tests refused in an ordinary run, level loads that
// cannot resolve, calls out to a hosting page, and the development-only tool.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Export/BindingsTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/Application.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/ConsoleCapture.h"
#include "tests/Deadline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
// These tests drive the bindings through a managed fixture class: CallFixture runs one of its
// methods, which uses the script API and returns what it saw as text to compare. The log callback
// tests register a handler by kind, log, and then take the collected entries, whose leading number
// is the log type. The application tests add an input manager and a scratch folder, and check log
// entries through LogModeCapture. The last test puts its own time manager into the shared manager
// context and removes it again. Handlers, the URL opener, environment variables and manager slots
// outlive a single test, so each has to be put back.
class LogCallbackTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(GetBindingFixtureClass(), nullptr); }
    void TearDown() override
    {
        // The handler goes first and the entries after it, so that nothing logged in between is
        // left for the next test. GoogleTest runs this even after a failed test body.
        CallFixtureWithString("RegisterHandler", "none");
        CallFixture("TakeEntries");
    }
};

TEST_F(LogCallbackTest, EntriesArriveWithTheirTypesAndNoneAfterRemoval)
{
    ConsoleCapture console;
    CallFixtureWithString("RegisterHandler", "plain");
    CallFixture("ReportAll");
    // Entries come in the order of the calls, joined by a bar. Taking them also empties the list,
    // which is why the next expectation holds one entry only.
    EXPECT_EQ("3 message|2 warning|0 error", CallFixture("TakeEntries"));
    LogString("an engine entry");
    EXPECT_EQ("3 an engine entry", CallFixture("TakeEntries"));

    CallFixtureWithString("RegisterHandler", "none");
    CallFixture("ReportAll");
    // The same three reports are made again, so an empty list proves that removal worked and not
    // that nothing was logged.
    EXPECT_EQ("", CallFixture("TakeEntries"));
}

TEST_F(LogCallbackTest, OtherThreadsReachOnlyTheThreadedHandler)
{
    ConsoleCapture console;
    // Both kinds get the same two entries, one from each thread, so only the registration can
    // explain a different result.
    for (const char* kind : {"plain", "threaded"})
    {
        CallFixtureWithString("RegisterHandler", kind);
        // A thread the runtime has never seen is attached for the call. (A managed worker thread is
        // left out: once one has ended, the next native thread that attaches crashes the runtime.)
        std::thread([] { LogString("from an engine thread"); }).join();
        LogString("from the main thread");
        // The join above ends the engine thread before the main thread logs, which makes the order
        // of the two entries certain.
        const std::string expected = std::string(kind) == "threaded" ? "3 from an engine thread|3 from the main thread"
                                                                     : "3 from the main thread";
        EXPECT_EQ(expected, CallFixture("TakeEntries")) << kind;
    }
}

TEST_F(LogCallbackTest, AHandlerThatLogsAddsNothing)
{
    ConsoleCapture console;
    CallFixtureWithString("RegisterHandler", "logging");
    LogString("first");
    EXPECT_EQ("3 first", CallFixture("TakeEntries"));
    const std::string text = console.TakeText();
    EXPECT_NE(std::string::npos, text.find("first")) << text;
    // The handler's own entry is missing from the console as well as from the list: the writer's
    // per-thread guard drops it whole, which also prevents endless recursion.
    EXPECT_EQ(std::string::npos, text.find("logged by the handler")) << text;
}

TEST_F(LogCallbackTest, AThrowingHandlerGivesOneStderrLineAndTheRunGoesOn)
{
    ConsoleCapture console;
    CallFixtureWithString("RegisterHandler", "throwing");
    // Capturing covers just the two log calls and must be ended by GetCapturedStderr before the
    // checks.
    testing::internal::CaptureStderr();
    LogString("first");
    LogString("second");
    const std::string errors = testing::internal::GetCapturedStderr();
    // The second entry shows that a throwing handler stays registered and is called again.
    EXPECT_EQ("3 first|3 second", CallFixture("TakeEntries"));
    // One line for each entry, with the exception's type and message but without its stack trace,
    // which DescribeExceptionOnOneLine cuts off at the first line break.
    EXPECT_EQ("Exception in the script log callback: System.InvalidOperationException: the handler failed\n"
              "Exception in the script log callback: System.InvalidOperationException: the handler failed\n",
              errors);
    const std::string text = console.TakeText();
    EXPECT_NE(std::string::npos, text.find("second")) << text;
}

// Adds an input manager, reached through m_Input, and a scratch folder to each test. The managed
// fixture class is required first because these tests act through scripts.
class ApplicationBindingsTest : public InputManagerSlotTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GetBindingFixtureClass(), nullptr);
        InputManagerSlotTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // noticed here before going on.
        if (HasFatalFailure())
            return;
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the path, one after the other, because TearDown deletes the folder.
        m_Scratch = testing::TempDir() + "application-bindings-" + std::to_string(getpid());
        ASSERT_TRUE(CreateDirectoryRecursive(m_Scratch));
    }
    void TearDown() override
    {
        InputManagerSlotTest::TearDown();
        // The opener is reset before the folder goes, since a test may have pointed it at a script
        // inside that folder.
        SetPlatformURLOpenerForTests("");
        DeletePath(m_Scratch);
    }

    std::string m_Scratch;
};

TEST_F(ApplicationBindingsTest, QuitThenCancelQuitKeepsRunning)
{
    CallFixture("Quit");
    // The flag is checked between the calls; otherwise a Quit that did nothing would pass as well.
    EXPECT_TRUE(m_Input->ShouldQuit());
    CallFixture("CancelQuit");
    EXPECT_FALSE(m_Input->ShouldQuit());
}

TEST_F(ApplicationBindingsTest, UrlsReachTheOpenerAsOneArgumentAndBadOnesAreRefused)
{
    // The stand-in opener writes its arguments, one per line, to a file of the scratch folder.
    const std::string opener = m_Scratch + "/opener.sh";
    const std::string received = m_Scratch + "/received";
    {
        std::ofstream script(opener);
        // The script writes to a .part file and then renames it. A rename within one folder is
        // atomic, so once the received file exists its content is complete.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << received << ".part'\nmv '" << received << ".part' '"
               << received << "'\n";
    }
    // The block above has closed the stream by now; Linux refuses to execute a file that is still
    // open for writing.
    ASSERT_EQ(0, chmod(opener.c_str(), 0755));
    SetPlatformURLOpenerForTests(opener);

    ConsoleCapture console;
    LogModeCapture modes;
    // A space, semicolons, $() and backticks would each be acted on by a shell. The URL has to
    // arrive whole, so the two touch commands must not leave a file.
    const std::string hostile = "http://example.org/a b;touch " + m_Scratch + "/pwned;$(touch " + m_Scratch + "/y)`id`";
    for (const std::string& url : {hostile, std::string("HTTPS://example.org/"), std::string("mailto:a@example.org")})
    {
        // The file of the previous round must go, or the wait below would end at once on old
        // content.
        std::remove(received.c_str());
        CallFixtureWithString("OpenURL", url);
        ASSERT_TRUE(WaitUntil([&] { return IsFilePresent(received); })) << url;
        std::ifstream file(received);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string arguments((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The script prints one line per argument, so the URL followed by a single line break
        // means exactly one argument, unaltered.
        EXPECT_EQ(url + "\n", arguments);
    }
    EXPECT_FALSE(IsFilePresent(m_Scratch + "/pwned"));
    EXPECT_FALSE(IsFilePresent(m_Scratch + "/y"));
    EXPECT_TRUE(modes.Take().empty());

    // Empty text, an option, a line break inside, two other schemes, no scheme and a leading dash.
    // The upper-case HTTPS accepted above shows that the scheme's case does not matter.
    for (const char* refused : {"", "--help", "http://x/\nsecond line", "file:///etc/passwd", "javascript:alert(1)",
                                "example.org/page", "-http://example.org/"})
    {
        CallFixtureWithString("OpenURL", refused);
        const std::vector<std::pair<std::string, int>> logged = modes.Take();
        ASSERT_EQ(1u, logged.size()) << refused;
        EXPECT_EQ(kLogModeError, logged[0].second) << refused;
    }

    // Without a window or an opener for tests, a URL is only logged.
    SetPlatformURLOpenerForTests("");
    // The same kind of URL as before now gives an ordinary log entry and no error, since it was
    // acceptable and only could not be shown.
    CallFixtureWithString("OpenURL", "http://example.org/");
    const std::vector<std::pair<std::string, int>> logged = modes.Take();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("OpenURL: http://example.org/ (not opened: the player has no window)", logged[0].first);
    EXPECT_EQ(kLogModeLog, logged[0].second);
}

TEST_F(ApplicationBindingsTest, ScreenshotNamesThatLeaveTheDocumentsFolderAreRefused)
{
    ConsoleCapture console;
    LogModeCapture modes;
    // A climb out, an absolute path, a climb hidden behind a subfolder, and the bare parent. In
    // the third, shots/.. is back at the documents folder and the next .. leaves it.
    for (const char* name : {"../outside.png", "/tmp/absolute.png", "shots/../../up.png", ".."})
    {
        CallFixtureWithString("CaptureScreenshot", name);
        // A refusal must leave nothing queued for a later frame, besides logging one entry.
        EXPECT_FALSE(IsScreenshotPending()) << name;
        EXPECT_EQ(1u, modes.Take().size()) << name;
    }
}

TEST_F(ApplicationBindingsTest, CrashTestsAreRefusedInAnOrdinaryRun)
{
    ConsoleCapture console;
    LogModeCapture modes;
    MonoClass* application = mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "Application");
    // The method is found by name and parameter count and invoked directly, without the managed
    // fixture.
    MonoMethod* suicide =
        application != nullptr ? mono_class_get_method_from_name(application, "CommitSuicide", 1) : nullptr;
    ASSERT_NE(suicide, nullptr);
    for (int mode : {0, 1, 2})
    {
        // An int argument is passed by address, as mono_runtime_invoke expects for value types.
        void* arguments[] = {&mode};
        mono_runtime_invoke(suicide, nullptr, arguments, nullptr);
        const std::vector<std::pair<std::string, int>> logged = modes.Take();
        // Reaching this line is part of the test: with crash tests allowed, modes 0 and 2 would
        // have ended the test process.
        ASSERT_EQ(1u, logged.size()) << mode;
        EXPECT_EQ(kLogModeError, logged[0].second);
    }
    // Mode 0 prints this text before aborting, so its absence shows that the refusal came before
    // the switch.
    EXPECT_EQ(std::string::npos, console.TakeText().find("Committing suicide"));
}

TEST_F(ApplicationBindingsTest, UnknownLevelsLogTheBuildSettingsTextAndGiveNull)
{
    ConsoleCapture console;
    LogModeCapture modes;
    // The fixture writes a null operation as the word null. The -1 in the message is the index
    // passed along when a level is requested by name.
    EXPECT_EQ("null", CallFixtureWithString("LoadLevelAsync", "no such level"));
    const std::vector<std::pair<std::string, int>> logged = modes.Take();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("Level 'no such level' (-1) couldn't be loaded because it has not been added to the build settings.\n"
              "To add a level to the build settings list it among the levels of the data build.",
              logged[0].first);
    EXPECT_EQ(kLogModeError, logged[0].second);
}

TEST_F(ApplicationBindingsTest, CallsOutAreLoggedAsTextOnly)
{
    ConsoleCapture console;
    LogModeCapture modes;
    EXPECT_EQ("NullReferenceException: Object reference not set to an instance of an object",
              CallFixture("ExternalCalls"));
    // Null stays bare, texts are quoted with inner quotes and line breaks escaped, arrays get
    // square brackets, and a text that is no function call gains only the semicolon. These five
    // entries are logged although the fixture call ends in the exception above.
    const std::vector<std::pair<std::string, int>> expected = {
        {"External Call: f(1,2.5);", kLogModeLog},
        {"External Call: g();", kLogModeLog},
        {"External Call: h(null,\"say \\\"hi\\\"\\n\",\"c\",\"\\\"\",[1,\"x\"],-3,0.25);", kLogModeLog},
        {"External Call: done;", kLogModeLog},
        {"External Call: x = 1;", kLogModeLog},
    };
    EXPECT_EQ(expected, modes.Take());
    EXPECT_EQ("OrvikException: This method only works with internal development builds.", CallFixture("Reproduction"));
}
} // namespace

namespace
{
TEST_F(ApplicationBindingsTest, FixedFactsAndLevelQueriesWithoutLevels)
{
    // The two spaces after "loaded" enclose the empty level name. Progress reads 0 by index and 1
    // by name, because only the index query looks at the level list.
    EXPECT_EQ("platform 8 language 40 version 1.0.0f1 playing True editor False player True web False security False "
              "[] streamed 0 frame rate -1 levels 0 loaded  by index False,False progress 0,1 by name False",
              CallFixture("Facts"));
}

TEST_F(ApplicationBindingsTest, UserFoldersLieUnderTheDataAndCacheHomesAndAreMade)
{
    struct SavedVariable
    {
        const char* name;
        std::string value;
        bool set;
    };
    SavedVariable saved[] = {{"XDG_DATA_HOME", "", false}, {"XDG_CACHE_HOME", "", false}};
    for (SavedVariable& variable : saved)
    {
        const char* value = std::getenv(variable.name);
        // An unset variable and one set to nothing look alike in value, so this flag decides
        // between setenv and unsetenv later. The value is copied because setenv can invalidate the
        // pointer from getenv.
        variable.set = value != nullptr;
        variable.value = value != nullptr ? value : "";
    }
    setenv("XDG_DATA_HOME", (m_Scratch + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_Scratch + "/cache").c_str(), 1);
    const std::string folders = CallFixture("Folders");
    // The variables are restored before the first assertion: a failing ASSERT returns at once and
    // would leave later tests with the scratch paths.
    for (SavedVariable& variable : saved)
    {
        if (variable.set)
            setenv(variable.name, variable.value.c_str(), 1);
        else
            unsetenv(variable.name);
    }

    const std::string::size_type bar = folders.find('|');
    ASSERT_NE(std::string::npos, bar) << folders;
    const std::string documents = folders.substr(0, bar), caches = folders.substr(bar + 1);
    // 12 is the length of "/data/orvik/", and the 13 below that of "/cache/orvik/", so only the
    // start of each path is compared.
    EXPECT_EQ(m_Scratch + "/data/orvik/", documents.substr(0, m_Scratch.size() + 12)) << documents;
    EXPECT_EQ(m_Scratch + "/cache/orvik/", caches.substr(0, m_Scratch.size() + 13)) << caches;
    // Both homes use the same last folder name, so one player's data and cache can be matched.
    EXPECT_EQ(LastPathComponent(documents), LastPathComponent(caches));
    EXPECT_TRUE(IsDirectoryPresent(documents));
    EXPECT_TRUE(IsDirectoryPresent(caches));
}

TEST(TimeBindings, SettersGoThroughTheTimeManagersRules)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    RegisterEngineClassesForTests();
    TimeManager* time =
        ObjectDynamicCast<TimeManager>(CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
    ASSERT_TRUE(time);
    // The manager is placed in the slot because the script API is expected to find it through the
    // manager context.
    GetManagerContext().SetManager(ManagerContext::kTimeManager, time);
    ConsoleCapture console;
    LogModeCapture modes;
    float fixedDelta = 0.02f, maximumDelta = 0.01f, scale = 2.0f;
    int capture = 30;
    // A maximum of 0.01 lies below the fixed step of 0.02 and is raised to it, without a log
    // entry.
    EXPECT_EQ("fixed 0.02 maximum 0.02 scale 2 capture 30",
              CallFixture("TimeAfterSetting", {&fixedDelta, &maximumDelta, &scale, &capture}));
    EXPECT_TRUE(modes.Take().empty());
    // The scale of 100 is refused with one log entry and the old 2 stays, while the capture rate
    // of -5 is accepted. The call passes the variables' addresses, so the new values take effect.
    scale = 100.0f;
    capture = -5;
    EXPECT_EQ("fixed 0.02 maximum 0.02 scale 2 capture -5",
              CallFixture("TimeAfterSetting", {&fixedDelta, &maximumDelta, &scale, &capture}));
    EXPECT_EQ(1u, modes.Take().size());
    // The slot is emptied before the object is destroyed, so that the context does not keep a
    // pointer to a dead manager.
    GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
    DestroyEngineObject(time);
}
} // namespace
