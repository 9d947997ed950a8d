// Test support for the bindings' tests: the binding fixture assembly (tests/managed/bindings),
// loaded once beside OrvikEngine.dll, and calls of its static members that answer text.
// orvik-mono-tests only; main thread.
#pragma once

#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

inline MonoClass* GetBindingFixtureClass()
{
    if (GetHostTestImage() == nullptr) // loads the engine assembly when no test left it loaded
        return nullptr;
    static MonoImage* s_Image = []() -> MonoImage*
    {
        std::string error;
        MonoImage* image = OpenScriptAssembly(std::string(ORVIK_TEST_HOST_DIR) + "/Managed/OrvikBindingFixture.dll", error);
        EXPECT_NE(image, nullptr) << error;
        return image;
    }();
    return s_Image != nullptr ? mono_class_from_name(s_Image, "OrvikBindingTests", "Fixture") : nullptr;
}

inline MonoString* FixtureString(const std::string& text)
{
    return mono_string_new(mono_domain_get(), text.c_str());
}

// Calls Fixture.<method> with the arguments (pointers to values, objects as they are); the text it
// answers, "(void)" for a method without a result, "(thrown)" when it threw.
inline std::string CallFixture(const char* method, std::vector<void*> arguments = {})
{
    MonoClass* fixture = GetBindingFixtureClass();
    MonoMethod* found = fixture != nullptr
                            ? mono_class_get_method_from_name(fixture, method, static_cast<int>(arguments.size()))
                            : nullptr;
    EXPECT_NE(found, nullptr) << method;
    if (found == nullptr)
        return "(no method)";
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.empty() ? nullptr : arguments.data(), &thrown);
    if (thrown != nullptr)
        return "(thrown)";
    return result != nullptr ? HostTestString(result) : "(void)";
}

inline std::string CallFixtureWithInt(const char* method, int value)
{
    return CallFixture(method, {&value});
}

inline std::string CallFixtureWithString(const char* method, const std::string& text)
{
    return CallFixture(method, {FixtureString(text)});
}
