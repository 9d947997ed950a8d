// The coverage test of the internal calls: every [MethodImpl(MethodImplOptions.InternalCall)]
// method of OrvikEngine.dll has exactly one registration in the kept-call tables, every
// registered name has its method, and no name has two internal-call overloads (they would share
// one native function). The class library's own namespace is the runtime's business.
// A fixture assembly with one of each fault shows that every fault is reported.
#include "Runtime/Mono/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/tokentype.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// The dot form covers namespaces below the root one and the colon form covers a class in no
// namespace that is itself called System. "System.Fake.Runtime::NotOurs" matches by its first
// seven characters, while "Systems.Thing::Call" does not. A name shorter than the prefix simply
// compares unequal.
bool IsClassLibraryName(const std::string& name)
{
    return name.compare(0, 7, "System.") == 0 || name.compare(0, 8, "System::") == 0;
}

// "Ns.Class" or, for a nested class, "Ns.Outer/Inner": the form the runtime looks calls up by.
std::string FullClassName(MonoClass* klass)
{
    std::string name = mono_class_get_name(klass);
    MonoClass* outer = klass;
    // Only the outermost class carries the namespace in the metadata, so the walk goes outwards
    // first and reads the namespace last. For the fixture's nested class the name grows from
    // "Nested" to "Faults/Nested" and ends as "OrvikCoverage.Faults/Nested".
    while (MonoClass* nesting = mono_class_get_nesting_type(outer))
    {
        name = std::string(mono_class_get_name(nesting)) + "/" + name;
        outer = nesting;
    }
    const std::string nameSpace = mono_class_get_namespace(outer);
    return nameSpace.empty() ? name : nameSpace + "." + name;
}

// Every internal-call method of the image by call name, with its overload count.
std::map<std::string, int> ListInternalCalls(MonoImage* image)
{
    std::map<std::string, int> calls;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Metadata rows count from 1, and a token is the table's tag combined with the row, so row 3
    // of the type definitions is 0x02000003.
    for (int row = 1; row <= rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
        // A class that cannot be loaded adds no names, so a registration for one of its methods
        // would be reported as having no declaration.
        if (klass == nullptr)
            continue;
        const std::string className = FullClassName(klass);
        // The runtime keeps its place in this pointer: it must start as null for each class, and
        // the call returns null after the last method.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implFlags = 0;
            mono_method_get_flags(method, &implFlags);
            // The key leaves out the parameter types, so overloads of one method fall on the same
            // key and the count becomes 2 or more.
            if ((implFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0)
                ++calls[className + "::" + mono_method_get_name(method)];
        }
    }
    return calls;
}

// One line per fault, sorted.
std::vector<std::string> FindCoverageFaults(MonoImage* image, const InternalCallTable* const* tables, size_t tableCount)
{
    // The counts run across all the tables together, so a name listed twice in one table and a
    // name listed once in each of two tables both come to 2.
    std::map<std::string, int> registered;
    for (size_t i = 0; i < tableCount; ++i)
    {
        for (size_t k = 0; k < tables[i]->count; ++k)
            ++registered[tables[i]->entries[k].name];
    }
    const std::map<std::string, int> declared = ListInternalCalls(image);

    std::vector<std::string> faults;
    for (const auto& [name, overloads] : declared)
    {
        if (IsClassLibraryName(name))
            continue;
        // The overload check does not end the round: an overloaded method that is also
        // unregistered gives two lines.
        if (overloads > 1)
            faults.push_back(name + ": " + std::to_string(overloads) +
                             " internal-call overloads would share one native function");
        auto found = registered.find(name);
        const int registrations = found != registered.end() ? found->second : 0;
        if (registrations == 0)
            faults.push_back(name + ": internal call without a registration (make a stub a managed method)");
        else if (registrations > 1)
            faults.push_back(name + ": registered " + std::to_string(registrations) + " times");
    }
    for (const auto& [name, count] : registered)
    {
        if (!IsClassLibraryName(name) && declared.count(name) == 0)
            faults.push_back(name + ": registered, but the assembly declares no such internal call");
    }
    // The faults come from two loops. Sorting makes the result independent of which loop found
    // them, so the "Gone" line of the second loop stands first in the fixture's expected list.
    std::sort(faults.begin(), faults.end());
    return faults;
}

// Gives the fixture entries an address to hold. The check compares names only, so it is not
// called.
void Unused() {}

TEST(InternalCallCoverage, EveryEngineInternalCallIsRegisteredOnceAndEveryRegistrationHasItsMethod)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    MonoImage* engine = GetEngineScriptingImage();
    ASSERT_NE(engine, nullptr);
    size_t tableCount = 0;
    const InternalCallTable* const* tables = GetKeptInternalCallTables(&tableCount);
    const std::vector<std::string> faults = FindCoverageFaults(engine, tables, tableCount);
    // ADD_FAILURE does not end the test, so one run lists all the faults.
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

TEST(InternalCallCoverage, ReportsEveryKindOfFault)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    std::string error;
    MonoImage* fixture = OpenScriptAssembly(std::string(ORVIK_TEST_MANAGED_DIR) + "/coverage/OrvikCoverageFixture.dll", error);
    ASSERT_NE(fixture, nullptr) << error;

    const void* const function = reinterpret_cast<const void*>(&Unused);
    // Registered and InNested are correct entries and must stay silent. RegisteredTwice appears
    // once in each table, which shows that the counting crosses tables. Overloaded is registered
    // once, so its only fault is the overload count.
    const InternalCallEntry first[] = {
        {"OrvikCoverage.Covered::Registered", function},
        {"OrvikCoverage.Faults::RegisteredTwice", function},
        {"OrvikCoverage.Faults::Overloaded", function},
        {"OrvikCoverage.Faults/Nested::InNested", function},
    };
    // Gone has no method in the fixture and must be reported, while the System name has none
    // either and must be skipped.
    const InternalCallEntry second[] = {
        {"OrvikCoverage.Faults::RegisteredTwice", function},
        {"OrvikCoverage.Faults::Gone", function},
        {"System.Fake.Runtime::NotOurs", function},
    };
    const InternalCallTable firstTable = ORVIK_INTERNAL_CALL_TABLE(first);
    const InternalCallTable secondTable = ORVIK_INTERNAL_CALL_TABLE(second);
    const InternalCallTable* const tables[] = {&firstTable, &secondTable};

    EXPECT_EQ(FindCoverageFaults(fixture, tables, 2),
              (std::vector<std::string>{
                  "OrvikCoverage.Faults::Gone: registered, but the assembly declares no such internal call",
                  "OrvikCoverage.Faults::NotRegistered: internal call without a registration (make a stub a managed "
                  "method)",
                  "OrvikCoverage.Faults::Overloaded: 2 internal-call overloads would share one native function",
                  "OrvikCoverage.Faults::RegisteredTwice: registered 2 times",
              }));
}
} // namespace
