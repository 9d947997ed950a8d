// InputManager: the global input manager (slot 1). Holds the configured input axes that scripts
// query by name, the state of every key code (held, down this frame, up this frame), the mouse
// position and movement, window movement and joystick positions, the typed-text buffers the
// GUI uses, and the application's quit request. On this platform the touch-as-mouse emulation
// is the only writer of key states ("mouse 0" to "mouse 2"); the rest stays at rest but works
// for whatever is written.
// Main thread only; no locks.
#pragma once

#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <string>
#include <vector>

class InputManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(InputManager, GlobalGameManager)

    // Serialized after the GlobalGameManager part: "m_Axes" (meta flag 2048), each axis with its
    // buttons by key name (KeyNameToKeyCode / KeyCodeToName).
    std::vector<InputAxis> m_Axes;
    ORVIK_DECLARE_TRANSFER(InputManager)

public:
    enum
    {
        kJoystickAxisCount = 20, // axes per joystick; kJoystickCount joysticks
    };

    InputManager(BaseAllocator* allocator, ObjectCreationMode mode);

    void CheckConsistency() override; // ResetInputAxes
    void Reset() override;            // the default axes and no composition string

    // Keys by code; codes outside 1 to 529 are never pressed and are ignored when set.
    bool GetKey(int keyCode) const; // held, or pressed this frame
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;
    // A press and a release in one frame leave the key in both the down and the up set.
    void SetKeyState(int keyCode, bool down);
    bool GetAnyKey() const;
    bool GetAnyKeyDown() const;

    // Axes by name; unknown names give false or 0.
    bool GetButton(const std::string& name) const;     // any key of any axis of that name
    bool GetButtonDown(const std::string& name) const; // key axes only
    bool GetButtonUp(const std::string& name) const;   // key axes only
    // The value of largest magnitude among the axes of that name (the first of equals).
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const; // raw values of key axes, values of the others

    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    void MakeDefaultAxes(); // appends the 17 default axes

    // Frame steps (player loop).
    void ProcessInput();   // updates every axis, in order, with the time manager's delta time
    void NextFrame();      // forgets this frame's presses, releases, movements and typed text
    void ResetInputAxes(); // every axis, key, joystick and movement back to rest

    // Joystick j (0 to 9), axis a (0 to 19); 0 out of range, and out-of-range writes are ignored.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float position);

    const Vector2f& GetMousePosition() const { return m_MousePos; } // pixels
    void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; } // x, y, scroll wheel
    void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetWindowDelta() const { return m_WindowDelta; }
    void SetWindowDelta(const Vector2f& delta) { m_WindowDelta = delta; }

    const std::string& GetInputString() const { return m_InputString; }
    void SetInputString(const std::string& text) { m_InputString = text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetTextFieldCursorPos() const { return m_TextFieldCursorPos; }
    void SetTextFieldCursorPos(const Vector2f& position) { m_TextFieldCursorPos = position; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool textFieldInput) { m_TextFieldInput = textFieldInput; }

    bool ShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }

protected:
    ~InputManager() override {}

private:
    // Bit k is key code k.
    DynamicBitSet m_CurrentKeyState;
    DynamicBitSet m_ThisFrameKeyDown;
    DynamicBitSet m_ThisFrameKeyUp;
    Vector3f m_MouseDelta;
    Vector2f m_MousePos;
    Vector2f m_WindowDelta;
    float m_JoystickPos[kJoystickCount][kJoystickAxisCount];
    std::string m_InputString;       // typed this frame
    std::string m_CompositionString; // being composed by an input method
    Vector2f m_TextFieldCursorPos;
    bool m_TextFieldInput; // a GUI text field takes keyboard input
    bool m_ShouldQuit;
};

InputManager& GetInputManager(); // slot 1; callers run only while it is filled
