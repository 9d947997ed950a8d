// The internal calls of OrvikEngine.Mathf, sorted by method name: power-of-two rounding and
// the rescaled Perlin noise. Pure functions; main thread (script code).
#include "Runtime/Export/MathfBindings.h"

#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/PowerOfTwo.h"

#include <mono/utils/mono-publib.h>

static int OrvikEngine_Mathf_ClosestPowerOfTwo(int value)
{
    return ClosestPowerOfTwo(value);
}

static mono_bool OrvikEngine_Mathf_IsPowerOfTwo(int value)
{
    return IsPowerOfTwo(value);
}

static int OrvikEngine_Mathf_NextPowerOfTwo(int value)
{
    return NextPowerOfTwo(value);
}

static float OrvikEngine_Mathf_PerlinNoise(float x, float y)
{
    return PerlinNoiseForScripts(x, y);
}

static const InternalCallEntry kMathfBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Mathf, ClosestPowerOfTwo),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mathf, IsPowerOfTwo),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mathf, NextPowerOfTwo),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mathf, PerlinNoise),
};

const InternalCallTable kMathfBindings = ORVIK_INTERNAL_CALL_TABLE(kMathfBindingsEntries);
