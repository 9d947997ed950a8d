// The internal calls of OrvikEngine.Input, sorted by method name: keys, buttons and axes of the
// input manager, the touch table and the accelerometer samples of this frame. Without an input
// manager (tools, tests without a player) keys and axes read as at rest. Main thread (script
// code).
#include "Runtime/Export/InputBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
// Answers script input queries by forwarding them to the input manager or to the touch and
// accelerometer functions. Key queries funnel down: codes through TestKeyCode, names through
// TestKeyName and mouse buttons through TestMouseButton, all ending in TestKey, where KeyTest
// selects held, down or up. The three differ on bad input: codes and names raise, mouse buttons
// read false. The entry table at the end is what exposes these static functions to scripts.
enum KeyTest
{
    kKeyHeld,
    kKeyDown,
    kKeyUp,
};

// Looked up anew on each call, so nothing here keeps a pointer to a manager that has gone. The
// result may be null and each caller tests it. The cast is unchecked: it relies on this context
// slot holding an InputManager.
const InputManager* GetInputManagerIfLoaded()
{
    return static_cast<const InputManager*>(GetManagerPtrFromContext(ManagerContext::kInputManager));
}

// Codes outside the key sets read as not pressed.
bool TestKey(int keyCode, KeyTest test)
{
    const InputManager* input = GetInputManagerIfLoaded();
    // Repeats the range test for the callers that do not make it themselves: TestKeyName passes on
    // whatever nonzero code the name lookup gave.
    if (input == nullptr || keyCode <= 0 || keyCode >= kKeyCodeCount)
        return false;
    switch (test)
    {
    case kKeyHeld:
        return input->GetKey(keyCode);
    case kKeyDown:
        return input->GetKeyDown(keyCode);
    // kKeyUp is taken by the default label, so every path through the switch returns a value.
    default:
        return input->GetKeyUp(keyCode);
    }
}

// 0 is no key and reads false; anything outside the table raises.
mono_bool TestKeyCode(int keyCode, KeyTest test)
{
    if (keyCode == 0)
        return false;
    // Tested before any manager lookup, so a bad code raises even when no input manager is loaded.
    // The comma expression raises first and then supplies false as the return value.
    if (keyCode < 0 || keyCode >= kKeyCodeCount)
        return RaiseOrvikException("Invalid KeyCode enum."), false;
    return TestKey(keyCode, test);
}

mono_bool TestKeyName(MonoString* name, KeyTest test)
{
    // Kept in a local because the error message below needs the characters again, after the
    // lookup.
    const std::string utf8 = ManagedStringToString(name);
    const int keyCode = KeyNameToKeyCode(utf8);
    // The lookup reports an unknown name as 0, so here 0 raises, while a script that passes code 0
    // itself just reads false.
    if (keyCode == 0)
        return RaiseOrvikException("Input Key named: %s is unknown", utf8.c_str()), false;
    return TestKey(keyCode, test);
}

// Mouse buttons are the key codes from 323 on; a button beyond the key table is never pressed.
mono_bool TestMouseButton(int button, KeyTest test)
{
    // The limit is tested on the button before the base is added, since 2147483647 + 323 would
    // overflow an int. With 530 key codes there are 207 buttons: 206 gives code 529, and 207 is
    // refused. A negative button must stop here too, as -1 would otherwise read code 322, which
    // belongs to no mouse button.
    if (button < 0 || button >= kKeyCodeCount - kMouseButtonKeyCode)
        return false;
    return TestKey(kMouseButtonKeyCode + button, test);
}
} // namespace

static float OrvikEngine_Input_GetAxis(MonoString* axisName)
{
    // Without a manager the name is not even converted, so the answer is 0 whatever the script
    // passed.
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr ? input->GetAxis(ManagedStringToString(axisName)) : 0.0f;
}

static float OrvikEngine_Input_GetAxisRaw(MonoString* axisName)
{
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr ? input->GetAxisRaw(ManagedStringToString(axisName)) : 0.0f;
}

static mono_bool OrvikEngine_Input_GetButton(MonoString* buttonName)
{
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr && input->GetButton(ManagedStringToString(buttonName));
}

static mono_bool OrvikEngine_Input_GetButtonDown(MonoString* buttonName)
{
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr && input->GetButtonDown(ManagedStringToString(buttonName));
}

static mono_bool OrvikEngine_Input_GetButtonUp(MonoString* buttonName)
{
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr && input->GetButtonUp(ManagedStringToString(buttonName));
}

static MonoArray* OrvikEngine_Input_GetJoystickNames()
{
    // A new zero-length array rather than null, so scripts can read its length or loop over it
    // without a null check.
    return mono_array_new(mono_domain_get(), mono_get_string_class(), 0);
}

static mono_bool OrvikEngine_Input_GetKeyDownInt(int key)
{
    return TestKeyCode(key, kKeyDown);
}

static mono_bool OrvikEngine_Input_GetKeyDownString(MonoString* name)
{
    return TestKeyName(name, kKeyDown);
}

static mono_bool OrvikEngine_Input_GetKeyInt(int key)
{
    return TestKeyCode(key, kKeyHeld);
}

static mono_bool OrvikEngine_Input_GetKeyString(MonoString* name)
{
    return TestKeyName(name, kKeyHeld);
}

static mono_bool OrvikEngine_Input_GetKeyUpInt(int key)
{
    return TestKeyCode(key, kKeyUp);
}

static mono_bool OrvikEngine_Input_GetKeyUpString(MonoString* name)
{
    return TestKeyName(name, kKeyUp);
}

static mono_bool OrvikEngine_Input_GetMouseButton(int button)
{
    return TestMouseButton(button, kKeyHeld);
}

static mono_bool OrvikEngine_Input_GetMouseButtonDown(int button)
{
    return TestMouseButton(button, kKeyDown);
}

static mono_bool OrvikEngine_Input_GetMouseButtonUp(int button)
{
    return TestMouseButton(button, kKeyUp);
}

static Touch OrvikEngine_Input_GetTouch(int index)
{
    // Zeroed first, so the out-of-range path has a defined value to return along with the
    // exception.
    Touch touch = {};
    if (index < 0 || index >= GetActiveTouchCount())
        return RaiseOrvikException("Index out of bounds."), touch;
    // Reached only with an index below the active count, so a failure here means that the count
    // and the touch table disagree; hence a message other than the one for a bad index.
    if (!GetTouch(index, touch))
        return RaiseOrvikException("Internal error."), touch;
    return touch;
}

// Small struct results go out through a pointer: by value they come back in registers, which
// the runtime's reflection invoke mishandles.
static void OrvikEngine_Input_INTERNAL_GetAccelerationEvent(int index, AccelerationEvent* value)
{
    *value = AccelerationEvent{};
    // The order matters: the sample is fetched only after the index has passed both bounds. With
    // two samples, 0 and 1 succeed while 2 and -1 raise. A failed bounds test leaves the cleared
    // event in the script's variable.
    if (index < 0 || index >= GetAccelerationEventCount() || !GetAccelerationEvent(index, *value))
        return RaiseOrvikException("Index out of bounds.");
}

// No positional devices on this platform.
static void OrvikEngine_Input_INTERNAL_GetPosition(int, Vector3f* value)
{
    *value = Vector3f(0.0f, 0.0f, 0.0f);
}

// All four components are zero, which differs from the identity rotation, whose w is 1.
static void OrvikEngine_Input_INTERNAL_GetRotation(int, Quaternionf* value)
{
    *value = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
}

static void OrvikEngine_Input_INTERNAL_get_acceleration(Vector3f* value)
{
    *value = GetAcceleration();
}

// The manager's position has two components and z is filled with 0, so (12, 34) reaches the script
// as (12, 34, 0).
static void OrvikEngine_Input_INTERNAL_get_mousePosition(Vector3f* value)
{
    const InputManager* input = GetInputManagerIfLoaded();
    if (input == nullptr)
        *value = Vector3f(0.0f, 0.0f, 0.0f);
    else
        *value = Vector3f(input->GetMousePosition().x, input->GetMousePosition().y, 0.0f);
}

// Goes straight to the platform input, so unlike the axis reads it does not depend on a loaded
// manager here.
static void OrvikEngine_Input_ResetInputAxes()
{
    ResetPlatformInput();
}

static int OrvikEngine_Input_get_accelerationEventCount()
{
    return GetAccelerationEventCount();
}

static mono_bool OrvikEngine_Input_get_anyKey()
{
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr && input->GetAnyKey();
}

static mono_bool OrvikEngine_Input_get_anyKeyDown()
{
    const InputManager* input = GetInputManagerIfLoaded();
    return input != nullptr && input->GetAnyKeyDown();
}

static int OrvikEngine_Input_get_deviceOrientation()
{
    return GetDeviceOrientation();
}

static MonoString* OrvikEngine_Input_get_inputString()
{
    const InputManager* input = GetInputManagerIfLoaded();
    // Both cases go through the same conversion, so a missing manager looks to the script like a
    // frame without typed text.
    return CreateManagedStringFromString(input != nullptr ? input->GetInputString() : std::string());
}

static mono_bool OrvikEngine_Input_get_multiTouchEnabled()
{
    return IsMultiTouchEnabled();
}

static int OrvikEngine_Input_get_touchCount()
{
    return GetActiveTouchCount();
}

static void OrvikEngine_Input_set_multiTouchEnabled(mono_bool enabled)
{
    // mono_bool is an integer type, so any nonzero value counts as enabled.
    SetMultiTouchEnabled(enabled != 0);
}

// The sort is by character code, so capitals come before lower case: INTERNAL_GetRotation precedes
// INTERNAL_get_acceleration, and ResetInputAxes precedes get_accelerationEventCount. A new entry
// must go in at its place in that order.
static const InternalCallEntry kInputBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetAxisRaw),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetButton),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetButtonDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetButtonUp),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetJoystickNames),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetKeyDownInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetKeyDownString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetKeyInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetKeyString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetKeyUpInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetKeyUpString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetMouseButton),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetMouseButtonDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetMouseButtonUp),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, GetTouch),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, INTERNAL_GetAccelerationEvent),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, INTERNAL_GetPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, INTERNAL_GetRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, INTERNAL_get_acceleration),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, INTERNAL_get_mousePosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, ResetInputAxes),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_accelerationEventCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_anyKey),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_anyKeyDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_deviceOrientation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_inputString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_multiTouchEnabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, get_touchCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Input, set_multiTouchEnabled),
};

const InternalCallTable kInputBindings = ORVIK_INTERNAL_CALL_TABLE(kInputBindingsEntries);
