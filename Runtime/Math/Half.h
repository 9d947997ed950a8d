// Half: the engine's 16-bit float (IEEE 754 binary16: sign bit 15, exponent bits 10-14 with
// bias 15, mantissa bits 0-9) and its conversions to and from float. Both go through tables
// that a static initialiser fills before any other engine code runs; after that they are
// only read, so any thread may convert.
#pragma once

#include <stdint.h>
#include <string.h>

typedef uint16_t Half;

namespace HalfTables
{
// Indexed by the half's bits: the float of equal value (exact, NaN payloads kept).
extern float s_HalfToFloat[65536];
// Indexed by a float's top nine bits (sign and exponent byte): for exponent bytes 113 to 141,
// whose floats round to normal halves of exponent 1 to 29, the half's sign and exponent;
// 0 elsewhere.
extern uint16_t s_FloatToHalfBase[512];
} // namespace HalfTables

inline float HalfToFloat(Half h)
{
    return HalfTables::s_HalfToFloat[h];
}

// The conversion for the floats the base table does not cover: half exponent 30, overflow
// to infinity, subnormals, underflow to zero, infinities and NaNs.
Half FloatToHalfGeneral(float f);

// The nearest half; ties round away from zero (half a unit of the last kept bit is added,
// then the rest is cut off). Zero of either sign gives 0x0000.
inline Half FloatToHalf(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    if ((bits & 0x7fffffffu) == 0)
        return 0;
    uint16_t base = HalfTables::s_FloatToHalfBase[bits >> 23];
    if (base != 0)
    {
        // A carry out of the mantissa moves into the exponent, which is the right rounding.
        return (Half)(base + (((bits & 0x007fffffu) + 0x1000u) >> 13));
    }
    return FloatToHalfGeneral(f);
}
