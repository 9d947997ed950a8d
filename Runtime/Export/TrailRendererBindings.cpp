// The internal calls of OrvikEngine.TrailRenderer, sorted by method name. Main thread (script
// code). A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/TrailRendererBindings.h"

#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"

// Lets scripts read and change four settings of a trail. Each property line supplies a getter and
// a setter from one read and one write expression, and the table below makes the eight functions
// reachable by name, so a new property also needs two entries there. The flag crosses as a
// mono_bool, and comparing it with 0 makes any nonzero value count as true; the floats pass
// through without a range check here.
ORVIK_BOUND_PROPERTY(TrailRenderer, autodestruct, mono_bool, object->GetAutodestruct(),
                     object->SetAutodestruct(value != 0))
ORVIK_BOUND_PROPERTY(TrailRenderer, endWidth, float, object->GetEndWidth(), object->SetEndWidth(value))
ORVIK_BOUND_PROPERTY(TrailRenderer, startWidth, float, object->GetStartWidth(), object->SetStartWidth(value))
ORVIK_BOUND_PROPERTY(TrailRenderer, time, float, object->GetTime(), object->SetTime(value))

static const InternalCallEntry kTrailRendererBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, get_autodestruct),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, get_endWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, get_startWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, get_time),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, set_autodestruct),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, set_endWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, set_startWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, TrailRenderer, set_time),
};

const InternalCallTable kTrailRendererBindings = ORVIK_INTERNAL_CALL_TABLE(kTrailRendererBindingsEntries);
