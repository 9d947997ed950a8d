// The internal calls of OrvikEngine.Event, sorted by method name: copying the inline input record
// and the command name's C string. Main thread (script code).
#include "Runtime/Export/EventBindings.h"

#include "Runtime/Export/GUIBindingSupport.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <cstring>
#include <string>

static char* OrvikEngine_Event_ConvertStringToCString(char* previous, MonoString* text)
{
    delete[] previous;
    // A null text only releases: there is nothing to hold.
    if (!text)
        return nullptr;
    const std::string utf8 = ManagedStringToString(text);
    char* copy = new char[utf8.size() + 1];
    std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return copy;
}

static MonoString* OrvikEngine_Event_ConvertCStringToString(const char* text)
{
    return CreateManagedString(text ? text : "");
}

static void OrvikEngine_Event_CopyInternal(MonoObject* from, MonoObject* to)
{
    InputEvent* source = GetInputEventOf(from);
    InputEvent* target = GetInputEventOf(to);
    if (!source || !target)
    {
        RaiseNullException();
        return;
    }
    *target = *source;
}

static const InternalCallEntry kEventBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Event, ConvertCStringToString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Event, ConvertStringToCString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Event, CopyInternal),
};

const InternalCallTable kEventBindings = ORVIK_INTERNAL_CALL_TABLE(kEventBindingsEntries);
