// The internal calls of OrvikEngine.Random, sorted by method name: every call draws from the one
// scripting generator, so a script that seeds it gets the same sequence in every run. Main thread
// (script code).
#include "Runtime/Export/RandomBindings.h"

#include "Runtime/Math/Rand.h"

static void OrvikEngine_Random_GetRandomUnitCircle(Vector2f* output)
{
    *output = RandomPointInsideUnitCircle(GetScriptingRand());
}

static float OrvikEngine_Random_Range(float min, float max)
{
    return RangedRandomFloat(GetScriptingRand(), min, max);
}

static int OrvikEngine_Random_RandomRangeInt(int min, int max)
{
    return RangedRandomInt(GetScriptingRand(), min, max);
}

static Vector3f OrvikEngine_Random_get_insideUnitSphere()
{
    return RandomPointInsideUnitSphere(GetScriptingRand());
}

static Vector3f OrvikEngine_Random_get_onUnitSphere()
{
    return RandomUnitVector(GetScriptingRand());
}

static Quaternionf OrvikEngine_Random_get_rotation()
{
    return RandomQuaternion(GetScriptingRand());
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

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, GetRandomUnitCircle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, Range),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, RandomRangeInt),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_insideUnitSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_onUnitSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_rotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_seed),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, get_value),
    ORVIK_INTERNAL_CALL(OrvikEngine, Random, set_seed),
};

const InternalCallTable kRandomBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
