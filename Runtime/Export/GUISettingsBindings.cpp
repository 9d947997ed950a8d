// The internal calls of OrvikEngine.GUISettings. Main thread (script code).
#include "Runtime/Export/GUISettingsBindings.h"

// Cursor flashes per second.
static float OrvikEngine_GUISettings_Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}

static const InternalCallEntry kGUISettingsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUISettings, Internal_GetCursorFlashSpeed),
};

const InternalCallTable kGUISettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kGUISettingsBindingsEntries);
