// Power-of-two rounding on 32-bit ints, for texture sizes and the script API. The arithmetic
// is unsigned and wraps: values above 2^30 round to -2147483648. Pure functions; any thread.
#pragma once

#include <stdint.h>

// The smallest power of two >= value for 1 <= value <= 2^30; 0 for 0 and every negative value
// except -2147483648.
inline int NextPowerOfTwo(int value)
{
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int>(v + 1u);
}

// The nearer of NextPowerOfTwo(value) and half of it, compared as unsigned; ties go up.
inline int ClosestPowerOfTwo(int value)
{
    uint32_t next = static_cast<uint32_t>(NextPowerOfTwo(value));
    uint32_t lower = next >> 1;
    uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int>(v - lower < next - v ? lower : next);
}

// True for the powers of two, for 0 and for -2147483648.
inline bool IsPowerOfTwo(int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    return (v & (v - 1u)) == 0;
}
