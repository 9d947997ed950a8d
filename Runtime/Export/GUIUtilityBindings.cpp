// The internal calls of OrvikEngine.GUIUtility, sorted by method name: keyboard focus and mouse
// state of the GUI router, the in-game windows' ID list, the copy buffer and the input manager's
// text-field state. Main thread (script code).
#include "Runtime/Export/GUIUtilityBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

namespace
{
// Gives managed GUIUtility access to several native owners: the event router for focus and mouse
// flags, the input manager for text fields, and the global GUI state for the copy buffer and
// window list. Router and Input return null while their object does not exist. Getters then answer
// with false, zero or empty text and setters drop the value, so scripts can make these calls
// before or after those objects exist.
GUIEventRouter* Router()
{
    return GetGUIEventRouter();
}

InputManager* Input()
{
    // GetInputManager is dereferenced here without a test of its own, so the context slot is
    // checked first and a missing manager becomes a null pointer.
    return GetManagerFromContext(ManagerContext::kInputManager) ? &GetInputManager() : nullptr;
}
} // namespace

static mono_bool OrvikEngine_GUIUtility_CurrentScriptHasKeyboardFocus()
{
    return Router() && Router()->CurrentScriptHasKeyboardFocus();
}

static MonoObject* OrvikEngine_GUIUtility_GetInGameWindowsIDList()
{
    // The list is held through a GC handle, and 0 means that no handle exists. The target is
    // fetched anew on each call because the handle, not a raw address, is what identifies the
    // managed object.
    const uint32_t handle = GetGUIControlState().inGameWindows.GetManagedHandle();
    return handle ? mono_gchandle_get_target(handle) : nullptr;
}

static int OrvikEngine_GUIUtility_GetKeyboardDirection()
{
    return Router() ? Router()->GetKeyboardDirection() : 0;
}

static mono_bool OrvikEngine_GUIUtility_GetMouseUsed()
{
    return Router() && Router()->GetMouseUsed();
}

// The result is written on both paths, so the managed variable gets (0, 0) when there is no input
// manager.
static void OrvikEngine_GUIUtility_INTERNAL_get_textFieldCursorPos(Vector2f* result)
{
    *result = Input() ? Input()->GetTextFieldCursorPos() : Vector2f(0.0f, 0.0f);
}

static void OrvikEngine_GUIUtility_INTERNAL_set_textFieldCursorPos(const Vector2f* position)
{
    if (InputManager* input = Input())
        input->SetTextFieldCursorPos(*position);
}

static void OrvikEngine_GUIUtility_Internal_ExitGUI()
{
}

// The built-in skins by index, kept for the whole run. Only entry 0 is ever filled: with the
// built-in resource "GameSkin/GameSkin.guiskin", looked up again while it leads to no behaviour.
// Every GUI pass asks, so a missing skin is reported once and then looked up quietly (a destroyed
// skin is read again from the resources file).
// The type argument is not needed: the managed side checks the class.
static MonoObject* OrvikEngine_GUIUtility_Internal_LoadSkin(int skinIndex, MonoObject*)
{
    // Instance IDs are kept instead of pointers, so a destroyed skin shows up as a failed lookup
    // and not as a stale address.
    static int s_Skins[3] = {0, 0, 0};
    static bool s_ReportedMissingSkin = false;
    // Runs before the index is checked, so a call with any index, even one out of range, refreshes
    // entry 0.
    if (ObjectDynamicCast<MonoBehaviour>(DereferenceInstanceId(s_Skins[0])) == nullptr)
    {
        BuiltinResourceManager& resources = GetBuiltinResourceManager();
        const char* const name = "GameSkin/GameSkin.guiskin";
        Object* skin = s_ReportedMissingSkin ? resources.FindResource(kClassIDMonoBehaviour, name)
                                             : resources.GetResource(kClassIDMonoBehaviour, name);
        // The flag never returns to false. After one miss, each later search in this run uses
        // FindResource, even if the skin was found in between.
        if (!skin)
            s_ReportedMissingSkin = true;
        // Storing 0 after a miss makes the test above fail again, so the next call searches once
        // more.
        s_Skins[0] = skin ? skin->GetInstanceID() : 0;
    }
    // Guards the array access below: -1 and 3 return null, while 0, 1 and 2 go on.
    if (skinIndex < 0 || skinIndex >= 3)
        return nullptr;
    // Looked up again by ID, since entry 0 may just have changed. Entries 1 and 2 still hold 0,
    // the value used for no skin.
    MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(DereferenceInstanceId(s_Skins[skinIndex]));
    return behaviour ? behaviour->GetInstance() : nullptr;
}

static void OrvikEngine_GUIUtility_SetDidGUIWindowsEatLastEvent(mono_bool value)
{
    if (GUIEventRouter* router = Router())
        router->SetDidWindowsEatLastEvent(value != 0);
}

static void OrvikEngine_GUIUtility_SetHasKeyboardControl(mono_bool)
{
    if (GUIEventRouter* router = Router())
        router->SetHasKeyboardControl();
}

static void OrvikEngine_GUIUtility_SetKeyboardDirection(int direction)
{
    if (GUIEventRouter* router = Router())
        router->SetKeyboardDirection(direction);
}

static void OrvikEngine_GUIUtility_SetKeyboardScriptInstanceID(int instanceID)
{
    if (GUIEventRouter* router = Router())
        router->SetKeyboardInstanceID(instanceID);
}

static void OrvikEngine_GUIUtility_SetMouseUsed(mono_bool value)
{
    if (GUIEventRouter* router = Router())
        router->SetMouseUsed(value != 0);
}

static MonoString* OrvikEngine_GUIUtility_get_compositionString()
{
    // Without an input manager an empty string goes through the same conversion, so the caller is
    // not handed a bare null from here.
    return CreateManagedStringFromString(Input() ? Input()->GetCompositionString() : std::string());
}

static MonoString* OrvikEngine_GUIUtility_get_systemCopyBuffer()
{
    // Reads the text held in the GUI state, the same field that set_systemCopyBuffer writes.
    // Neither function calls the platform's clipboard itself.
    return CreateManagedStringFromString(GetGUIState().copyBuffer);
}

static mono_bool OrvikEngine_GUIUtility_get_textFieldInput()
{
    return Input() && Input()->GetTextFieldInput();
}

static void OrvikEngine_GUIUtility_set_systemCopyBuffer(MonoString* text)
{
    // Assigning null empties the buffer, so null and an empty string are stored alike.
    GetGUIState().copyBuffer = text ? ManagedStringToString(text) : std::string();
}

static void OrvikEngine_GUIUtility_set_textFieldInput(mono_bool value)
{
    if (InputManager* input = Input())
        input->SetTextFieldInput(value != 0);
}

// Keep one line per wrapper in character order: the capitalised names come first, then get_ and
// set_.
static const InternalCallEntry kGUIUtilityBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, CurrentScriptHasKeyboardFocus),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, GetInGameWindowsIDList),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, GetKeyboardDirection),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, GetMouseUsed),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, INTERNAL_get_textFieldCursorPos),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, INTERNAL_set_textFieldCursorPos),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, Internal_ExitGUI),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, Internal_LoadSkin),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, SetDidGUIWindowsEatLastEvent),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, SetHasKeyboardControl),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, SetKeyboardDirection),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, SetKeyboardScriptInstanceID),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, SetMouseUsed),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, get_compositionString),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, get_systemCopyBuffer),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, get_textFieldInput),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, set_systemCopyBuffer),
    ORVIK_INTERNAL_CALL(OrvikEngine, GUIUtility, set_textFieldInput),
};

const InternalCallTable kGUIUtilityBindings = ORVIK_INTERNAL_CALL_TABLE(kGUIUtilityBindingsEntries);
