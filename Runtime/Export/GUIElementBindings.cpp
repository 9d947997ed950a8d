// The internal calls of OrvikEngine.GUIElement, sorted by method name. Main thread (script code).
//
// The camera is optional: null, or a camera that is gone, measures against the whole window. The
// rectangle leaves through an out parameter (a 16-byte result by value breaks the runtime's
// reflection calls). A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/GUIElementBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Vector3.h"

#include <mono/utils/mono-publib.h>

static void OrvikEngine_GUIElement_GetScreenRect(ScriptingObject* self, ScriptingObject* camera, Rectf* rect)
{
    *rect = Rectf(0, 0, 0, 0);
    if (GUIElement* element = ScriptingObjectToNative<GUIElement>(self))
        *rect = element->GetScreenRect(ScriptingObjectToNativeOrNull<Camera>(camera));
}

// The position's z is not used.
static mono_bool OrvikEngine_GUIElement_INTERNAL_CALL_HitTest(ScriptingObject* self, const Vector3f* position,
                                                              ScriptingObject* camera)
{
    GUIElement* element = ScriptingObjectToNative<GUIElement>(self);
    return element != nullptr &&
           element->HitTest(Vector2f(position->x, position->y), ScriptingObjectToNativeOrNull<Camera>(camera));
}

static const InternalCallEntry kGUIElementBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIElement, GetScreenRect),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIElement, INTERNAL_CALL_HitTest),
};

const InternalCallTable kGUIElementBindings = ORVIK_INTERNAL_CALL_TABLE(kGUIElementBindingsEntries);
