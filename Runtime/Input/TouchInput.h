// TouchInput: the platform's touches and accelerometer samples turned into per-frame input. A
// table of 16 touch slots whose phases stay stable for one frame, the acceleration events of the
// frame, and touches emulating the mouse (keys "mouse 0" to "mouse 2", mouse position and delta,
// GUI mouse events). The shell feeds plain records between frames and advances the touch frame
// once per repaint, before the player loop; scripts read the results during the loop.
//
// Some behaviour is kept on purpose for the games written against it: a frame without any
// accelerometer sample reports the previous frame's events again, and the first mouse delta of
// a new touch is measured from where the previous touch was last seen.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

class InputEvent;

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// The record scripts receive; the managed struct has the same 32-byte layout.
struct Touch
{
    int32_t m_FingerId; // slot index 0 to 15, stable while the finger is down
    Vector2f m_Position;      // pixels, origin at the bottom left of the screen in its orientation
    Vector2f m_PositionDelta; // movement since the previous frame
    float m_TimeDelta;        // seconds between the touch's events this frame, never negative
    int32_t m_TapCount;
    int32_t m_Phase; // a TouchPhase
};
static_assert(sizeof(Touch) == 32, "Touch crosses to managed code with this layout");

struct AccelerationEvent
{
    float m_X, m_Y, m_Z; // g
    float m_DeltaTime;   // seconds since the previous sample; 0 for the first one ever
};
static_assert(sizeof(AccelerationEvent) == 16, "AccelerationEvent crosses to managed code with this layout");

// One platform touch as the shell hands it over. The handle is stable for as long as the finger
// is down (never 0); locations are view points, portrait, origin at the top left.
struct PlatformTouch
{
    uintptr_t m_Handle;
    int m_Phase; // a TouchPhase
    Vector2f m_Location;
    Vector2f m_PreviousLocation;
    double m_Timestamp; // seconds
    int m_TapCount;
};

const int kMaxTouchCount = 16;

// Start-up (before the first level) and quit.
void InputInit();
void InputShutdown();

// One touch callback: the changed touches in the order the platform gives them, and the handles
// of all touches the platform still reports.
void ProcessTouchEvent(const PlatformTouch* changed, size_t changedCount, const uintptr_t* allTouches,
                       size_t allTouchCount);
void ProcessAccelerometerSample(float x, float y, float z, double timestamp);
// Once per repaint before the player loop, unless paused: settles phases, ages the table and
// emulates the mouse.
void AdvanceTouchFrame();

// Script queries.
int GetActiveTouchCount();
bool GetTouch(int index, Touch& touch); // the index-th active slot; false when there is none
Vector3f GetAcceleration();
int GetAccelerationEventCount();
bool GetAccelerationEvent(int index, AccelerationEvent& event);

// The view's multiple-touch property as scripts set it (off at start). The touch table keeps
// every finger either way.
void SetMultiTouchEnabled(bool enabled);
bool IsMultiTouchEnabled();
// The device's physical orientation as the platform reports it; 0 (unknown) where it reports none.
void SetDeviceOrientation(int orientation);
int GetDeviceOrientation();

// Nothing on this platform.
void ResetPlatformInput();
void ResumePlatformInput();

// View point to screen position in the screen manager's orientation and size.
Vector2f TransformTouchPosition(float x, float y);
// The view's points-to-pixels factor (1 unless the platform scales the view).
void SetTouchContentScale(float scale);
// Where the emulated mouse's GUI events go, and the key events; null drops them (no GUI yet).
typedef void (*TouchMouseEventSink)(const InputEvent& event);
void SetTouchMouseEventSink(TouchMouseEventSink sink);
// A key going down as a GUI key event to the same sink: the key code, the character it types (tab
// types 9, which starts the GUI's focus search; return types 10) and the modifier keys held
// (shift 1, control 2, alt 4, command 8; 64 marks keys that edit or move without typing).
void SendKeyDownEvent(int keyCode);
