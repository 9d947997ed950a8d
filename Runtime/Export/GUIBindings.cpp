// The internal calls of OrvikEngine.GUI, sorted by method name: the GUI depth, the GUI-wide
// drawing state and the GUI's materials. Main thread (script code).
#include "Runtime/Export/GUIBindings.h"

#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

#include <mono/utils/mono-publib.h>

// Script's GUI settings pass through here into engine state. The three colours and the enabled
// flag are written into the one draw state that GUI::GetDrawState returns by reference, while the
// depth is held by the event router. The materials travel the other way, turned into script
// objects on each read. The colours are copied together in one call, so the caller's storage is
// not needed afterwards.
static void OrvikEngine_GUI_INTERNAL_CALL_Internal_UpdateColors(const ColorRGBAf* color,
                                                                const ColorRGBAf* backgroundColor,
                                                                const ColorRGBAf* contentColor)
{
    GUIDrawState& state = GUI::GetDrawState();
    state.color = *color;
    state.backgroundColor = *backgroundColor;
    state.contentColor = *contentColor;
}

static void OrvikEngine_GUI_InitializeGUIClipTexture()
{
    GUI::InitializeGUIClipTexture();
}

// The body is empty, but the entry below keeps the managed declaration bound to a native function.
static void OrvikEngine_GUI_InternalRepaintEditorWindow()
{
}

static void OrvikEngine_GUI_Internal_SetEnabled(mono_bool enabled)
{
    GUI::GetDrawState().enabled = enabled != 0;
}

static ScriptingObject* OrvikEngine_GUI_get_blendMaterial()
{
    return ObjectToScriptingObject(GUI::GetBlendMaterial());
}

static ScriptingObject* OrvikEngine_GUI_get_blitMaterial()
{
    return ObjectToScriptingObject(GUI::GetBlitMaterial());
}

static int OrvikEngine_GUI_get_depth()
{
    GUIEventRouter* router = GetGUIEventRouter();
    // Without a router the depth reads as 1.
    return router ? router->GetDepth() : 1;
}

static mono_bool OrvikEngine_GUI_get_usePageScrollbars()
{
    return true;
}

static void OrvikEngine_GUI_set_depth(int depth)
{
    // Without a router the value is dropped, so a later read still gives 1 rather than what was
    // set.
    if (GUIEventRouter* router = GetGUIEventRouter())
        router->SetDepth(depth);
}

// INTERNAL_CALL_Internal_UpdateColors comes first because capital 'N' sorts before the small 'n'
// of the other Internal names.
static const InternalCallEntry kGUIBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, INTERNAL_CALL_Internal_UpdateColors),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, InitializeGUIClipTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, InternalRepaintEditorWindow),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, Internal_SetEnabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, get_blendMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, get_blitMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, get_depth),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, get_usePageScrollbars),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUI, set_depth),
};

const InternalCallTable kGUIBindings = ORVIK_INTERNAL_CALL_TABLE(kGUIBindingsEntries);
