// SerializeTraits: how each kind of field is visited. A visitor's Transfer (data, name, metaFlags)
// asks SerializeTraits<T> for the field's type name and lets it drive the visitor: basic types
// call TransferBasicData, containers TransferSTLStyleArray or TransferSTLStyleMap, references
// TransferPPtr, and any other type is a structure node whose own Transfer member visits its
// fields (it also names itself with a static GetTypeString).
//
// Threads: compile-time only; the type names of references are built once per class on first
// use (thread-safe static initialisation).
#pragma once

#include "Runtime/Utilities/TransferMetaFlags.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class PPtr;
template <class T> class LazyPPtr;

// Meta flag of the "Array" node inside a string.
constexpr TransferMetaFlags kStringArrayMetaFlags = kMetaFlagHidden;

// A structure: `static const char* GetTypeString()` and
// `template <class TransferFunction> void Transfer(TransferFunction&)`.
template <class T> struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction> static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// Fixed-size numbers, copied as their bytes in the machine's (little-endian) order.
#define ORVIK_SERIALIZE_BASIC_TYPE(Type, TypeName)                                                                     \
    template <> struct SerializeTraits<Type>                                                                           \
    {                                                                                                                  \
        static const char* GetTypeString() { return TypeName; }                                                        \
        static constexpr bool kIsBasicType = true;                                                                     \
        static constexpr bool kMightContainPPtr = false;                                                               \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer)                 \
        {                                                                                                              \
            transfer.TransferBasicData(data);                                                                          \
        }                                                                                                              \
    }

ORVIK_SERIALIZE_BASIC_TYPE(bool, "bool");
ORVIK_SERIALIZE_BASIC_TYPE(uint8_t, "UInt8");
ORVIK_SERIALIZE_BASIC_TYPE(char, "char");
ORVIK_SERIALIZE_BASIC_TYPE(int16_t, "SInt16");
ORVIK_SERIALIZE_BASIC_TYPE(uint16_t, "UInt16");
ORVIK_SERIALIZE_BASIC_TYPE(int32_t, "SInt32");
ORVIK_SERIALIZE_BASIC_TYPE(uint32_t, "UInt32");
ORVIK_SERIALIZE_BASIC_TYPE(float, "float");
ORVIK_SERIALIZE_BASIC_TYPE(double, "double");

#undef ORVIK_SERIALIZE_BASIC_TYPE

// Bytes an element takes at least in the data: what a count read from a file is checked against
// before a container is sized.
// Structures count one byte: their fields are not known here.
template <class T> struct MinimumSerializedSizeOf
{
    static constexpr int value = SerializeTraits<T>::kIsBasicType ? static_cast<int>(sizeof(T)) : 1;
};
// Strings and arrays start with a 32-bit count; references are two 32-bit IDs.
template <> struct MinimumSerializedSizeOf<std::string>
{
    static constexpr int value = 4;
};
template <class T, class A> struct MinimumSerializedSizeOf<std::vector<T, A>>
{
    static constexpr int value = 4;
};
template <class K, class V, class C, class A> struct MinimumSerializedSizeOf<std::map<K, V, C, A>>
{
    static constexpr int value = 4;
};
template <class T, class C, class A> struct MinimumSerializedSizeOf<std::set<T, C, A>>
{
    static constexpr int value = 4;
};
template <class T> struct MinimumSerializedSizeOf<PPtr<T>>
{
    static constexpr int value = 8;
};
template <class A, class B> struct MinimumSerializedSizeOf<std::pair<A, B>>
{
    static constexpr int value = MinimumSerializedSizeOf<A>::value + MinimumSerializedSizeOf<B>::value;
};

template <class T> constexpr int MinimumSerializedSize()
{
    return MinimumSerializedSizeOf<typename std::remove_const<T>::type>::value;
}

// Count, characters, padding to 4.
template <> struct SerializeTraits<std::string>
{
    typedef char value_type;
    static const char* GetTypeString() { return "string"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction> static void Transfer(std::string& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kStringArrayMetaFlags);
        transfer.Align();
    }
};

// Count, elements; padding to 4 after 1-byte elements.
template <class T, class Allocator> struct SerializeTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same<T, bool>::value, "std::vector<bool> has no element storage to visit");
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    template <class TransferFunction> static void Transfer(std::vector<T, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
        if (SerializeTraits<T>::kIsBasicType && sizeof(T) == 1)
            transfer.Align();
    }
};

// An array of "pair" elements, "first" then "second".
template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<Key>::kMightContainPPtr || SerializeTraits<Value>::kMightContainPPtr;
    template <class TransferFunction>
    static void Transfer(std::map<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

// Encoded as a map; reading inserts each pair after the equal keys already read, so equal
// keys keep their file order.
template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<Key>::kMightContainPPtr || SerializeTraits<Value>::kMightContainPPtr;
    template <class TransferFunction>
    static void Transfer(std::multimap<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

// An ordered set is an array of its elements in set order; reading clears the set and inserts
// each element read. The visitors see a copy, so a remap writes its new IDs back through it.
template <class T, class Compare, class Allocator> struct SerializeTraits<std::set<T, Compare, Allocator>>
{
    static const char* GetTypeString() { return "set"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    template <class TransferFunction>
    static void Transfer(std::set<T, Compare, Allocator>& data, TransferFunction& transfer)
    {
        std::vector<T> elements(data.begin(), data.end());
        transfer.TransferSTLStyleArray(elements, kNoTransferFlags);
        data.clear();
        data.insert(elements.begin(), elements.end());
    }
};

template <class First, class Second> struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<First>::kMightContainPPtr || SerializeTraits<Second>::kMightContainPPtr;
    template <class TransferFunction> static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// "PPtr<" + class name + ">", built once per class.
template <class T> const char* GetPPtrTypeString()
{
    static const std::string s_TypeString = std::string("PPtr<") + T::GetClassStringStatic() + ">";
    return s_TypeString.c_str();
}

// Persistent references: "m_FileID" and "m_PathID"; the visitor converts instance IDs.
template <class T> struct SerializeTraits<PPtr<T>>
{
    static const char* GetTypeString() { return GetPPtrTypeString<T>(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction> static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        transfer.TransferPPtr(data);
    }
};

// Serialized exactly as PPtr<T>; reading leaves the reference unresolved.
template <class T> struct SerializeTraits<LazyPPtr<T>>
{
    static const char* GetTypeString() { return GetPPtrTypeString<T>(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction> static void Transfer(LazyPPtr<T>& data, TransferFunction& transfer)
    {
        transfer.TransferPPtr(data);
    }
};

// Reverses the four bytes in place (the big-endian serialized-file header).
inline void SwapEndian32(uint32_t* value)
{
    *value = __builtin_bswap32(*value);
}
