// ShaderPropertiesGLES20: how GLSL programs read their parameters: built-in IDs from the
// device's store, other properties from the sheet being drawn with, then the global sheet.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"

namespace ShaderLang
{
class PropertySheet;
}

float ReadShaderFloatProperty(const ShaderLang::PropertySheet* properties, int propertyID);
// Four floats; zero when the property is unknown.
void ReadShaderVectorProperty(const ShaderLang::PropertySheet* properties, int propertyID, float value[4]);
// The shader system's default when unknown.
void ReadShaderMatrixProperty(const ShaderLang::PropertySheet* properties, int propertyID, Matrix4x4f& matrix);
// Binds the texture of the property (of the dimension) to unit and records its scale-offset.
void ApplyShaderTextureProperty(const ShaderLang::PropertySheet* properties, int propertyID, int dimension, int unit);
