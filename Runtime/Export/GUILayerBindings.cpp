// The internal calls of OrvikEngine.GUILayer. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/GUILayerBindings.h"

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Vector3.h"

// The topmost element under the position's x and y, or null.
static ScriptingObject* OrvikEngine_GUILayer_INTERNAL_CALL_HitTest(ScriptingObject* self, const Vector3f* position)
{
    GUILayer* layer = ScriptingObjectToNative<GUILayer>(self);
    return layer != nullptr ? ObjectToScriptingObject(layer->HitTest(Vector2f(position->x, position->y))) : nullptr;
}

static const InternalCallEntry kGUILayerBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUILayer, INTERNAL_CALL_HitTest),
};

const InternalCallTable kGUILayerBindings = ORVIK_INTERNAL_CALL_TABLE(kGUILayerBindingsEntries);
