// InputEvent. Main thread only.
#include "Runtime/Input/InputEvent.h"

#include <cstring>

namespace
{
char* CopyCommandName(const char* name)
{
    // A null name stays null and differs from an empty one, which gets an array holding just the
    // terminator.
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}
} // namespace

InputEvent::InputEvent()
    : m_Type(kIgnore), m_MousePosition(Vector2f::zero), m_Delta(Vector2f::zero), m_Button(0), m_Modifiers(0),
      m_Pressure(0.0f), m_ClickCount(0), m_Character(0), m_KeyCode(0), m_CommandName(nullptr)
{
}

// The name is duplicated, not shared, because both destructors will delete their own pointer.
InputEvent::InputEvent(const InputEvent& other)
    : m_Type(other.m_Type), m_MousePosition(other.m_MousePosition), m_Delta(other.m_Delta), m_Button(other.m_Button),
      m_Modifiers(other.m_Modifiers), m_Pressure(other.m_Pressure), m_ClickCount(other.m_ClickCount),
      m_Character(other.m_Character), m_KeyCode(other.m_KeyCode), m_CommandName(CopyCommandName(other.m_CommandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // The old name is deleted before the source's name is read. For an event assigned to itself
    // these are the same array, so it must return here.
    if (this == &other)
        return *this;
    m_Type = other.m_Type;
    m_MousePosition = other.m_MousePosition;
    m_Delta = other.m_Delta;
    m_Button = other.m_Button;
    m_Modifiers = other.m_Modifiers;
    m_Pressure = other.m_Pressure;
    m_ClickCount = other.m_ClickCount;
    m_Character = other.m_Character;
    m_KeyCode = other.m_KeyCode;
    delete[] m_CommandName;
    m_CommandName = CopyCommandName(other.m_CommandName);
    return *this;
}

InputEvent::~InputEvent()
{
    // Code that sets m_CommandName directly must use new char[], to match this delete[]. Null is
    // fine here.
    delete[] m_CommandName;
}
