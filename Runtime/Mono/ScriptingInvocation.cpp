// Invoking managed methods with argument checks and exception logging. Main thread.
#include "Runtime/Mono/ScriptingInvocation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingMethodLookup.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/attrdefs.h>

#include <cstdint>
#include <cstring>

namespace
{
// A null object answers id 0, so the error paths below can pass on a context that may be null
// without checking it first.
int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Handing mono_runtime_invoke the address of `thrown` makes it return the exception instead of
// letting it unwind into native code. Null therefore means either that the call threw, which has
// been logged by then, or that the method gave null or returns void. A value type result comes
// back boxed.
MonoObject* InvokeAndLog(MonoMethod* method, void* instance, void** arguments, int contextInstanceID)
{
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, arguments, &thrown);
    if (thrown != nullptr)
    {
        LogManagedException(thrown, contextInstanceID, "");
        return nullptr;
    }
    return result;
}
} // namespace

// Reads the signature's first parameter and the argument's class without checking either, so the
// method needs at least one parameter and the argument must not be null. *value is written only
// when the answer is true. It may point into the boxed argument or into `storage`, so both must
// outlive the invoke that uses it.
bool MatchScriptArgument(MonoMethodSignature* signature, MonoObject* argument, bool convertNumbers,
                         ScriptingConvertedNumber& storage, void** value)
{
    void* iterator = nullptr;
    MonoType* parameterType = mono_signature_get_params(signature, &iterator);
    const int typeCode = mono_type_get_type(parameterType);
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    MonoClass* argumentClass = mono_object_get_class(argument);
    // The type codes from BOOLEAN to R8 are consecutive and cover bool, char, the sized integers,
    // float and double. An enum has the VALUETYPE code, so a boxed enum does not match an int
    // parameter here.
    if (typeCode >= MONO_TYPE_BOOLEAN && typeCode <= MONO_TYPE_R8)
    {
        const int argumentCode = mono_type_get_type(mono_class_get_type(argumentClass));
        if (argumentCode == typeCode)
        {
            *value = mono_object_unbox(argument);
            return true;
        }
        // Only int, float and double convert into one another. A long or a byte that is not an
        // exact match is refused even with convertNumbers.
        const bool numbers =
            (typeCode == MONO_TYPE_I4 || typeCode == MONO_TYPE_R4 || typeCode == MONO_TYPE_R8) &&
            (argumentCode == MONO_TYPE_I4 || argumentCode == MONO_TYPE_R4 || argumentCode == MONO_TYPE_R8);
        if (!convertNumbers || !numbers)
            return false;
        const void* data = mono_object_unbox(argument);
        // A double holds every int32 and every float exactly, so going through it loses nothing.
        // Precision can go only in the step to the parameter's type: the int 16777217 becomes
        // 16777216 for a float parameter.
        const double number = argumentCode == MONO_TYPE_I4   ? *static_cast<const int32_t*>(data)
                              : argumentCode == MONO_TYPE_R4 ? *static_cast<const float*>(data)
                                                             : *static_cast<const double*>(data);
        // Just the member that the parameter's type will read is written. The members of a union
        // share one address, so &storage serves for all three types.
        if (typeCode == MONO_TYPE_I4)
            storage.m_Int = ManagedTruncateToInt32(number);
        else if (typeCode == MONO_TYPE_R4)
            storage.m_Float = static_cast<float>(number);
        else
            storage.m_Double = number;
        *value = &storage;
        return true;
    }
    switch (typeCode)
    {
    case MONO_TYPE_VALUETYPE:
        // Structs and enums need the identical class. The invoke then takes a pointer to the data
        // inside the box, not the box itself.
        if (argumentClass != parameterClass)
            return false;
        *value = mono_object_unbox(argument);
        return true;
    case MONO_TYPE_CLASS:
        // The last argument makes the subclass check include interfaces, so an object that
        // implements an interface fits a parameter of that interface type.
        if (argumentClass != parameterClass && !mono_class_is_subclass_of(argumentClass, parameterClass, true))
            return false;
        *value = argument;
        return true;
    case MONO_TYPE_STRING:
        if (argumentClass != mono_get_string_class())
            return false;
        *value = argument;
        return true;
    case MONO_TYPE_OBJECT:
        *value = argument;
        return true;
    // Other kinds, such as arrays and generic instances, are not matched even when the types
    // agree. InvokeScriptMethodWithArgument leaves those to the reflection helper.
    default:
        return false;
    }
}

// The checks run in a fixed order: the method, then its target, then the parameter count, then the
// argument's type. Each step relies on the earlier ones, and the first that fails logs one error
// and answers null.
MonoObject* InvokeScriptMethodWithArgument(MonoClass* klass, MonoObject* instance, MonoMethod* method,
                                           MonoObject* argument, const Object* context)
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return nullptr;
    }
    const char* methodName = mono_method_get_name(method);
    uint32_t implFlags = 0;
    const bool isStatic = (mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_STATIC) != 0;
    if (!isStatic)
    {
        if (instance == nullptr)
        {
            ErrorStringObject(FormatString("Failed to call function %s because the instance was null", methodName),
                              InstanceIDOf(context));
            return nullptr;
        }
        // The passed klass is replaced by the instance's runtime class, so callers may give null
        // for instance methods, and the error lines name the actual class.
        klass = mono_object_get_class(instance);
    }
    else
    {
        if (klass == nullptr)
        {
            ErrorStringObject(FormatString("Failed to call function %s because the class was null", methodName),
                              InstanceIDOf(context));
            return nullptr;
        }
        // A static method must be invoked without a target, so an instance passed along with it is
        // dropped. It is then not used for the log id below either.
        instance = nullptr;
    }
    // Exceptions thrown by the call are logged against the managed target, whereas the error lines
    // for calls that cannot be made use `context`.
    const int contextInstanceID = GetInstanceIDOfManagedObject(instance);

    MonoMethodSignature* signature = mono_method_signature(method);
    const int parameterCount = static_cast<int>(mono_signature_get_param_count(signature));
    // A method without parameters is called even when an argument was given; the argument is
    // ignored.
    if (parameterCount == 0)
        return InvokeAndLog(method, instance, nullptr, contextInstanceID);
    // A null argument counts as no argument and is never passed on as a null reference. A
    // one-parameter method called with null therefore ends here, as does any method with two or
    // more parameters.
    if (parameterCount != 1 || argument == nullptr)
    {
        const char* className = mono_class_get_name(klass);
        const char* detail = argument != nullptr
                                 ? "Calling function %s with 1 parameter but the function requires %d."
                                 : "Calling function %s with no parameters but the function requires %d.";
        ErrorStringObject(FormatString("Failed to call function %s of class %s\n", methodName, className) +
                              FormatString(detail, methodName, parameterCount),
                          InstanceIDOf(context));
        return nullptr;
    }

    void* value = nullptr;
    ScriptingConvertedNumber unused;
    // With convertNumbers false the storage is never written. A boxed int 7 for a float parameter
    // does not match here and goes on to the helper below.
    if (MatchScriptArgument(signature, argument, false, unused, &value))
    {
        void* arguments[] = {value};
        return InvokeAndLog(method, instance, arguments, contextInstanceID);
    }

    // The class library's binder converts what matches loosely (an int for a float parameter).
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    MonoMethod* helper = isStatic ? common.m_SetupCoroutine_InvokeStatic : common.m_SetupCoroutine_InvokeMember;
    if (helper == nullptr)
    {
        ErrorStringObject(FormatString("Failed to call function %s of class %s: the argument does not match its "
                                       "parameter and the engine's conversion helper is not loaded",
                                       methodName, mono_class_get_name(klass)),
                          InstanceIDOf(context));
        return nullptr;
    }
    // The helper's first argument says where to look up the method: the System.Type of klass for a
    // static method, the object itself for an instance method.
    void* target = isStatic ? static_cast<void*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)))
                            : static_cast<void*>(instance);
    // Only the method's name is handed over, not the MonoMethod, so the helper has to find the
    // method again by name. The order is target, name, argument.
    void* arguments[] = {target, CreateManagedString(methodName), argument};
    return InvokeAndLog(helper, nullptr, arguments, contextInstanceID);
}

MonoObject* InvokeInstanceMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument,
                                       const Object* context)
{
    // Checked before the lookup because the lookup needs the instance's class. A name that is not
    // found yields a null method, which the call below reports.
    if (instance == nullptr)
    {
        ErrorStringObject(FormatString("Failed to call function %s because the instance was null",
                                       methodName != nullptr ? methodName : ""),
                          InstanceIDOf(context));
        return nullptr;
    }
    MonoMethod* method = FindMethodByName(mono_object_get_class(instance), methodName, kScriptingInstanceMethod);
    return InvokeScriptMethodWithArgument(nullptr, instance, method, argument, context);
}

// The parameter count and types are not checked, so `arguments` must already fit the method.
// Exceptions are logged with id 0, even when an instance is given.
MonoObject* InvokeMethodLogException(MonoMethod* method, MonoObject* instance, void** arguments)
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return nullptr;
    }
    return InvokeAndLog(method, instance, arguments, 0);
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments)
{
    return InvokeMethodLogException(method, nullptr, arguments);
}

MonoObject* InvokeStaticMethodByName(const char* className, const char* methodName, void** arguments)
{
    MonoMethod* method = FindMethodInEngineNamespaces(className, methodName);
    if (method == nullptr)
    {
        ErrorString(
            FormatString("Couldn't call method %s because the class %s couldn't be found.", methodName, className));
        return nullptr;
    }
    return CallStaticMonoMethod(method, arguments);
}

MonoObject* CallDefaultConstructor(MonoObject* object)
{
    if (object == nullptr)
        return nullptr;
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    // mono_class_get_methods lists only the methods this class declares, so a base constructor is
    // not picked up. A static constructor is named ".cctor" and does not match.
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), ".ctor") != 0 ||
            mono_signature_get_param_count(mono_method_signature(method)) != 0)
            continue;
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, object, nullptr, &thrown);
        // A class can declare only one parameterless constructor, so the search ends here. Null
        // means that it ran without throwing, the same answer as when none was found.
        return thrown;
    }
    return nullptr;
}

void CallDefaultConstructorLogException(MonoObject* object)
{
    if (MonoObject* thrown = CallDefaultConstructor(object))
        LogManagedException(thrown, GetInstanceIDOfManagedObject(object), "");
}
