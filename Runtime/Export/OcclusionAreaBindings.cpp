// The internal calls of OrvikEngine.OcclusionArea, sorted by method name: its box, copied in and
// out unchecked.
#include "Runtime/Export/OcclusionAreaBindings.h"

#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Vector3.h"

// Moves an area's centre and size between script and engine through a pointer to the caller's
// vector. Each call first resolves the managed wrapper to its native OcclusionArea and works only
// if that gives one. Without it a getter leaves the caller's vector as it was, and a setter
// changes nothing.
static void OrvikEngine_OcclusionArea_INTERNAL_get_center(ScriptingObject* self, Vector3f* value)
{
    if (OcclusionArea* area = ScriptingObjectToNative<OcclusionArea>(self))
        *value = area->GetCenter();
}

static void OrvikEngine_OcclusionArea_INTERNAL_get_size(ScriptingObject* self, Vector3f* value)
{
    if (OcclusionArea* area = ScriptingObjectToNative<OcclusionArea>(self))
        *value = area->GetSize();
}

static void OrvikEngine_OcclusionArea_INTERNAL_set_center(ScriptingObject* self, const Vector3f* value)
{
    if (OcclusionArea* area = ScriptingObjectToNative<OcclusionArea>(self))
        area->SetCenter(*value);
}

static void OrvikEngine_OcclusionArea_INTERNAL_set_size(ScriptingObject* self, const Vector3f* value)
{
    if (OcclusionArea* area = ScriptingObjectToNative<OcclusionArea>(self))
        area->SetSize(*value);
}

// The functions above are static, so a script reaches them only through this table: a new binding
// needs its entry here as well.
static const InternalCallEntry kOcclusionAreaBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, OcclusionArea, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, OcclusionArea, INTERNAL_get_size),
    ORVIK_INTERNAL_CALL(OrvikEngine, OcclusionArea, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, OcclusionArea, INTERNAL_set_size),
};

const InternalCallTable kOcclusionAreaBindings = ORVIK_INTERNAL_CALL_TABLE(kOcclusionAreaBindingsEntries);
