// Marshalling between engine values and managed objects. Main thread.
#include "Runtime/Mono/ScriptingMarshalling.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstring>
#include <limits>

// Strings up to this many units that are all ASCII are copied unit by unit.
static const int kShortStringUnits = 256;
// Null until SetCollisionRecordConverter runs. MessageDataToScriptArgument is the reader, and it
// refuses every collision message while this is null.
static CollisionRecordConverter s_CollisionConverter = nullptr;

void SetCollisionRecordConverter(CollisionRecordConverter converter)
{
    s_CollisionConverter = converter;
}

// Null input and text the runtime rejects meet in the same fallback, a second allocation from the
// empty literal, so a caller need not tell the two cases apart.
MonoString* CreateManagedString(const char* text)
{
    // The runtime answers null for text that is not valid UTF-8.
    MonoString* result = text != nullptr ? mono_string_new(mono_domain_get(), text) : nullptr;
    return result != nullptr ? result : mono_string_new(mono_domain_get(), "");
}

// Passes only the character pointer, so a zero byte inside the string ends the managed text there.
MonoString* CreateManagedStringFromString(const std::string& text)
{
    return CreateManagedString(text.c_str());
}

MonoString* CreateManagedStringFromBytes(const char* bytes, size_t length)
{
    // The copy supplies the terminating zero that mono_string_new needs and that the caller's
    // bytes may lack. With null bytes the length is ignored. For "abcdef" and length 3 the copy
    // holds "abc".
    std::string copy(bytes != nullptr ? bytes : "", bytes != nullptr ? length : 0);
    return CreateManagedString(copy.c_str());
}

std::string ManagedStringToString(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    const int length = mono_string_length(text);
    const mono_unichar2* units = mono_string_chars(text);
    if (length <= kShortStringUnits)
    {
        // Has exactly as many slots as the length limit, so 256 units fill it. No terminator is
        // stored because the result is built with an explicit length.
        char buffer[kShortStringUnits];
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i)
        {
            // The first unit of 128 or more ends the loop. The narrowed byte stored for it does no
            // harm, because the buffer is then ignored and the runtime converts the whole string
            // from the start.
            ascii = units[i] < 128;
            buffer[i] = static_cast<char>(units[i]);
        }
        if (ascii)
            return std::string(buffer, static_cast<size_t>(length));
    }
    // Null for text the runtime cannot convert (a lone surrogate).
    char* utf8 = mono_string_to_utf8(text);
    if (utf8 == nullptr)
        return std::string();
    // Copied out before the free, since the converted buffer belongs to the runtime's allocator
    // and must go back through mono_free.
    std::string result(utf8);
    mono_free(utf8);
    return result;
}

MonoArray* CreateManagedArray(const void* source, size_t count, MonoClass* elementClass)
{
    if (elementClass == nullptr)
    {
        ErrorString("CreateManagedArray: the element class is not loaded");
        return nullptr;
    }
    if (source == nullptr)
        count = 0;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    if (array != nullptr && count > 0)
    {
        // The size comes from the class, not from the caller's type, and the bytes are copied raw.
        // The source must therefore be packed as the managed elements are: five Int32 elements
        // read 5 * 4 = 20 bytes.
        const size_t elementSize = static_cast<size_t>(mono_class_array_element_size(elementClass));
        std::memcpy(mono_array_addr_with_size(array, static_cast<int>(elementSize), 0), source, count * elementSize);
    }
    return array;
}

// Needs a non-null array; GetManagedArrayLengthOrZero is the form that tests for null.
size_t GetManagedArrayLength(MonoArray* array)
{
    return mono_array_length(array);
}

size_t GetManagedArrayLengthOrZero(MonoArray* array)
{
    return array != nullptr ? mono_array_length(array) : 0;
}

void* GetManagedArrayElements(MonoArray* array)
{
    // The element size given here does not matter: at index 0 the offset is 0 whatever the size,
    // so 1 serves arrays of every element class.
    return mono_array_addr_with_size(array, 1, 0);
}

MonoClass* ReflectionTypeToClass(MonoObject* type)
{
    if (type == nullptr)
        return nullptr;
    // The cast is unchecked, so the caller must pass a System.Type object and not some other
    // managed object.
    MonoType* runtimeType = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(type));
    return runtimeType != nullptr ? mono_class_from_mono_type(runtimeType) : nullptr;
}

int ManagedTruncateToInt32(double value)
{
    // The open bounds keep every value whose truncation fits; the negated test catches NaN.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<int>::min();
    // The fraction is dropped only after the range test, so 2147483647.9 gives 2147483647 and
    // -2147483648.5 gives -2147483648, while 2147483648.0 has already been turned away.
    return static_cast<int>(value);
}

bool IsManagedBooleanTrue(MonoObject* object)
{
    if (object == nullptr)
        return false;
    // The class is tested before the data is read, so a boxed Int32 of 1 is not taken for true.
    MonoClass* klass = mono_object_get_class(object);
    if (mono_type_get_type(mono_class_get_type(klass)) != MONO_TYPE_BOOLEAN)
        return false;
    // A managed bool is one byte.
    return *static_cast<const unsigned char*>(mono_object_unbox(object)) != 0;
}

int GetNativeClassIDForScriptingClass(MonoClass* klass)
{
    // Script classes outside the engine namespace are stepped over until a base matches. A Game
    // class derived from ScriptableObject passes its own level, then resolves at the base under
    // the name MonoBehaviour.
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (std::strcmp(mono_class_get_namespace(klass), "OrvikEngine") != 0)
            continue;
        const char* name = mono_class_get_name(klass);
        if (std::strcmp(name, "ScriptableObject") == 0)
            name = "MonoBehaviour";
        // An engine-namespace class with no registered native counterpart gives -1 here, and the
        // walk goes on to its base instead of ending.
        const int classID = ClassNameToIdCStr(name);
        if (classID != -1)
            return classID;
    }
    return -1;
}

bool MessageDataToScriptArgument(MonoMethod* method, const MessageData& data, int instanceID,
                                 ScriptMessageArgument& argument)
{
    // Every field is reset first, so a caller can reuse one argument for several messages without
    // an old value or pointer remaining.
    argument.m_Int = 0;
    argument.m_Bool = 0;
    argument.m_Float = 0.0f;
    argument.m_Value = nullptr;
    void* iterator = nullptr;
    // A null iterator asks for the first parameter. The method must have one, since its type is
    // examined straight away.
    MonoType* parameterType = mono_signature_get_params(mono_method_signature(method), &iterator);
    const int typeCode = mono_type_get_type(parameterType);
    // The runtime's codes from boolean through char and the integers to R8 are contiguous, so one
    // range test covers them; strings and classes lie outside it.
    const bool primitive = typeCode >= MONO_TYPE_BOOLEAN && typeCode <= MONO_TYPE_R8;
    if (primitive || data.m_ParameterClassId == kMessageParameterInt)
    {
        // The payload's kind picks the storage, not the parameter's type, so nothing is converted
        // between the two. Any payload other than a bool or float is read as an int here.
        switch (data.m_ParameterClassId)
        {
        case kMessageParameterBool:
            argument.m_Bool = data.GetBool() ? 1 : 0;
            // Points into the argument itself, as the other primitive cases do. A copy of the
            // struct would still point at the original's storage.
            argument.m_Value = &argument.m_Bool;
            break;
        case kMessageParameterFloat:
            argument.m_Float = data.GetFloat();
            argument.m_Value = &argument.m_Float;
            break;
        default:
            argument.m_Int = data.GetInt();
            argument.m_Value = &argument.m_Int;
            break;
        }
    }
    else if (data.m_ParameterClassId == kMessageParameterCollision)
    {
        // A new managed collision per receiver, as that side sees the record.
        if (!s_CollisionConverter || !data.GetRecord())
            return false;
        argument.m_Value = s_CollisionConverter(data.GetRecord());
        return argument.m_Value != nullptr;
    }
    else if (data.m_ParameterClassId == kMessageParameterControllerColliderHit)
    {
        // The character controller sends its hit as a ready managed object.
        MonoObject* object = reinterpret_cast<MonoObject*>(data.GetRecord());
        MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
        // A null hit skips the class test and is passed on as a null argument.
        if (object != nullptr && !mono_object_isinst(object, parameterClass))
        {
            ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't "
                                           "match %s.",
                                           mono_method_get_name(method),
                                           mono_class_get_name(mono_object_get_class(object)),
                                           mono_class_get_name(parameterClass)),
                              instanceID);
            return false;
        }
        argument.m_Value = object;
    }
    else
        argument.m_Value = ObjectToScriptingObject(data.GetObject());
    // Also reached with a null m_Value, for instance when the payload's engine object has no
    // wrapper; that counts as a valid null argument and not as a refusal.
    return true;
}
