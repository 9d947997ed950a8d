// The internal calls of OrvikEngine.iPhoneInput, sorted by method name: the touch table and the
// accelerometer samples of this frame, the device orientation and the last location reading.
// The counters and flags are registered raw: they only read or store a value. Main thread
// (script code).
#include "Runtime/Export/iPhoneInputBindings.h"

#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/LocationService.h"
#include "Runtime/Mono/ScriptingExceptions.h"

#include <mono/metadata/object.h>

static Touch OrvikEngine_iPhoneInput_GetTouch(int index)
{
    Touch touch = {};
    if (index < 0 || index >= GetActiveTouchCount())
        return RaiseOrvikException("Index out of bounds."), touch;
    if (!GetTouch(index, touch))
        return RaiseOrvikException("Internal error."), touch;
    return touch;
}

// Small struct results go out through a pointer: by value they come back in registers, which
// the runtime's reflection invoke mishandles.
static void OrvikEngine_iPhoneInput_INTERNAL_GetAccelerationEvent(int index, AccelerationEvent* value)
{
    *value = AccelerationEvent{};
    if (index < 0 || index >= GetAccelerationEventCount() || !GetAccelerationEvent(index, *value))
        return RaiseOrvikException("Index out of bounds.");
}

static void OrvikEngine_iPhoneInput_INTERNAL_get_acceleration(Vector3f* value)
{
    *value = GetAcceleration();
}

static int OrvikEngine_iPhoneInput_get_accelerationEventCount()
{
    return GetAccelerationEventCount();
}

static LocationReading OrvikEngine_iPhoneInput_get_lastLocation()
{
    return LocationService::GetLastLocation();
}

static mono_bool OrvikEngine_iPhoneInput_get_multiTouchEnabled()
{
    return IsMultiTouchEnabled();
}

static int OrvikEngine_iPhoneInput_get_orientation()
{
    return GetDeviceOrientation();
}

static int OrvikEngine_iPhoneInput_get_touchCount()
{
    return GetActiveTouchCount();
}

static void OrvikEngine_iPhoneInput_set_multiTouchEnabled(mono_bool enabled)
{
    SetMultiTouchEnabled(enabled != 0);
}

static const InternalCallEntry kiPhoneInputBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneInput, GetTouch),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneInput, INTERNAL_GetAccelerationEvent),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, iPhoneInput, INTERNAL_get_acceleration),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, iPhoneInput, get_accelerationEventCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneInput, get_lastLocation),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, iPhoneInput, get_multiTouchEnabled),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, iPhoneInput, get_orientation),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, iPhoneInput, get_touchCount),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, iPhoneInput, set_multiTouchEnabled),
};

const InternalCallTable kiPhoneInputBindings = ORVIK_INTERNAL_CALL_TABLE(kiPhoneInputBindingsEntries);
