// The internal call of OrvikEngine.OrvikLogWriter: the managed console's text, printed to the
// engine console as it is ("%s": a "%" in the text stays a "%"). Any thread.
#include "Runtime/Export/OrvikLogWriterBindings.h"

#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/LogAssert.h"

static void OrvikEngine_OrvikLogWriter_WriteStringToOrvikLog(MonoString* text)
{
    if (text == nullptr)
        return;
    ConsolePrintf("%s", ManagedStringToString(text).c_str());
}

static const InternalCallEntry kOrvikLogWriterBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, OrvikLogWriter, WriteStringToOrvikLog),
};

const InternalCallTable kOrvikLogWriterBindings = ORVIK_INTERNAL_CALL_TABLE(kOrvikLogWriterBindingsEntries);
