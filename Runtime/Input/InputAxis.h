// InputAxis: one configured input axis ("Horizontal", "Fire1"): which keys, mouse, window or
// joystick component drive it, and how its value follows them from frame to frame.
// Main thread only.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"

#include <string>

class InputManager;

// Final: it has a virtual Update but no virtual destructor, so nothing may derive from it.
class InputAxis final
{
public:
    enum Type
    {
        KeyOrMouseButton = 0,
        MouseMovement = 1,
        JoystickAxis = 2,
        WindowMovement = 3,
    };

    // Serialized, in transfer order, under these names; the four keys as "negativeButton",
    // "positiveButton", "altNegativeButton", "altPositiveButton" (key names, "" for none).
    std::string m_Name; // several axes may share a name
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int m_NegativeKey; // key codes; 0 none
    int m_PositiveKey;
    int m_AltNegativeKey;
    int m_AltPositiveKey;
    float gravity;     // units per second back to 0 (key axes)
    float dead;        // dead zone (joystick axes)
    float sensitivity; // units per second (key axes), else a scale factor
    bool snap;         // a key axis jumps to 0 when the opposite direction is pressed
    bool invert;       // value and raw value are negated
    int type;          // Type
    int axis;          // mouse: 0 x, 1 y, else wheel; window: 0 x, else y; joystick: axis 0 to 19
    int joyNum;        // joystick 0 to 9
    // Serialized as an "InputAxis" node. The files hold key names, memory holds key codes: the
    // binary visitors convert between them, and a name that is no key reads as 0 with a warning.
    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Run-time state.
    float m_Value;
    float m_RawValue;

    InputAxis();
    explicit InputAxis(const std::string& name);

    // Recomputes the value and the raw value from the input state; deltaTime is the frame's.
    virtual void Update(const InputManager& input, float deltaTime);

    float GetValue() const { return m_Value; }
    float GetRawValue() const { return m_RawValue; }
};

// An axis takes at least 56 bytes in a file (seven string counts, three floats, two flags with
// their padding, three ints), so a damaged axis count cannot make the reader allocate far more
// memory than the object's bytes.
template <> struct MinimumSerializedSizeOf<InputAxis>
{
    static constexpr int value = 56;
};
