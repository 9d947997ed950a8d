// InputAxis. Main thread only.
#include "Runtime/Input/InputAxis.h"

#include "Runtime/Input/InputManager.h"

InputAxis::InputAxis() : InputAxis(std::string()) {}

InputAxis::InputAxis(const std::string& name)
    : m_Name(name), m_NegativeKey(0), m_PositiveKey(0), m_AltNegativeKey(0), m_AltPositiveKey(0), gravity(0.0f),
      dead(0.001f), sensitivity(0.1f), snap(false), invert(false), type(KeyOrMouseButton), axis(0), joyNum(0),
      m_Value(0.0f), m_RawValue(0.0f)
{
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The value was stored inverted by the previous update.
    if (invert)
        m_Value = -m_Value;

    switch (type)
    {
    case KeyOrMouseButton:
    {
        const bool positive = input.GetKey(m_PositiveKey) || input.GetKey(m_AltPositiveKey);
        const bool negative = input.GetKey(m_NegativeKey) || input.GetKey(m_AltNegativeKey);
        if (positive == negative)
        {
            m_RawValue = 0.0f;
            // Both held: the value freezes. Neither: it falls back toward 0 without crossing it.
            if (!positive && gravity != 0.0f)
            {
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
                m_Value += sensitivity * deltaTime;
                if (m_Value < 0.0f)
                    m_Value += gravity * deltaTime; // returning from the other side goes faster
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
        const Vector3f& delta = input.GetMouseDelta();
        m_RawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.z;
        m_Value = m_RawValue * sensitivity;
        break;
    }
    case JoystickAxis:
    {
        m_RawValue = input.GetJoystickPosition(joyNum, axis);
        float v = m_RawValue * sensitivity;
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
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}
