// Tests of the invocation service: argument matching, the reflection fallback, the error lines,
// and exception logging with the script frame's file and line.
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{
// Serves two purposes: FixtureLineOf reads this file, and the exception test expects the same path
// in the logged position. It must therefore equal the path stored in the fixture assembly's debug
// information.
const std::string kFixtureSource = std::string(ORVIK_SOURCE_DIR) + "/tests/managed/host/HostFixture.cs";

MonoClass* TargetClass()
{
    return GetHostTestClass("OrvikHostTests", "Target");
}

// A parameter count of -1 accepts any count, so the lookup goes by name alone, and an overloaded
// name would not say which method is meant.
MonoMethod* TargetMethod(const char* name)
{
    return mono_class_get_method_from_name(TargetClass(), name, -1);
}

// For a field of reference type, mono_field_static_set_value takes the object itself, while the
// matching getter takes the address of a variable. The vtable selects the statics of the current
// domain.
void SetStaticString(const char* className, const char* fieldName, const char* value)
{
    MonoClass* klass = GetHostTestClass("OrvikHostTests", className);
    MonoClassField* field = mono_class_get_field_from_name(klass, fieldName);
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, CreateManagedString(value));
}

// Boxing copies the data into a new managed object, so the callers' local variables need not
// outlive the call. The cast is there only because the Mono function takes a non-const pointer.
MonoObject* Box(MonoClass* klass, const void* value)
{
    return mono_value_box(mono_domain_get(), klass, const_cast<void*>(value));
}

// The line of the fixture source that contains the marker text.
int FixtureLineOf(const char* marker)
{
    std::ifstream file(kFixtureSource);
    std::string line;
    // Lines count from 1, as in debug information, so the result compares directly with a logged
    // line number.
    for (int number = 1; std::getline(file, line); ++number)
    {
        if (line.find(marker) != std::string::npos)
            return number;
    }
    // No real line has this number, so the caller's check for a value above 0 catches both a
    // missing file and a missing marker.
    return -1;
}

// Gives each test a new Target object and empty recording fields. The tests watch calls through
// static strings that the fixture's managed methods write, and the helper methods in the common
// classes are process-wide, so both kinds of state have to be reset around each test.
class ScriptingInvocationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so the tests can use the image and
        // m_Target without checking them again.
        ASSERT_NE(GetHostTestImage(), nullptr);
        m_Target = NewHostTestObject("Target");
        ASSERT_NE(m_Target, nullptr);
        // The fixture lives on the heap, which the collector does not scan.
        m_TargetHandle = mono_gchandle_new(m_Target, true);
        // The copy is taken before a test can call InstallRecorder, so TearDown puts back the real
        // helpers.
        m_Saved = GetCommonScriptingClasses();
        // The fixture assembly is loaded once per process, so these statics would otherwise still
        // hold what the previous test recorded.
        SetStaticString("Target", "s_Last", "");
        SetStaticString("ConversionRecorder", "s_Last", "");
    }
    void TearDown() override
    {
        GetCommonScriptingClasses() = m_Saved;
        // TearDown also runs after SetUp has failed, and the handle is still 0 if no target was
        // made.
        if (m_TargetHandle != 0)
            mono_gchandle_free(m_TargetHandle);
    }

    // Sends the reflection fallback to the fixture's recorder.
    void InstallRecorder()
    {
        // Three parameters, because the fallback passes the target, the method name and the
        // argument.
        MonoMethod* record = GetHostTestMethod("ConversionRecorder", "Record", 3);
        ASSERT_NE(record, nullptr);
        // One recorder stands in for both helpers. The recorded text still tells them apart: it
        // begins with "Target" for an instance and with "type Target" for a static call, which
        // passes a type object.
        GetCommonScriptingClasses().m_SetupCoroutine_InvokeMember = record;
        GetCommonScriptingClasses().m_SetupCoroutine_InvokeStatic = record;
    }

    // The raw pointer stays valid because the handle below is pinned: the object is neither
    // collected nor moved while the handle exists.
    MonoObject* m_Target = nullptr;
    uint32_t m_TargetHandle = 0;
    CommonScriptingClasses m_Saved;
};

// With the recorder installed, the fallback writes down what it was given instead of converting
// it. Each row can thus show which of the two routes the argument took, without depending on the
// class library's binder.
TEST_F(ScriptingInvocationTest, MatchingArgumentsArePassedDirectlyAndOthersGoToTheReflectionHelper)
{
    InstallRecorder();
    const int seven = 7, four = 4;
    const float oneAndAHalf = 1.5f, twoAndAHalf = 2.5f;
    const mono_byte yes = 1;
    // Two adjacent ints stand for the data of a Pair; boxing copies them as they lie, which the
    // method records as "Pair 1,2".
    const int pair[2] = {1, 2};
    MonoObject* derived = NewHostTestObject("Derived");
    MonoClass* pairClass = GetHostTestClass("OrvikHostTests", "Pair");

    // Each row sets exactly one of the two expected texts; the null one means that this route must
    // not be taken.
    struct Case
    {
        const char* method;
        MonoObject* argument;
        const char* direct;    // what the method records when called directly, or null
        const char* converted; // what the recorder records when the helper is used, or null
    };
    // For TakeInt, a boxed 7 has the parameter's own type code and goes straight in, giving "int
    // 7". A boxed 1.5f has another code, and this path does not convert numbers, so the recorder
    // gets "Target|TakeInt|System.Single 1.5".
    const Case cases[] = {
        {"TakeInt", Box(mono_get_int32_class(), &seven), "int 7", nullptr},
        {"TakeInt", Box(mono_get_single_class(), &oneAndAHalf), nullptr, "Target|TakeInt|System.Single 1.5"},
        {"TakeFloat", Box(mono_get_single_class(), &twoAndAHalf), "float 2.5", nullptr},
        {"TakeFloat", Box(mono_get_int32_class(), &seven), nullptr, "Target|TakeFloat|System.Int32 7"},
        {"TakeBool", Box(mono_get_boolean_class(), &yes), "bool True", nullptr},
        {"TakeString", reinterpret_cast<MonoObject*>(CreateManagedString("hi")), "string hi", nullptr},
        {"TakeString", Box(mono_get_int32_class(), &seven), nullptr, "Target|TakeString|System.Int32 7"},
        {"TakeObject", Box(mono_get_int32_class(), &seven), "object 7", nullptr},
        {"TakeBase", derived, "Base Derived", nullptr},
        {"TakeBase", reinterpret_cast<MonoObject*>(CreateManagedString("x")), nullptr,
         "Target|TakeBase|System.String x"},
        {"TakePair", Box(pairClass, pair), "Pair 1,2", nullptr},
        {"TakePair", Box(mono_get_int32_class(), &seven), nullptr, "Target|TakePair|System.Int32 7"},
        {"StaticTakeInt", Box(mono_get_int32_class(), &four), "static int 4", nullptr},
        {"StaticTakeInt", Box(mono_get_single_class(), &oneAndAHalf), nullptr,
         "type Target|StaticTakeInt|System.Single 1.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        // Both strings are emptied for each row. Otherwise a text left by the row before could
        // hide a call that never happened, or look like one on the wrong route.
        SetStaticString("Target", "s_Last", "");
        SetStaticString("ConversionRecorder", "s_Last", "");
        LogCapture log;
        // Class and instance are both passed, so the same line serves the instance and static
        // methods: the call uses the one that the method's static flag asks for.
        InvokeScriptMethodWithArgument(TargetClass(), m_Target, TargetMethod(c.method), c.argument, nullptr);
        EXPECT_TRUE(log.Take().empty());
        // A null expectation is compared as an empty string, the value set just before the call,
        // so this also proves that the other route stayed unused.
        EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), c.direct ? c.direct : "");
        EXPECT_EQ(GetHostTestStaticString("ConversionRecorder", "s_Last"), c.converted ? c.converted : "");
    }
}

// The recorder is not installed here, so the loose arguments pass through the engine's real
// SetupCoroutine helpers and on to the target method.
TEST_F(ScriptingInvocationTest, ReflectionHelperConvertsLooseArgumentsAndLogsWhatItCannotConvert)
{
    const int three = 3;
    const float oneAndAHalf = 1.5f;
    LogCapture log;
    // The class may be null because it is taken from the instance. The int 3 does not match the
    // float parameter directly, so "float 3" shows that the helper converted it and then called
    // the method.
    InvokeScriptMethodWithArgument(nullptr, m_Target, TargetMethod("TakeFloat"), Box(mono_get_int32_class(), &three),
                                   nullptr);
    EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), "float 3");
    // A static method has no instance to take the class from, so the class must be given here.
    InvokeScriptMethodWithArgument(TargetClass(), nullptr, TargetMethod("StaticTakeFloat"),
                                   Box(mono_get_int32_class(), &three), nullptr);
    EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), "static float 3");
    EXPECT_TRUE(log.Take().empty());

    // A float cannot become an int: the binder's exception is logged and nothing is called.
    SetStaticString("Target", "s_Last", "");
    EXPECT_EQ(InvokeScriptMethodWithArgument(nullptr, m_Target, TargetMethod("TakeInt"),
                                             Box(mono_get_single_class(), &oneAndAHalf), nullptr),
              nullptr);
    std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, kLogTypeException);
    // Position 0 means that the message starts with the exception's name; the rest of the text is
    // left open.
    EXPECT_EQ(entries[0].message.find("MissingMethodException"), 0u) << entries[0].message;
    EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), "");
}

// The rows reach the different guards of the invocation functions. Each must log one plain error,
// not an exception entry, and answer null without running a target method.
TEST_F(ScriptingInvocationTest, CallsThatCannotBeMadeLogOneLineAndAnswerNull)
{
    const int seven = 7;
    MonoObject* boxedInt = Box(mono_get_int32_class(), &seven);
    // The calls are stored as lambdas so that each runs inside the loop, while its own log capture
    // is active.
    struct Case
    {
        std::function<MonoObject*()> call;
        const char* expected;
    };
    const Case cases[] = {
        {[&] { return InvokeScriptMethodWithArgument(TargetClass(), m_Target, nullptr, boxedInt, nullptr); },
         "Failed to call function because it was null"},
        {[&] { return InvokeScriptMethodWithArgument(nullptr, m_Target, TargetMethod("TakeTwo"), boxedInt, nullptr); },
         "Failed to call function TakeTwo of class Target\n"
         "Calling function TakeTwo with 1 parameter but the function requires 2."},
        {[&] { return InvokeScriptMethodWithArgument(nullptr, m_Target, TargetMethod("TakeInt"), nullptr, nullptr); },
         "Failed to call function TakeInt of class Target\n"
         "Calling function TakeInt with no parameters but the function requires 1."},
        {[&]
         { return InvokeScriptMethodWithArgument(TargetClass(), nullptr, TargetMethod("TakeInt"), boxedInt, nullptr); },
         "Failed to call function TakeInt because the instance was null"},
        {[&] {
             // The instance does not help here: the method is static, so the class must come from
             // the first argument, which is null.
             return InvokeScriptMethodWithArgument(nullptr, m_Target, TargetMethod("StaticTakeInt"), boxedInt, nullptr);
         },
         "Failed to call function StaticTakeInt because the class was null"},
        {[&] { return InvokeInstanceMethodByName(nullptr, "TakeNone", nullptr, nullptr); },
         "Failed to call function TakeNone because the instance was null"},
        {[&] { return InvokeInstanceMethodByName(m_Target, "NoSuchMethod", nullptr, nullptr); },
         "Failed to call function because it was null"},
        {[&] { return InvokeStaticMethodByName("NoSuchClass", "Method", nullptr); },
         "Couldn't call method Method because the class NoSuchClass couldn't be found."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(c.call(), nullptr) << c.expected;
        std::vector<LogCapture::Entry> entries = log.TakeEntries();
        // Fatal, because the checks below index the first entry, which does not exist when nothing
        // was logged.
        ASSERT_EQ(entries.size(), 1u) << c.expected;
        EXPECT_EQ(entries[0].message, c.expected);
        EXPECT_EQ(entries[0].type, kLogTypeError);
    }
    // The string is still as SetUp left it, so none of the rows got as far as a method that
    // records its call.
    EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), "");
}

TEST_F(ScriptingInvocationTest, ResultsComeBackAndParameterlessMethodsIgnoreTheArgument)
{
    const int seven = 7;
    MonoObject* answer = InvokeInstanceMethodByName(m_Target, "Answer", nullptr, nullptr);
    ASSERT_NE(answer, nullptr);
    // An int result arrives as a boxed object, so it has to be unboxed before it can be compared.
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(answer)), 42);
    // TakeNone has no parameters, so the boxed 7 is dropped and the method still runs and records
    // "none".
    InvokeInstanceMethodByName(m_Target, "TakeNone", Box(mono_get_int32_class(), &seven), nullptr);
    EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), "none");
}

TEST_F(ScriptingInvocationTest, ExceptionTwoCallsDeepLogsOneEntryAtTheThrowSite)
{
    // The line is looked up by its marker comment, so editing the fixture source does not break
    // the expected position.
    const int throwLine = FixtureLineOf("// throw site");
    ASSERT_GT(throwLine, 0);
    // Two captures are needed: the log entry gives the message and type, and the console entry
    // gives the text with the file and line.
    ConsoleCapture console;
    LogCapture log;
    EXPECT_EQ(InvokeInstanceMethodByName(m_Target, "Throw", nullptr, nullptr), nullptr);

    std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "InvalidOperationException: thrown two calls deep");
    EXPECT_EQ(entries[0].type, kLogTypeException);
    std::vector<ConsoleCapture::Entry> lines = console.TakeEntries();
    ASSERT_EQ(lines.size(), 1u);
    const std::string position =
        "(Filename: " + std::string(kFixtureSource) + " Line: " + std::to_string(throwLine) + ")";
    // Searched for as a part of the text, so whatever else the console entry contains does not
    // matter.
    EXPECT_NE(lines[0].text.find(position), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[0].level, GetConsoleLevelFromMode(kLogModeScriptException));
}

// One managed exception wrapping another must give a single log line, and its text must be that of
// the innermost one, the same message as in the test above.
TEST_F(ScriptingInvocationTest, ExceptionChainLogsTheInnermostMessage)
{
    LogCapture log;
    InvokeInstanceMethodByName(m_Target, "ThrowChain", nullptr, nullptr);
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "InvalidOperationException: thrown two calls deep");
}

TEST_F(ScriptingInvocationTest, DefaultConstructorRunsAndHandsBackWhatItThrew)
{
    // mono_object_new only allocates; no constructor has run yet, so the call under test is the
    // first to run one.
    MonoObject* throwing =
        mono_object_new(mono_domain_get(), GetHostTestClass("OrvikHostTests", "ThrowingConstructor"));
    MonoObject* thrown = CallDefaultConstructor(throwing);
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(thrown)), "NotSupportedException");

    MonoObject* counted = mono_object_new(mono_domain_get(), GetHostTestClass("OrvikHostTests", "Counted"));
    EXPECT_EQ(CallDefaultConstructor(counted), nullptr);
    // The constructor of Counted records into Target's string, which proves that it ran; the null
    // answer alone would also fit a class without such a constructor.
    EXPECT_EQ(GetHostTestStaticString("Target", "s_Last"), "constructed");

    LogCapture log;
    // The same object is constructed a second time and throws again. The capture begins only after
    // the first call, so the single entry comes from the logging variant.
    CallDefaultConstructorLogException(throwing);
    std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "NotSupportedException: no default construction");
}
} // namespace
