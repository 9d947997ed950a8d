// ScriptingInvocation: calling managed methods from engine code. Every call catches what the
// managed code throws and logs it as one exception entry; no managed exception ever reaches
// engine code, and a failed call answers null.
// Threads: main thread.
#pragma once

#include <cstdint>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoMethodSignature MonoMethodSignature;
typedef struct _MonoObject MonoObject;
class Object;

// A number converted for a call lives here while the call runs.
union ScriptingConvertedNumber
{
    int32_t m_Int;
    float m_Float;
    double m_Double;
};

// How an argument travels to the first parameter of a method with that signature: true with
// *value set (the boxed data of a value, the object itself otherwise). It fits when the primitive type is the same, the value type
// the same, the class the same or derived, a string for string, anything for object. With
// convertNumbers an int, float or double also passes to an int, float or double parameter,
// converted into `storage` (to int toward zero, as the managed cast converts). False: nothing fits.
bool MatchScriptArgument(MonoMethodSignature* signature, MonoObject* argument, bool convertNumbers,
                         ScriptingConvertedNumber& storage, void** value);

// Calls method with no argument or with the one argument. Instance methods run on instance (the
// class is the instance's), static ones on klass. An argument that matches the parameter (same
// primitive type, same value type, a derived class, a string for string, anything for object)
// is passed directly; any other goes through the reflection helpers of OrvikEngine.SetupCoroutine,
// which convert it or fail. context names the engine object in error lines (may be null).
MonoObject* InvokeScriptMethodWithArgument(MonoClass* klass, MonoObject* instance, MonoMethod* method,
                                           MonoObject* argument, const Object* context);
// The instance method of that name (of the instance's class or a base), called as above.
MonoObject* InvokeInstanceMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument,
                                       const Object* context);
// Calls with the runtime's argument array (pointers to values, objects as they are).
MonoObject* InvokeMethodLogException(MonoMethod* method, MonoObject* instance, void** arguments);
MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments);
// The static method of that name of a class in the engine's namespaces of the loaded images.
MonoObject* InvokeStaticMethodByName(const char* className, const char* methodName, void** arguments);

// Runs the parameterless constructor that the object's own class declares (none: nothing runs)
// and answers what it threw, or null.
MonoObject* CallDefaultConstructor(MonoObject* object);
void CallDefaultConstructorLogException(MonoObject* object);
