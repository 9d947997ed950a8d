// ShaderLang::TexEnvUnitData: one texture unit's state as a pass resolved it from a texture
// environment (texture, dimension, coordinate generation, matrix, scale and offset, bias), and
// applying it to the device. Resolving writes the flat record so that applying needs no lookups.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

namespace ShaderLang
{
struct TexEnvUnitData
{
    Matrix4x4f m_Matrix;
    float m_ScaleOffset[4]; // scale x, scale y, offset x, offset y
    uint32_t m_TextureID;
    int m_Unit;
    float m_MipBias;
    uint8_t m_DimensionAndTexGen; // dimension in the low nibble, TexGenMode in the high one
    uint8_t m_Flags;              // bit 0: the matrix is identity

    int GetDimension() const { return m_DimensionAndTexGen & 15; }
    int GetTexGen() const { return m_DimensionAndTexGen >> 4; }
    bool IsIdentity() const { return (m_Flags & 1) != 0; }
    void SetDimensionAndTexGen(int dimension, int texGen)
    {
        m_DimensionAndTexGen = static_cast<uint8_t>((dimension & 15) | ((texGen & 15) << 4));
    }
    void SetIdentity(bool identity) { m_Flags = identity ? 1 : 0; }
};

// Binds the texture, sets the unit's coordinate transform (units 0..7 only), records the scale
// and offset for the programs that read texturePropertyID's scale-offset vector, sets the bias.
void ApplyTexEnvToDevice(const TexEnvUnitData& data, int texturePropertyID);
} // namespace ShaderLang
