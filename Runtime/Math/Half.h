// Half: the engine's 16-bit float (IEEE 754 binary16: sign bit 15, exponent bits 10-14 with
// bias 15, mantissa bits 0-9) and its conversions to and from float. Float to half goes through
// a small table that a static initialiser fills before any other engine code runs; after that it
// is only read, so any thread may convert.
#pragma once

#include <stdint.h>
#include <string.h>

typedef uint16_t Half;

namespace HalfTables
{
// Indexed by a float's top nine bits (sign and exponent byte): for exponent bytes 113 to 141,
// whose floats round to normal halves of exponent 1 to 29, the half's sign and exponent;
// 0 elsewhere.
extern uint16_t s_FloatToHalfBase[512];
} // namespace HalfTables

// The float of a subnormal half.
float SubnormalHalfToFloat(Half h);

// The float of equal value (exact, NaN payloads kept).
inline float HalfToFloat(Half h)
{
    const uint32_t sign = (uint32_t)(h & 0x8000u) << 16;
    const uint32_t exponent = (h >> 10) & 0x1fu;
    const uint32_t mantissa = h & 0x3ffu;
    uint32_t bits;
    if (exponent == 31)
        bits = sign | 0x7f800000u | (mantissa << 13); // infinity, or NaN with the payload
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign; // zero of either sign
    else
        return SubnormalHalfToFloat(h);
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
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
