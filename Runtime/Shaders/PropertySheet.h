// ShaderLang::PropertySheet: the float, vector and matrix values shader passes read, keyed by
// ShaderPropertyName ID (ordered by the signed ID). Materials own one, shaders one of their
// defaults, and one process-wide global sheet holds the values set globally. A pass looks each
// value up in a fixed order: the device's built-in parameters, the sheet it draws with, the
// global sheet, then a default (0, the zero vector, identity).
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <map>

namespace ShaderLang
{
// Four floats: x, y, z, w (a colour is r, g, b, a).
struct PropertyVector
{
    float m_Value[4];
};

class PropertySheet
{
public:
    typedef std::map<ShaderPropertyName, float> Floats;
    typedef std::map<ShaderPropertyName, PropertyVector> Vectors;
    typedef std::map<ShaderPropertyName, Matrix4x4f> Matrices;

    // 0 when absent.
    float GetFloat(ShaderPropertyName name) const;
    // The stored four floats, or a shared zero vector when absent.
    const float* GetVector(ShaderPropertyName name) const;
    // Null when absent.
    const Matrix4x4f* GetMatrix(ShaderPropertyName name) const;
    bool HasProperty(ShaderPropertyName name) const;

    void SetFloat(ShaderPropertyName name, float value) { m_Floats[name] = value; }
    void SetVector(ShaderPropertyName name, const float value[4]);
    void SetVector(ShaderPropertyName name, float x, float y, float z, float w);
    // One component (0..3) of a vector; an absent vector starts as zero.
    void SetVectorComponent(ShaderPropertyName name, int component, float value);
    void SetMatrix(ShaderPropertyName name, const Matrix4x4f& value) { m_Matrices[name] = value; }

    // For every float and vector of from: t * to + (1 - t) * from (to's value, or 0 when absent).
    void LerpProperties(const PropertySheet& from, const PropertySheet& to, float t);

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Matrices& GetMatrices() const { return m_Matrices; }

private:
    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
};
} // namespace ShaderLang

// Lookups for passes: built-in -> sheet (may be null) -> global sheet -> default.
float GetShaderFloatProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name);
// Four floats; the pointer stays valid until the value's owner changes.
const float* GetShaderVectorProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name);
Matrix4x4f GetShaderMatrixProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name);

// The process-wide shader state: the global sheet (created once by InitShaderGlobals, deleted
// with the property-name table by CleanupShaderGlobals). Null before InitShaderGlobals.
void InitShaderGlobals();
void CleanupShaderGlobals();
ShaderLang::PropertySheet* GetGlobalProperties();
