// The internal call of OrvikEngineInternal.Reproduction: a development-build tool that this
// player refuses. Main thread (script code).
#include "Runtime/Export/ReproductionBindings.h"

#include "Runtime/Mono/ScriptingExceptions.h"

static void OrvikEngineInternal_Reproduction_CaptureScreenshot()
{
    return RaiseOrvikException("This method only works with internal development builds.");
}

static const InternalCallEntry kReproductionBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngineInternal, Reproduction, CaptureScreenshot),
};

const InternalCallTable kReproductionBindings = ORVIK_INTERNAL_CALL_TABLE(kReproductionBindingsEntries);
