// The internal calls of OrvikEngine.TextMesh, sorted by method name. Main thread (script code).
//
// Every setter goes through the text mesh's own, which rebuilds its mesh when the value changed;
// anchor and alignment keep their low 16 bits. The font is stored by instance ID, unchecked, and
// reads back as the built-in font while none resolves. A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/TextMeshBindings.h"

#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

namespace
{
// Every hand-written call below resolves its receiver here. A null result means the exception is
// already pending, so the caller returns at once with a neutral value and makes no further use of
// the object.
TextMesh* TextMeshOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<TextMesh>(self);
}
} // namespace

// Each of these lines supplies the get_ and set_ pair that the table below registers. The two
// expressions use the macro's own names, object for the resolved receiver and value for the
// argument, so neither can be renamed here.
ORVIK_BOUND_PROPERTY(TextMesh, alignment, int, object->GetAlignment(), object->SetAlignment(value))
ORVIK_BOUND_PROPERTY(TextMesh, anchor, int, object->GetAnchor(), object->SetAnchor(value))
ORVIK_BOUND_PROPERTY(TextMesh, characterSize, float, object->GetCharacterSize(), object->SetCharacterSize(value))
ORVIK_BOUND_PROPERTY(TextMesh, fontSize, int, object->GetFontSize(), object->SetFontSize(value))
ORVIK_BOUND_PROPERTY(TextMesh, fontStyle, int, object->GetFontStyle(), object->SetFontStyle(value))
ORVIK_BOUND_PROPERTY(TextMesh, lineSpacing, float, object->GetLineSpacing(), object->SetLineSpacing(value))
ORVIK_BOUND_PROPERTY(TextMesh, offsetZ, float, object->GetOffsetZ(), object->SetOffsetZ(value))
ORVIK_BOUND_PROPERTY(TextMesh, tabSize, float, object->GetTabSize(), object->SetTabSize(value))

static ScriptingObject* OrvikEngine_TextMesh_get_font(ScriptingObject* self)
{
    TextMesh* text = TextMeshOf(self);
    return text != nullptr ? ObjectToScriptingObject(text->GetFont()) : nullptr;
}

// On a dead receiver the result is a null string, not an empty one.
static MonoString* OrvikEngine_TextMesh_get_text(ScriptingObject* self)
{
    TextMesh* text = TextMeshOf(self);
    return text != nullptr ? CreateManagedStringFromString(text->GetText()) : nullptr;
}

static void OrvikEngine_TextMesh_set_font(ScriptingObject* self, ScriptingObject* font)
{
    TextMesh* text = TextMeshOf(self);
    if (text == nullptr)
        return;
    // Only the ID is handed over and no Font is looked up here, which is why a font that cannot be
    // resolved raises nothing in this call.
    PPtr<Font> reference;
    reference.SetInstanceID(GetScriptingObjectInstanceID(font));
    text->SetFont(reference);
}

static void OrvikEngine_TextMesh_set_text(ScriptingObject* self, MonoString* value)
{
    // The managed string is converted only once the receiver has resolved, so a dead text mesh
    // costs no conversion.
    if (TextMesh* text = TextMeshOf(self))
        text->SetText(ManagedStringToString(value));
}

// The three names of an entry select the function OrvikEngine_TextMesh_ plus the method name. A
// new bound property therefore needs two entries, one among the get_ names and one among the set_
// names, while font and text have theirs from the functions written out above.
static const InternalCallEntry kTextMeshBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_alignment),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_anchor),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_characterSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_font),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_fontSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_fontStyle),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_lineSpacing),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_offsetZ),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_tabSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, get_text),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_alignment),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_anchor),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_characterSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_font),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_fontSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_fontStyle),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_lineSpacing),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_offsetZ),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_tabSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextMesh, set_text),
};

const InternalCallTable kTextMeshBindings = ORVIK_INTERNAL_CALL_TABLE(kTextMeshBindingsEntries);
