// Tests of the debug bindings: the mode and source of script log entries by level, the null
// message rules, and the managed console's writer.
#include "Runtime/Export/BindingsTestSupport.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
// These tests run managed code and compare what reaches the native log and console with exact
// expectations. Most calls go through named methods of a managed fixture class, while this helper
// invokes Debug.Internal_Log directly, so a test can pass a level of its own choosing. Each test
// first asserts that the fixture class exists, then creates its captures before the calls they
// observe.
void InternalLog(int level, const char* message)
{
    MonoClass* debug = mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "Debug");
    // The 3 is the parameter count to match: level, message and context. A missing class also ends
    // as a null method, so one assertion covers both failures.
    MonoMethod* log = debug != nullptr ? mono_class_get_method_from_name(debug, "Internal_Log", 3) : nullptr;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(log, nullptr);
    // mono_runtime_invoke takes a value type as a pointer to its storage and a reference type as
    // the object pointer itself, hence &level beside the plain string.
    void* arguments[] = {&level, FixtureString(message), nullptr};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(log, nullptr, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr);
}

TEST(DebugBindings, ScriptEntriesTakeTheirModeByLevelAndNameTheBindingUnit)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ConsoleCapture console;
    LogModeCapture modes;
    CallFixture("ReportAll");
    // Level 7 is neither 0 nor 1, so it must fall into the error case and carry the same 0x4100 as
    // "error".
    InternalLog(7, "level seven");
    const std::vector<std::pair<std::string, int>> expected = {
        {"message", 0x4400}, {"warning", 0x4200}, {"error", 0x4100}, {"level seven", 0x4100}};
    EXPECT_EQ(expected, modes.Take());
    const std::string text = console.TakeText();
    EXPECT_NE(std::string::npos, text.find("(Filename: Runtime/Export/Generated/BaseClass Line: 2505)"))
        << "[" << text << "]";
}

TEST(DebugBindings, OnlyReportMessageAcceptsNull)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ConsoleCapture console;
    LogModeCapture modes;
    EXPECT_EQ("NullReferenceException: Object reference not set to an instance of an object",
              CallFixture("ReportNulls"));
    // Exactly one entry is expected beside the exception: the accepted null is logged as the text
    // "Null" in the plain log mode.
    const std::vector<std::pair<std::string, int>> expected = {{"Null", 0x4400}};
    EXPECT_EQ(expected, modes.Take());
}

TEST(DebugBindings, ConsoleOutputOfScriptsReachesTheEngineConsoleUnchanged)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ConsoleCapture console;
    EXPECT_EQ("(void)", CallFixtureWithString("WriteToConsole", "50%"));
    // The percent sequences would be altered if the text were ever used as a printf format.
    EXPECT_EQ("(void)", CallFixtureWithString("WriteLineToConsole", "100% %s %d"));
    EXPECT_EQ("(void)", CallFixture("WriteNullToConsole"));
    // The three calls join up: "50%" without a break, the second text with its newline, and
    // nothing for the null.
    EXPECT_EQ("50%100% %s %d\n", console.TakeText());
}

// A line written apart from its break lets another thread's log in between.
TEST(DebugBindings, AScriptsLineReachesTheConsoleWithItsBreakInOnePiece)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ConsoleCapture console;
    EXPECT_EQ("(void)", CallFixtureWithString("WriteLineToConsole", "one line"));
    // The list of pieces is compared because "one line" followed by a separate "\n" would look the
    // same once joined.
    EXPECT_EQ(std::vector<std::string>{"one line\n"}, console.Take());
}
} // namespace
