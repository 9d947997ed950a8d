// ShaderLang::TextureStage: one texture stage of a fixed-function pass as the pass hands it to
// the device: the texture it samples (already resolved into a unit record), the property IDs it
// was resolved from, and the combiner words for colour and alpha.
//
// Combiner word (the same layout for colour and alpha):
//   bits 0-1 source of argument 1, bits 2-7 its operand;
//   bits 8-15 the combine byte: with bit 15 set a three-source operation of kind bits 13-14
//     (0 interpolation) whose argument 2 has source bits 8-9 and operand bits 10-12; otherwise
//     the combine function (0 replace, 1 modulate, 2 add, 3 add signed, 4 subtract,
//     5 interpolate, 6 dot3 RGB, 7 dot3 RGBA);
//   bits 16-17 source of argument 0, bits 18-23 its operand;
//   bits 24-31 the scale (1, 2 or 4).
// Sources: 0 previous, 1 texture, 2 constant, 3 primary colour. Operands: 0 colour, 1 alpha,
// 2 one minus colour, 3 one minus alpha.
//
// Threads: plain value; main thread in practice.
#pragma once

#include "Runtime/Shaders/TexEnvUnitData.h"

#include <cstdint>

namespace ShaderLang
{
struct TextureStage
{
    TexEnvUnitData m_TexEnv; // the texture, its dimension, texgen, matrix and bias
    int m_TexturePropertyID; // -1 none
    int m_MatrixPropertyID;  // -1 none: the unit record's own matrix
    uint32_t m_ColorCombiner;
    uint32_t m_AlphaCombiner;
    int m_ConstantColorPropertyID; // read when m_UsesConstantColor
    bool m_UsesConstantColor;
};

// Combiner word fields.
inline uint32_t CombinerWord(int scale, int source0, int operand0, int combine, int source1, int operand1)
{
    return (static_cast<uint32_t>(scale) << 24) | (static_cast<uint32_t>(operand0) << 18) |
           (static_cast<uint32_t>(source0) << 16) | (static_cast<uint32_t>(combine) << 8) |
           (static_cast<uint32_t>(operand1) << 2) | static_cast<uint32_t>(source1);
}
} // namespace ShaderLang
