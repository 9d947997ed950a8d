// ScriptingStringToPropertyID. Main thread.
#include "Runtime/Export/ScriptingPropertyName.h"

#include <mono/metadata/object.h>

#include <cstdint>
#include <cstring>

namespace
{
const int kStackNameBytes = 256;

// The last names converted, by the string's address: scripts pass the same literal every frame,
// and the name table's look-up compares text key by key. An entry counts only when its text is
// the string's (an address may be reused by another string) and the table has not been cleaned
// up since.
const int kCachedNameUnits = 32;
const int kCachedNameCount = 8;
struct CachedPropertyName
{
    const MonoString* m_String = nullptr;
    int m_Length = -1;
    uint32_t m_Generation = 0;
    ShaderPropertyName m_ID;
    mono_unichar2 m_Units[kCachedNameUnits];
};
CachedPropertyName s_CachedNames[kCachedNameCount];

CachedPropertyName& CacheSlot(const MonoString* name)
{
    return s_CachedNames[(reinterpret_cast<uintptr_t>(name) >> 4) % kCachedNameCount];
}

bool IsCached(const CachedPropertyName& slot, const MonoString* name, const mono_unichar2* units, int length)
{
    return slot.m_String == name && slot.m_Length == length && slot.m_Generation == GetShaderPropertyNameGeneration() &&
           std::memcmp(slot.m_Units, units, static_cast<size_t>(length) * sizeof(mono_unichar2)) == 0;
}

void Remember(CachedPropertyName& slot, const MonoString* name, const mono_unichar2* units, int length,
              ShaderPropertyName id)
{
    if (length > kCachedNameUnits)
        return;
    slot.m_String = name;
    slot.m_Length = length;
    slot.m_Generation = GetShaderPropertyNameGeneration();
    slot.m_ID = id;
    std::memcpy(slot.m_Units, units, static_cast<size_t>(length) * sizeof(mono_unichar2));
}

// The ID by the table's look-up: ASCII names of under 256 units through a stack buffer, others
// through the runtime's UTF-8 conversion.
ShaderPropertyName LookUp(MonoString* name, const mono_unichar2* units, int length)
{
    ShaderPropertyName id;
    if (length < kStackNameBytes)
    {
        char buffer[kStackNameBytes];
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i)
        {
            ascii = units[i] < 128;
            buffer[i] = static_cast<char>(units[i]);
        }
        if (ascii)
        {
            buffer[length] = '\0';
            id.Init(buffer);
            return id;
        }
    }
    // Null for text the runtime cannot convert (a lone surrogate): the empty name then.
    char* utf8 = mono_string_to_utf8(name);
    id.Init(utf8 != nullptr ? utf8 : "");
    mono_free(utf8);
    return id;
}
} // namespace

ShaderPropertyName ScriptingStringToPropertyID(MonoString* name)
{
    if (name == nullptr)
        return ShaderPropertyName();
    const int length = mono_string_length(name);
    const mono_unichar2* units = mono_string_chars(name);
    CachedPropertyName& slot = CacheSlot(name);
    if (IsCached(slot, name, units, length))
        return slot.m_ID;
    const ShaderPropertyName id = LookUp(name, units, length);
    Remember(slot, name, units, length, id);
    return id;
}
