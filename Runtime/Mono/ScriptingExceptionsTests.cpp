// Tests of raising managed exceptions from bindings and of finding the source position of a
// logged exception.
#include "Runtime/Mono/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/File.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace
{
// Internal calls are free functions with no way to the fixture, so the probe's flag and the lock
// are globals. Tests clear the flag before a call, as nothing else resets it.
bool s_ProbeDestroyed = false;
std::mutex s_BindingMutex;

struct DestructorProbe
{
    ~DestructorProbe() { s_ProbeDestroyed = true; }
};

// The kind picks the raiser. Each case raises as its last act, in the return statement, as the
// raising functions demand of a binding.
void OrvikHostTests_Bindings_Raise(int kind, MonoString* message)
{
    const std::string text = ManagedStringToString(message);
    switch (kind)
    {
    case 0:
        return RaiseNullException();
    case 1:
        // The text goes through "%s" and never serves as the format, so a percent sign in it stays
        // literal; the "100% sure" case covers this.
        return RaiseNullExceptionFormat("%s", text.c_str());
    case 2:
        return RaiseOutOfRangeException("%s", text.c_str());
    case 3:
        return RaiseSecurityException("%s", text.c_str());
    case 4:
        return RaiseOrvikException("%s", text.c_str());
    case 5:
        // Two raises in one call: the first names the cause and is the one thrown.
        RaiseOrvikException("first");
        return RaiseNullException();
    // 0xff can start no sequence, and 0xc3 needs a continuation byte but meets '('. Each becomes
    // '?', while the '(' survives: "bad ? byte ?(".
    default:
        // Bytes that are not UTF-8 cannot become a managed string.
        return RaiseOrvikException("bad \xff byte \xc3(");
    }
}

// Raises while a string, a probe and a lock are alive: the exception stays pending until the
// call returns, so all three end normally.
void OrvikHostTests_Bindings_RaiseWithLiveObjects(MonoString* message)
{
    DestructorProbe probe;
    std::string text = ManagedStringToString(message);
    std::lock_guard<std::mutex> lock(s_BindingMutex);
    RaiseOrvikException("%s", text.c_str());
}

// A C++ exception leaving a binding, with a probe and a lock alive: the guard around every
// internal call turns it into a managed exception after both ended.
int OrvikHostTests_Bindings_Throw(int kind)
{
    DestructorProbe probe;
    std::lock_guard<std::mutex> lock(s_BindingMutex);
    switch (kind)
    {
    case 0:
        throw std::bad_alloc();
    case 1:
        throw std::length_error("vector::_M_default_append");
    case 2:
        // Not derived from std::exception, so there is no what() to quote and the managed message
        // ends in "unknown".
        throw 7;
    default:
        // The control case: nothing is thrown and the value comes back, so kind 3 reads "3".
        return kind;
    }
}

// The arguments of each entry are the parts of a function name above, so renaming a binding means
// changing its entry as well.
const InternalCallEntry kRaiseCalls[] = {
    ORVIK_INTERNAL_CALL(OrvikHostTests, Bindings, Raise),
    ORVIK_INTERNAL_CALL(OrvikHostTests, Bindings, RaiseWithLiveObjects),
    ORVIK_INTERNAL_CALL(OrvikHostTests, Bindings, Throw),
};

class ScriptingExceptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test calls into a missing
        // image.
        ASSERT_NE(GetHostTestImage(), nullptr);
        // SetUp runs before every test, but the table is registered once per process, hence the
        // static flag.
        static bool s_Registered = false;
        if (!s_Registered)
            RegisterInternalCallTable(ORVIK_INTERNAL_CALL_TABLE(kRaiseCalls));
        s_Registered = true;
    }

    std::string CallRaise(int kind, const std::string& message)
    {
        MonoString* text = CreateManagedStringFromString(message);
        // A value type is passed by the address of its value, a string by the object pointer
        // itself.
        void* arguments[] = {&kind, text};
        return CallHostTestString("Bindings", "CallRaise", arguments, 2);
    }
};

TEST_F(ScriptingExceptionsTest, EachRaiserThrowsItsExceptionIntoTheManagedCaller)
{
    struct Case
    {
        int kind;
        const char* message;
        const char* expected; // type | message | result code, as the managed catch saw it
    };
    // Kind 0 passes a text that must not appear in the result, kind 5 must show only its first
    // raise, and kind 6 reaches the default branch.
    const Case cases[] = {
        {0, "ignored", "System.NullReferenceException||80004003"},
        {1, "WWW class has already been disposed.",
         "System.NullReferenceException|WWW class has already been disposed.|80004003"},
        {2, "Index 3", "System.IndexOutOfRangeException|Index 3|80131508"},
        {3, "No valid crossdomain policy", "System.Security.SecurityException|No valid crossdomain policy|8013150a"},
        {4, "Invalid KeyCode enum.", "OrvikEngine.OrvikException|Invalid KeyCode enum.|80004003"},
        {4, "100% sure", "OrvikEngine.OrvikException|100% sure|80004003"},
        {5, "", "OrvikEngine.OrvikException|first|80004003"},
        {6, "", "OrvikEngine.OrvikException|bad ? byte ?(|80004003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallRaise(c.kind, c.message), c.expected) << c.kind;
}

TEST_F(ScriptingExceptionsTest, ACppExceptionLeavingABindingBecomesAManagedOne)
{
    struct Case
    {
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {0, "System.OutOfMemoryException|Out of memory|8007000e"},
        {1, "OrvikEngine.OrvikException|Internal error in the engine: vector::_M_default_append|80004003"},
        {2, "OrvikEngine.OrvikException|Internal error in the engine: unknown|80004003"},
        {3, "3"},
    };
    for (const Case& c : cases)
    {
        // The previous round left the flag true, which would hide a destructor that did not run
        // this time.
        s_ProbeDestroyed = false;
        int kind = c.kind;
        void* arguments[] = {&kind};
        EXPECT_EQ(CallHostTestString("Bindings", "CallThrow", arguments, 1), c.expected) << c.kind;
        EXPECT_TRUE(s_ProbeDestroyed) << c.kind;
        // Taking the lock shows that the binding's guard has released it. The assertion is fatal
        // because unlock is valid only for a mutex this thread holds.
        ASSERT_TRUE(s_BindingMutex.try_lock()) << c.kind;
        s_BindingMutex.unlock();
    }
}

TEST_F(ScriptingExceptionsTest, LongMessagesAreCutTo5119Characters)
{
    const std::string expectedPrefix = "OrvikEngine.OrvikException|";
    struct Case
    {
        std::string message;
        std::string expected;
    };
    // A cut through a two-byte character drops its first byte rather than sending broken text.
    const std::string twoByte = "\xc3\xa9";
    // The buffer has 5,120 bytes including the terminator. 6,000 characters are cut to 5,119 and
    // exactly 5,119 fit whole; 5,118 plus a two-byte character make 5,120, so the cut leaves a
    // lone 0xc3, which is dropped, and 5,118 remain.
    const Case cases[] = {
        {std::string(6000, 'x'), std::string(5119, 'x')},
        {std::string(5119, 'y'), std::string(5119, 'y')},
        {std::string(5118, 'z') + twoByte, std::string(5118, 'z')},
    };
    for (const Case& c : cases)
    {
        const std::string result = CallRaise(4, c.message);
        // Fatal, because the extraction below relies on the prefix. The printed part is limited to
        // keep a failure readable.
        ASSERT_EQ(result.compare(0, expectedPrefix.size(), expectedPrefix), 0) << result.substr(0, 80);
        // The result code follows the last '|', so the message is what lies between the prefix and
        // that bar.
        const std::string message = result.substr(expectedPrefix.size(), result.rfind('|') - expectedPrefix.size());
        EXPECT_EQ(message, c.expected) << message.size();
    }
}

TEST_F(ScriptingExceptionsTest, RaisingLetsTheBindingsDestructorsRunAndReleasesItsLock)
{
    s_ProbeDestroyed = false;
    MonoString* message = CreateManagedString("raised with live objects");
    void* arguments[] = {message};
    EXPECT_EQ(CallHostTestString("Bindings", "CallRaiseWithLiveObjects", arguments, 1),
              "OrvikEngine.OrvikException|raised with live objects|80004003");
    EXPECT_TRUE(s_ProbeDestroyed);
    ASSERT_TRUE(s_BindingMutex.try_lock());
    s_BindingMutex.unlock();
}

// A plain TEST without the fixture, since finding a position is string work that needs no managed
// image.
TEST(ScriptingExceptionsPosition, FirstGameLocationOfTheTraceIsTheSourcePosition)
{
    // The base directory is global state, so it is put back at the end. The loop uses only
    // non-fatal checks, so a failing case cannot skip that.
    const std::string savedBase = GetBaseDirectory();
    SetBaseDirectory("/game");
    struct Case
    {
        const char* trace;
        const char* file;
        int line;
    };
    // With base "/game", a first path under "/game/" is taken at once, while an outside one yields
    // to a later relative path. "/gameplay/A.cs" merely shares the letters and counts as outside,
    // so Rel.cs:6 wins. When both paths are outside, the first stays.
    const Case cases[] = {
        {"", "", -1},
        {"Ns.C.M () no position\n", "", -1},
        {"Ns.C.M () (at Assets/Player.cs:12)\n", "Assets/Player.cs", 12},
        {"Ns.C.M () (at /game/Scripts/Player.cs:7)\nNs.D.N () (at Other.cs:3)\n", "/game/Scripts/Player.cs", 7},
        {"OrvikEngine.Debug.Log () (at /build/engine/Debug.cs:40)\nGame.Player.Update () (at Scripts/Player.cs:21)\n",
         "Scripts/Player.cs", 21},
        {"A.B () (at /elsewhere/A.cs:1)\nC.D () (at /also/C.cs:2)\n", "/elsewhere/A.cs", 1},
        {"A.B () (at /gameplay/A.cs:5)\nC.D () (at Rel.cs:6)\n", "Rel.cs", 6},
        {"A.B () (at no colon)\n", "", -1},
    };
    for (const Case& c : cases)
    {
        // Stale starting values prove that the function resets both outputs when the trace holds
        // no position.
        std::string file = "stale";
        int line = 99;
        ExtractFileAndLineFromStackTrace(c.trace, file, line);
        EXPECT_EQ(file, c.file) << c.trace;
        EXPECT_EQ(line, c.line) << c.trace;
    }
    SetBaseDirectory(savedBase);
}
} // namespace
