// Tests of the device settings bindings through the managed API: the location start overloads'
// defaults and the generation table with its one-time line.
#include "Runtime/Export/BindingsTestSupport.h"
#include "Runtime/Misc/LocationService.h"
#include "Runtime/Misc/iPhoneSettings.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
// Calls static iPhoneSettings methods from the managed side and checks the native state or the
// returned number. InvokeSettings picks the overload by argument count, so an empty vector reaches
// the version with no parameters, and it gives null after recording a failure when the method is
// not found. The tests reset the native location or device state before each case and again at the
// end, because that state outlives a single call.
MonoObject* InvokeSettings(const char* method, std::vector<void*> arguments)
{
    // The fixture class loads the engine assembly when no test left it loaded.
    MonoClass* settings = GetBindingFixtureClass() != nullptr
                              ? mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "iPhoneSettings")
                              : nullptr;
    MonoMethod* found = settings != nullptr
                            ? mono_class_get_method_from_name(settings, method, static_cast<int>(arguments.size()))
                            : nullptr;
    EXPECT_NE(found, nullptr) << method;
    if (found == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.empty() ? nullptr : arguments.data(), &thrown);
    EXPECT_EQ(thrown, nullptr) << method;
    return result;
}

int GetGenerationThroughScripts()
{
    MonoObject* boxed = InvokeSettings("get_generation", {});
    // -1 is none of the expected generations, so a failed call cannot pass for an answer.
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
}

TEST(iPhoneSettingsBindings, LocationStartsWithTenMetresUnlessTheScriptSaysOtherwise)
{
    LocationService::Reset();
    InvokeSettings("StartLocationServiceUpdates", {});
    EXPECT_EQ(10.0f, LocationService::GetUpdatingDesiredAccuracy());
    EXPECT_EQ(10.0f, LocationService::GetUpdatingDistanceFilter());
    // Without this reset the distance filter of 10 checked next could be left over from the first
    // start.
    LocationService::Reset();
    float accuracy = 250.0f;
    InvokeSettings("StartLocationServiceUpdates", {&accuracy});
    EXPECT_EQ(250.0f, LocationService::GetUpdatingDesiredAccuracy());
    EXPECT_EQ(10.0f, LocationService::GetUpdatingDistanceFilter());
    EXPECT_EQ(kLocationServiceInitializing, LocationService::GetStatus());
    LocationService::Reset();
}

TEST(iPhoneSettingsBindings, GenerationsOfTheKnownModelsAndOneLineForAnUnknownOne)
{
    const struct
    {
        const char* m_Machine;
        int m_Generation;
    } kCases[] = {{"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPhone3,1", 8}, {"iPod1,1", 4},
                  {"iPod2,1", 5},   {"iPod3,1", 6},   {"iPod4,1", 9},   {"iPad1,1", 7},   {"x86_64", 0}};
    // Loaded before the capture: loading prints its own line when no test left the assembly loaded.
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ConsoleCapture console;
    for (const auto& c : kCases)
    {
        iPhoneSettings::ResetForTests(c.m_Machine);
        EXPECT_EQ(c.m_Generation, GetGenerationThroughScripts()) << c.m_Machine;
        // The second read must give the same number without printing again: x86_64 is asked for
        // twice but has one line.
        EXPECT_EQ(c.m_Generation, GetGenerationThroughScripts()) << c.m_Machine;
    }
    // The whole captured text is compared, so the nine known models must have printed nothing.
    EXPECT_EQ("UNRECOGNIZED device generation: x86_64\n", console.TakeText());
    iPhoneSettings::ResetForTests("");
}
} // namespace
