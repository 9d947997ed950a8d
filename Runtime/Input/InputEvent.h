// InputEvent: the native record of one GUI input event: a mouse press, release, move or drag,
// a key press, or one of the GUI's own passes (layout, repaint). The touch-as-mouse emulation
// makes mouse events; the GUI event queue stores, copies and dispatches them. A value type that
// owns its command name.
// Main thread only.
#pragma once

#include "Runtime/Math/Vector2.h"

#include <cstdint>

class InputEvent
{
public:
    // Event types the engine itself makes or tests.
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kRepaint = 7,
        kLayout = 8,
        kIgnore = 11, // a freshly made record; the GUI queue drops these
        kUsed = 12,   // a GUI handler has consumed the event
    };

    int m_Type;
    Vector2f m_MousePosition; // pixels, origin at the top left of the screen
    Vector2f m_Delta;         // mouse movement; 0 in every event the engine makes
    int m_Button;             // mouse button number
    // Held modifier keys. A tab (9) or back-tab (25) key event moves the keyboard focus
    // backwards when bit 0 is set, forwards otherwise.
    int m_Modifiers;
    float m_Pressure;
    int m_ClickCount;
    uint16_t m_Character; // the typed character of a key event
    uint16_t m_KeyCode;   // key code of a key event
    char* m_CommandName;  // owned (new[]), or null

    InputEvent(); // type kIgnore, all numbers 0, no command name
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();
};
