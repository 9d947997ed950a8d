// The internal calls of OrvikEngine.iPhoneKeyboard, and the record its constructor hands over.
// Registered at runtime start-up through the list in Runtime/Export/BindingTables.cpp.
// Main thread, except Destroy, which the finalizer thread calls too.
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

#include <cstddef>
#include <cstdint>

typedef struct _MonoString MonoString;

extern const InternalCallTable kiPhoneKeyboardBindings;

// The managed iPhoneKeyboard_InternalConstructorHelperArguments, passed by reference: the two
// string references, then the keyboard type and the four flags (0 or 1).
struct iPhoneKeyboard_InternalConstructorHelperArguments
{
    MonoString* m_Text;
    MonoString* m_Placeholder;
    uint32_t m_KeyboardType;
    uint32_t m_Autocorrection;
    uint32_t m_Multiline;
    uint32_t m_Secure;
    uint32_t m_Alert;
};
static_assert(sizeof(iPhoneKeyboard_InternalConstructorHelperArguments) == 40 &&
                  offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_KeyboardType) == 16,
              "the keyboard constructor record has the managed struct's 64-bit layout");

// Keyboard records that finalized keyboard objects gave up, freed here on the main thread (each
// keyboard call does it too).
void DrainKeyboardRecordReleases();
