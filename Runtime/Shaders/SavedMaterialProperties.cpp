// SavedMaterialProperties: overlaying saved values and merging records.
#include "Runtime/Shaders/SavedMaterialProperties.h"

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

// Moves material values between a saved record and a shader's property sheet, and from one record
// into another. Applying a record walks the names in the sheet and overwrites those the record
// also holds, so saved entries for undeclared names have no effect. Filling in defaults and
// merging only close gaps: inserting into a map leaves an existing key alone, so a value already
// saved wins over a default or a source value.
void ApplySavedPropertiesToSheet(const SavedMaterialProperties& saved, ShaderLang::PropertySheet& sheet)
{
    for (const auto& entry : sheet.GetFloats())
    {
        const auto found = saved.m_Floats.find(entry.first);
        if (found != saved.m_Floats.end())
            sheet.SetFloat(entry.first, found->second);
    }
    // Copies of the keys: setting a vector or texture may add texel-size vectors to the sheet.
    std::vector<ShaderPropertyName> names;
    for (const auto& entry : sheet.GetVectors())
        names.push_back(entry.first);
    for (ShaderPropertyName name : names)
    {
        const auto found = saved.m_Colors.find(name);
        if (found != saved.m_Colors.end())
            sheet.SetVector(name, found->second.r, found->second.g, found->second.b, found->second.a);
    }
    // Textures go after vectors, so a texel-size vector added while setting them comes too late to
    // be overwritten by a saved colour of the same name.
    names.clear();
    for (const auto& entry : sheet.GetTextures())
        names.push_back(entry.first);
    for (ShaderPropertyName name : names)
    {
        const auto found = saved.m_TexEnvs.find(name);
        if (found == saved.m_TexEnvs.end())
            continue;
        const SavedTexEnv& texEnv = found->second;
        sheet.SetTextureWithPlacement(name, static_cast<Texture*>(texEnv.m_Texture), texEnv.m_Scale.x,
                                      texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y, texEnv.m_Pivot.x,
                                      texEnv.m_Pivot.y, texEnv.m_Rotation);
    }
}

void AddShaderDefaultsToSavedProperties(SavedMaterialProperties& saved, const ShaderLang::PropertySheet& defaults)
{
    for (const auto& entry : defaults.GetFloats())
        saved.m_Floats.insert(std::make_pair(entry.first, entry.second));
    for (const auto& entry : defaults.GetVectors())
    {
        const float* v = entry.second.m_Value;
        saved.m_Colors.insert(std::make_pair(entry.first, ColorRGBAf(v[0], v[1], v[2], v[3])));
    }
    for (const auto& entry : defaults.GetTextures())
    {
        if (saved.m_TexEnvs.count(entry.first))
            continue;
        SavedTexEnv texEnv;
        // Scale is read from the diagonal and offset from the fourth column: 2 at (0, 0) and 0.5
        // at (0, 3) give m_Scale.x = 2 and m_Offset.x = 0.5. The texture reference, pivot and
        // rotation keep the defaults of SavedTexEnv.
        const Matrix4x4f& matrix = entry.second.texEnv->GetMatrix();
        texEnv.m_Scale = Vector2f(matrix.Get(0, 0), matrix.Get(1, 1));
        texEnv.m_Offset = Vector2f(matrix.Get(0, 3), matrix.Get(1, 3));
        saved.m_TexEnvs.insert(std::make_pair(entry.first, texEnv));
    }
}

// Each map is merged by itself, so a float in target does not block a colour of the same name.
void MergeMissingSavedProperties(SavedMaterialProperties& target, const SavedMaterialProperties& source)
{
    target.m_TexEnvs.insert(source.m_TexEnvs.begin(), source.m_TexEnvs.end());
    target.m_Floats.insert(source.m_Floats.begin(), source.m_Floats.end());
    target.m_Colors.insert(source.m_Colors.begin(), source.m_Colors.end());
}
