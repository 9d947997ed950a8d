// InputManager. Main thread only.
#include "Runtime/Input/InputManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>
#include <cstring>

ORVIK_IMPLEMENT_CLASS(InputManager);

namespace
{
// Code 0 stands for no key, so callers can pass an axis's unset keys without a check of their own.
// The upper bound keeps every access inside the bit sets.
bool IsValidKeyCode(int keyCode)
{
    return keyCode > 0 && keyCode < kKeyCodeCount;
}

bool AnyBitSet(const DynamicBitSet& bits)
{
    // Testing whole words covers 32 key codes at a time. Bits past the last key code stay 0,
    // because SetKeyState rejects such codes.
    const uint32_t* words = bits.GetWords();
    for (size_t i = 0; i < bits.GetWordCount(); ++i)
    {
        if (words[i] != 0)
            return true;
    }
    return false;
}

// Copying over a set of the same size reuses its storage: no allocation per frame.
void ClearBits(DynamicBitSet& bits)
{
    // It is built on the first call and must have the size of the sets it is copied over, or they
    // would change size.
    static const DynamicBitSet s_NoKeys(kKeyCodeCount);
    bits = s_NoKeys;
}
} // namespace

InputManager::InputManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_CurrentKeyState(kKeyCodeCount), m_ThisFrameKeyDown(kKeyCodeCount),
      m_ThisFrameKeyUp(kKeyCodeCount), m_MouseDelta(Vector3f::zero), m_MousePos(Vector2f::zero),
      m_WindowDelta(Vector2f::zero), m_JoystickPos(), m_TextFieldCursorPos(Vector2f::zero), m_TextFieldInput(false),
      m_ShouldQuit(false)
{
    // The tables come first because MakeDefaultAxes turns key names into codes.
    BuildKeyNameTables();
    MakeDefaultAxes();
}

template <class TransferFunction> void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", kMetaFlagSetting);
}
ORVIK_IMPLEMENT_TRANSFER(InputManager);

void InputManager::CheckConsistency()
{
    // The run-time values of the axes are not serialized, so they are put to rest here. Held keys
    // and joystick positions are cleared with them.
    ResetInputAxes();
}

void InputManager::Reset()
{
    // MakeDefaultAxes only appends, and the constructor has already called it once; without this
    // clear a reset would leave the defaults in the list twice.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::MakeDefaultAxes()
{
    struct KeyAxis
    {
        const char* m_Name;
        const char* m_Keys[4]; // positive, negative, alt positive, alt negative
        float m_Speed;         // gravity and sensitivity
        bool m_Snap;
    };
    struct MovementAxis
    {
        const char* m_Name;
        int m_Type;
        int m_Axis;
        float m_Sensitivity;
        float m_Dead;
        bool m_Invert;
    };
    auto addKeyAxis = [this](const KeyAxis& row)
    {
        InputAxis axis(row.m_Name);
        // The pointers follow the order of m_Keys, positive first, which is not the order
        // InputAxis transfers them in. For "Horizontal", "right" goes to the positive key, "left"
        // to the negative, "d" and "a" to the alternatives.
        int* keys[4] = {&axis.m_PositiveKey, &axis.m_NegativeKey, &axis.m_AltPositiveKey, &axis.m_AltNegativeKey};
        for (int i = 0; i < 4; ++i)
            *keys[i] = row.m_Keys[i] ? KeyNameToKeyCode(row.m_Keys[i]) : 0;
        // One speed serves both directions: at 3 the value needs a third of a second from 0 to 1,
        // at 1000 a single millisecond.
        axis.gravity = row.m_Speed;
        axis.sensitivity = row.m_Speed;
        axis.snap = row.m_Snap;
        m_Axes.push_back(axis);
    };
    auto addMovementAxis = [this](const MovementAxis& row)
    {
        InputAxis axis(row.m_Name);
        axis.type = row.m_Type;
        axis.axis = row.m_Axis;
        axis.sensitivity = row.m_Sensitivity;
        axis.dead = row.m_Dead;
        axis.invert = row.m_Invert;
        m_Axes.push_back(axis);
    };

    // The loops below split this table by row number, the first 6 rows and then rows 6 to 9, so
    // adding or removing a row means changing their bounds too. Repeated names are intended: the
    // queries by name combine all axes that share one.
    static const KeyAxis kKeyAxes[] = {
        {"Horizontal", {"right", "left", "d", "a"}, 3.0f, true},
        {"Vertical", {"up", "down", "w", "s"}, 3.0f, true},
        {"Fire1", {"left ctrl", nullptr, "mouse 0", nullptr}, 1000.0f, false},
        {"Fire2", {"left alt", nullptr, "mouse 1", nullptr}, 1000.0f, false},
        {"Fire3", {"left cmd", nullptr, "mouse 2", nullptr}, 1000.0f, false},
        {"Jump", {"space", nullptr, nullptr, nullptr}, 1000.0f, false},
        {"Fire1", {"joystick button 0", nullptr, nullptr, nullptr}, 1000.0f, false},
        {"Fire2", {"joystick button 1", nullptr, nullptr, nullptr}, 1000.0f, false},
        {"Fire3", {"joystick button 2", nullptr, nullptr, nullptr}, 1000.0f, false},
        {"Jump", {"joystick button 3", nullptr, nullptr, nullptr}, 1000.0f, false},
    };
    static const MovementAxis kMovementAxes[] = {
        {"Mouse X", InputAxis::MouseMovement, 0, 0.1f, 0.0f, false},
        {"Mouse Y", InputAxis::MouseMovement, 1, 0.1f, 0.0f, false},
        {"Mouse ScrollWheel", InputAxis::MouseMovement, 2, 0.1f, 0.0f, false},
        {"Window Shake X", InputAxis::WindowMovement, 0, 0.1f, 0.0f, false},
        {"Window Shake Y", InputAxis::WindowMovement, 1, 0.1f, 0.0f, false},
        {"Horizontal", InputAxis::JoystickAxis, 0, 1.0f, 0.19f, false},
        {"Vertical", InputAxis::JoystickAxis, 1, 1.0f, 0.19f, true},
    };
    // Keyboard and mouse-button axes, the movement axes, then the joystick buttons.
    for (int i = 0; i < 6; ++i)
        addKeyAxis(kKeyAxes[i]);
    // The order decides ties in GetAxis, where the earlier axis wins. The keyboard "Horizontal"
    // therefore comes before the joystick one. The three loops add 6, 7 and 4 axes.
    for (const MovementAxis& row : kMovementAxes)
        addMovementAxis(row);
    for (int i = 6; i < 10; ++i)
        addKeyAxis(kKeyAxes[i]);
}

bool InputManager::GetKey(int keyCode) const
{
    // The range check must stay first, as the bit tests rely on it.
    return IsValidKeyCode(keyCode) && (m_CurrentKeyState.Test(keyCode) || m_ThisFrameKeyDown.Test(keyCode));
}

bool InputManager::GetKeyDown(int keyCode) const
{
    return IsValidKeyCode(keyCode) && m_ThisFrameKeyDown.Test(keyCode);
}

bool InputManager::GetKeyUp(int keyCode) const
{
    return IsValidKeyCode(keyCode) && m_ThisFrameKeyUp.Test(keyCode);
}

void InputManager::SetKeyState(int keyCode, bool down)
{
    if (!IsValidKeyCode(keyCode))
        return;
    // Only a change is recorded, so reporting a held key as down again makes no new press. For a
    // press and release in one frame, the first call sets the down and held bits, the second sets
    // the up bit and clears the held one; GetKey still answers true until NextFrame.
    const bool held = m_CurrentKeyState.Test(keyCode);
    if (down && !held)
        m_ThisFrameKeyDown.Set(keyCode);
    else if (!down && held)
        m_ThisFrameKeyUp.Set(keyCode);
    m_CurrentKeyState.Assign(keyCode, down);
}

bool InputManager::GetAnyKey() const
{
    // The same rule as GetKey: a key tapped within this frame counts although it is no longer
    // held.
    return AnyBitSet(m_CurrentKeyState) || AnyBitSet(m_ThisFrameKeyDown);
}

bool InputManager::GetAnyKeyDown() const
{
    return AnyBitSet(m_ThisFrameKeyDown);
}

bool InputManager::GetButton(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name == name && (GetKey(axis.m_PositiveKey) || GetKey(axis.m_NegativeKey) ||
                                    GetKey(axis.m_AltPositiveKey) || GetKey(axis.m_AltNegativeKey)))
            return true;
    }
    return false;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        // An axis of another type is skipped even if it has keys set, which GetButton does not do.
        if (axis.type == InputAxis::KeyOrMouseButton && axis.m_Name == name &&
            (GetKeyDown(axis.m_PositiveKey) || GetKeyDown(axis.m_NegativeKey) || GetKeyDown(axis.m_AltPositiveKey) ||
             GetKeyDown(axis.m_AltNegativeKey)))
            return true;
    }
    return false;
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.type == InputAxis::KeyOrMouseButton && axis.m_Name == name &&
            (GetKeyUp(axis.m_PositiveKey) || GetKeyUp(axis.m_NegativeKey) || GetKeyUp(axis.m_AltPositiveKey) ||
             GetKeyUp(axis.m_AltNegativeKey)))
            return true;
    }
    return false;
}

float InputManager::GetAxis(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // Magnitudes are compared but the signed value is returned: of 0.4, -0.7 and 0.7 the
        // result is -0.7, since the later 0.7 is not strictly larger.
        if (axis.m_Name == name && std::fabs(axis.m_Value) > std::fabs(result))
            result = axis.m_Value;
    }
    return result;
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name != name)
            continue;
        // The raw value of a mouse, window or joystick axis is the input before sensitivity and
        // dead zone, so those axes give their processed value here.
        const float value = axis.type == InputAxis::KeyOrMouseButton ? axis.m_RawValue : axis.m_Value;
        if (std::fabs(value) > std::fabs(result))
            result = value;
    }
    return result;
}

void InputManager::ProcessInput()
{
    // The time manager must have been updated for this frame already. One delta time is read for
    // all axes, so they advance by the same step.
    const float deltaTime = GetTimeManager().GetDeltaTime();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::NextFrame()
{
    // It must run after ProcessInput and the frame's queries. The held keys, joystick positions,
    // mouse position and composition string are kept, so a key that stays down still reads as held
    // in the next frame.
    ClearBits(m_ThisFrameKeyDown);
    ClearBits(m_ThisFrameKeyUp);
    m_MouseDelta = Vector3f::zero;
    m_WindowDelta = Vector2f::zero;
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.m_Value = 0.0f;
        axis.m_RawValue = 0.0f;
    }
    // With its held bit cleared, a key that is reported down again counts as a new press, and a
    // release reported after the reset leaves no up bit.
    ClearBits(m_CurrentKeyState);
    ClearBits(m_ThisFrameKeyDown);
    ClearBits(m_ThisFrameKeyUp);
    // All zero bytes are 0.0f, so this clears every axis of every joystick at once.
    std::memset(m_JoystickPos, 0, sizeof(m_JoystickPos));
    m_MouseDelta = Vector3f::zero;
    m_WindowDelta = Vector2f::zero;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    // Both indices can come straight from a serialized axis, so they are checked here before the
    // array is read.
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPos[joystick][axis];
}

void InputManager::SetJoystickPosition(int joystick, int axis, float position)
{
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPos[joystick][axis] = position;
}

InputManager& GetInputManager()
{
    // The cast is unchecked, so the slot must hold an InputManager and nothing else.
    return *static_cast<InputManager*>(GetManagerFromContext(ManagerContext::kInputManager));
}
