// The float-to-half table, the general float-to-half conversion and subnormal halves. The
// table is filled by a static initialiser that runs before other constructors; any thread may
// convert afterwards.
#include "Runtime/Math/Half.h"

namespace HalfTables
{
uint16_t s_FloatToHalfBase[512];
} // namespace HalfTables

static bool s_HalfTablesBuilt = false;

float SubnormalHalfToFloat(Half h)
{
    uint32_t sign = (uint32_t)(h & 0x8000u) << 16;
    uint32_t mantissa = h & 0x3ffu;
    // Subnormal half: shift the mantissa up until its leading bit reaches the implicit
    // position (bit 10), counting the shifts down from 0.
    int count = 0;
    while ((mantissa & 0x400u) == 0)
    {
        mantissa <<= 1;
        --count;
    }
    mantissa &= ~0x400u;
    const uint32_t bits = sign | ((uint32_t)(count + 1 + 112) << 23) | (mantissa << 13);
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

static void BuildHalfTables()
{
    if (s_HalfTablesBuilt)
        return;
    for (uint32_t i = 0; i < 512; ++i)
    {
        uint32_t exponentByte = i & 0xffu;
        uint16_t base = 0;
        if (exponentByte >= 113 && exponentByte <= 141)
            base = (uint16_t)(((exponentByte - 112) << 10) | ((i & 0x100u) ? 0x8000u : 0u));
        HalfTables::s_FloatToHalfBase[i] = base;
    }
    s_HalfTablesBuilt = true;
}

namespace
{
struct HalfTableBuilder
{
    HalfTableBuilder() { BuildHalfTables(); }
};
// Priority 101 runs before the default-priority constructors of every other file, so static
// objects elsewhere may already convert.
__attribute__((init_priority(101))) HalfTableBuilder s_HalfTableBuilder;
} // namespace

Half FloatToHalfGeneral(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    uint32_t sign = (bits >> 16) & 0x8000u;
    int exponentByte = (int)((bits >> 23) & 0xffu);
    int exponent = exponentByte - 112; // the half's biased exponent
    uint32_t mantissa = bits & 0x007fffffu;

    if (exponent <= 0)
    {
        // Below the smallest normal half: a subnormal, or zero (without sign) when even the
        // rounding cannot reach the smallest subnormal.
        if (exponent < -10)
            return 0;
        mantissa = (mantissa | 0x00800000u) >> (1 - exponent);
        if (mantissa & 0x1000u)
            mantissa += 0x2000u;
        return (Half)(sign | (mantissa >> 13));
    }

    if (exponentByte == 255)
    {
        if (mantissa == 0)
            return (Half)(sign | 0x7c00u);
        // A NaN stays a NaN: when its payload lies only in the 13 bits cut off, set the
        // quiet bit instead of letting it turn into infinity.
        uint32_t payload = mantissa >> 13;
        return (Half)(sign | 0x7c00u | (payload != 0 ? payload : 0x200u));
    }

    if (mantissa & 0x1000u)
    {
        mantissa += 0x2000u;
        if (mantissa & 0x00800000u)
        {
            mantissa = 0;
            exponent += 1;
        }
    }
    if (exponent > 30)
        return (Half)(sign | 0x7c00u);
    return (Half)(sign | ((uint32_t)exponent << 10) | (mantissa >> 13));
}
