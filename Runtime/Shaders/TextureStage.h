// ShaderLang::TextureStage: one texture stage of a fixed-function pass: the texture property it
// samples (with an optional matrix property), the combiner words for colour and alpha and the
// constant colour. The device resolves the stage's texture environment from the sheet it draws
// with each time the stage is applied, so a material's later texture changes are seen.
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

#include "Runtime/Shaders/PropertyValues.h"

#include <cstdint>

namespace ShaderLang
{
class PropertySheet;
class TexEnv;

// The texture a stage binds: a texture property and an optional matrix property.
struct TexEnvProperty
{
    int32_t m_TextureName = -1;
    int32_t m_MatrixName = -1; // -1: the TexEnv's own matrix

    // The TexEnv the stage samples (any dimension); a named matrix property is set on it. Never
    // null.
    TexEnv* GetTexEnv(const PropertySheet* sheet) const;
};

struct TextureStage
{
    TexEnvProperty m_Texture;
    uint32_t m_ColorCombiner = 0x01010000u; // texture, replace, scale 1
    uint32_t m_AlphaCombiner = 0x01050004u; // texture alpha, replace, scale 1
    VectorProperty m_ConstantColor;         // read when m_HasConstantColor
    bool m_HasConstantColor = false;

    TextureStage() { m_ConstantColor.SetValue(0, 0, 0, 0); }
};

// Combiner word fields.
inline uint32_t CombinerWord(int scale, int source0, int operand0, int combine, int source1, int operand1)
{
    return (static_cast<uint32_t>(scale) << 24) | (static_cast<uint32_t>(operand0) << 18) |
           (static_cast<uint32_t>(source0) << 16) | (static_cast<uint32_t>(combine) << 8) |
           (static_cast<uint32_t>(operand1) << 2) | static_cast<uint32_t>(source1);
}
} // namespace ShaderLang
