// What the GUI bindings share: the managed Event's inline input record, and the LP64 layout
// every side of the boundary agrees on. Main thread (script code).
#pragma once

#include "Runtime/Input/InputEvent.h"

#include <cstddef>

typedef struct _MonoObject MonoObject;

// The managed Event holds the input record inline, right after the 16-byte object header.
constexpr size_t kManagedObjectHeaderSize = 16;
static_assert(sizeof(void*) == 8, "the GUI records are laid out for LP64");
static_assert(sizeof(InputEvent) == 48 && offsetof(InputEvent, m_CommandName) == 40,
              "InputEvent is 48 bytes with the command name at 40, as OrvikEngine.Event declares it");
static_assert(offsetof(InputEvent, m_MousePosition) == 4 && offsetof(InputEvent, m_Delta) == 12 &&
                  offsetof(InputEvent, m_Modifiers) == 24 && offsetof(InputEvent, m_Character) == 36,
              "InputEvent fields as OrvikEngine.Event declares them");

// The record inside a managed Event; null for a null event.
inline InputEvent* GetInputEventOf(MonoObject* event)
{
    return event ? reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(event) + kManagedObjectHeaderSize) : nullptr;
}
