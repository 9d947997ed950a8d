// Runs the NUnit tests of managed assemblies in the embedded runtime. Main thread.
#include "tests/managed/ManagedTestRunner.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingMethodLookup.h"
#include "tests/managed/EngineScriptingHost.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/tokentype.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>

namespace
{
// Finds NUnit fixtures through the runtime's metadata and runs their tests, printing a line for
// each failed or ignored one. RunAssembly walks the image's type table, and RunFixture takes each
// fixture through construction, set-up, tests and tear-down on a single instance. Managed
// exceptions travel as return values: RunMethods hands back the first one thrown, and
// ReportException turns it into a printed line and an outcome. Attributes and framework exceptions
// are recognised by full class name, so the runner needs no handle to the framework's assembly.
// Totals gather in m_Passed and m_Failed across fixtures.
const char* const kFixtureAttribute = "NUnit.Framework.TestFixtureAttribute";
const char* const kTestAttribute = "NUnit.Framework.TestAttribute";
// Parameterised tests are not run here; they are collected so they fail loudly instead of vanishing.
const char* const kTestCaseAttribute = "NUnit.Framework.TestCaseAttribute";
const char* const kTestCaseSourceAttribute = "NUnit.Framework.TestCaseSourceAttribute";
const char* const kSetUpAttribute = "NUnit.Framework.SetUpAttribute";
const char* const kTearDownAttribute = "NUnit.Framework.TearDownAttribute";
const char* const kFixtureSetUpAttribute = "NUnit.Framework.TestFixtureSetUpAttribute";
const char* const kFixtureTearDownAttribute = "NUnit.Framework.TestFixtureTearDownAttribute";
const char* const kIgnoreAttribute = "NUnit.Framework.IgnoreAttribute";
const char* const kExpectedExceptionAttribute = "NUnit.Framework.ExpectedExceptionAttribute";
// The framework's MessageMatch values.
enum MessageMatch
{
    // These are compared with the integer unboxed from the attribute's MatchType, so the numbers
    // must stay equal to the framework's.
    kMessageMatchExact = 0,
    kMessageMatchContains = 1,
    kMessageMatchRegex = 2,
    kMessageMatchStartsWith = 3,
};
// What the framework throws for Assert.Pass, Assert.Ignore and Assert.Inconclusive.
const char* const kSuccessException = "NUnit.Framework.SuccessException";
const char* const kIgnoreException = "NUnit.Framework.IgnoreException";
const char* const kInconclusiveException = "NUnit.Framework.InconclusiveException";

// Gives the name as reflection writes it, with "+" between nested classes: Inner inside Outer in
// namespace A becomes "A.Outer+Inner".
std::string FullName(MonoClass* klass)
{
    std::string name = mono_class_get_name(klass);
    MonoClass* outer = klass;
    while (MonoClass* nesting = mono_class_get_nesting_type(outer))
    {
        name = std::string(mono_class_get_name(nesting)) + "+" + name;
        outer = nesting;
    }
    // Metadata keeps the namespace on the outermost class only, so it is read from there and not
    // from klass. It is empty for a class in the global namespace, which then gets no leading dot.
    const char* nameSpace = mono_class_get_namespace(outer);
    return *nameSpace != '\0' ? std::string(nameSpace) + "." + name : name;
}

// A null list means no attributes. The match is on the exact class of the attribute's constructor,
// so an attribute derived from the named one does not count.
bool HasAttribute(MonoCustomAttrInfo* attributes, const char* fullName)
{
    if (attributes == nullptr)
        return false;
    bool found = false;
    for (int i = 0; i < attributes->num_attrs && !found; ++i)
    {
        MonoMethod* constructor = attributes->attrs[i].ctor;
        found = constructor != nullptr && FullName(mono_method_get_class(constructor)) == fullName;
    }
    return found;
}

// The attribute object of that class among the attributes, made by the runtime; null when absent.
MonoObject* MakeAttribute(MonoCustomAttrInfo* attributes, const char* fullName)
{
    if (attributes == nullptr)
        return nullptr;
    for (int i = 0; i < attributes->num_attrs; ++i)
    {
        MonoMethod* constructor = attributes->attrs[i].ctor;
        // The class stays null for an entry without a constructor, and the loop moves on to the
        // next one.
        MonoClass* klass = constructor != nullptr ? mono_method_get_class(constructor) : nullptr;
        if (klass != nullptr && FullName(klass) == fullName)
            return mono_custom_attrs_get_attr(attributes, klass);
    }
    return nullptr;
}

// A property is read by calling its accessor method, such as "get_Reason". Null can mean a missing
// getter, a getter that threw or a value that is null; callers cannot tell these apart. Value
// types come back boxed.
MonoObject* GetProperty(MonoObject* object, const char* getter)
{
    MonoMethod* method = FindParameterlessInstanceMethod(mono_object_get_class(object), getter);
    if (method == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* value = mono_runtime_invoke(method, object, nullptr, &thrown);
    return thrown == nullptr ? value : nullptr;
}

// The cast is unchecked, so the getter must be one that returns a string.
std::string GetStringProperty(MonoObject* object, const char* getter)
{
    return ManagedStringToString(reinterpret_cast<MonoString*>(GetProperty(object, getter)));
}

// The reason of an [Ignore] among the attributes; false when there is none.
bool FindIgnore(MonoCustomAttrInfo* attributes, std::string& reason)
{
    MonoObject* ignore = MakeAttribute(attributes, kIgnoreAttribute);
    if (ignore == nullptr)
        return false;
    // The reason is written only when the attribute is present; otherwise the caller's string
    // keeps its old text.
    reason = GetStringProperty(ignore, "get_Reason");
    return true;
}

bool MessageMatches(const std::string& message, const std::string& expected, int match)
{
    switch (match)
    {
    case kMessageMatchContains:
        // An empty expected text is found in every message.
        return message.find(expected) != std::string::npos;
    case kMessageMatchRegex:
        try
        {
            // A search, not a full match: the pattern may hit anywhere in the message unless it
            // carries its own anchors.
            return std::regex_search(message, std::regex(expected));
        }
        catch (const std::regex_error&)
        {
            return false; // a pattern the standard library cannot read matches nothing
        }
    case kMessageMatchStartsWith:
        // compare clamps the length to the message, so a message shorter than the expected text is
        // unequal and nothing throws.
        return message.compare(0, expected.size(), expected) == 0;
    // Takes the exact mode and also any value outside the enum.
    default:
        return message == expected;
    }
}

// Looks at the attributes on this class alone; IsFixture walks the parents itself to honour
// inheritance.
bool ClassHasAttribute(MonoClass* klass, const char* fullName)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
    const bool found = HasAttribute(attributes, fullName);
    if (attributes != nullptr)
        mono_custom_attrs_free(attributes);
    return found;
}

// The class itself counts as well as its ancestors. Reaching null after the root class ends the
// search.
bool IsDerivedFromClassNamed(MonoClass* klass, const char* fullName)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (FullName(klass) == fullName)
            return true;
    }
    return false;
}

// One line per failure: runs of white space (an assertion's message spans lines) become one space.
std::string OneLine(const std::string& text)
{
    std::string line;
    bool space = false;
    for (char c : text)
    {
        // The cast matters for bytes above 127, because isspace is undefined for negative values.
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            // The space is only noted here and written before the next visible character, which
            // drops white space at both ends: "  a\n  b " becomes "a b".
            space = !line.empty();
            continue;
        }
        if (space)
            line += ' ';
        space = false;
        line += c;
    }
    return line;
}
} // namespace

bool ManagedTestRunner::IsFixture(MonoClass* klass)
{
    // The framework's fixture attribute is inherited: a fixture's subclasses are fixtures too.
    // Abstract and open generic classes ("Name`1") cannot be instantiated.
    const uint32_t flags = mono_class_get_flags(klass);
    // C# static classes are rejected here too, since metadata marks them abstract.
    if ((flags & MONO_TYPE_ATTR_ABSTRACT) != 0 || (flags & MONO_TYPE_ATTR_INTERFACE) != 0 ||
        std::strchr(mono_class_get_name(klass), '`') != nullptr)
        return false;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        if (ClassHasAttribute(current, kFixtureAttribute))
            return true;
    }
    return false;
}

// Walks from the class up to its root and collects methods in running order: set-ups with the base
// class first, tear-downs with the derived class first, so that tear-down undoes set-up in
// reverse.
ManagedTestRunner::FixtureMethods ManagedTestRunner::FindFixtureMethods(MonoClass* klass)
{
    FixtureMethods methods;
    std::set<std::string> testNames;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        // Set-ups are gathered per class and then inserted as a block at the front, which keeps
        // their order within the class. With d in the derived class and b in the base, the list
        // goes from {d} to {b, d}, while the appended tear-downs become {d, b}.
        std::vector<MonoMethod*> setUps;
        std::vector<MonoMethod*> fixtureSetUps;
        void* iterator = nullptr;
        // The iterator starts at null and yields only the methods this class declares, so
        // inherited ones turn up when the outer loop reaches the parent.
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
            if (attributes == nullptr)
                continue;
            // A derived class's test hides the base class's test of the same name.
            const bool isTest = HasAttribute(attributes, kTestAttribute) ||
                                HasAttribute(attributes, kTestCaseAttribute) ||
                                HasAttribute(attributes, kTestCaseSourceAttribute);
            // The insert fails for a name already taken by a more derived class, which drops the
            // base version. Names are claimed by tests only: a derived method without a test
            // attribute does not hide a base test here.
            if (isTest && testNames.insert(mono_method_get_name(method)).second)
                methods.m_Tests.push_back(method);
            if (HasAttribute(attributes, kSetUpAttribute))
                setUps.push_back(method);
            if (HasAttribute(attributes, kTearDownAttribute))
                methods.m_TearDowns.push_back(method);
            if (HasAttribute(attributes, kFixtureSetUpAttribute))
                fixtureSetUps.push_back(method);
            if (HasAttribute(attributes, kFixtureTearDownAttribute))
                methods.m_FixtureTearDowns.push_back(method);
            mono_custom_attrs_free(attributes);
        }
        methods.m_SetUps.insert(methods.m_SetUps.begin(), setUps.begin(), setUps.end());
        methods.m_FixtureSetUps.insert(methods.m_FixtureSetUps.begin(), fixtureSetUps.begin(), fixtureSetUps.end());
    }
    return methods;
}

// True means that the assembly loaded and had tests, not that they passed; the results are in
// m_Passed and m_Failed.
bool ManagedTestRunner::RunAssembly(const std::string& path)
{
    std::string error;
    MonoImage* image = OpenScriptAssembly(path, error);
    if (image == nullptr)
    {
        std::printf("orvik-managed-tests: cannot load %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    int tests = 0;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Metadata rows count from 1. Combining the row with the table's tag makes the type token, so
    // row 5 becomes 0x02000005.
    for (int row = 1; row <= rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
        if (klass != nullptr && IsFixture(klass))
            tests += RunFixture(klass);
    }
    // An assembly without tests is reported as a failure, so that one built wrongly does not look
    // like a good run. Ignored tests count as tests here.
    if (tests == 0)
    {
        std::printf("orvik-managed-tests: %s has no tests\n", path.c_str());
        return false;
    }
    return true;
}

// Returns how many tests the fixture has, whatever became of them.
int ManagedTestRunner::RunFixture(MonoClass* klass)
{
    const FixtureMethods methods = FindFixtureMethods(klass);
    // Leaves before an instance is made, so the constructor of a fixture without tests never runs.
    if (methods.m_Tests.empty())
        return 0;
    const std::string fixtureName = FullName(klass);

    std::string ignoreReason;
    MonoCustomAttrInfo* classAttributes = mono_custom_attrs_from_class(klass);
    const bool fixtureIgnored = FindIgnore(classAttributes, ignoreReason);
    if (classAttributes != nullptr)
        mono_custom_attrs_free(classAttributes);
    // An ignored fixture is never constructed. Each of its tests gets a line and is part of the
    // returned count, but neither total changes.
    if (fixtureIgnored)
    {
        for (MonoMethod* test : methods.m_Tests)
            std::printf("IGNORED %s.%s: %s\n", fixtureName.c_str(), mono_method_get_name(test), ignoreReason.c_str());
        return static_cast<int>(methods.m_Tests.size());
    }

    // One instance serves every test of the fixture, as the framework does. What its set-up
    // throws fails each of its tests.
    MonoObject* instance = mono_object_new(mono_domain_get(), klass);
    // Names the step that threw, for the line each test prints. It moves on only once the
    // constructor has succeeded, and the fixture set-up is skipped when it has not.
    const char* fixturePhase = "constructor";
    MonoObject* fixtureThrown = CallDefaultConstructor(instance);
    if (fixtureThrown == nullptr)
    {
        fixturePhase = "TestFixtureSetUp";
        fixtureThrown = RunMethods(methods.m_FixtureSetUps, instance);
    }

    for (MonoMethod* test : methods.m_Tests)
    {
        const std::string testName = fixtureName + "." + mono_method_get_name(test);
        Outcome outcome = kOutcomePassed;
        MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(test);
        const bool ignored = FindIgnore(attributes, ignoreReason);
        if (attributes != nullptr)
            mono_custom_attrs_free(attributes);
        // The attribute is checked before the fixture's exception, so an ignored test stays
        // ignored even when the constructor or the fixture set-up threw.
        if (ignored)
        {
            std::printf("IGNORED %s: %s\n", testName.c_str(), ignoreReason.c_str());
            outcome = kOutcomeIgnored;
        }
        else if (fixtureThrown != nullptr)
            outcome = ReportException(fixtureThrown, testName, fixturePhase);
        else if (mono_signature_get_param_count(mono_method_signature(test)) != 0)
        {
            std::printf("FAIL %s: the test takes parameters; only parameterless tests run here\n", testName.c_str());
            outcome = kOutcomeFailed;
        }
        else
        {
            // A set-up that throws keeps the test body from running, but the tear-downs below
            // still run.
            if (MonoObject* thrown = RunMethods(methods.m_SetUps, instance))
                outcome = ReportException(thrown, testName, "SetUp");
            else
                outcome = RunTest(test, instance, testName);
            // Tear-down runs after every test; its failure fails a test that passed.
            if (MonoObject* thrown = RunMethods(methods.m_TearDowns, instance))
            {
                // A test that already failed keeps its first report and gets no second line. An
                // ignored test can still turn into a failure here.
                if (outcome != kOutcomeFailed)
                    outcome = ReportException(thrown, testName, "TearDown");
            }
        }
        // Ignored tests enter neither total.
        if (outcome == kOutcomePassed)
            ++m_Passed;
        else if (outcome == kOutcomeFailed)
            ++m_Failed;
    }

    // The fixture tear-down runs only when construction and fixture set-up both succeeded.
    if (fixtureThrown == nullptr)
    {
        if (MonoObject* thrown = RunMethods(methods.m_FixtureTearDowns, instance))
        {
            // This failure belongs to no single test, so it is counted on top of them: three
            // passing tests and a throwing fixture tear-down give 3 passed, 1 failed and a return
            // value of 3.
            if (ReportException(thrown, fixtureName, "TestFixtureTearDown") == kOutcomeFailed)
                ++m_Failed;
        }
    }
    // Flushed per fixture, so the lines of finished fixtures are out even if a later one brings
    // the process down.
    std::fflush(stdout);
    return static_cast<int>(methods.m_Tests.size());
}

ManagedTestRunner::Outcome ManagedTestRunner::RunTest(MonoMethod* test, MonoObject* instance,
                                                      const std::string& testName)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(test);
    // The attribute object is managed by the runtime, so it stays usable after the attribute list
    // is freed.
    MonoObject* expectation = MakeAttribute(attributes, kExpectedExceptionAttribute);
    if (attributes != nullptr)
        mono_custom_attrs_free(attributes);
    // Wrapped in a list of one so that the test gets the same static and virtual handling as the
    // set-ups.
    MonoObject* thrown = RunMethods(std::vector<MonoMethod*>(1, test), instance);
    if (expectation == nullptr)
        return thrown != nullptr ? ReportException(thrown, testName, nullptr) : kOutcomePassed;

    // [ExpectedException]: the exact type (by Type or by full name) and, when given, the message.
    MonoClass* expectedClass = ReflectionTypeToClass(GetProperty(expectation, "get_ExpectedException"));
    // A Type given to the attribute wins over a name given as a string.
    std::string expectedName = expectedClass != nullptr ? FullName(expectedClass)
                                                        : GetStringProperty(expectation, "get_ExpectedExceptionName");
    // This default only fills the printed text. Whether any exception will do is decided
    // separately below, from the attribute itself.
    if (expectedName.empty())
        expectedName = "System.Exception";
    if (thrown == nullptr)
    {
        std::printf("FAIL %s: %s was expected but nothing was thrown\n", testName.c_str(), expectedName.c_str());
        return kOutcomeFailed;
    }
    MonoClass* thrownClass = mono_object_get_class(thrown);
    // A bare [ExpectedException] names neither type nor name and accepts whatever is thrown.
    const bool anyException =
        expectedClass == nullptr && GetStringProperty(expectation, "get_ExpectedExceptionName").empty();
    // Names are compared exactly, so a thrown ArgumentNullException does not satisfy an expected
    // ArgumentException. The mismatch still goes through ReportException, so Assert.Ignore inside
    // such a test is reported as ignored and not as failed.
    if (!anyException && FullName(thrownClass) != expectedName)
        return ReportException(thrown, testName, (expectedName + " was expected, but got").c_str());

    MonoObject* expectedMessage = GetProperty(expectation, "get_ExpectedMessage");
    // Without an expected message the type alone decides.
    if (expectedMessage == nullptr)
        return kOutcomePassed;
    MonoObject* match = GetProperty(expectation, "get_MatchType");
    // The enum value arrives boxed, so it is unboxed and read as an int. When the property gives
    // nothing, the message must match exactly.
    const int matchType = match != nullptr ? *static_cast<int*>(mono_object_unbox(match)) : kMessageMatchExact;
    const std::string message = GetStringProperty(thrown, "get_Message");
    const std::string expected = ManagedStringToString(reinterpret_cast<MonoString*>(expectedMessage));
    if (MessageMatches(message, expected, matchType))
        return kOutcomePassed;
    // White space is folded for printing only; the comparison above used the messages as they are.
    std::printf("FAIL %s: %s was thrown with the message \"%s\", expected \"%s\"\n", testName.c_str(),
                expectedName.c_str(), OneLine(message).c_str(), OneLine(expected).c_str());
    return kOutcomeFailed;
}

// Calls the methods in list order and stops at the first that throws, so the rest are skipped.
// Null means that all of them finished, or that the list was empty.
MonoObject* ManagedTestRunner::RunMethods(const std::vector<MonoMethod*>& methods, MonoObject* instance)
{
    for (MonoMethod* method : methods)
    {
        uint32_t implFlags = 0;
        // A static method has no instance to dispatch on and is invoked with null in its place.
        const bool isStatic = (mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_STATIC) != 0;
        // A set-up the fixture overrides runs as the override.
        MonoMethod* target = isStatic ? method : mono_object_get_virtual_method(instance, method);
        MonoObject* thrown = nullptr;
        // Passing a place for the exception makes the runtime store it there instead of treating
        // it as unhandled. The null argument list means that only parameterless methods may come
        // here.
        mono_runtime_invoke(target, isStatic ? nullptr : instance, nullptr, &thrown);
        if (thrown != nullptr)
            return thrown;
    }
    return nullptr;
}

// Decides what an exception means for a test and prints at most one line; the caller does the
// counting. The phase is null when the test body threw, and otherwise leads the message, as in
// "SetUp: ...".
ManagedTestRunner::Outcome ManagedTestRunner::ReportException(MonoObject* exception, const std::string& testName,
                                                              const char* phase)
{
    MonoClass* klass = mono_object_get_class(exception);
    // Checked before anything is printed, because Assert.Pass ends a test by throwing and must
    // leave no line.
    if (IsDerivedFromClassNamed(klass, kSuccessException))
        return kOutcomePassed;
    ManagedExceptionReport report;
    // When the exception cannot be described, its class name stands in for the message.
    if (!DescribeManagedException(exception, report))
        report.m_Message = FullName(klass);
    std::string message = OneLine(report.m_Message);
    if (phase != nullptr)
        message = std::string(phase) + ": " + message;

    // An inconclusive result is treated like an ignored one, so it does not add to the failures.
    if (IsDerivedFromClassNamed(klass, kIgnoreException) || IsDerivedFromClassNamed(klass, kInconclusiveException))
    {
        std::printf("IGNORED %s: %s\n", testName.c_str(), message.c_str());
        return kOutcomeIgnored;
    }
    // The line number is used only together with a file name; without one the report says that
    // there is no position.
    const std::string position =
        report.m_File.empty() ? "no source position" : "at " + report.m_File + ":" + std::to_string(report.m_Line);
    std::printf("FAIL %s: %s (%s)\n", testName.c_str(), message.c_str(), position.c_str());
    return kOutcomeFailed;
}
