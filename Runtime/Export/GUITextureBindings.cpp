// The internal calls of OrvikEngine.GUITexture, sorted by method name. Main thread (script code).
// A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/GUITextureBindings.h"

#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Graphics/Texture.h"

// Exposes a GUITexture's colour, pixel inset and texture to managed code. The two struct
// properties are generated by macro, and their accessors appear in the table under INTERNAL_get_
// and INTERNAL_set_ names, while the texture accessors are written by hand because they convert
// between wrappers and engine objects.
ORVIK_BOUND_STRUCT_PROPERTY(GUITexture, color, ColorRGBAf, object->GetColor(), object->SetColor(value))
ORVIK_BOUND_STRUCT_PROPERTY(GUITexture, pixelInset, Rectf, object->GetPixelInset(), object->GetPixelInset() = value)

static ScriptingObject* OrvikEngine_GUITexture_get_texture(ScriptingObject* self)
{
    GUITexture* texture = ScriptingObjectToNative<GUITexture>(self);
    // Null means either that the receiver is gone, which also raises, or that
    // ObjectToScriptingObject gave null.
    return texture != nullptr ? ObjectToScriptingObject(texture->GetTexture()) : nullptr;
}

static void OrvikEngine_GUITexture_set_texture(ScriptingObject* self, ScriptingObject* value)
{
    // The receiver and the value are resolved differently: the value goes through the OrNull form,
    // so null can be assigned to the texture.
    if (GUITexture* texture = ScriptingObjectToNative<GUITexture>(self))
        texture->SetTexture(ScriptingObjectToNativeOrNull<Texture>(value));
}

static const InternalCallEntry kGUITextureBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUITexture, INTERNAL_get_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUITexture, INTERNAL_get_pixelInset),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUITexture, INTERNAL_set_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUITexture, INTERNAL_set_pixelInset),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUITexture, get_texture),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUITexture, set_texture),
};

const InternalCallTable kGUITextureBindings = ORVIK_INTERNAL_CALL_TABLE(kGUITextureBindingsEntries);
