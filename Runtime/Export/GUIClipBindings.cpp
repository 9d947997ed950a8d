// The internal calls of OrvikEngine.GUIClip, sorted by method name: the clip stack and GUI matrix
// of the managed GUI. Calls that take an event rewrite the mouse data of its inline record; a null
// event raises instead. Struct results come back through out parameters, which every invoke
// path of the runtime handles. Main thread (script code).
#include "Runtime/Export/GUIClipBindings.h"

#include "Runtime/Export/GUIBindingSupport.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/Mono/ScriptingExceptions.h"

#include <mono/utils/mono-publib.h>

// Bridges managed GUIClip calls to the static functions of the native GUIClip class, which holds
// the state these wrappers share. Calls made on behalf of an event first turn the managed event
// into its native InputEvent record and hand that record on by reference, so GUIClip works on the
// event itself. The other calls read or write the clip state directly and need no event. The table
// at the end pairs the wrappers with their managed names and is the only thing the rest of the
// runtime sees.
static void OrvikEngine_GUIClip_Begin(MonoObject* event, int type)
{
    // The wrapper returns a void expression, which leaves before the raise below. This compiles
    // only while the GUIClip function returns void too.
    if (InputEvent* record = GetInputEventOf(event))
        return GUIClip::Begin(*record, type);
    // Reached only when no record was found, so GUIClip has not been touched and the stack is as
    // it was before the call.
    RaiseNullException();
}

static void OrvikEngine_GUIClip_End(int type)
{
    GUIClip::End(type);
}

static void OrvikEngine_GUIClip_EndThroughException()
{
    GUIClip::EndThroughException();
}

// The assignment copies the whole matrix out of the reference GUIClip hands back, so managed code
// gets a snapshot and a later SetMatrix does not change it.
static void OrvikEngine_GUIClip_GetMatrix(Matrix4x4f* result)
{
    *result = GUIClip::GetMatrixRef();
}

// GUIClip::Clip is overloaded on its argument, Rectf or Vector2f. The managed names carry the
// suffixes _Rect and _Vector2 because each table entry needs a name of its own.
static void OrvikEngine_GUIClip_INTERNAL_CALL_Clip_Rect(const Rectf* rect, Rectf* result)
{
    *result = GUIClip::Clip(*rect);
}

static void OrvikEngine_GUIClip_INTERNAL_CALL_Clip_Vector2(const Vector2f* point, Vector2f* result)
{
    *result = GUIClip::Clip(*point);
}

// The structs arrive by pointer and are read without a null test, so the managed side must pass
// them by reference. They are read only after the event has been resolved: a null event raises
// without looking at them.
static void OrvikEngine_GUIClip_INTERNAL_CALL_Push(MonoObject* event, int type, const Rectf* screenRect,
                                                    const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                                    mono_bool resetOffset)
{
    // mono_bool is a 32-bit integer, and the comparison with 0 turns each nonzero value into true
    // before it reaches the native bool.
    if (InputEvent* record = GetInputEventOf(event))
        return GUIClip::Push(*record, type, *screenRect, *scrollOffset, *renderOffset, resetOffset != 0);
    RaiseNullException();
}

static void OrvikEngine_GUIClip_INTERNAL_CALL_SetAbsoluteGUIScroll(const Vector2f* scroll)
{
    GUIClip::SetAbsoluteGUIScroll(*scroll);
}

static void OrvikEngine_GUIClip_INTERNAL_CALL_SetAbsoluteMousePosition(const Vector2f* position)
{
    GUIClip::SetAbsoluteMousePosition(*position);
}

// Takes no event, so no event record is handed to GUIClip here, unlike in Push, Pop, Reapply and
// SetMatrix.
static void OrvikEngine_GUIClip_INTERNAL_CALL_SetGUIClipRect(const Rectf* rect)
{
    GUIClip::SetGUIClipRect(*rect);
}

static void OrvikEngine_GUIClip_INTERNAL_CALL_SetMatrix(MonoObject* event, int type, const Matrix4x4f* matrix)
{
    // Both the matrix and the event go to GUIClip in one call, so the event's record is at hand
    // when the matrix changes.
    if (InputEvent* record = GetInputEventOf(event))
        return GUIClip::SetMatrix(*record, type, *matrix);
    RaiseNullException();
}

static void OrvikEngine_GUIClip_INTERNAL_CALL_Unclip_Rect(const Rectf* rect, Rectf* result)
{
    *result = GUIClip::Unclip(*rect);
}

static void OrvikEngine_GUIClip_INTERNAL_CALL_Unclip_Vector2(const Vector2f* point, Vector2f* result)
{
    *result = GUIClip::Unclip(*point);
}

static void OrvikEngine_GUIClip_INTERNAL_GetAbsoluteMousePosition(Vector2f* result)
{
    *result = GUIClip::GetAbsoluteMousePosition();
}

static void OrvikEngine_GUIClip_Pop(MonoObject* event, int type)
{
    if (InputEvent* record = GetInputEventOf(event))
        return GUIClip::Pop(*record, type);
    RaiseNullException();
}

// Passes only the event and its type. Whatever is reapplied comes from the state GUIClip already
// holds.
static void OrvikEngine_GUIClip_Reapply(MonoObject* event, int type)
{
    if (InputEvent* record = GetInputEventOf(event))
        return GUIClip::Reapply(*record, type);
    RaiseNullException();
}

static mono_bool OrvikEngine_GUIClip_get_enabled()
{
    return GUIClip::GetEnabled();
}

static void OrvikEngine_GUIClip_get_topmostRect(Rectf* result)
{
    *result = GUIClip::GetTopmostRect();
}

static void OrvikEngine_GUIClip_get_visibleRect(Rectf* result)
{
    *result = GUIClip::GetVisibleRect();
}

static void OrvikEngine_GUIClip_set_enabled(mono_bool enabled)
{
    GUIClip::SetEnabled(enabled != 0);
}

// Every wrapper above needs its line here to be listed. The order is plain character order, in
// which capitals come before lower case: GetMatrix, INTERNAL_CALL_Clip_Rect, Pop, get_enabled.
static const InternalCallEntry kGUIClipBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, Begin),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, End),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, EndThroughException),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, GetMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_Clip_Rect),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_Clip_Vector2),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_Push),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_SetAbsoluteGUIScroll),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_SetAbsoluteMousePosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_SetGUIClipRect),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_SetMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_Unclip_Rect),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_CALL_Unclip_Vector2),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, INTERNAL_GetAbsoluteMousePosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, Pop),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, Reapply),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, get_topmostRect),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, get_visibleRect),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIClip, set_enabled),
};

const InternalCallTable kGUIClipBindings = ORVIK_INTERNAL_CALL_TABLE(kGUIClipBindingsEntries);
