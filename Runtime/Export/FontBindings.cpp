// The internal calls of OrvikEngine.Font, sorted by method name. Main thread (script code).
//
// Font names cross as a string array (a null element stores ""; a null array no names). The
// material is stored by instance ID, unchecked. A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/FontBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/Material.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

namespace
{
Font* FontOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Font>(self);
}
} // namespace

// At the font's own size and style.
static mono_bool OrvikEngine_Font_HasCharacter(ScriptingObject* self, mono_unichar2 character)
{
    Font* font = FontOf(self);
    return font != nullptr && font->HasCharacter(character, 0, 0);
}

static MonoArray* OrvikEngine_Font_get_fontNames(ScriptingObject* self)
{
    Font* font = FontOf(self);
    if (font == nullptr)
        return nullptr;
    const std::vector<std::string>& names = font->m_FontNames;
    MonoArray* result = mono_array_new(mono_domain_get(), mono_get_string_class(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        mono_array_setref(result, i, CreateManagedStringFromString(names[i]));
    return result;
}

static ScriptingObject* OrvikEngine_Font_get_material(ScriptingObject* self)
{
    Font* font = FontOf(self);
    return font != nullptr ? ObjectToScriptingObject(font->GetDefaultMaterial()) : nullptr;
}

static void OrvikEngine_Font_set_fontNames(ScriptingObject* self, MonoArray* names)
{
    Font* font = FontOf(self);
    if (font == nullptr)
        return;
    std::vector<std::string> converted(GetManagedArrayLengthOrZero(names));
    for (size_t i = 0; i < converted.size(); ++i)
        converted[i] = ManagedStringToString(mono_array_get(names, MonoString*, i));
    font->SetFontNames(converted);
}

static void OrvikEngine_Font_set_material(ScriptingObject* self, ScriptingObject* material)
{
    if (Font* font = FontOf(self))
        font->m_DefaultMaterial.SetInstanceID(GetScriptingObjectInstanceID(material));
}

static const InternalCallEntry kFontBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Font, HasCharacter), ORVIK_INTERNAL_CALL(OrvikEngine, Font, get_fontNames),
    ORVIK_INTERNAL_CALL(OrvikEngine, Font, get_material), ORVIK_INTERNAL_CALL(OrvikEngine, Font, set_fontNames),
    ORVIK_INTERNAL_CALL(OrvikEngine, Font, set_material),
};

const InternalCallTable kFontBindings = ORVIK_INTERNAL_CALL_TABLE(kFontBindingsEntries);
