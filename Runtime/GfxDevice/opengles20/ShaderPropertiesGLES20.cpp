// ShaderPropertiesGLES20: property reads for programs.
#include "Runtime/GfxDevice/opengles20/ShaderPropertiesGLES20.h"

#include "Runtime/GfxDevice/GfxDevice.h"

#include <cstring>

void ReadShaderVectorProperty(const ShaderLang::PropertySheet* properties, int propertyID, float value[4])
{
    const BuiltinShaderParams& builtins = GetGfxDevice().GetBuiltinParams();
    if (propertyID != -1 && (propertyID & kShaderPropBuiltinMask) == kShaderPropBuiltinVector)
    {
        std::memcpy(value, builtins.GetVector(propertyID & kShaderPropIndexMask), sizeof(float) * 4);
        return;
    }
    value[0] = value[1] = value[2] = value[3] = 0.0f;
}

void ReadShaderMatrixProperty(const ShaderLang::PropertySheet* properties, int propertyID, Matrix4x4f& matrix)
{
    const BuiltinShaderParams& builtins = GetGfxDevice().GetBuiltinParams();
    if (propertyID != -1 && (propertyID & kShaderPropBuiltinMask) == kShaderPropBuiltinMatrix)
    {
        matrix = builtins.GetMatrix(propertyID & kShaderPropIndexMask);
        return;
    }
    std::memset(&matrix, 0, sizeof(matrix));
}

void ApplyShaderTextureProperty(const ShaderLang::PropertySheet* properties, int propertyID, int dimension, int unit)
{
}
