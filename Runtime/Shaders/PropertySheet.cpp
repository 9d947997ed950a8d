// ShaderLang::PropertySheet: the value maps, the lookup order and the global sheet.
#include "Runtime/Shaders/PropertySheet.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const float kZeroVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
ShaderLang::PropertySheet* s_GlobalProperties = nullptr;
} // namespace

namespace ShaderLang
{
float PropertySheet::GetFloat(ShaderPropertyName name) const
{
    Floats::const_iterator found = m_Floats.find(name);
    return found != m_Floats.end() ? found->second : 0.0f;
}

const float* PropertySheet::GetVector(ShaderPropertyName name) const
{
    Vectors::const_iterator found = m_Vectors.find(name);
    return found != m_Vectors.end() ? found->second.m_Value : kZeroVector;
}

const Matrix4x4f* PropertySheet::GetMatrix(ShaderPropertyName name) const
{
    Matrices::const_iterator found = m_Matrices.find(name);
    return found != m_Matrices.end() ? &found->second : nullptr;
}

bool PropertySheet::HasProperty(ShaderPropertyName name) const
{
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Matrices.count(name) != 0;
}

void PropertySheet::SetVector(ShaderPropertyName name, const float value[4])
{
    PropertyVector& vector = m_Vectors[name];
    for (int i = 0; i < 4; ++i)
        vector.m_Value[i] = value[i];
}

void PropertySheet::SetVector(ShaderPropertyName name, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    SetVector(name, value);
}

void PropertySheet::SetVectorComponent(ShaderPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    Vectors::iterator found = m_Vectors.find(name);
    if (found == m_Vectors.end())
        found = m_Vectors.insert(Vectors::value_type(name, PropertyVector{{0.0f, 0.0f, 0.0f, 0.0f}})).first;
    found->second.m_Value[component] = value;
}

void PropertySheet::LerpProperties(const PropertySheet& from, const PropertySheet& to, float t)
{
    for (const Floats::value_type& entry : from.m_Floats)
        m_Floats[entry.first] = t * to.GetFloat(entry.first) + (1.0f - t) * entry.second;
    for (const Vectors::value_type& entry : from.m_Vectors)
    {
        const float* target = to.GetVector(entry.first);
        PropertyVector& result = m_Vectors[entry.first];
        for (int i = 0; i < 4; ++i)
            result.m_Value[i] = (1.0f - t) * entry.second.m_Value[i] + t * target[i];
    }
}
} // namespace ShaderLang

float GetShaderFloatProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name)
{
    if (name.index == -1)
        return 0.0f;
    // A built-in float is the x of its vector.
    if (name.IsBuiltin())
        return GetShaderVectorProperty(sheet, name)[0];
    if (sheet && sheet->GetFloats().count(name))
        return sheet->GetFloat(name);
    return s_GlobalProperties ? s_GlobalProperties->GetFloat(name) : 0.0f;
}

const float* GetShaderVectorProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name)
{
    if (name.index == -1)
        return kZeroVector;
    if (name.IsBuiltin())
    {
        if (!name.IsBuiltinVector() || name.BuiltinIndex() >= kBuiltinVectorParamCount || !IsGfxDevice())
            return kZeroVector;
        return GetGfxDevice().GetBuiltinParams().GetVector(name.BuiltinIndex());
    }
    if (sheet && sheet->GetVectors().count(name))
        return sheet->GetVector(name);
    return s_GlobalProperties ? s_GlobalProperties->GetVector(name) : kZeroVector;
}

Matrix4x4f GetShaderMatrixProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    if (name.index == -1)
        return identity;
    if (name.IsBuiltin())
    {
        if (!name.IsBuiltinMatrix() || name.BuiltinIndex() >= kBuiltinMatrixParamCount || !IsGfxDevice())
            return identity;
        return GetGfxDevice().GetBuiltinParams().GetMatrix(name.BuiltinIndex());
    }
    const Matrix4x4f* matrix = sheet ? sheet->GetMatrix(name) : nullptr;
    if (!matrix && s_GlobalProperties)
        matrix = s_GlobalProperties->GetMatrix(name);
    return matrix ? *matrix : identity;
}

void InitShaderGlobals()
{
    if (s_GlobalProperties == nullptr)
        s_GlobalProperties = new ShaderLang::PropertySheet;
}

void CleanupShaderGlobals()
{
    delete s_GlobalProperties;
    s_GlobalProperties = nullptr;
    CleanupShaderPropertyNames();
}

ShaderLang::PropertySheet* GetGlobalProperties()
{
    return s_GlobalProperties;
}
