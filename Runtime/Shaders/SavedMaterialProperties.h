// SavedMaterialProperties ("OrvikPropertySheet"): the property values a material keeps in its
// file, independent of any shader: textures with their placement, floats and colours by property
// name. The material's runtime sheet is the shader's defaults overlaid with these; entries the
// current shader does not declare are kept, so switching shaders keeps them.
//
// Maps are ordered by property ID, which is handed out in order of first use in the run, so a
// written record may list its entries in another order than the file it was read from.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <map>

class Texture;
namespace ShaderLang
{
class PropertySheet;
}

struct SavedTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    Vector2f m_Pivot = Vector2f(0.0f, 0.0f); // not serialized
    float m_Rotation = 0.0f;                 // degrees; not serialized

    static const char* GetTypeString() { return "OrvikTexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

struct SavedMaterialProperties
{
    typedef std::map<ShaderPropertyName, SavedTexEnv> TexEnvs;
    typedef std::map<ShaderPropertyName, float> Floats;
    typedef std::map<ShaderPropertyName, ColorRGBAf> Colors;

    TexEnvs m_TexEnvs;
    Floats m_Floats;
    Colors m_Colors;

    static const char* GetTypeString() { return "OrvikPropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Overlays the saved values on a sheet holding a shader's defaults; only properties the sheet has
// are touched.
void ApplySavedPropertiesToSheet(const SavedMaterialProperties& saved, ShaderLang::PropertySheet& sheet);
// Adds every property the defaults declare and the record lacks.
void AddShaderDefaultsToSavedProperties(SavedMaterialProperties& saved, const ShaderLang::PropertySheet& defaults);
// Adds every entry of source that target lacks.
void MergeMissingSavedProperties(SavedMaterialProperties& target, const SavedMaterialProperties& source);

template <class TransferFunction> void SavedMaterialProperties::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtr())
    {
        // Each texture is reported through a copy; what the visitor answers is not stored.
        for (TexEnvs::value_type& entry : m_TexEnvs)
        {
            SavedTexEnv copy = entry.second;
            transfer.Transfer(copy, "second");
        }
    }
    else
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}
