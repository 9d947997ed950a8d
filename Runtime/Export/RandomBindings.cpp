// The internal calls of OrvikEngine.Random, sorted by method name: every call draws from the one
// scripting generator, so a script that seeds it gets the same sequence in every run. Main thread
// (script code).
#include "Runtime/Export/RandomBindings.h"

#include "Runtime/Math/Rand.h"

static void OrvikEngine_Random_GetRandomUnitCircle(Vector2f* output)
{
    *output = RandomPointInsideUnitCircle(GetScriptingRand());
}

// Small struct results go out through a pointer: by value they come back in registers, which
// the runtime's reflection invoke mishandles.
static void OrvikEngine_Random_INTERNAL_get_insideUnitSphere(Vector3f* value)
{
    *value = RandomPointInsideUnitSphere(GetScriptingRand());
}

static void OrvikEngine_Random_INTERNAL_get_onUnitSphere(Vector3f* value)
{
    *value = RandomUnitVector(GetScriptingRand());
}

static void OrvikEngine_Random_INTERNAL_get_rotation(Quaternionf* value)
{
    *value = RandomQuaternion(GetScriptingRand());
}

static float OrvikEngine_Random_Range(float min, float max)
{
    return RangedRandomFloat(GetScriptingRand(), min, max);
}

static int OrvikEngine_Random_RandomRangeInt(int min, int max)
{
    return RangedRandomInt(GetScriptingRand(), min, max);
}

static int OrvikEngine_Random_get_seed()
{
    return static_cast<int>(GetScriptingRand().GetSeed());
}

static float OrvikEngine_Random_get_value()
{
    return GetScriptingRand().GetFloat();
}

static void OrvikEngine_Random_set_seed(int seed)
{
    GetScriptingRand().SetSeed(static_cast<uint32_t>(seed));
}

static const InternalCallEntry kRandomBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, GetRandomUnitCircle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, INTERNAL_get_insideUnitSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, INTERNAL_get_onUnitSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, INTERNAL_get_rotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, Range),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, RandomRangeInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_seed),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_value),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, set_seed),
};

const InternalCallTable kRandomBindings = ORVIK_INTERNAL_CALL_TABLE(kRandomBindingsEntries);
