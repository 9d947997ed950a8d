// ShaderPropertiesGLES20: property reads for programs, in the shader system's lookup order.
#include "Runtime/GfxDevice/opengles20/ShaderPropertiesGLES20.h"

#include "Runtime/Shaders/PropertySheet.h"

#include <cstring>

float ReadShaderFloatProperty(const ShaderLang::PropertySheet* properties, int propertyID)
{
    return GetShaderFloatProperty(properties, ShaderPropertyName(propertyID));
}

void ReadShaderVectorProperty(const ShaderLang::PropertySheet* properties, int propertyID, float value[4])
{
    std::memcpy(value, GetShaderVectorProperty(properties, ShaderPropertyName(propertyID)), sizeof(float) * 4);
}

void ReadShaderMatrixProperty(const ShaderLang::PropertySheet* properties, int propertyID, Matrix4x4f& matrix)
{
    matrix = GetShaderMatrixProperty(properties, ShaderPropertyName(propertyID));
}

void ApplyShaderTextureProperty(const ShaderLang::PropertySheet* properties, int propertyID, int dimension, int unit)
{
    // Sheets carry no texture environments yet: a program samples what the unit holds.
}
