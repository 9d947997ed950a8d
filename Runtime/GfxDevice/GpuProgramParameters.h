// GpuProgramParameters: what a linked GPU program reads (vectors, matrices, textures, texture
// scale-offset vectors), recorded once at link time so that applying walks flat lists.
//
// Threads: main thread only.
#pragma once

#include <vector>

struct BuiltinMatrixBindings;

class GpuProgramParameters
{
public:
    struct VectorParameter
    {
        int m_Index; // the uniform location on GLSL
        int m_PropertyID;
        int m_Dim;
    };
    struct MatrixParameter
    {
        int m_Index;
        int m_PropertyID;
        int m_RowCount;
        int m_ColCount;
    };
    struct TextureParameter
    {
        int m_Index;
        int m_PropertyID;
        int m_Dim;
    };
    struct ScaleOffsetParameter
    {
        int m_Index;
        int m_TexturePropertyID;
    };

    GpuProgramParameters();

    // A dimension-4 vector named <texture>_ST also records a scale-offset of that texture.
    void AddVectorParam(int index, int dimension, const char* name);
    // Built-in GLSL matrices go to the binding table (when one is given), others to the list.
    void AddMatrixParam(int index, const char* name, int rows, int columns);
    void AddTextureParam(int index, const char* name, int dimension);
    // Adds this program's scale-offsets to the device's table under programKey (at most 8 in all).
    void RegisterTextureScaleOffsets(int programKey) const;

    const std::vector<VectorParameter>& GetVectorParams() const { return m_VectorParams; }
    const std::vector<MatrixParameter>& GetMatrixParams() const { return m_MatrixParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<ScaleOffsetParameter>& GetScaleOffsetParams() const { return m_ScaleOffsetParams; }
    int GetValuesSize() const { return m_ValuesSize; }
    // The table that receives built-in matrix locations (the owner's), or null.
    void SetBuiltinMatrixBindings(BuiltinMatrixBindings* bindings) { m_BuiltinMatrices = bindings; }

private:
    std::vector<VectorParameter> m_VectorParams;
    std::vector<MatrixParameter> m_MatrixParams;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<ScaleOffsetParameter> m_ScaleOffsetParams;
    BuiltinMatrixBindings* m_BuiltinMatrices;
    int m_ValuesSize;
};
