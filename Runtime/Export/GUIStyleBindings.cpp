// The internal calls of OrvikEngine.GUIStyle, sorted by method name: the native style record's
// life, its refresh from the managed style, drawing, measuring and cursor queries. A null record
// raises a null-reference exception instead of writing through it. Main thread (script code).
#include "Runtime/Export/GUIStyleBindings.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>

namespace
{
// Connects managed GUIStyle objects to native GUIStyle records. Init creates a record and stores
// its address inside the managed object, Internal_ApplyToCache fills it from the managed fields,
// and Cleanup frees it. The drawing and measuring calls receive the record's address directly and
// see only what the last Internal_ApplyToCache copied, so a changed managed field has no effect on
// them until that call runs again. The helpers in the anonymous namespace turn managed strings,
// wrappers and fields into native values, and a null string becomes an empty text.
UTF16String TextOf(MonoString* text)
{
    if (!text)
        return UTF16String();
    // The length counts UTF-16 units, not characters: a letter followed by one emoji outside the
    // basic plane gives 3. It is passed explicitly, so the text's end does not depend on a
    // terminator.
    return UTF16String(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), mono_string_length(text));
}

// A wrapper's engine object when it derives from the class; null otherwise, never raising.
template <class T> T* Resolve(MonoObject* wrapper)
{
    Object* object = ScriptingObjectToObjectOrNull(reinterpret_cast<const ScriptingObject*>(wrapper));
    return object ? ObjectDynamicCast<T>(object) : nullptr;
}

// The record keeps textures and fonts as instance IDs, not pointers, so it holds no address that
// could outlive the object. 0 stands for no object.
int InstanceIDOf(MonoObject* wrapper)
{
    Object* object = ScriptingObjectToObjectOrNull(reinterpret_cast<const ScriptingObject*>(wrapper));
    return object ? object->GetInstanceID() : 0;
}

// A managed field's value by name (declared on the managed class); zeros when it is missing.
template <class T> T Field(MonoObject* object, const char* name)
{
    // mono_field_get_value writes as many bytes as the managed field has, whatever T is. T must
    // therefore be at least as large as the field. A managed bool is one byte while mono_bool has
    // four, so the other three are right only because the value was zeroed first.
    T value;
    std::memset(&value, 0, sizeof(value));
    // The object must not be null, since its class is read here; callers test it beforehand. The
    // name is matched at run time, so renaming a managed field does not break the build but makes
    // its value read as zero.
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name))
        mono_field_get_value(object, field, &value);
    return value;
}

void CopyInsets(MonoObject* offset, GUIEdgeInsets& insets)
{
    // Resetting first means that a null offset leaves default insets instead of those from an
    // earlier refresh.
    insets = GUIEdgeInsets();
    if (!offset)
        return;
    insets.left = Field<int>(offset, "m_Left");
    insets.right = Field<int>(offset, "m_Right");
    insets.top = Field<int>(offset, "m_Top");
    insets.bottom = Field<int>(offset, "m_Bottom");
}

// Returns a reference to the slot inside the managed object, not a copy of the pointer, so Init
// and Cleanup can store through it. The 16 bytes are Mono's object header of two 8-byte pointers
// on a 64-bit platform. The field must stay first in the managed class, and self must not be null.
GUIStyle*& RecordOf(MonoObject* self)
{
    // The record's address is the managed style's first field, right after the object header.
    return *reinterpret_cast<GUIStyle**>(reinterpret_cast<char*>(self) + 16);
}
} // namespace

static void OrvikEngine_GUIStyle_Cleanup(MonoObject* self)
{
    if (!self)
        return RaiseNullException();
    // Deleting a null record does nothing, so a second Cleanup is harmless. Clearing the slot
    // afterwards is what makes that work, and it also lets Internal_ApplyToCache raise instead of
    // writing to a freed record.
    delete RecordOf(self);
    RecordOf(self) = nullptr;
}

// Only the style is tested. A null text draws as empty, and an image that is null or not a Texture
// resolves to null. The null test on the style recognises only a zero address, so managed code
// must not keep using an address it read before Cleanup.
static void OrvikEngine_GUIStyle_INTERNAL_CALL_Internal_DrawCursor(GUIStyle* style, const Rectf* position,
                                                                    MonoString* text, MonoObject* image, int index,
                                                                    const ColorRGBAf* cursorColor)
{
    if (!style)
        return RaiseNullException();
    style->RenderCursor(*position, TextOf(text), Resolve<Texture>(image), index, *cursorColor);
}

// With a null style the result is left unwritten.
static void OrvikEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(GUIStyle* style, const Rectf* position,
                                                                                MonoString* text, MonoObject* image,
                                                                                int index, Vector2f* result)
{
    if (!style)
        return RaiseNullException();
    *result = style->GetCursorPixelPosition(*position, TextOf(text), Resolve<Texture>(image), index);
}

static int OrvikEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(GUIStyle* style, const Rectf* position,
                                                                           MonoString* text, MonoObject* image,
                                                                           const Vector2f* point)
{
    if (!style)
    {
        RaiseNullException();
        // A value is still needed in case RaiseNullException comes back to this function; 0 is
        // only a filler and not a cursor index.
        return 0;
    }
    return style->GetCursorStringIndex(*position, TextOf(text), Resolve<Texture>(image), *point);
}

static void OrvikEngine_GUIStyle_Init(MonoObject* self)
{
    if (!self)
        return RaiseNullException();
    // Frees the record of an earlier Init on the same object, which would otherwise leak when the
    // slot is overwritten. In a new managed object the slot is zero, so nothing is deleted.
    delete RecordOf(self);
    RecordOf(self) = new GUIStyle();
}

static void OrvikEngine_GUIStyle_Internal_ApplyToCache(MonoObject* self)
{
    // The order matters: RecordOf reads through self, so self has to be tested first.
    if (!self || !RecordOf(self))
        return RaiseNullException();
    GUIStyle& record = *RecordOf(self);
    // The position in this list is the slot index in record.appearances, so the names must follow
    // the slot order of GUIStyle. Slots 0 to 3 take the plain states and 4 to 7 the "On" states:
    // m_Hover fills slot 1 and m_OnHover slot 5.
    static const char* const kStates[GUIStyle::kSlotCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                              "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    for (int slot = 0; slot < GUIStyle::kSlotCount; ++slot)
    {
        MonoObject* state = Field<MonoObject*>(self, kStates[slot]);
        // Each slot is reset before the null test, so a state that was removed on the managed side
        // does not keep its old background and colour.
        record.appearances[slot] = GUIStyleAppearance();
        if (!state)
            continue;
        record.appearances[slot].background = InstanceIDOf(Field<MonoObject*>(state, "m_Background"));
        record.appearances[slot].textColor = Field<ColorRGBAf>(state, "m_TextColor");
    }
    // By role: the managed style declares padding before margin.
    CopyInsets(Field<MonoObject*>(self, "m_Border"), record.border);
    CopyInsets(Field<MonoObject*>(self, "m_Margin"), record.margin);
    CopyInsets(Field<MonoObject*>(self, "m_Padding"), record.padding);
    CopyInsets(Field<MonoObject*>(self, "m_Overflow"), record.overflow);
    // A null font gives ID 0. Unlike SetDefaultFont, no check is made here that the object is a
    // Font.
    record.font = InstanceIDOf(Field<MonoObject*>(self, "m_Font"));
    // The managed field is read as a plain int. An enum field works this way as long as its
    // underlying type is no wider than int.
    record.alignment = Field<int>(self, "m_Alignment");
    record.wordWrap = Field<mono_bool>(self, "m_WordWrap") != 0;
    record.textClipping = Field<int>(self, "m_TextClipping");
    record.imagePosition = Field<int>(self, "m_ImagePosition");
    record.contentOffset = Field<Vector2f>(self, "m_ContentOffset");
    record.clipOffset = Field<Vector2f>(self, "m_ClipOffset");
    record.fixedWidth = Field<float>(self, "m_FixedWidth");
    record.fixedHeight = Field<float>(self, "m_FixedHeight");
    record.fontSize = Field<int>(self, "m_FontSize");
    record.fontStyle = Field<int>(self, "m_FontStyle");
}

static float OrvikEngine_GUIStyle_Internal_CalcHeight(GUIStyle* style, MonoString* text, MonoObject* image,
                                                      float width)
{
    if (!style)
    {
        RaiseNullException();
        return 0.0f;
    }
    return style->CalcHeight(TextOf(text), Resolve<Texture>(image), width);
}

// The two out pointers are passed on as references, so CalcMinMaxWidth writes straight into the
// managed variables. With a null style neither is written.
static void OrvikEngine_GUIStyle_Internal_CalcMinMaxWidth(GUIStyle* style, MonoString* text, MonoObject* image,
                                                          float* minWidth, float* maxWidth)
{
    if (!style)
        return RaiseNullException();
    style->CalcMinMaxWidth(TextOf(text), Resolve<Texture>(image), *minWidth, *maxWidth);
}

static void OrvikEngine_GUIStyle_Internal_CalcSize(GUIStyle* style, MonoString* text, MonoObject* image,
                                                   Vector2f* result)
{
    if (!style)
        return RaiseNullException();
    *result = style->CalcSize(TextOf(text), Resolve<Texture>(image));
}

// The pointers and the rectangle come packed in one record, while the state flags are separate
// arguments. The record itself must not be null; only the style inside it is tested.
static void OrvikEngine_GUIStyle_Internal_Draw(const GUIDrawArguments* arguments, mono_bool hover, mono_bool active,
                                               mono_bool on, mono_bool focus)
{
    if (!arguments->style)
        return RaiseNullException();
    arguments->style->Render(arguments->position, TextOf(arguments->text), Resolve<Texture>(arguments->image),
                             hover != 0, active != 0, on != 0, focus != 0);
}

static void OrvikEngine_GUIStyle_Internal_DrawWithTextSelection(const GUIDrawWithTextSelectionArguments* arguments,
                                                                mono_bool hover, mono_bool active, mono_bool on,
                                                                mono_bool focus, mono_bool composition)
{
    if (!arguments->style)
        return RaiseNullException();
    // firstPos, lastPos and both colours are passed on as they came, with no range or order check
    // against the text.
    arguments->style->RenderWithTextSelection(arguments->position, TextOf(arguments->text),
                                              Resolve<Texture>(arguments->image), hover != 0, active != 0, on != 0,
                                              focus != 0, composition != 0, arguments->firstPos, arguments->lastPos,
                                              arguments->cursorColor, arguments->selectionColor);
}

// Seconds since start-up at which the cursor last restarted flashing: float, so the flash phase
// keeps its fraction.
static float OrvikEngine_GUIStyle_Internal_GetCursorFlashOffset()
{
    GUIEventRouter* router = GetGUIEventRouter();
    // Without a router the offset is 0, the same as a cursor that restarted at start-up.
    return router ? router->GetCursorFlashTime() : 0.0f;
}

static float OrvikEngine_GUIStyle_Internal_GetLineHeight(GUIStyle* style)
{
    if (!style)
    {
        RaiseNullException();
        return 0.0f;
    }
    return style->GetLineHeight();
}

// A null font, or an object that is not a Font, reaches SetDefaultFont as null. Nothing is raised
// here.
static void OrvikEngine_GUIStyle_SetDefaultFont(MonoObject* font)
{
    GUIStyle::SetDefaultFont(Resolve<Font>(font));
}

// Sorted by character code, which puts INTERNAL_CALL_ names before Init, and Init before the
// Internal_ names because 'i' comes before 't'.
static const InternalCallEntry kGUIStyleBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Cleanup),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, INTERNAL_CALL_Internal_DrawCursor),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, INTERNAL_CALL_Internal_GetCursorPixelPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, INTERNAL_CALL_Internal_GetCursorStringIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Init),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_ApplyToCache),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_CalcHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_CalcMinMaxWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_CalcSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_Draw),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_DrawWithTextSelection),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_GetCursorFlashOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, Internal_GetLineHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIStyle, SetDefaultFont),
};

const InternalCallTable kGUIStyleBindings = ORVIK_INTERNAL_CALL_TABLE(kGUIStyleBindingsEntries);
