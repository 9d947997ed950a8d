// The internal calls of OrvikEngine.LayerMask, sorted by method name: the tag manager's layer
// names. Main thread (script code).
#include "Runtime/Export/LayerMaskBindings.h"

#include "Runtime/BaseClasses/LayerMask.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

// "" for a layer outside 0 to 31.
static MonoString* OrvikEngine_LayerMask_LayerToName(int layer)
{
    return CreateManagedStringFromString(LayerMask::LayerToName(layer));
}

static int OrvikEngine_LayerMask_NameToLayer(MonoString* layerName)
{
    return LayerMask::NameToLayer(ManagedStringToString(layerName));
}

static const InternalCallEntry kLayerMaskBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, LayerMask, LayerToName),
    ORVIK_INTERNAL_CALL(OrvikEngine, LayerMask, NameToLayer),
};

const InternalCallTable kLayerMaskBindings = ORVIK_INTERNAL_CALL_TABLE(kLayerMaskBindingsEntries);
