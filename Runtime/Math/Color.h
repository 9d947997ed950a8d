// The engine's colours: ColorRGBAf (four floats, usually 0 to 1) and ColorRGBA32 (four bytes).
// Both serialize under the type name "ColorRGBA". Plain value types, cross to managed code;
// any thread.
#pragma once

#include "Runtime/Utilities/TransferMetaFlags.h"

#include <stdint.h>
#include <type_traits>

struct ColorRGBAf
{
    float r, g, b, a;

    // Serialized as a "ColorRGBA" node of its fields.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }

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

    // Serialized as a "ColorRGBA" node holding the four bytes as one 32-bit value "rgba"
    // (r in the lowest byte). The node is version 2, which tells it from the float colour's, and
    // carries kMetaFlagInlineValue.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.AddMetaFlag(kMetaFlagInlineValue);
        uint32_t rgba = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
                        static_cast<uint32_t>(a) << 24;
        transfer.Transfer(rgba, "rgba");
        if (TransferFunction::IsReading())
        {
            r = static_cast<uint8_t>(rgba);
            g = static_cast<uint8_t>(rgba >> 8);
            b = static_cast<uint8_t>(rgba >> 16);
            a = static_cast<uint8_t>(rgba >> 24);
        }
    }

    ColorRGBA32() = default; // uninitialised
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};

static_assert(sizeof(ColorRGBA32) == 4 && std::is_standard_layout<ColorRGBA32>::value &&
                  std::is_trivially_copyable<ColorRGBA32>::value,
              "ColorRGBA32 is four bytes, serialized as one 32-bit value");

// Per channel first + (second − first) × weight / 255 in integers: weight 0 gives first, 255
// gives second.
inline ColorRGBA32 LerpColorRGBA32(const ColorRGBA32& first, const ColorRGBA32& second, unsigned weight)
{
    const int w = static_cast<int>(weight);
    auto lerp = [w](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * w / 255); };
    return ColorRGBA32(lerp(first.r, second.r), lerp(first.g, second.g), lerp(first.b, second.b),
                       lerp(first.a, second.a));
}
