// TouchInput: the touch table, acceleration events and the touch-as-mouse emulation.
#include "Runtime/Input/TouchInput.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <algorithm>
#include <vector>

namespace
{
// One place in the touch table. A slot's index is also its finger id, which stays the same while
// platform touches come and go.
struct TouchSlot
{
    Touch m_Touch;
    uintptr_t m_PlatformTouch; // 0: free slot
    uint32_t m_InputFrame;     // the input frame counter when last updated
    float m_Timestamp;         // seconds, of the last event
    int m_PendingPhase;        // 0, or ended/cancelled when the touch ended in the frame it began
};

const int kMouseKeys[3] = {323, 324, 325}; // "mouse 0" to "mouse 2"
const int kRightShiftKey = 303, kLeftShiftKey = 304, kRightControlKey = 305, kLeftControlKey = 306;
const int kRightAltKey = 307, kLeftAltKey = 308, kRightCommandKey = 309, kLeftCommandKey = 310;

// The character a key types: printable keys their own (letters upper case with shift), the
// keypad's digits and signs theirs, tab 9, return and enter 10; 0 for the rest.
uint16_t KeyCharacter(int keyCode, bool shift)
{
    // Shift changes letters only: 'a' (97) gives 'A' (65), while '1' with shift stays '1'.
    if (keyCode >= 'a' && keyCode <= 'z')
        return static_cast<uint16_t>(shift ? keyCode - 'a' + 'A' : keyCode);
    if (keyCode >= 32 && keyCode <= 126)
        return static_cast<uint16_t>(keyCode);
    if (keyCode == 9)
        return 9;
    if (keyCode == 13 || keyCode == 271)
        return 10;
    // Keypad digits "[0]" to "[9]": 258 gives '2'.
    if (keyCode >= 256 && keyCode <= 265)
        return static_cast<uint16_t>('0' + keyCode - 256);
    // The order follows the key codes: 268 - 266 = 2 picks '*'.
    static const char kKeypadSigns[] = "./*-+"; // 266 to 270
    if (keyCode >= 266 && keyCode <= 270)
        return static_cast<uint16_t>(kKeypadSigns[keyCode - 266]);
    return keyCode == 272 ? '=' : 0;
}

// The module's whole mutable state, kept in one struct so that InputInit can restore it with a
// single assignment. m_InputFrame is the clock of the table: events stamp their slot with it, and
// AdvanceTouchFrame raises it to publish them.
struct TouchState
{
    TouchSlot m_Slots[kMaxTouchCount] = {};
    uint32_t m_InputFrame = 0;
    std::vector<AccelerationEvent> m_AccelerationEvents;
    Vector3f m_Acceleration = Vector3f(0, 0, 0);
    // Not above 0 means no earlier sample, so the first event gets a delta of 0.
    double m_LastSampleTimestamp = -1.0;
    int m_LastSampleFrame = 0;
    uint32_t m_PreviouslyPressedCount = 0;
    Vector2f m_LastMeanPosition = Vector2f(0, 0);
    bool m_LastMouseButtonState[2] = {false, false};
    float m_ContentScale = 1.0f;
    TouchMouseEventSink m_MouseEventSink = nullptr;
    bool m_MultiTouchEnabled = false;
    int m_DeviceOrientation = 0;
};

TouchState s_State;

// A waiting m_PendingPhase is not looked at, so a finger that began and ended within one frame
// still counts as pressed while its began phase is shown.
bool IsPressed(const TouchSlot& slot)
{
    return slot.m_PlatformTouch != 0 && slot.m_Touch.m_Phase != kTouchEnded && slot.m_Touch.m_Phase != kTouchCanceled;
}

// True for touches stamped in the frame just closed: with the counter at 8, those stamped 7. A
// touch that ended in that frame is included. A new event stamps its slot with 8 and so takes it
// out of view until the next AdvanceTouchFrame.
bool IsActive(const TouchSlot& slot)
{
    return slot.m_PlatformTouch != 0 && slot.m_InputFrame + 1 == s_State.m_InputFrame;
}

bool IsEndPhase(int phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

void ResetTouches()
{
    for (int i = 0; i < kMaxTouchCount; ++i)
    {
        TouchSlot& slot = s_State.m_Slots[i];
        slot = TouchSlot();
        slot.m_Touch.m_FingerId = i;
        slot.m_Touch.m_Phase = kTouchCanceled;
    }
}

void ResetAccelerationEvents()
{
    s_State.m_AccelerationEvents.clear();
    s_State.m_Acceleration = Vector3f(0, 0, 0);
}

InputManager* FindInputManager()
{
    return static_cast<InputManager*>(GetGameManagerIfExists(ManagerContext::kInputManager));
}

// A fresh mouse event at the emulated mouse position (GUI y runs down from the top).
InputEvent MakeMouseEvent(const InputManager& input, int type, int button, uint32_t pressedCount)
{
    InputEvent event;
    event.m_Type = type;
    event.m_Button = button;
    event.m_MousePosition = Vector2f(input.GetMousePosition().x,
                                     static_cast<float>(GetScreenManager().GetHeight()) - input.GetMousePosition().y);
    event.m_Pressure = 1.0f;
    // The highest tap count among the first pressedCount active slots, and at least 1: tap counts
    // 2 and 1 with two fingers pressed give 2. With no finger pressed, as when the last one lifts,
    // it stays 1.
    int clickCount = 1;
    int activeIndex = 0;
    for (const TouchSlot& slot : s_State.m_Slots)
    {
        if (!IsActive(slot))
            continue;
        if (static_cast<uint32_t>(activeIndex) < pressedCount)
            clickCount = std::max(clickCount, slot.m_Touch.m_TapCount);
        ++activeIndex;
    }
    event.m_ClickCount = clickCount;
    return event;
}

// Sends at most one move or drag, then the changes of the first two buttons. It works from the key
// states and mouse delta in the InputManager, so EmulateMouseWithTouches has to update those
// first.
void SendMouseEvents(InputManager& input, uint32_t pressedCount)
{
    TouchMouseEventSink sink = s_State.m_MouseEventSink;
    const Vector3f& delta = input.GetMouseDelta();
    const float lengthSquared = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
    // The square is compared, so movement up to 0.001 counts as none.
    if (lengthSquared > 1e-6f)
    {
        InputEvent event = MakeMouseEvent(input, InputEvent::kMouseMove, 0, pressedCount);
        if (input.GetKey(kMouseKeys[0]))
            event.m_Type = InputEvent::kMouseDrag;
        if (input.GetKey(kMouseKeys[1]))
        {
            // The second button marks the drag as button 1, also when the first is held as well.
            event.m_Type = InputEvent::kMouseDrag;
            event.m_Button |= 1;
        }
        if (sink)
            sink(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        const bool down = input.GetKey(kMouseKeys[button]);
        if (down == s_State.m_LastMouseButtonState[button])
            continue;
        const InputEvent event =
            MakeMouseEvent(input, down ? InputEvent::kMouseDown : InputEvent::kMouseUp, button, pressedCount);
        if (sink)
            sink(event);
        // Recorded even without a sink, so a sink installed later is not told of an old press.
        s_State.m_LastMouseButtonState[button] = down;
    }
}

void EmulateMouseWithTouches()
{
    InputManager* input = FindInputManager();
    if (!input)
        return;
    uint32_t pressed = 0;
    for (const TouchSlot& slot : s_State.m_Slots)
        pressed += IsPressed(slot) ? 1 : 0;
    // The number of pressed fingers picks the buttons: going from three fingers to one keeps
    // "mouse 0" down and releases "mouse 1" and "mouse 2". Keys beyond the previous count are left
    // alone, so buttons that touches did not press are not released here.
    for (int k = 0; k < 3; ++k)
    {
        if (static_cast<uint32_t>(k) < pressed)
            input->SetKeyState(kMouseKeys[k], true);
        else if (static_cast<uint32_t>(k) < s_State.m_PreviouslyPressedCount)
            input->SetKeyState(kMouseKeys[k], false);
    }
    s_State.m_PreviouslyPressedCount = pressed;

    const int active = GetActiveTouchCount();
    // The mouse sits at the mean of the active touches, including those that ended in this frame,
    // so it stays at the lifting point. The check also keeps the division below from dividing by
    // 0.
    if (active > 0)
    {
        Vector2f sum(0, 0);
        for (const TouchSlot& slot : s_State.m_Slots)
        {
            if (IsActive(slot))
                sum = sum + slot.m_Touch.m_Position;
        }
        const Vector2f mean = sum * (1.0f / static_cast<float>(active));
        input->SetMousePosition(mean);
        input->SetMouseDelta(Vector3f(mean.x - s_State.m_LastMeanPosition.x, mean.y - s_State.m_LastMeanPosition.y, 0));
        s_State.m_LastMeanPosition = mean;
    }
    SendMouseEvents(*input, pressed);
}

// Returns the slot already following this handle, or claims a free one, or gives null when the
// table is full. A slot whose touch has ended in this frame, or has an end pending, is passed
// over: the same handle coming again is then a new finger and must not overwrite an end that
// scripts have yet to see.
TouchSlot* FindSlot(uintptr_t handle, uint32_t frame)
{
    for (TouchSlot& slot : s_State.m_Slots)
    {
        if (slot.m_PlatformTouch != handle || IsEndPhase(slot.m_PendingPhase))
            continue;
        if (slot.m_InputFrame >= frame && IsEndPhase(slot.m_Touch.m_Phase))
            continue;
        return &slot;
    }
    for (TouchSlot& slot : s_State.m_Slots)
    {
        if (slot.m_PlatformTouch == 0)
        {
            slot.m_PlatformTouch = handle;
            return &slot;
        }
    }
    return nullptr;
}
} // namespace

void InputInit()
{
    // Everything as at load, so a restarted engine does not inherit the last run's mouse state.
    const float scale = s_State.m_ContentScale;
    // The scale and the sink are set from outside through their setters, so they outlive the wipe;
    // the rest returns to its defaults.
    const TouchMouseEventSink sink = s_State.m_MouseEventSink;
    s_State = TouchState();
    s_State.m_ContentScale = scale;
    s_State.m_MouseEventSink = sink;
    // Starting at 1 makes the cleared slots, stamped 0, older than the current frame, so the first
    // event on one starts fresh.
    s_State.m_InputFrame = 1;
    ResetTouches();
    ResetAccelerationEvents();
}

// Drops touches and acceleration only. The frame counter and the remembered mouse buttons stay
// until the next InputInit.
void InputShutdown()
{
    ResetTouches();
    ResetAccelerationEvents();
}

// Turns a touch location into screen coordinates for the current orientation. On a 400 x 800
// portrait screen (100, 200) becomes (100, 600); on an 800 x 400 landscape-left screen it becomes
// (200, 100), and in the default case (600, 300).
Vector2f TransformTouchPosition(float x, float y)
{
    const ScreenManager& screen = GetScreenManager();
    const float width = static_cast<float>(screen.GetWidth());
    const float height = static_cast<float>(screen.GetHeight());
    switch (screen.GetScreenOrientation())
    {
    case kPortrait:
        return Vector2f(x, height - y);
    case kPortraitUpsideDown:
        return Vector2f(width - x, y);
    case kLandscapeLeft:
        return Vector2f(y, x);
    default:
        return Vector2f(width - y, height - x);
    }
}

// Merges one platform event into the table in three passes: free the slots whose end has been
// published, apply the changed touches, then cancel fingers the platform no longer lists. It may
// run several times per frame, and the slots gather the results until AdvanceTouchFrame.
// allTouches must hold each finger still down, or that finger is cancelled; touches that have just
// ended need not be in it.
void ProcessTouchEvent(const PlatformTouch* changed, size_t changedCount, const uintptr_t* allTouches,
                       size_t allTouchCount)
{
    const uint32_t frame = s_State.m_InputFrame;
    const float scale = s_State.m_ContentScale;
    for (TouchSlot& slot : s_State.m_Slots)
    {
        // An end stamped with the current counter is kept, since it has not been published yet.
        if (slot.m_InputFrame < frame && (slot.m_PlatformTouch == 0 || IsEndPhase(slot.m_Touch.m_Phase)))
            slot.m_PlatformTouch = 0;
    }

    for (size_t i = 0; i < changedCount; ++i)
    {
        const PlatformTouch& t = changed[i];
        // 0 marks a free slot, so it cannot serve as a handle.
        if (t.m_Handle == 0)
            continue;
        TouchSlot* found = FindSlot(t.m_Handle, frame);
        if (!found)
            continue; // all 16 slots are taken
        TouchSlot& slot = *found;
        Touch& touch = slot.m_Touch;
        // A claimed slot still carries its previous touch's timestamp. Without this, the time
        // delta would include the gap between the two touches.
        if (t.m_Phase == kTouchBegan)
            slot.m_Timestamp = static_cast<float>(t.m_Timestamp);
        // The first event of a frame clears the deltas and sets the phase outright. Later ones add
        // to it: moves of 3 and 4 units in one frame give a delta of 7, and a move does not
        // replace a began phase.
        if (t.m_Phase == kTouchBegan || slot.m_InputFrame < frame)
        {
            touch.m_PositionDelta = Vector2f(0, 0);
            touch.m_TimeDelta = 0;
            touch.m_TapCount = 0;
            touch.m_Phase = t.m_Phase;
            slot.m_PendingPhase = 0;
        }
        else if (IsEndPhase(t.m_Phase))
        {
            // Writing the end over the began phase would hide the start of a quick tap from
            // scripts, so the end waits for a later AdvanceTouchFrame.
            if (touch.m_Phase == kTouchBegan)
                slot.m_PendingPhase = t.m_Phase;
            else
                touch.m_Phase = t.m_Phase;
        }
        else if (t.m_Phase == kTouchMoved && touch.m_Phase == kTouchStationary)
            touch.m_Phase = kTouchMoved;

        // Scaled before the transform, because the transform subtracts the location from the
        // screen size.
        touch.m_Position = TransformTouchPosition(t.m_Location.x * scale, t.m_Location.y * scale);
        const Vector2f previous = TransformTouchPosition(t.m_PreviousLocation.x * scale, t.m_PreviousLocation.y * scale);
        // Both points go through the transform, so the delta has the same axes as the position.
        touch.m_PositionDelta = touch.m_PositionDelta + (touch.m_Position - previous);
        touch.m_TapCount = t.m_TapCount;
        const float d = static_cast<float>(t.m_Timestamp - static_cast<double>(slot.m_Timestamp));
        // An event older than the last one adds no time.
        if (d >= 0)
            touch.m_TimeDelta += d;
        touch.m_TimeDelta = std::max(touch.m_TimeDelta, 0.0f);
        slot.m_InputFrame = frame;
        slot.m_Timestamp = std::max(static_cast<float>(t.m_Timestamp), 0.0f);
    }

    for (TouchSlot& slot : s_State.m_Slots)
    {
        if (!IsPressed(slot) || IsEndPhase(slot.m_PendingPhase))
            continue;
        if (std::find(allTouches, allTouches + allTouchCount, slot.m_PlatformTouch) != allTouches + allTouchCount)
            continue;
        // Stamped for this frame, so scripts see the finger end as cancelled in the coming frame
        // rather than vanish without an end phase; the next event frees the slot.
        if (slot.m_InputFrame < frame)
        {
            slot.m_Touch.m_PositionDelta = Vector2f(0, 0);
            slot.m_Touch.m_TimeDelta = 0;
            slot.m_InputFrame = frame;
        }
        slot.m_Touch.m_Phase = kTouchCanceled;
        LogAtSite(kLogSiteStaleTouch, "Stale touch detected!", kLogModeError);
    }
}

// Closes the frame that events were gathered in and makes it visible. Pending ends are handled
// first: the second pass would mark those slots stationary and stamp them, and their end would
// never be shown. The counter must rise before the mouse emulation, whose active touches are those
// stamped one below it.
void AdvanceTouchFrame()
{
    const uint32_t frame = s_State.m_InputFrame;
    for (TouchSlot& slot : s_State.m_Slots)
    {
        // A tap that began and ended at counter 5 keeps its began phase in that advance, because
        // its stamp is not yet older. The next advance, at 6, turns it into the end.
        if (slot.m_InputFrame < frame && IsPressed(slot) && IsEndPhase(slot.m_PendingPhase))
        {
            slot.m_Touch.m_Phase = slot.m_PendingPhase;
            slot.m_PendingPhase = 0;
            slot.m_InputFrame = frame;
            slot.m_Touch.m_PositionDelta = Vector2f(0, 0);
        }
    }
    for (TouchSlot& slot : s_State.m_Slots)
    {
        if (slot.m_InputFrame < frame && IsPressed(slot))
        {
            // A resting finger sends no events; without a new stamp it would drop out of the
            // active touches.
            slot.m_InputFrame = frame;
            slot.m_Touch.m_Phase = kTouchStationary;
            slot.m_Touch.m_PositionDelta = Vector2f(0, 0);
        }
    }
    s_State.m_InputFrame = frame + 1;
    EmulateMouseWithTouches();
}

void ProcessAccelerometerSample(float x, float y, float z, double timestamp)
{
    // The first sample of a new input frame discards the previous frame's events. Until one
    // arrives, the old events and acceleration remain readable.
    if (s_State.m_LastSampleFrame != static_cast<int>(s_State.m_InputFrame))
        ResetAccelerationEvents();
    AccelerationEvent event;
    event.m_X = x;
    event.m_Y = y;
    event.m_Z = z;
    // Samples stamped 2.00 and 2.02 give the second event a delta of 0.02.
    event.m_DeltaTime =
        s_State.m_LastSampleTimestamp > 0 ? static_cast<float>(timestamp - s_State.m_LastSampleTimestamp) : 0.0f;
    s_State.m_AccelerationEvents.push_back(event);
    s_State.m_Acceleration = Vector3f(x, y, z);
    s_State.m_LastSampleTimestamp = timestamp;
    s_State.m_LastSampleFrame = static_cast<int>(s_State.m_InputFrame);
}

int GetActiveTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : s_State.m_Slots)
        count += IsActive(slot) ? 1 : 0;
    return count;
}

// The index counts active slots in table order and is not a finger id: with slots 1 and 4 active,
// index 1 returns finger 4. When it returns false, touch is left unchanged.
bool GetTouch(int index, Touch& touch)
{
    if (index < 0)
        return false;
    for (const TouchSlot& slot : s_State.m_Slots)
    {
        if (!IsActive(slot))
            continue;
        if (index-- == 0)
        {
            touch = slot.m_Touch;
            return true;
        }
    }
    return false;
}

Vector3f GetAcceleration()
{
    return s_State.m_Acceleration;
}

int GetAccelerationEventCount()
{
    return static_cast<int>(s_State.m_AccelerationEvents.size());
}

bool GetAccelerationEvent(int index, AccelerationEvent& event)
{
    if (index < 0 || index >= GetAccelerationEventCount())
        return false;
    event = s_State.m_AccelerationEvents[static_cast<size_t>(index)];
    return true;
}

void ResetPlatformInput()
{
}

void ResumePlatformInput()
{
}

// Applies to events processed from now on; positions already stored are not rescaled.
void SetTouchContentScale(float scale)
{
    s_State.m_ContentScale = scale;
}

// The sink is called directly from within AdvanceTouchFrame and SendKeyDownEvent; null turns these
// events off.
void SetTouchMouseEventSink(TouchMouseEventSink sink)
{
    s_State.m_MouseEventSink = sink;
}

void SendKeyDownEvent(int keyCode)
{
    InputManager* input = FindInputManager();
    const TouchMouseEventSink sink = s_State.m_MouseEventSink;
    // The event stores the key in 16 bits, so a larger code is dropped rather than cut down to
    // another key.
    if (!input || !sink || keyCode <= 0 || keyCode > 0xffff)
        return;
    InputEvent event;
    event.m_Type = InputEvent::kKeyDown;
    event.m_MousePosition = Vector2f(input->GetMousePosition().x,
                                     static_cast<float>(GetScreenManager().GetHeight()) - input->GetMousePosition().y);
    event.m_KeyCode = static_cast<uint16_t>(keyCode);
    const bool shift = input->GetKey(kLeftShiftKey) || input->GetKey(kRightShiftKey);
    // One bit per modifier, whichever side is held: shift 1, control 2, alt 4, command 8. Shift
    // with control gives 3.
    event.m_Modifiers = (shift ? 1 : 0) | (input->GetKey(kLeftControlKey) || input->GetKey(kRightControlKey) ? 2 : 0) |
                        (input->GetKey(kLeftAltKey) || input->GetKey(kRightAltKey) ? 4 : 0) |
                        (input->GetKey(kLeftCommandKey) || input->GetKey(kRightCommandKey) ? 8 : 0);
    // Adds 64 for backspace (8), delete (127) and the codes from "up" (273) to "f15" (296), for
    // which KeyCharacter gives 0.
    if (keyCode == 8 || keyCode == 127 || (keyCode >= 273 && keyCode <= 296))
        event.m_Modifiers |= 64;
    event.m_Character = KeyCharacter(keyCode, shift);
    sink(event);
}

// InputInit sets this back to false and the device orientation to 0, so both have to be set after
// it.
void SetMultiTouchEnabled(bool enabled)
{
    s_State.m_MultiTouchEnabled = enabled;
}

bool IsMultiTouchEnabled()
{
    return s_State.m_MultiTouchEnabled;
}

void SetDeviceOrientation(int orientation)
{
    s_State.m_DeviceOrientation = orientation;
}

int GetDeviceOrientation()
{
    return s_State.m_DeviceOrientation;
}
