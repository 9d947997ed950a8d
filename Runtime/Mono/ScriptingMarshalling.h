// ScriptingMarshalling: strings, arrays and boxed values across the managed boundary, for the
// bindings and the host services. The runtime's own accessors give every address (string units,
// array elements, boxed data): the engine never assumes the runtime's object layout.
// Threads: main thread (the thread that runs scripts), or a thread attached to the runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _MonoArray MonoArray;
typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
struct MessageData;

// A new managed string from UTF-8; text that is not valid UTF-8 (or null) gives the empty string.
MonoString* CreateManagedString(const char* text);
MonoString* CreateManagedStringFromString(const std::string& text);
// The bytes up to the first zero byte, as CreateManagedString reads them.
MonoString* CreateManagedStringFromBytes(const char* bytes, size_t length);

// UTF-8 of a managed string; null gives the empty string. Short ASCII strings are copied without
// the runtime's allocating conversion.
std::string ManagedStringToString(MonoString* text);

// A new managed array of count elements of elementClass (0 when source is null), filled with
// count times the class's element size bytes from source. Null (with an error) without a class.
MonoArray* CreateManagedArray(const void* source, size_t count, MonoClass* elementClass);
size_t GetManagedArrayLength(MonoArray* array);
// 0 for null.
size_t GetManagedArrayLengthOrZero(MonoArray* array);
// The first element's address; the elements follow at the class's element size.
void* GetManagedArrayElements(MonoArray* array);
template <class T> T* GetManagedArrayData(MonoArray* array)
{
    return static_cast<T*>(GetManagedArrayElements(array));
}

// The runtime class of a System.Type object; null for null.
MonoClass* ReflectionTypeToClass(MonoObject* type);
// The managed (int) cast of a float or double as the runtime's JIT gives it on x86_64: toward zero,
// and int.MinValue for NaN and for every value outside the int range (measured with Mono 6.8). A
// plain C++ cast of such a value is undefined.
int ManagedTruncateToInt32(double value);
// True for a boxed boolean that is true; false for null and for any other object.
bool IsManagedBooleanTrue(MonoObject* object);
// The native class ID of the nearest class in the chain (the class, then its bases) that is an
// engine class of the OrvikEngine namespace; a ScriptableObject counts as a MonoBehaviour. -1
// when the chain has none.
int GetNativeClassIDForScriptingClass(MonoClass* klass);

// Turns the engine's collision record of a collision message into a new managed Collision (null
// when it cannot); the physics bindings set it. Until then collision messages reach no script.
typedef MonoObject* (*CollisionRecordConverter)(const void* record);
void SetCollisionRecordConverter(CollisionRecordConverter converter);

// A message payload on its way to a script method's one parameter. Values travel by address, so
// this storage must outlive the call.
struct ScriptMessageArgument
{
    int32_t m_Int;
    uint8_t m_Bool; // the runtime's boolean
    float m_Float;
    void* m_Value; // the call's one argument
};
// Converts the payload for `method`, which takes one parameter: to the value a primitive parameter
// (or an int payload) takes, the managed object of an engine object, or the ready managed object
// of a controller hit. False when the method must not be called: a collision payload (none is
// sent before physics delivers them) or a hit that does not fit the parameter's class, which logs
// an error with instanceID as context.
bool MessageDataToScriptArgument(MonoMethod* method, const MessageData& data, int instanceID,
                                 ScriptMessageArgument& argument);
