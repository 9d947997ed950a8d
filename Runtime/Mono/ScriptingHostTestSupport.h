// Test support for the scripting-host services: loads OrvikEngine.dll and the host fixture
// assembly once per process (the runtime is started by the test binary's environment) and calls
// into the fixture. Test binaries only; main thread.
#pragma once

#include "Runtime/Mono/MonoManager.h"
#include "tests/managed/EngineScriptingHost.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>

// Invokes a method on self (null: a static method); fails the test, naming `what`, when the method
// is missing or throws. Null then.
inline MonoObject* InvokeExpectingNoException(MonoMethod* method, MonoObject* self, void** arguments,
                                              const std::string& what)
{
    EXPECT_NE(method, nullptr) << what;
    if (method == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, self, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr) << what;
    return result;
}

// The fixture image, null when either assembly failed to load. The engine assembly is loaded
// through a script manager over the test Data folder, again whenever a test left no manager.
inline MonoImage* GetHostTestImage()
{
    MonoManager* manager = GetMonoManagerPtr();
    if ((manager == nullptr || manager->GetAssemblyImage(0) == nullptr) && !LoadEngineScripting(ORVIK_TEST_HOST_DIR))
        return nullptr;
    static MonoImage* s_Image = []() -> MonoImage*
    {
        std::string error;
        MonoImage* image = OpenScriptAssembly(std::string(ORVIK_TEST_MANAGED_DIR) + "/host/OrvikHostTests.dll", error);
        EXPECT_NE(image, nullptr) << error;
        return image;
    }();
    return s_Image;
}

inline MonoClass* GetHostTestClass(const char* nameSpace, const char* name)
{
    MonoImage* image = GetHostTestImage();
    return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
}

inline MonoMethod* GetHostTestMethod(const char* className, const char* methodName, int parameterCount)
{
    MonoClass* klass = GetHostTestClass("OrvikHostTests", className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, parameterCount) : nullptr;
}

inline std::string HostTestString(MonoObject* text)
{
    if (text == nullptr)
        return "(null)";
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    std::string result(utf8 != nullptr ? utf8 : "(invalid)");
    mono_free(utf8);
    return result;
}

// Calls a static fixture method that answers a string; fails the test when it throws.
inline std::string CallHostTestString(const char* className, const char* methodName, void** arguments,
                                      int parameterCount)
{
    return HostTestString(InvokeExpectingNoException(GetHostTestMethod(className, methodName, parameterCount),
                                                     nullptr, arguments, std::string(className) + "." + methodName));
}

inline MonoObject* NewHostTestObject(const char* className)
{
    MonoClass* klass = GetHostTestClass("OrvikHostTests", className);
    if (klass == nullptr)
        return nullptr;
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(object);
    return object;
}

// A fixture object made by its constructor with that many arguments.
inline MonoObject* NewHostTestObjectWith(const char* className, void** arguments, int parameterCount)
{
    MonoClass* klass = GetHostTestClass("OrvikHostTests", className);
    MonoMethod* constructor =
        klass != nullptr ? mono_class_get_method_from_name(klass, ".ctor", parameterCount) : nullptr;
    if (constructor == nullptr)
        return nullptr;
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    mono_runtime_invoke(constructor, object, arguments, nullptr);
    return object;
}

inline std::string GetHostTestStaticString(const char* className, const char* fieldName)
{
    MonoClass* klass = GetHostTestClass("OrvikHostTests", className);
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, fieldName) : nullptr;
    if (field == nullptr)
        return "(no field)";
    MonoObject* value = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
    return HostTestString(value);
}
