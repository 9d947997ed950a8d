// ScriptingStringToPropertyID. Main thread.
#include "Runtime/Export/ScriptingPropertyName.h"

#include <mono/metadata/object.h>

namespace
{
const int kStackNameBytes = 256;
}

ShaderPropertyName ScriptingStringToPropertyID(MonoString* name)
{
    ShaderPropertyName id;
    if (name == nullptr)
        return id;
    const int length = mono_string_length(name);
    const mono_unichar2* units = mono_string_chars(name);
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
