// InputAxis. Main thread only.
#include "Runtime/Input/InputAxis.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace
{
// A flag stored as one byte; any byte other than 0 reads as set, so a damaged file cannot leave
// a bool holding another value.
template <class TransferFunction> void TransferFlag(TransferFunction& transfer, bool& value, const char* name)
{
    // The type tree visitor is handed the bool itself, so the field is described by its declared
    // type; the other visitors go through the byte.
    if constexpr (TransferFunction::IsTypeTree())
        transfer.Transfer(value, name);
    else
    {
        // The byte starts from the current flag, so a writer stores exactly 0 or 1.
        uint8_t byte = value ? 1 : 0;
        transfer.Transfer(byte, name);
        if constexpr (TransferFunction::IsReading())
            value = byte != 0;
    }
}

// A key code stored as its name ("" for a code without one).
template <class TransferFunction>
void TransferKey(TransferFunction& transfer, const std::string& axisName, int& keyCode, const char* name,
                 TransferMetaFlags metaFlags = kNoTransferFlags)
{
    std::string keyName;
    // Only a writer looks up the name; a reader fills the string itself, and the other visitors
    // pass it on empty.
    if constexpr (TransferFunction::IsWriting())
        keyName = KeyCodeToName(keyCode);
    transfer.Transfer(keyName, name, metaFlags);
    // Only a reader may change the key code. A pass that describes or remaps the object must leave
    // the key as it is.
    if constexpr (TransferFunction::IsReading())
    {
        keyCode = KeyNameToKeyCode(keyName);
        // An empty name is how a missing key is stored, so it gives no warning.
        if (keyCode == 0 && !keyName.empty())
            WarningString(FormatString("Input axis '%s': '%s' is not a key name; %s is left without a key",
                                       axisName.c_str(), keyName.c_str(), name));
    }
}
} // namespace

template <class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer)
{
    // The name goes first because the key warnings below quote it, and a reader fills it only
    // here.
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    // These lines fix the file layout, with negative before positive in both pairs. Swapping two
    // of them would exchange the keys of files already written.
    TransferKey(transfer, m_Name, m_NegativeKey, "negativeButton", kMetaFlagSetting);
    TransferKey(transfer, m_Name, m_PositiveKey, "positiveButton", kMetaFlagSetting);
    TransferKey(transfer, m_Name, m_AltNegativeKey, "altNegativeButton");
    TransferKey(transfer, m_Name, m_AltPositiveKey, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kMetaFlagSetting);
    TransferFlag(transfer, snap, "snap");
    TransferFlag(transfer, invert, "invert");
    // The flags take one byte each, so padding is needed before the ints. The 56-byte minimum in
    // the header counts it: 28 for the string counts, 12 for the floats, 4 for flags and padding,
    // 12 for the ints.
    transfer.Align();
    TransferAsInt(transfer, type, "type", kMetaFlagSetting);
    TransferAsInt(transfer, axis, "axis");
    TransferAsInt(transfer, joyNum, "joyNum");
}
// The body of the template is only in this source file, so every visitor type needs its
// instantiation here; a new one without it fails to link.
template void InputAxis::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
template void InputAxis::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void InputAxis::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void InputAxis::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);

InputAxis::InputAxis() : InputAxis(std::string()) {}

// With gravity 0, a key axis keeps its value after its key is released, until gravity is set.
InputAxis::InputAxis(const std::string& name)
    : m_Name(name), m_NegativeKey(0), m_PositiveKey(0), m_AltNegativeKey(0), m_AltPositiveKey(0), gravity(0.0f),
      dead(0.001f), sensitivity(0.1f), snap(false), invert(false), type(KeyOrMouseButton), axis(0), joyNum(0),
      m_Value(0.0f), m_RawValue(0.0f)
{
}

// A key axis moves on from its last m_Value, while the movement and joystick types compute theirs
// afresh from the input. It must therefore run once per frame, before NextFrame clears the presses
// and deltas it reads.
void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The value was stored inverted by the previous update.
    if (invert)
        m_Value = -m_Value;

    switch (type)
    {
    case KeyOrMouseButton:
    {
        // GetKey is false for code 0, so an unset key never counts as held. It is true for a key
        // pressed and released within this frame, so a short tap still moves the axis.
        const bool positive = input.GetKey(m_PositiveKey) || input.GetKey(m_AltPositiveKey);
        const bool negative = input.GetKey(m_NegativeKey) || input.GetKey(m_AltNegativeKey);
        if (positive == negative)
        {
            m_RawValue = 0.0f;
            // Both held: the value freezes. Neither: it falls back toward 0 without crossing it.
            if (!positive && gravity != 0.0f)
            {
                // With gravity 3 and a frame of 0.1 s the fall is 0.3: a value of 0.5 goes to 0.2,
                // then to 0.
                const float fall = gravity * deltaTime;
                if (m_Value > 0.0f)
                    m_Value = m_Value > fall ? m_Value - fall : 0.0f;
                else if (m_Value < 0.0f)
                    m_Value = m_Value < -fall ? m_Value + fall : 0.0f;
            }
        }
        else if (positive)
        {
            m_RawValue = 1.0f;
            if (snap && m_Value < 0.0f)
            {
                m_Value = 0.0f; // starts moving only next frame
            }
            else
            {
                // With sensitivity and gravity 3 and a frame of 0.1 s, -0.5 first becomes -0.2;
                // that is still negative, so gravity adds 0.3 more and the value ends at 0.1.
                m_Value += sensitivity * deltaTime;
                if (m_Value < 0.0f)
                    m_Value += gravity * deltaTime; // returning from the other side goes faster
                // At a speed of 1000 a frame of 0.02 s adds 20, so the limit makes such an axis
                // reach 1 in a single frame.
                if (m_Value > 1.0f)
                    m_Value = 1.0f;
            }
        }
        else
        {
            m_RawValue = -1.0f;
            if (snap && m_Value > 0.0f)
            {
                m_Value = 0.0f;
            }
            else
            {
                m_Value -= sensitivity * deltaTime;
                if (m_Value > 0.0f)
                    m_Value -= gravity * deltaTime;
                if (m_Value < -1.0f)
                    m_Value = -1.0f;
            }
        }
        break;
    }
    case MouseMovement:
    {
        // The delta is already the movement of one frame, so it is not multiplied by deltaTime.
        // Nothing limits it either: a delta of 25 at sensitivity 0.1 gives 2.5.
        const Vector3f& delta = input.GetMouseDelta();
        m_RawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.z;
        m_Value = m_RawValue * sensitivity;
        break;
    }
    case JoystickAxis:
    {
        m_RawValue = input.GetJoystickPosition(joyNum, axis);
        float v = m_RawValue * sensitivity;
        // Limiting comes before the dead zone step, so full deflection still maps to 1. With dead
        // 0.19, an input of 1 gives 0.81 / 0.81 = 1, 0.595 gives 0.405 / 0.81 = 0.5, and -0.595
        // gives -0.5.
        v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
        // Outside the dead zone the remaining range is stretched back to [-1, 1].
        if (-dead < v && v < dead)
            m_Value = 0.0f;
        else
            m_Value = v > 0.0f ? (v - dead) / (1.0f - dead) : -(-v - dead) / (1.0f - dead);
        break;
    }
    case WindowMovement:
    {
        const Vector2f& delta = input.GetWindowDelta();
        m_RawValue = axis == 0 ? delta.x : delta.y;
        m_Value = m_RawValue * sensitivity;
        break;
    }
    default:
        break;
    }

    if (invert)
    {
        // An inverted key axis stored as -0.3 is turned back to 0.3 at the start, grows to 0.6,
        // and is stored as -0.6. The raw value needs no such undoing, because each of the four
        // types sets it afresh.
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}
