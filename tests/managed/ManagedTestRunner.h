// ManagedTestRunner: runs the NUnit 2.6 tests of managed assemblies inside the embedded runtime,
// so tests of the engine's managed API reach its internal calls. Fixtures, tests and their set-up
// and tear-down methods are found by the attributes' full names, so any assembly built against
// the NUnit 2.6 framework runs; the framework itself only provides the attributes and asserts.
//
// [Ignore] skips a test or fixture (listed, not counted); [ExpectedException] passes a test only
// when it throws that exact type (and message, when one is given).
//
// Every failure prints one line: the test's name, the exception's type and message, and the
// source position of the test's frame, "(at path:line)". Threads: main thread.
#pragma once

#include <string>
#include <vector>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;

class ManagedTestRunner
{
public:
    // Loads the assembly and runs every test of its fixtures. False, with a console line, when
    // the assembly cannot be loaded or has no tests; failed tests are counted, not returned.
    bool RunAssembly(const std::string& path);

    int GetPassedCount() const { return m_Passed; }
    int GetFailedCount() const { return m_Failed; }

private:
    struct FixtureMethods
    {
        std::vector<MonoMethod*> m_Tests;            // declaration order, most derived class first
        std::vector<MonoMethod*> m_SetUps;           // base class first
        std::vector<MonoMethod*> m_TearDowns;        // most derived class first
        std::vector<MonoMethod*> m_FixtureSetUps;    // base class first
        std::vector<MonoMethod*> m_FixtureTearDowns; // most derived class first
    };

    enum Outcome
    {
        kOutcomePassed,
        kOutcomeFailed,
        kOutcomeIgnored,
    };

    static bool IsFixture(MonoClass* klass);
    static FixtureMethods FindFixtureMethods(MonoClass* klass);
    int RunFixture(MonoClass* klass);
    // Runs one test and judges it, an [ExpectedException] included.
    Outcome RunTest(MonoMethod* test, MonoObject* instance, const std::string& testName);
    // Runs the methods in order on the instance (static ones without); answers the first
    // exception thrown, or null.
    static MonoObject* RunMethods(const std::vector<MonoMethod*>& methods, MonoObject* instance);
    // Prints the failure line of an exception, unless the framework threw it to pass or ignore
    // the test, and answers the outcome. phase names the step that threw (null: the test).
    static Outcome ReportException(MonoObject* exception, const std::string& testName, const char* phase);

    int m_Passed = 0;
    int m_Failed = 0;
};
