// Script field serialization: selection, type dispatch and the per-visitor transfers. Threads:
// see the header.
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Passed for each script field and array unless the byte flags below apply.
const TransferMetaFlags kScriptFieldFlags = kMetaFlagSetting;
const TransferMetaFlags kByteFieldFlags = kMetaFlagSetting | kMetaFlagToggle; // bool and byte fields, bool arrays
const int kMaxNestingDepth = 7;         // an object deeper than this stops at its first nested field


// Layout templates of objects that have no instance read nothing and write nothing.
alignas(16) uint8_t s_TemplateScratch[64];

// The offset counts from the start of the object, header included, so it is added to the object
// pointer directly. Use the address for plain values only: reference fields go through
// SetObjectField, because Mono's setter also informs the garbage collector of the store.
uint8_t* FieldAddress(MonoObject* owner, MonoClassField* field)
{
    // Without an instance the shared scratch block stands in. It has 64 bytes, enough for the
    // largest value passed through here, a matrix of 16 floats.
    if (owner == nullptr)
        return s_TemplateScratch;
    return reinterpret_cast<uint8_t*>(owner) + mono_field_get_offset(field);
}

// A null owner reads as a null field, so layout templates take the same path as real objects.
MonoObject* GetObjectField(MonoObject* owner, MonoClassField* field)
{
    if (owner == nullptr)
        return nullptr;
    MonoObject* value = nullptr;
    mono_field_get_value(owner, field, &value);
    return value;
}

// A null owner makes this a no-op, which lets the callers store without a test of their own.
void SetObjectField(MonoObject* owner, MonoClassField* field, MonoObject* value)
{
    if (owner != nullptr)
        mono_field_set_value(owner, field, value);
}

// The list internals are found by name once; a runtime without them gets one error and no
// lists.
bool AreListsSupported()
{
    static const bool s_Supported = []
    {
        MonoClass* list = mono_class_from_name(mono_get_corlib(), "System.Collections.Generic", "List`1");
        // This asks the open generic class whether the fields exist at all; ResolveArrayOrList
        // looks them up again on the concrete list class, which has fields of its own.
        const bool found = list != nullptr && mono_class_get_field_from_name(list, "_items") != nullptr &&
                           mono_class_get_field_from_name(list, "_size") != nullptr;
        if (!found)
            ErrorString("System.Collections.Generic.List`1 has no _items and _size fields: script lists are not "
                        "serialized");
        return found;
    }();
    return s_Supported;
}

// Looked up on each use: the loading thread reads curves too, and the class has one field.
MonoClassField* AnimationCurvePointerField(MonoClass* curveClass)
{
    return curveClass != nullptr ? mono_class_get_field_from_name(curveClass, "m_Ptr") : nullptr;
}

// Decides whether a field takes part in serialization. Static, readonly and [NonSerialized] fields
// never do, a public one does, and a hidden one needs either the class-wide private-variables mark
// or its own SerializeField attribute. All visitors ask this same function, which keeps layout,
// reading and writing in step.
bool IsFieldSelected(const ScriptFieldContext& context, MonoClassField* field)
{
    const uint32_t flags = mono_field_get_flags(field);
    if ((flags & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED)) != 0)
        return false;
    // Private, assembly and family-or-assembly share the access's low bit; family is protected.
    const bool hidden =
        (flags & MONO_FIELD_ATTR_PRIVATE) != 0 || (flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) == MONO_FIELD_ATTR_FAMILY;
    if (!hidden || context.m_PrivateFields)
        return true;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(context.m_Class, field);
    if (attributes == nullptr)
        return false;
    MonoClass* serializeField = context.m_Common->m_SerializeField;
    const bool marked = serializeField != nullptr && mono_custom_attrs_has_attr(attributes, serializeField);
    // The attribute info belongs to the caller and has to be freed before returning.
    mono_custom_attrs_free(attributes);
    return marked;
}

void LogUnsupportedEnum(const char* fieldName, const LogSite& site)
{
    LogAtSite(site, std::string("Unsupported enum type: ") + fieldName, kLogModeError);
}

// The class of a nested object or array element passes: [Serializable], not from corlib, from
// one of the loaded script assemblies.
bool IsNestableClass(MonoClass* klass)
{
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_SERIALIZABLE) == 0)
        return false;
    MonoImage* image = mono_class_get_image(klass);
    if (image == mono_get_corlib())
        return false;
    // Without a manager there are no known script assemblies, so nothing can be nested; index -1
    // means the class comes from an image that is not one of them.
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndexFromImage(image) != -1;
}

// Without `construct` the object is zeroed memory on which no script code has run. Layout
// templates ask for that, while objects that will be kept in a field are constructed.
MonoObject* NewManagedObject(MonoClass* klass, bool construct)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object != nullptr && construct)
        CallDefaultConstructorLogException(object);
    return object;
}

// Fills `nested` with what TransferScriptFields needs to walk the object in the field. A null
// field gets a new object first, whatever the visitor, so writing a behaviour also fills its null
// nested fields. False means that the class cannot be nested or no object could be made, and the
// field is left out.
bool PrepareNestedObject(MonoClassField* field, MonoClass* klass, MonoObject* owner, const ScriptFieldContext& parent,
                         ScriptFieldContext& nested)
{
    if (!IsNestableClass(klass))
        return false;
    MonoObject* object = GetObjectField(owner, field);
    if (object == nullptr)
    {
        // A null owner means a layout template: the object is made only to be walked and its
        // constructor does not run.
        object = NewManagedObject(klass, owner != nullptr);
        SetObjectField(owner, field, object);
    }
    nested.m_Instance = object;
    nested.m_Class = klass;
    nested.m_PrivateFields = HasSerializePrivateVariables(klass);
    nested.m_Common = parent.m_Common;
    // One level deeper than the parent; TransferField and TransferArray compare this with
    // kMaxNestingDepth to end chains of classes that contain each other.
    nested.m_Depth = parent.m_Depth + 1;
    return object != nullptr;
}

// An array or list field resolved to the array that holds its elements.
struct ArrayAccess
{
    MonoClassField* m_Field; // the field holding the array: the script's own, or the list's item array
    MonoObject* m_Owner;     // the object holding m_Field
    MonoClass* m_ElementClass;
    int m_ElementType;
    int32_t* m_Count;   // a list's element count, else null
    MonoObject* m_List; // the list object, else null
};

// Brings arrays and lists to one form, so that the element transfers need not tell them apart. For
// an array, m_Field and m_Owner are the script's own; for a list they are its _items field and the
// list object, with m_Count pointing at _size. False means a type that is not stored, such as a
// generic class other than List.
bool ResolveArrayOrList(int typeCode, MonoType* type, MonoClassField* field, MonoObject* owner, ArrayAccess& access)
{
    access.m_Field = field;
    access.m_Owner = owner;
    access.m_Count = nullptr;
    access.m_List = nullptr;
    MonoClass* klass = mono_class_from_mono_type(type);
    if (klass == nullptr)
        return false;
    if (typeCode == MONO_TYPE_SZARRAY)
    {
        access.m_ElementClass = mono_class_get_element_class(klass);
    }
    else
    {
        // The name alone would also match a script's own List`1, hence the test for corlib's
        // image.
        if (std::strcmp(mono_class_get_name(klass), "List`1") != 0 ||
            mono_class_get_image(klass) != mono_get_corlib() || !AreListsSupported())
            return false;
        MonoClassField* items = mono_class_get_field_from_name(klass, "_items");
        MonoClassField* size = mono_class_get_field_from_name(klass, "_size");
        if (items == nullptr || size == nullptr)
            return false;
        MonoObject* list = GetObjectField(owner, field);
        if (list == nullptr)
        {
            // A null list field gets a new, empty list, since the item array needs an owner to be
            // stored in.
            list = NewManagedObject(klass, owner != nullptr);
            if (list == nullptr)
                return false;
            SetObjectField(owner, field, list);
        }
        access.m_List = list;
        access.m_Field = items;
        access.m_Owner = list;
        // This points into the list object, so it may be used only while the list is alive; m_List
        // keeps a reference beside it.
        access.m_Count = reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(list) + mono_field_get_offset(size));
        // _items is declared as an array of the element type, so the element class of the field's
        // type is the list's T.
        access.m_ElementClass = mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(items)));
    }
    if (access.m_ElementClass == nullptr)
        return false;
    access.m_ElementType = mono_type_get_type(mono_class_get_type(access.m_ElementClass));
    return true;
}

MonoArray* GetArray(const ArrayAccess& access)
{
    return reinterpret_cast<MonoArray*>(GetObjectField(access.m_Owner, access.m_Field));
}

// The number of elements in use. For a list it is _size held within the item array: a size of 3 in
// an array of 8 gives 3, a size of 12 in an array of 8 gives 8, and a negative size gives 0. No
// caller can therefore index past the array.
int32_t GetArrayCount(const ArrayAccess& access, MonoArray* array)
{
    if (array == nullptr)
        return 0;
    const int32_t length = static_cast<int32_t>(mono_array_length(array));
    if (access.m_Count == nullptr)
        return length;
    return *access.m_Count < 0 ? 0 : (*access.m_Count < length ? *access.m_Count : length);
}

uint8_t* ArrayElement(MonoArray* array, int elementSize, int32_t index)
{
    return reinterpret_cast<uint8_t*>(mono_array_addr_with_size(array, elementSize, static_cast<uintptr_t>(index)));
}

// Stores the array and, for a list, sets its size to the count, so that the list has no spare
// capacity afterwards. The array goes in first, as the count describes it.
void StoreArray(const ArrayAccess& access, MonoArray* array, int32_t count)
{
    SetObjectField(access.m_Owner, access.m_Field, reinterpret_cast<MonoObject*>(array));
    if (access.m_Count != nullptr)
        *access.m_Count = count;
}

// A count read from the data, refused (with the reader's corruption line) when negative or when
// the bytes left cannot hold `elementSize` bytes per element.
bool ReadCheckedCount(BinaryReadTransfer& transfer, int elementSize, int32_t& count)
{
    count = 0;
    transfer.TransferBasicData(count);
    if (count < 0)
    {
        // No stream holds this many bytes, so the check is bound to fail and the reader reports
        // the corruption as for any other short read.
        transfer.GetCacheReader().CheckAvailable(INT64_MAX / 2);
        count = 0;
        return false;
    }
    // The product is formed in 64 bits: 600,000,000 elements of 8 bytes come to 4,800,000,000,
    // which would overflow an int and could pass as a small size. The check comes before the
    // caller allocates, so a damaged count cannot ask for a huge array.
    if (count != 0 && !transfer.GetCacheReader().CheckAvailable(static_cast<int64_t>(count) * elementSize))
    {
        count = 0;
        return false;
    }
    return true;
}

// The managed object of an instance ID for a field of class `klass`: null for 0, for what no
// longer exists and (with one warning) for an object that is not a `klass`.
MonoObject* ResolveReference(int instanceID, MonoClass* klass, bool onLoadingThread, const char* fieldName)
{
    MonoObject* object = reinterpret_cast<MonoObject*>(InstanceIDToScriptingObject(instanceID, onLoadingThread));
    // A null class skips the type test and lets the object through.
    if (object == nullptr || klass == nullptr || mono_object_isinst(object, klass) != nullptr)
        return object;
    WarningString(std::string("The object referenced by '") + fieldName + "' (instance ID " +
                  std::to_string(instanceID) + ") is a " + mono_class_get_name(mono_object_get_class(object)) +
                  ", not a " + mono_class_get_name(klass) + ": the field is set to null");
    return nullptr;
}

// ID 0 stands for a null reference; ResolveReference turns it back into null.
int InstanceIDOfWrapper(MonoObject* wrapper)
{
    return wrapper != nullptr ? GetScriptingObjectInstanceID(reinterpret_cast<ScriptingObject*>(wrapper)) : 0;
}

// Element types whose stream bytes are their memory bytes.
template <class T> struct IsRawElement
{
    // TransferValueArray reads such elements as one block. A type whose stream form differs from
    // its memory form needs a specialization with false, or its arrays would be read wrongly.
    static constexpr bool value = true;
};
template <> struct IsRawElement<Matrix4x4f> // row by row in the stream, column by column in memory
{
    static constexpr bool value = false;
};

// Carries a type into a generic lambda as an argument, so that the lambda can instantiate a
// transfer for it.
template <class T> struct EngineValueTag
{
    using Type = T;
};

// Calls `visit` with the tag of the native type an engine value-type class (Vector3 … LayerMask)
// is stored as; false, without a call, when the class is none of them.
template <class Visitor> bool VisitEngineValueType(const CommonScriptingClasses& c, MonoClass* klass, Visitor&& visit)
{
    // The classes are compared by pointer, not by name, so a script class that happens to be
    // called Vector3 is not mistaken for the engine's.
    if (klass == c.m_Vector3)
        visit(EngineValueTag<Vector3f>());
    else if (klass == c.m_Vector2)
        visit(EngineValueTag<Vector2f>());
    else if (klass == c.m_Vector4)
        visit(EngineValueTag<Vector4f>());
    else if (klass == c.m_Rect)
        visit(EngineValueTag<Rectf>());
    else if (klass == c.m_Quaternion)
        visit(EngineValueTag<Quaternionf>());
    else if (klass == c.m_Matrix4x4)
        visit(EngineValueTag<Matrix4x4f>());
    else if (klass == c.m_Color)
        visit(EngineValueTag<ColorRGBAf>());
    else if (klass == c.m_LayerMask)
        visit(EngineValueTag<BitField>());
    else
        return false;
    return true;
}

// Transfers the fields of one class for one visitor. The visitor kind is known at compile time:
// the type tree records the layout, the writer and the reader move bytes, and the remapper looks
// at references only. These paths must select the same fields in the same order, since the binary
// stream carries no names to resynchronize on.
template <class TransferFunction> class ScriptFieldTransfer
{
public:
    ScriptFieldTransfer(const ScriptFieldContext& context, TransferFunction& transfer)
        : m_Context(context), m_Transfer(transfer), m_Common(*context.m_Common)
    {
    }

    // False ends the transfer of this class's fields (nesting too deep).
    bool TransferField(MonoClassField* field);

private:
    bool IsLoadingThread() const { return (m_Transfer.GetFlags() & kOptionLoaderThread) != 0; }
    // Only a remapper can write back; for the other visitors this is false at compile time and
    // IsWriteBack need not exist.
    bool WritesBack() const
    {
        if constexpr (TransferFunction::IsRemapPPtr())
            return m_Transfer.IsWriteBack();
        return false;
    }
    MonoObject* Owner() const { return m_Context.m_Instance; }

    void TransferByte(uint8_t* address, const char* name, TransferMetaFlags flags, bool isBool);
    template <class T> void TransferValue(uint8_t* address, const char* name, TransferMetaFlags flags);
    void TransferString(MonoClassField* field, const char* name);
    // Vector3 … LayerMask by class; false when the class is none of them.
    bool TransferEngineValueType(MonoClass* klass, uint8_t* address, const char* name);
    void TransferReference(MonoClassField* field, MonoClass* klass, const char* name);
    void TransferCurve(MonoClassField* field, const char* name);
    void TransferNestedObject(MonoClassField* field, MonoClass* klass, const char* name);
    bool TransferArray(MonoClassField* field, MonoType* type, int typeCode, const char* name);

    template <class T> void TransferValueArray(const ArrayAccess& access, const char* name, TransferMetaFlags flags);
    void TransferByteArray(const ArrayAccess& access, const char* name, bool isBool);
    void TransferStringArray(const ArrayAccess& access, const char* name);
    void TransferReferenceArray(const ArrayAccess& access, const char* name);
    void TransferNestedArray(const ArrayAccess& access, const char* name);
    bool TransferEngineValueArray(const ArrayAccess& access, const char* name);

    MonoObject* GetOrCreateArrayElement(MonoArray* array, int32_t index, MonoClass* elementClass);
    MonoArray* ResizeNestedArrayField(const ArrayAccess& access, int32_t count);

    // Held by reference, so the context must outlive this object; TransferNestedArray relies on
    // that when it changes the instance from one element to the next.
    const ScriptFieldContext& m_Context;
    TransferFunction& m_Transfer;
    const CommonScriptingClasses& m_Common;
};

template <class TF>
void ScriptFieldTransfer<TF>::TransferByte(uint8_t* address, const char* name, TransferMetaFlags flags, bool isBool)
{
    // Plain values hold no references, so the remapper has nothing to do here or in the other
    // value transfers.
    if constexpr (TF::IsRemapPPtr())
        return;
    uint8_t value = *address;
    m_Transfer.Transfer(value, name, flags);
    // Files are outside input: a bool is stored as 0 or 1, whatever nonzero byte was read.
    if constexpr (TF::IsReading())
        *address = isBool ? static_cast<uint8_t>(value != 0) : value;
    // The padding after the byte is part of the format, so it is applied for each visitor alike;
    // leaving it out in one would shift the fields that follow.
    m_Transfer.Align();
}

template <class TF>
template <class T>
void ScriptFieldTransfer<TF>::TransferValue(uint8_t* address, const char* name, TransferMetaFlags flags)
{
    if constexpr (TF::IsRemapPPtr())
        return;
    // Copied through a local: managed fields are only 4-byte aligned.
    T value;
    std::memcpy(&value, address, sizeof(T));
    m_Transfer.Transfer(value, name, flags);
    // Copied back only when reading, so writing and layout passes leave the object as it was.
    if constexpr (TF::IsReading())
        std::memcpy(address, &value, sizeof(T));
}

template <class TF> void ScriptFieldTransfer<TF>::TransferString(MonoClassField* field, const char* name)
{
    if constexpr (TF::IsRemapPPtr())
        return;
    std::string text;
    // The type tree needs just the node, so for it the text stays empty and the managed string is
    // not touched.
    if constexpr (TF::IsWriting())
        text = ManagedStringToString(reinterpret_cast<MonoString*>(GetObjectField(Owner(), field)));
    m_Transfer.Transfer(text, name, kScriptFieldFlags);
    if constexpr (TF::IsReading())
        SetObjectField(Owner(), field, reinterpret_cast<MonoObject*>(CreateManagedStringFromString(text)));
}

template <class TF>
bool ScriptFieldTransfer<TF>::TransferEngineValueType(MonoClass* klass, uint8_t* address, const char* name)
{
    // The tag chooses the native type, and the same TransferValue as for a float or an int does
    // the rest.
    return VisitEngineValueType(m_Common, klass,
                                [&](auto tag)
                                { TransferValue<typename decltype(tag)::Type>(address, name, kScriptFieldFlags); });
}

// Stores a reference to an engine object as a PPtr, never the object itself. The writer turns the
// managed wrapper into an instance ID, the reader turns the ID back into a wrapper checked against
// the field's class, and the remapper passes the ID through its functor.
template <class TF>
void ScriptFieldTransfer<TF>::TransferReference(MonoClassField* field, MonoClass* klass, const char* name)
{
    if constexpr (TF::IsTypeTree())
    {
        char typeName[kScriptReferenceTypeNameSize];
        // The type name carries the script class, so the layout tells a reference to one class
        // from a reference to another.
        MakeScriptReferenceTypeName(typeName, klass);
        m_Transfer.BeginTransfer(name, typeName, nullptr, kScriptFieldFlags);
        PPtr<Object> reference;
        m_Transfer.TransferPPtr(reference);
        m_Transfer.EndTransfer();
    }
    else if constexpr (TF::IsWriting())
    {
        PPtr<Object> reference;
        reference.SetInstanceID(InstanceIDOfWrapper(GetObjectField(Owner(), field)));
        m_Transfer.TransferPPtr(reference);
    }
    else if constexpr (TF::IsReading())
    {
        PPtr<Object> reference;
        m_Transfer.TransferPPtr(reference);
        SetObjectField(Owner(), field, ResolveReference(reference.GetInstanceID(), klass, IsLoadingThread(), name));
    }
    else
    {
        const int instanceID = InstanceIDOfWrapper(GetObjectField(Owner(), field));
        // The flag is pushed around the functor call, because the functor is given the current
        // flags and no BeginTransfer has set them here.
        m_Transfer.PushMetaFlag(kScriptFieldFlags);
        const int remapped =
            m_Transfer.GetGenerateIDFunctor()->GenerateInstanceID(instanceID, m_Transfer.GetCurrentMetaFlags());
        m_Transfer.PopMetaFlag();
        // Without write-back the functor call itself is the whole effect, and the field keeps its
        // value.
        if (WritesBack())
            SetObjectField(Owner(), field, ResolveReference(remapped, klass, IsLoadingThread(), name));
    }
}

template <class TF> void ScriptFieldTransfer<TF>::TransferCurve(MonoClassField* field, const char* name)
{
    // GetOrCreateCurveField: every visitor leaves the field holding a curve.
    AnimationCurve<float>* curve = nullptr;
    if (MonoObject* owner = Owner())
    {
        MonoObject* object = GetObjectField(owner, field);
        if (object == nullptr)
        {
            // The new curve is stored in the field at once, so that it is kept alive by its owner
            // while its native part is used.
            object = NewManagedObject(m_Common.m_AnimationCurve, true);
            SetObjectField(owner, field, object);
        }
        MonoClassField* pointerField = AnimationCurvePointerField(m_Common.m_AnimationCurve);
        if (object != nullptr && pointerField != nullptr)
            mono_field_get_value(object, pointerField, &curve);
    }
    if constexpr (TF::IsRemapPPtr())
        return;
    // Without a native curve the layout and the bytes still go through a default one.
    AnimationCurve<float> scratch;
    // Reading fills the curve's native object in place. The scratch curve matters for the reader
    // too: the bytes have to be consumed even if there is nowhere to keep them, or the next field
    // would start in the middle of this one.
    AnimationCurve<float>& target = curve != nullptr ? *curve : scratch;
    if constexpr (TF::IsTypeTree())
    {
        m_Transfer.BeginTransfer(name, AnimationCurve<float>::GetTypeString(), nullptr, kScriptFieldFlags);
        target.Transfer(m_Transfer);
        m_Transfer.EndTransfer();
    }
    else
        target.Transfer(m_Transfer);
}

template <class TF>
void ScriptFieldTransfer<TF>::TransferNestedObject(MonoClassField* field, MonoClass* klass, const char* name)
{
    ScriptFieldContext nested;
    // A class that cannot be nested is skipped by each visitor in the same way, so it leaves no
    // trace in the layout or the stream.
    if (!PrepareNestedObject(field, klass, Owner(), m_Context, nested))
        return;
    if constexpr (TF::IsTypeTree())
    {
        // The node bears the class's own name, and the nested fields become its children. The
        // binary visitors need no such frame: the nested fields simply follow one another in the
        // stream.
        m_Transfer.BeginTransfer(name, mono_class_get_name(klass), nullptr, kScriptFieldFlags);
        TransferScriptFields(nested, m_Transfer);
        m_Transfer.EndTransfer();
    }
    else if constexpr (TF::IsRemapPPtr())
    {
        m_Transfer.PushMetaFlag(kScriptFieldFlags);
        TransferScriptFields(nested, m_Transfer);
        m_Transfer.PopMetaFlag();
    }
    else
        TransferScriptFields(nested, m_Transfer);
}

template <class TF>
template <class T>
void ScriptFieldTransfer<TF>::TransferValueArray(const ArrayAccess& access, const char* name, TransferMetaFlags flags)
{
    if constexpr (TF::IsRemapPPtr())
        return;
    if constexpr (TF::IsTypeTree())
    {
        // An empty vector is enough to record the layout of the array and its element.
        std::vector<T> layout;
        m_Transfer.Transfer(layout, name, flags);
        return;
    }
    // The distance between elements in the managed array, which is asked of the runtime and not
    // assumed to equal sizeof(T).
    const int stride = mono_class_array_element_size(access.m_ElementClass);
    if constexpr (TF::IsWriting())
    {
        MonoArray* array = GetArray(access);
        const int32_t count = GetArrayCount(access, array);
        // The elements are copied into a native vector first, so the stream gets the same form as
        // a vector of T anywhere else.
        std::vector<T> values(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            std::memcpy(&values[i], ArrayElement(array, stride, i), sizeof(T));
        m_Transfer.Transfer(values, name, flags);
    }
    if constexpr (TF::IsReading())
    {
        int32_t count = 0;
        const bool rawElement = IsRawElement<T>::value;
        // A matrix, the one type that is not raw, still takes 16 floats of 4 bytes, hence 64. The
        // result can be ignored: a refused count comes back as 0, and the field then gets an empty
        // array.
        ReadCheckedCount(m_Transfer, rawElement ? static_cast<int>(sizeof(T)) : 64, count);
        MonoArray* array = mono_array_new(mono_domain_get(), access.m_ElementClass, static_cast<uintptr_t>(count));
        if (array == nullptr)
            return;
        if (count != 0)
        {
            // With equal sizes the whole array is read at once: 100 Vector3 of 12 bytes are one
            // read of 1,200 bytes. Otherwise the elements are converted one by one through a
            // local.
            if (rawElement && stride == static_cast<int>(sizeof(T)))
                m_Transfer.ReadDirect(ArrayElement(array, stride, 0), count * stride);
            else
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    T value;
                    m_Transfer.Transfer(value, "data");
                    std::memcpy(ArrayElement(array, stride, i), &value, sizeof(T));
                }
            }
        }
        StoreArray(access, array, count);
    }
}

template <class TF>
void ScriptFieldTransfer<TF>::TransferByteArray(const ArrayAccess& access, const char* name, bool isBool)
{
    if constexpr (TF::IsRemapPPtr())
        return;
    const TransferMetaFlags flags = isBool ? kByteFieldFlags : kScriptFieldFlags;
    // Reading goes straight into the managed array, without a native vector in between. Writing
    // and layout use the general value path with a byte as the element.
    if constexpr (TF::IsReading())
    {
        int32_t count = 0;
        ReadCheckedCount(m_Transfer, 1, count);
        MonoArray* array = mono_array_new(mono_domain_get(), access.m_ElementClass, static_cast<uintptr_t>(count));
        if (array == nullptr)
            return;
        if (count != 0)
        {
            uint8_t* bytes = ArrayElement(array, 1, 0);
            m_Transfer.ReadDirect(bytes, count);
            // The same rule as for a single bool: any nonzero byte becomes 1.
            if (isBool)
            {
                for (int32_t i = 0; i < count; ++i)
                    bytes[i] = bytes[i] != 0;
            }
        }
        // ReadDirect takes just the bytes, so the padding behind them is skipped here. It is
        // needed for an empty array as well.
        m_Transfer.Align();
        StoreArray(access, array, count);
    }
    else
        TransferValueArray<uint8_t>(access, name, flags);
}

template <class TF> void ScriptFieldTransfer<TF>::TransferStringArray(const ArrayAccess& access, const char* name)
{
    if constexpr (TF::IsRemapPPtr())
        return;
    // The strings go through a native vector for all visitors; for the type tree it stays empty
    // and yields the layout alone.
    std::vector<std::string> texts;
    if constexpr (TF::IsWriting())
    {
        MonoArray* array = GetArray(access);
        const int32_t count = GetArrayCount(access, array);
        texts.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            texts[i] = ManagedStringToString(mono_array_get(array, MonoString*, i));
    }
    m_Transfer.Transfer(texts, name, kScriptFieldFlags);
    if constexpr (TF::IsReading())
    {
        const int32_t count = static_cast<int32_t>(texts.size());
        MonoArray* array = mono_array_new(mono_domain_get(), access.m_ElementClass, static_cast<uintptr_t>(count));
        if (array == nullptr)
            return;
        for (int32_t i = 0; i < count; ++i)
            mono_array_setref(array, i, CreateManagedStringFromString(texts[i]));
        StoreArray(access, array, count);
    }
}

// The array form of TransferReference. No native vector type describes these elements, so the type
// tree nodes are spelled out by hand, and the writer and the reader follow them: a count, then one
// PPtr for each element.
template <class TF> void ScriptFieldTransfer<TF>::TransferReferenceArray(const ArrayAccess& access, const char* name)
{
    MonoClass* elementClass = access.m_ElementClass;
    if constexpr (TF::IsTypeTree())
    {
        char typeName[kScriptReferenceTypeNameSize];
        MakeScriptReferenceTypeName(typeName, elementClass);
        int32_t size = 0;
        // These nested calls mirror the layout of a vector, with an Array node holding the size
        // and one data element. The size stays 0, as only the shape is recorded.
        m_Transfer.BeginTransfer(name, "vector", nullptr, kScriptFieldFlags);
        m_Transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        m_Transfer.BeginTransfer("data", typeName, nullptr, kNoTransferFlags);
        PPtr<Object> reference;
        m_Transfer.TransferPPtr(reference);
        m_Transfer.EndTransfer();
        m_Transfer.EndArrayTransfer();
        m_Transfer.EndTransfer();
    }
    else if constexpr (TF::IsWriting())
    {
        MonoArray* array = GetArray(access);
        int32_t count = GetArrayCount(access, array);
        m_Transfer.TransferBasicData(count);
        for (int32_t i = 0; i < count; ++i)
        {
            PPtr<Object> reference;
            reference.SetInstanceID(InstanceIDOfWrapper(mono_array_get(array, MonoObject*, i)));
            m_Transfer.TransferPPtr(reference);
        }
    }
    else if constexpr (TF::IsReading())
    {
        int32_t count = 0;
        // Each reference is reckoned at 8 bytes, so a count of 1,000 is refused unless 8,000 bytes
        // are left.
        ReadCheckedCount(m_Transfer, 8, count);
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
        if (array == nullptr)
            return;
        for (int32_t i = 0; i < count; ++i)
        {
            PPtr<Object> reference;
            m_Transfer.TransferPPtr(reference);
            // An element that no longer exists or has the wrong class becomes null but keeps its
            // place, so the indices of the others do not move.
            mono_array_setref(array, i,
                              ResolveReference(reference.GetInstanceID(), elementClass, IsLoadingThread(), name));
        }
        StoreArray(access, array, count);
    }
    else
    {
        MonoArray* array = GetArray(access);
        const int32_t count = GetArrayCount(access, array);
        // The IDs are taken out first, remapped as plain ints and only then turned back into
        // objects, so a pass without write-back never changes the array.
        std::vector<int> instanceIDs(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            instanceIDs[i] = InstanceIDOfWrapper(mono_array_get(array, MonoObject*, i));
        m_Transfer.PushMetaFlag(kScriptFieldFlags);
        for (int& instanceID : instanceIDs)
            instanceID =
                m_Transfer.GetGenerateIDFunctor()->GenerateInstanceID(instanceID, m_Transfer.GetCurrentMetaFlags());
        m_Transfer.PopMetaFlag();
        if (!WritesBack())
            return;
        // A null array has a count of 0, so this stores an empty array in place of null, which is
        // also what reading an empty one leaves behind.
        if (array == nullptr)
        {
            array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
            if (array == nullptr)
                return;
            StoreArray(access, array, count);
        }
        for (int32_t i = 0; i < count; ++i)
            mono_array_setref(array, i, ResolveReference(instanceIDs[i], elementClass, IsLoadingThread(), name));
        if (access.m_Count != nullptr)
            *access.m_Count = count;
    }
}

// Nested elements are stored by value and the stream has no mark for null, so a null element is
// replaced by a newly constructed one. This also happens while writing: the count is already in
// the stream, and each element has to deliver its fields.
template <class TF>
MonoObject* ScriptFieldTransfer<TF>::GetOrCreateArrayElement(MonoArray* array, int32_t index, MonoClass* elementClass)
{
    MonoObject* element = mono_array_get(array, MonoObject*, index);
    if (element == nullptr)
    {
        element = NewManagedObject(elementClass, true);
        mono_array_setref(array, index, element);
    }
    return element;
}

// Makes the array exactly `count` long for reading. An array that already has that length is kept,
// and its objects are read into in place; otherwise a new one replaces it, and its null elements
// are filled by GetOrCreateArrayElement. A list with 3 items in an array of 4 gets a new array
// when 3 are read, since the array's length is compared and not the list's size.
template <class TF> MonoArray* ScriptFieldTransfer<TF>::ResizeNestedArrayField(const ArrayAccess& access, int32_t count)
{
    MonoArray* array = GetArray(access);
    if (array == nullptr || static_cast<int32_t>(mono_array_length(array)) != count)
    {
        array = mono_array_new(mono_domain_get(), access.m_ElementClass, static_cast<uintptr_t>(count));
        if (array == nullptr)
            return nullptr;
        SetObjectField(access.m_Owner, access.m_Field, reinterpret_cast<MonoObject*>(array));
    }
    if (access.m_Count != nullptr)
        *access.m_Count = count;
    return array;
}

template <class TF> void ScriptFieldTransfer<TF>::TransferNestedArray(const ArrayAccess& access, const char* name)
{
    MonoClass* elementClass = access.m_ElementClass;
    if (!IsNestableClass(elementClass))
        return;
    ScriptFieldContext element;
    // The type tree describes one element without an instance; the other visitors set the instance
    // for each element in the loop below.
    element.m_Instance = nullptr;
    element.m_Class = elementClass;
    element.m_PrivateFields = HasSerializePrivateVariables(elementClass);
    element.m_Common = m_Context.m_Common;
    element.m_Depth = m_Context.m_Depth + 1;
    if constexpr (TF::IsTypeTree())
    {
        int32_t size = 0;
        m_Transfer.BeginTransfer(name, mono_class_get_name(elementClass), nullptr, kScriptFieldFlags);
        m_Transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        // The element node has this fixed type name, while the class name is on the outer node.
        m_Transfer.BeginTransfer("data", "Generic Mono", nullptr, kNoTransferFlags);
        TransferScriptFields(element, m_Transfer);
        m_Transfer.EndTransfer();
        m_Transfer.EndArrayTransfer();
        m_Transfer.EndTransfer();
        return;
    }
    MonoArray* array = nullptr;
    int32_t count = 0;
    if constexpr (TF::IsReading())
    {
        // Checked before any managed array is made: at least one byte per element.
        if (!ReadCheckedCount(m_Transfer, 1, count))
            return;
        array = ResizeNestedArrayField(access, count);
        if (array == nullptr)
            return;
    }
    else
    {
        array = GetArray(access);
        count = GetArrayCount(access, array);
        if constexpr (TF::IsWriting())
            m_Transfer.TransferBasicData(count);
    }
    // Pushed once around the whole loop, as the flag is the same for each element.
    if constexpr (TF::IsRemapPPtr())
        m_Transfer.PushMetaFlag(kScriptFieldFlags);
    for (int32_t i = 0; i < count; ++i)
    {
        // One context serves the whole array; only the instance changes from element to element.
        element.m_Instance = GetOrCreateArrayElement(array, i, elementClass);
        if (element.m_Instance != nullptr)
            TransferScriptFields(element, m_Transfer);
    }
    if constexpr (TF::IsRemapPPtr())
        m_Transfer.PopMetaFlag();
}

template <class TF> bool ScriptFieldTransfer<TF>::TransferEngineValueArray(const ArrayAccess& access, const char* name)
{
    return VisitEngineValueType(m_Common, access.m_ElementClass,
                                [&](auto tag)
                                { TransferValueArray<typename decltype(tag)::Type>(access, name, kScriptFieldFlags); });
}

// Resolves the field to its element array and picks the transfer by element type. A type that is
// not stored returns true, so the class's next fields still run; false is returned only for
// nesting that is too deep.
template <class TF>
bool ScriptFieldTransfer<TF>::TransferArray(MonoClassField* field, MonoType* type, int typeCode, const char* name)
{
    ArrayAccess access;
    if (!ResolveArrayOrList(typeCode, type, field, Owner(), access))
        return true;
    MonoClass* elementClass = access.m_ElementClass;
    switch (access.m_ElementType)
    {
    case MONO_TYPE_I4:
        TransferValueArray<SerializedInt>(access, name, kScriptFieldFlags);
        break;
    case MONO_TYPE_R4:
        TransferValueArray<float>(access, name, kScriptFieldFlags);
        break;
    case MONO_TYPE_U1:
        TransferByteArray(access, name, false);
        break;
    case MONO_TYPE_STRING:
        TransferStringArray(access, name);
        break;
    default:
        // Tried before the remaining tests, which see only what is not an engine value type.
        if (TransferEngineValueArray(access, name))
            break;
        if (access.m_ElementType == MONO_TYPE_BOOLEAN)
            TransferByteArray(access, name, true);
        else if (mono_class_is_enum(elementClass))
        {
            // An enum is stored as its underlying integer, and only byte and int are supported.
            const int underlying = mono_type_get_type(mono_class_enum_basetype(elementClass));
            if (underlying == MONO_TYPE_U1)
                TransferByteArray(access, name, false);
            else if (underlying == MONO_TYPE_I4)
                TransferValueArray<SerializedInt>(access, name, kScriptFieldFlags);
            else
            {
                LogUnsupportedEnum(name, kLogSiteUnsupportedEnumElement);
                return true;
            }
        }
        else if (GetNativeClassIDForScriptingClass(elementClass) != -1)
            TransferReferenceArray(access, name);
        else if (access.m_ElementType == MONO_TYPE_CLASS && elementClass != m_Common.m_AnimationCurve)
        {
            if (m_Context.m_Depth > kMaxNestingDepth)
                return false;
            TransferNestedArray(access, name);
        }
        else
            return true;
        break;
    }
    // A list made or resized above is kept by its owner.
    if (access.m_List != nullptr && Owner() != nullptr)
        SetObjectField(Owner(), field, access.m_List);
    return true;
}

// Dispatches one field by its type code. Types without a case are skipped and return true, in the
// same way for each visitor, so they take no room in the data.
template <class TF> bool ScriptFieldTransfer<TF>::TransferField(MonoClassField* field)
{
    MonoType* type = mono_field_get_type(field);
    const int typeCode = mono_type_get_type(type);
    const char* name = mono_field_get_name(field);
    switch (typeCode)
    {
    case MONO_TYPE_BOOLEAN:
        TransferByte(FieldAddress(Owner(), field), name, kByteFieldFlags, true);
        return true;
    case MONO_TYPE_U1:
        TransferByte(FieldAddress(Owner(), field), name, kByteFieldFlags, false);
        return true;
    case MONO_TYPE_I4:
        TransferValue<SerializedInt>(FieldAddress(Owner(), field), name, kScriptFieldFlags);
        return true;
    case MONO_TYPE_R4:
        TransferValue<float>(FieldAddress(Owner(), field), name, kScriptFieldFlags);
        return true;
    case MONO_TYPE_R8:
        TransferValue<double>(FieldAddress(Owner(), field), name, kScriptFieldFlags);
        return true;
    case MONO_TYPE_STRING:
        TransferString(field, name);
        return true;
    case MONO_TYPE_VALUETYPE:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        uint8_t* address = FieldAddress(Owner(), field);
        // Engine value types come first and enums second; any other struct is skipped.
        if (klass == nullptr || TransferEngineValueType(klass, address, name) || !mono_class_is_enum(klass))
            return true;
        const int underlying = mono_type_get_type(mono_class_enum_basetype(klass));
        if (underlying == MONO_TYPE_U1)
            TransferByte(address, name, kScriptFieldFlags, false);
        else if (underlying == MONO_TYPE_I4)
            TransferValue<SerializedInt>(address, name, kScriptFieldFlags);
        else
            LogUnsupportedEnum(name, kLogSiteUnsupportedEnumField);
        return true;
    }
    case MONO_TYPE_CLASS:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        if (klass == nullptr)
            return true;
        // The order of these tests decides the form: an engine object becomes a reference, a curve
        // goes through its native object, and what is left is stored by value as a nested object.
        if (GetNativeClassIDForScriptingClass(klass) != -1)
            TransferReference(field, klass, name);
        else if (klass == m_Common.m_AnimationCurve)
            TransferCurve(field, name);
        else if (klass == m_Context.m_Class)
            return true;
        else if (m_Context.m_Depth > kMaxNestingDepth)
            return false;
        else
            TransferNestedObject(field, klass, name);
        return true;
    }
    case MONO_TYPE_GENERICINST:
    case MONO_TYPE_SZARRAY:
        // Generic instances share the array path, where those other than corlib's List are passed
        // over.
        return TransferArray(field, type, typeCode, name);
    default:
        return true;
    }
}
} // namespace

// Transfers the fields of a script object, base classes first, then those the class itself
// declares, in the order the runtime lists them. That order is the stream format. Nested objects
// and array elements come back here through ScriptFieldTransfer with a context of their own.
template <class TransferFunction>
void TransferScriptFields(const ScriptFieldContext& context, TransferFunction& transfer)
{
    const CommonScriptingClasses& common = *context.m_Common;
    MonoClass* parent = mono_class_get_parent(context.m_Class);
    // The walk up ends below the engine's own script base classes. A nested class has neither
    // above it and ends at the root, whose parent is null.
    if (parent != nullptr && parent != common.m_MonoBehaviour && parent != common.m_ScriptableObject)
    {
        // The copy keeps the instance and the depth, because a base class is part of the same
        // object. The private-fields mark is asked again, since each class in the chain is judged
        // by itself.
        ScriptFieldContext base = context;
        base.m_Class = parent;
        base.m_PrivateFields = HasSerializePrivateVariables(parent);
        TransferScriptFields(base, transfer);
    }

    ScriptFieldTransfer<TransferFunction> fields(context, transfer);
    void* iterator = nullptr;
    // The iterator yields the fields declared by this class alone, so the base fields handled
    // above are not repeated.
    while (MonoClassField* field = mono_class_get_fields(context.m_Class, &iterator))
    {
        // A false return drops the rest of this class's fields; the object that contains this one
        // goes on with its next field.
        if (IsFieldSelected(context, field) && !fields.TransferField(field))
            break;
    }

    // Apply is due only when the fields may have changed: after reading, or after a remap that
    // writes back. It runs last, when the style's fields hold their new values.
    bool applies = TransferFunction::IsReading();
    if constexpr (TransferFunction::IsRemapPPtr())
        applies = transfer.IsWriteBack();
    if (applies && context.m_Instance != nullptr && context.m_Class == common.m_GUIStyle &&
        common.m_GUIStyle != nullptr)
        InvokeInstanceMethodByName(context.m_Instance, "Apply", nullptr, nullptr);
}

// The template's body is in this source file, so callers elsewhere can link only to the visitors
// instantiated here; a new visitor needs a line of its own.
template void TransferScriptFields<TypeTreeTransfer>(const ScriptFieldContext&, TypeTreeTransfer&);
template void TransferScriptFields<BinaryWriteTransfer>(const ScriptFieldContext&, BinaryWriteTransfer&);
template void TransferScriptFields<BinaryReadTransfer>(const ScriptFieldContext&, BinaryReadTransfer&);
template void TransferScriptFields<PPtrRemapTransfer>(const ScriptFieldContext&, PPtrRemapTransfer&);

// Tells whether the class carries the attribute that makes its hidden fields serialized. It is
// false when the runtime has no such attribute class, and then hidden fields depend on
// SerializeField alone.
bool HasSerializePrivateVariables(MonoClass* klass)
{
    MonoClass* marker = GetCommonScriptingClasses().m_SerializePrivateVariables;
    if (klass == nullptr || marker == nullptr)
        return false;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
    if (attributes == nullptr)
        return false;
    const bool marked = mono_custom_attrs_has_attr(attributes, marker);
    mono_custom_attrs_free(attributes);
    return marked;
}

// A class named Transform gives PPtr<$Transform>, and a null class gives PPtr<$>. With the name
// cut at 120 characters the text has at most 127 characters and a terminator.
void MakeScriptReferenceTypeName(char (&buffer)[kScriptReferenceTypeNameSize], MonoClass* klass)
{
    // Names longer than the buffer allows are cut; the closing bracket stays.
    std::snprintf(buffer, sizeof(buffer), "PPtr<$%.120s>", klass != nullptr ? mono_class_get_name(klass) : "");
}

// Starts with the class itself and climbs to the root. Only the bare name is compared, without the
// namespace, so classes of the same name in different namespaces match alike. A null class gives
// false.
bool ScriptingClassIsOrDerivesFrom(MonoClass* klass, const char* className)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (std::strcmp(mono_class_get_name(klass), className) == 0)
            return true;
    }
    return false;
}
