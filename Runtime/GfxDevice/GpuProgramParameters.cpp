// GpuProgramParameters: recording a program's parameters.
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <cstring>
#include <string>

// Sorts the parameters of a linked program into flat lists and keeps a running size of their
// values: 16 per vector whatever its dimension, 64 per listed matrix, 96 per texture, so one of
// each gives 176. Built-in matrices go to the owner's table, which has to be set before they are
// added.
GpuProgramParameters::GpuProgramParameters() : m_BuiltinMatrices(nullptr), m_ValuesSize(0) {}

void GpuProgramParameters::AddVectorParam(int index, int dimension, const char* name)
{
    m_VectorParams.push_back(VectorParameter{index, ShaderPropertyName(name).index, dimension});
    m_ValuesSize += 16;
    const size_t length = std::strlen(name);
    // "_MainTex_ST" has 11 characters, so the first 8, "_MainTex", name the texture; a bare "_ST"
    // is too short to count.
    if (dimension == 4 && length > 3 && std::strcmp(name + length - 3, "_ST") == 0)
    {
        const std::string texture(name, length - 3);
        m_ScaleOffsetParams.push_back(ScaleOffsetParameter{index, ShaderPropertyName(texture.c_str()).index});
    }
}

void GpuProgramParameters::AddMatrixParam(int index, const char* name, int rows, int columns)
{
    const int builtin = FindBuiltinGLSLMatrix(name);
    if (builtin >= 0)
    {
        // Without a table the built-in matrix is dropped: it enters no list and adds no size.
        if (m_BuiltinMatrices)
            m_BuiltinMatrices->m_Matrices[builtin].m_Location = static_cast<int16_t>(index);
        return;
    }
    m_MatrixParams.push_back(MatrixParameter{index, ShaderPropertyName(name).index, rows, columns});
    m_ValuesSize += 64;
}

void GpuProgramParameters::AddTextureParam(int index, const char* name, int dimension)
{
    m_TextureParams.push_back(TextureParameter{index, ShaderPropertyName(name).index, dimension});
    m_ValuesSize += 96;
}

void GpuProgramParameters::RegisterTextureScaleOffsets(int programKey) const
{
    GfxDevice& device = GetGfxDevice();
    for (const ScaleOffsetParameter& param : m_ScaleOffsetParams)
        device.AddTextureScaleOffset(programKey, param.m_Index, param.m_TexturePropertyID);
}
