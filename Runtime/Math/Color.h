// The engine's colours: ColorRGBAf (four floats, usually 0 to 1) and ColorRGBA32 (four bytes).
// Both serialize under the type name "ColorRGBA". Plain value types, cross to managed code;
// any thread.
#pragma once

#include <stdint.h>
#include <type_traits>

struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() = default; // uninitialised
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }
};

static_assert(sizeof(ColorRGBAf) == 16 && std::is_standard_layout<ColorRGBAf>::value &&
                  std::is_trivially_copyable<ColorRGBAf>::value,
              "ColorRGBAf crosses to managed code as four floats");

struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() = default; // uninitialised
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};

static_assert(sizeof(ColorRGBA32) == 4 && std::is_standard_layout<ColorRGBA32>::value &&
                  std::is_trivially_copyable<ColorRGBA32>::value,
              "ColorRGBA32 is four bytes, serialized as one 32-bit value");
