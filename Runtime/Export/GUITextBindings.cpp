// The internal calls of OrvikEngine.GUIText, sorted by method name. Main thread (script code).
//
// The font reads back as the built-in font while none is set. The material getter hands out the
// text's own copy of the material it draws with, made and stored on the first read. A dead
// receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/GUITextBindings.h"

#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/Material.h"

namespace
{
GUIText* GUITextOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<GUIText>(self);
}
} // namespace

static void OrvikEngine_GUIText_INTERNAL_CALL_Internal_SetPixelOffset(ScriptingObject* self, const Vector2f* offset)
{
    if (GUIText* text = GUITextOf(self))
        text->SetPixelOffset(*offset);
}

static void OrvikEngine_GUIText_Internal_GetPixelOffset(ScriptingObject* self, Vector2f* offset)
{
    if (GUIText* text = GUITextOf(self))
        *offset = text->GetPixelOffset();
}

ORVIK_BOUND_PROPERTY(GUIText, alignment, int, object->GetAlignment(), object->SetAlignment(value))
ORVIK_BOUND_PROPERTY(GUIText, anchor, int, object->GetAnchor(), object->SetAnchor(value))
ORVIK_BOUND_PROPERTY(GUIText, fontSize, int, object->GetFontSize(), object->SetFontSize(value))
ORVIK_BOUND_PROPERTY(GUIText, fontStyle, int, object->GetFontStyle(), object->SetFontStyle(value))
ORVIK_BOUND_PROPERTY(GUIText, lineSpacing, float, object->GetLineSpacing(), object->SetLineSpacing(value))
ORVIK_BOUND_PROPERTY(GUIText, tabSize, float, object->GetTabSize(), object->SetTabSize(value))

static ScriptingObject* OrvikEngine_GUIText_get_font(ScriptingObject* self)
{
    GUIText* text = GUITextOf(self);
    return text != nullptr ? ObjectToScriptingObject(text->GetFont()) : nullptr;
}

// The material the text draws with (its own, else its font's, else the built-in font's) as the
// text's own copy; stored when the copy is new. Without any font material: null, nothing stored.
static ScriptingObject* OrvikEngine_GUIText_get_material(ScriptingObject* self)
{
    GUIText* text = GUITextOf(self);
    if (text == nullptr)
        return nullptr;
    Material* source = text->GetMaterial();
    if (source == nullptr)
        return nullptr;
    Material* own = Material::InstantiateForOwner(source, text);
    if (own != nullptr && own != source)
        text->SetMaterial(own);
    return ObjectToScriptingObject(own);
}

static MonoString* OrvikEngine_GUIText_get_text(ScriptingObject* self)
{
    GUIText* text = GUITextOf(self);
    return text != nullptr ? CreateManagedStringFromString(text->GetText()) : nullptr;
}

static void OrvikEngine_GUIText_set_font(ScriptingObject* self, ScriptingObject* font)
{
    if (GUIText* text = GUITextOf(self))
        text->SetFont(ScriptingObjectToNativeOrNull<Font>(font));
}

static void OrvikEngine_GUIText_set_material(ScriptingObject* self, ScriptingObject* material)
{
    if (GUIText* text = GUITextOf(self))
        text->SetMaterial(ScriptingObjectToNativeOrNull<Material>(material));
}

static void OrvikEngine_GUIText_set_text(ScriptingObject* self, MonoString* value)
{
    if (GUIText* text = GUITextOf(self))
        text->SetText(ManagedStringToString(value));
}

static const InternalCallEntry kGUITextBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, INTERNAL_CALL_Internal_SetPixelOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, Internal_GetPixelOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_alignment),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_anchor),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_font),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_fontSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_fontStyle),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_lineSpacing),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_tabSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, get_text),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_alignment),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_anchor),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_font),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_fontSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_fontStyle),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_lineSpacing),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_tabSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIText, set_text),
};

const InternalCallTable kGUITextBindings = ORVIK_INTERNAL_CALL_TABLE(kGUITextBindingsEntries);
