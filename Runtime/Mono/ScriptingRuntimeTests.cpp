// Tests of the runtime's start-up, its class-library calls and the platform-assembly test.
// The runtime starts once for the whole binary (it cannot restart): the environment below
// starts it with two assembly folders and shuts it down after the last test.
#include "Runtime/Mono/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The first folder holds OrvikRuntimeTests and the second holds OrvikRuntimeTestsExtra, so loading
// both by name proves that neither entry of the path list is ignored.
const std::string kFirstDir = std::string(ORVIK_TEST_MANAGED_DIR) + "/first";
const std::string kSecondDir = std::string(ORVIK_TEST_MANAGED_DIR) + "/second";

// Text received by the console sink since the last TakeConsoleLines, one entry per sink call with
// its newline kept.
std::vector<std::string> s_ConsoleLines;
// The environment stores the result of the start instead of asserting on it; the fixture's SetUp
// turns a failed start into a failure of the test that needs it.
bool s_StartupResult = false;
// Kept apart from s_ConsoleLines because the fixture empties that list before a test body runs,
// which would lose the start-up output.
std::vector<std::string> s_StartupLines;

// The text is copied into a std::string, so an entry does not depend on the caller's buffer after
// the sink returns.
void RecordConsole(const char* text, int)
{
    s_ConsoleLines.push_back(text);
}

// Swapping with an empty vector hands over the lines and clears the list in one step, so a line is
// reported once and the next call starts from nothing.
std::vector<std::string> TakeConsoleLines()
{
    std::vector<std::string> lines;
    lines.swap(s_ConsoleLines);
    return lines;
}

// Native end of the round trip: the managed method CallAddNumbers calls it through the table below
// and hands the sum back boxed.
int OrvikTests_RuntimeCalls_AddNumbers(int a, int b)
{
    return a + b;
}

const InternalCallEntry kTestCalls[] = {
    ORVIK_INTERNAL_CALL(OrvikTests, RuntimeCalls, AddNumbers),
};

class ScriptingRuntimeEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // As the player does: collections requested from the main thread need it.
        setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
        // The console and its sink must be in place before the runtime starts, because the path
        // lines are printed during the start and would otherwise be missed.
        OpenConsole();
        SetConsoleSink(RecordConsole);
        s_StartupResult = InitializeScriptingRuntime({kFirstDir, kSecondDir}, kFirstDir);
        s_StartupLines = TakeConsoleLines();
        // The table is registered after a successful start and before a test body runs, so the
        // native function is known when managed code first calls it.
        if (s_StartupResult)
            RegisterInternalCallTable(ORVIK_INTERNAL_CALL_TABLE(kTestCalls));
    }

    // Reports how long the shut-down waits, the figure that decides the thread-suspend mode.
    void TearDown() override
    {
        // From here on console output no longer lands in s_ConsoleLines, so the shut-down adds
        // nothing to it.
        SetConsoleSink(nullptr);
        // SetUp calls setenv without overwriting, so a mode chosen by whoever launched the binary
        // wins; reading it back prints the mode in effect beside the time.
        const char* mode = getenv("MONO_THREADS_SUSPEND");
        // The steady clock cannot be set back or forward, so a change of the system time during
        // the shut-down does not distort the figure.
        auto start = std::chrono::steady_clock::now();
        CleanupScriptingRuntime();
        auto elapsed = std::chrono::steady_clock::now() - start;
        printf("scripting runtime shut down in %lld ms (MONO_THREADS_SUSPEND=%s)\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
               mode != nullptr ? mode : "default");
    }
};

// Registering during static initialisation puts the environment in place before the tests run,
// without a main of its own. The test framework takes ownership of the object, so nothing here may
// delete it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);

// Loads by simple name with no base folder, which leaves finding the file to the runtime's search
// path. The name object is freed whether or not the load worked, and the returned image belongs to
// the loaded assembly, so callers do not close it.
MonoImage* LoadByName(const char* name)
{
    MonoAssemblyName* assemblyName = mono_assembly_name_new(name);
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(assemblyName, nullptr, &status);
    mono_assembly_name_free(assemblyName);
    return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
}

// Answers null when the assembly, the class or a method with that name and parameter count is
// missing, so a caller can report it before invoking.
MonoMethod* TestMethod(const char* name, int argumentCount)
{
    MonoImage* image = LoadByName("OrvikRuntimeTests");
    if (image == nullptr)
        return nullptr;
    MonoClass* klass = mono_class_from_name(image, "OrvikTests", "RuntimeCalls");
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, argumentCount) : nullptr;
}

// Invokes a static test method; fails the test when it is missing or throws.
MonoObject* InvokeTestMethod(const char* name, std::vector<void*> arguments = {})
{
    // The number of arguments selects the method, so {&a, &b} looks for one with two parameters.
    // Mono takes a value type as a pointer to the value and a reference type as the object pointer
    // itself.
    return InvokeExpectingNoException(TestMethod(name, static_cast<int>(arguments.size())), nullptr, arguments.data(),
                                      name);
}

// Mono allocates the UTF-8 buffer and the caller must release it with mono_free, so the text is
// copied out first. The argument must not be null.
std::string ToUtf8(MonoString* text)
{
    char* utf8 = mono_string_to_utf8(text);
    std::string result(utf8);
    mono_free(utf8);
    return result;
}

class ScriptingRuntimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test of this
        // fixture calls into a runtime that did not start.
        ASSERT_TRUE(s_StartupResult);
        TakeConsoleLines();
    }
};

TEST_F(ScriptingRuntimeTest, StartupPrintsEachPathAndSearchesThemAllForAssemblies)
{
    // Comparing the whole list also checks the order of the folders and that the start printed
    // nothing else to the console.
    EXPECT_EQ(s_StartupLines, (std::vector<std::string>{"Mono path[0] = '" + kFirstDir + "'\n",
                                                        "Mono path[1] = '" + kSecondDir + "'\n"}));

    // Each assembly is found by name in its own folder, so both folders are on the path.
    MonoImage* first = LoadByName("OrvikRuntimeTests");
    MonoImage* second = LoadByName("OrvikRuntimeTestsExtra");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(mono_image_get_filename(first)), kFirstDir + "/OrvikRuntimeTests.dll");
    EXPECT_EQ(std::string(mono_image_get_filename(second)), kSecondDir + "/OrvikRuntimeTestsExtra.dll");
}

TEST_F(ScriptingRuntimeTest, SecondStartFailsWithAnError)
{
    LogCapture log;
    // The arguments are valid ones from the first start, so the refusal can come from nothing but
    // the runtime already running.
    EXPECT_FALSE(InitializeScriptingRuntime({kFirstDir}, kFirstDir));
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("already started"), std::string::npos) << lines[0];
    // The refused start must stop before it announces its folders; other console output is
    // tolerated.
    for (const std::string& line : TakeConsoleLines())
        EXPECT_EQ(line.find("Mono path"), std::string::npos) << line;
}

TEST_F(ScriptingRuntimeTest, TableRegisteredCallIsReachedFromManagedCode)
{
    int a = 40, b = 2;
    MonoObject* result = InvokeTestMethod("CallAddNumbers", {&a, &b});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(result)), 42);
}

TEST_F(ScriptingRuntimeTest, EmbeddingHostNameIsANewMonoStringEachCall)
{
    MonoObject* first = InvokeTestMethod("EmbeddingHostName");
    MonoObject* second = InvokeTestMethod("EmbeddingHostName");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ToUtf8(reinterpret_cast<MonoString*>(first)), "mono");
    EXPECT_EQ(ToUtf8(reinterpret_cast<MonoString*>(second)), "mono");
    // The pointers are compared, not the texts. The first string is still referenced while the
    // second is made, so its memory cannot be reused and equal addresses would mean a shared
    // string.
    EXPECT_NE(first, second);
}

TEST_F(ScriptingRuntimeTest, SocketSecurityStaysOffAcrossSecuritySetup)
{
    // The flag is read on both sides of the security setup, so a setup that switches it on shows
    // up in the second reading.
    MonoObject* before = InvokeTestMethod("SocketSecurityEnabled");
    SetupRuntimeSecurity();
    MonoObject* after = InvokeTestMethod("SocketSecurityEnabled");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(before))); // one byte, boxed
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(after)));
}

TEST_F(ScriptingRuntimeTest, LogWriterWritesTextUnchangedToStandardOutput)
{
    struct Case
    {
        const char* text; // null: a null managed string
        const char* expected;
    };
    // The percent signs would be altered if the text were used as a printf format, the line breaks
    // show that none is added or dropped, and the accented letter and check mark take two and
    // three UTF-8 bytes that must survive the managed UTF-16 string.
    const Case cases[] = {
        {"100% done %s %d", "100% done %s %d"},
        {"two\nlines\n", "two\nlines\n"},
        {"h\xc3\xa9llo \xe2\x9c\x93", "h\xc3\xa9llo \xe2\x9c\x93"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases)
    {
        MonoString* text = c.text != nullptr ? mono_string_new(mono_domain_get(), c.text) : nullptr;
        testing::internal::CaptureStdout();
        // A null text is still one list element, so the lookup asks for the one-parameter method
        // in that case too.
        InvokeTestMethod("WriteToLog", {text});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected) << (c.text ? c.text : "(null)");
    }
}

TEST_F(ScriptingRuntimeTest, ManagedStackTracesCarryFileAndLine)
{
    // Invoked directly because InvokeTestMethod treats an exception as a failure, while here the
    // exception is the result under test.
    MonoMethod* method = TestMethod("Throw", 0);
    ASSERT_NE(method, nullptr);
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    std::string text = ToUtf8(mono_object_to_string(exception, nullptr));
    EXPECT_NE(text.find("thrown by the test assembly"), std::string::npos) << text;
    // The colon after the file name is where the line number follows, so a trace without source
    // positions does not pass.
    EXPECT_NE(text.find("RuntimeTests.cs:"), std::string::npos) << text;
}

TEST(ScriptingRuntimeFolders, AssemblyFolderMatchesAnEntryExactly)
{
    struct Case
    {
        const char* path;
        std::vector<std::string> folders;
        bool expected;
    };
    // The part before the last separator must equal an entry: "/data/Managed/Sub/Game.dll" gives
    // "/data/Managed/Sub", which is not "/data/Managed". Backslashes count as slashes, letter case
    // matters, a trailing slash on an entry prevents the match, and a later entry may match.
    const Case cases[] = {
        {"/data/Managed/Game.dll", {"/data/Managed"}, true},
        {"/data/Managed/Sub/Game.dll", {"/data/Managed"}, false},
        {"\\data\\Managed\\Game.dll", {"/data/Managed"}, true},
        {"/data\\Managed/Game.dll", {"/other", "/data/Managed"}, true},
        {"/data/Managed/Game.dll", {"/data/Managed/"}, false},
        {"/data/managed/Game.dll", {"/data/Managed"}, false},
        {"/Game.dll", {""}, true},
        {"Game.dll", {"/data/Managed"}, false},
        {"Game.dll", {"/data/Managed", ""}, true},
        {"", {""}, true},
        {nullptr, {""}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAssemblyInFolders(c.path, c.folders), c.expected) << (c.path ? c.path : "(null)");
}

TEST_F(ScriptingRuntimeTest, PlatformAssemblyTestUsesTheStartupFoldersAndPrintsTheGivenPath)
{
    std::string inFirst = kFirstDir + "/Game.dll";
    std::string backslashed = kSecondDir + "/Game.dll";
    // With its separators turned round the path must still be recognised, yet be printed with the
    // backslashes it came with.
    for (char& c : backslashed)
    {
        if (c == '/')
            c = '\\';
    }
    std::string inSubFolder = kFirstDir + "/Sub/Game.dll";

    EXPECT_TRUE(IsPlatformAssembly(inFirst.c_str()));
    EXPECT_TRUE(IsPlatformAssembly(backslashed.c_str()));
    EXPECT_FALSE(IsPlatformAssembly(inSubFolder.c_str()));
    EXPECT_FALSE(IsPlatformAssembly("Game.dll"));
    // One line per call in call order, which also shows that the fixture cleared the output of
    // earlier tests.
    EXPECT_EQ(TakeConsoleLines(), (std::vector<std::string>{
                                      "Platform assembly: " + inFirst + " (this message is harmless)\n",
                                      "Platform assembly: " + backslashed + " (this message is harmless)\n",
                                      "Non platform assembly: " + inSubFolder + " (this message is harmless)\n",
                                      "Non platform assembly: Game.dll (this message is harmless)\n",
                                  }));
}
} // namespace
