// The internal calls of OrvikEngine.LineRenderer, sorted by method name. Main thread (script
// code). A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/LineRendererBindings.h"

#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Misc/LineRenderer.h"

namespace
{
// Resolves the receiver for the four methods below that are written out by hand. A null result
// means there is no live LineRenderer, and the call then ends without changing anything.
LineRenderer* LineRendererOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<LineRenderer>(self);
}
} // namespace

// Stored as bytes; the strip picks them up at its next build.
static void OrvikEngine_LineRenderer_INTERNAL_CALL_SetColors(ScriptingObject* self, const ColorRGBAf* start,
                                                             const ColorRGBAf* end)
{
    if (LineRenderer* line = LineRendererOf(self))
        line->SetColors(*start, *end);
}

// The position comes by pointer and is read only when the receiver is live. The index is passed on
// without a range check here.
static void OrvikEngine_LineRenderer_INTERNAL_CALL_SetPosition(ScriptingObject* self, int index,
                                                               const Vector3f* position)
{
    if (LineRenderer* line = LineRendererOf(self))
        line->SetPosition(index, *position);
}

// Like the index above, the count is not checked here, so a negative one reaches SetVertexCount
// unchanged.
static void OrvikEngine_LineRenderer_INTERNAL_CALL_SetVertexCount(ScriptingObject* self, int count)
{
    if (LineRenderer* line = LineRendererOf(self))
        line->SetVertexCount(count);
}

static void OrvikEngine_LineRenderer_INTERNAL_CALL_SetWidth(ScriptingObject* self, float start, float end)
{
    if (LineRenderer* line = LineRendererOf(self))
        line->SetWidth(start, end);
}

// Makes the useWorldSpace getter and setter that the table below lists. object and value are names
// the macro supplies to the two expressions. mono_bool is an integer type, so the comparison with
// 0 turns whatever non-zero value arrives into true.
ORVIK_BOUND_PROPERTY(LineRenderer, useWorldSpace, mono_bool, object->GetUseWorldSpace(),
                     object->SetUseWorldSpace(value != 0))

static const InternalCallEntry kLineRendererBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, LineRenderer, INTERNAL_CALL_SetColors),
    ORVIK_INTERNAL_CALL(OrvikEngine, LineRenderer, INTERNAL_CALL_SetPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, LineRenderer, INTERNAL_CALL_SetVertexCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, LineRenderer, INTERNAL_CALL_SetWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, LineRenderer, get_useWorldSpace),
    ORVIK_INTERNAL_CALL(OrvikEngine, LineRenderer, set_useWorldSpace),
};

// Built from the array above, so a method missing from that array is not part of the table even
// when its function exists.
const InternalCallTable kLineRendererBindings = ORVIK_INTERNAL_CALL_TABLE(kLineRendererBindingsEntries);
