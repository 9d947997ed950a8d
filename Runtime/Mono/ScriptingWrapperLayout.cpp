// The wrapper layout, read from the wrapper base class. Main thread.
#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

// These must match the field names in the managed class exactly, since the lookup is by name.
const char* const kWrapperInstanceIDField = "m_InstanceID";
const char* const kWrapperCachedPtrField = "m_CachedPtr";

// Zero can stand for an unknown offset because a real field lies behind the object header.
static ScriptingWrapperLayout s_Layout = {nullptr, 0, 0};

const ScriptingWrapperLayout& GetScriptingWrapperLayout()
{
    return s_Layout;
}

// The field's offset when it exists with the expected type and fits inside the object; -1 else.
static int FindFieldOffset(MonoClass* klass, const char* name, int typeCode, int size)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    if (field == nullptr || mono_type_get_type(mono_field_get_type(field)) != typeCode)
        return -1;
    // Both the offset and the instance size count from the object's start, header included, so
    // they compare directly. With a pointer at 24 and a size of 32, 24 + 8 = 32 just fits.
    const int offset = static_cast<int>(mono_field_get_offset(field));
    const int instanceSize = mono_class_instance_size(klass);
    if (offset < static_cast<int>(sizeof(MonoObject)) || offset + size > instanceSize)
        return -1;
    return offset;
}

bool SetupScriptingWrapperLayout(MonoClass* wrapperClass)
{
    // Cleared first, so a failed setup leaves no offsets from an earlier class behind.
    s_Layout = ScriptingWrapperLayout{nullptr, 0, 0};
    if (wrapperClass == nullptr)
        return false;

    const int idOffset = FindFieldOffset(wrapperClass, kWrapperInstanceIDField, MONO_TYPE_I4, sizeof(int32_t));
    const int ptrOffset = FindFieldOffset(wrapperClass, kWrapperCachedPtrField, MONO_TYPE_I, sizeof(void*));
    // Two ranges overlap when each starts before the other ends: an ID at 16 to 20 and a pointer
    // at 24 to 32 do not, as 24 is not below 20.
    const bool overlap = idOffset >= 0 && ptrOffset >= 0 && idOffset < ptrOffset + static_cast<int>(sizeof(void*)) &&
                         ptrOffset < idOffset + static_cast<int>(sizeof(int32_t));
    if (idOffset < 0 || ptrOffset < 0 || overlap)
    {
        ErrorString(FormatString("The managed class %s needs an int field %s and an IntPtr field %s inside the "
                                 "object; engine objects cannot be reached from scripts",
                                 mono_class_get_name(wrapperClass), kWrapperInstanceIDField, kWrapperCachedPtrField));
        return false;
    }
    s_Layout = ScriptingWrapperLayout{wrapperClass, idOffset, ptrOffset};
    return true;
}

int GetInstanceIDOfManagedObject(MonoObject* object)
{
    // The type test accepts derived classes and must precede the read, because in an unrelated
    // object the offset would hit other data.
    if (object == nullptr || s_Layout.m_WrapperClass == nullptr ||
        mono_object_isinst(object, s_Layout.m_WrapperClass) == nullptr)
        return 0;
    return GetScriptingObjectInstanceID(reinterpret_cast<const ScriptingObject*>(object));
}
