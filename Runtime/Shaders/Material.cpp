// Material. Main thread.
#include "Runtime/Shaders/Material.h"

#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"

#include <algorithm>
#include <memory>

ORVIK_IMPLEMENT_CLASS(Material);
ORVIK_IMPLEMENT_TRANSFER(Material);

namespace
{
// Used until a shader supplies a queue, and again by a rebuild that finds no shader at all.
const int kDefaultQueue = 2000;
Material* s_DefaultMaterial = nullptr;
} // namespace

Material::Material(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Properties(nullptr), m_RenderQueue(kDefaultQueue), m_Owner(0), m_ShaderLink(this)
{
}

// Clearing the static pointer makes the next GetDefaultMaterial create a new material instead of
// returning a dangling one.
Material::~Material()
{
    delete m_Properties;
    if (s_DefaultMaterial == this)
        s_DefaultMaterial = nullptr;
}

// Besides the base class data, only the shader reference and the saved properties are transferred.
// The runtime sheet, the queue word and the owner are not, so a value held only in the sheet does
// not reach the file.
template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader", kMetaFlagNeverRemapped);
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

// Leaves the shader's user list along with the sheet; RebuildPropertySheet joins it again. Must
// leave m_Properties null, since that is what makes GetProperties build a new sheet.
void Material::DropPropertySheet()
{
    delete m_Properties;
    m_Properties = nullptr;
    m_ShaderLink.RemoveFromList();
}

void Material::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // A sheet built before the load may not match the loaded values, so it goes, and the next
    // GetProperties builds one from them.
    DropPropertySheet();
}

// The shader reference is kept. The saved record is emptied and seeded before the rebuild, because
// the rebuild overlays the sheet with whatever the record holds at that moment.
void Material::Reset()
{
    Super::Reset();
    DropPropertySheet();
    m_SavedProperties = SavedMaterialProperties();
    if (Shader* shader = GetShader())
    {
        // MakeProperties hands over a sheet the caller must delete; this one only supplies
        // defaults and dies with the block.
        std::unique_ptr<ShaderLang::PropertySheet> defaults(shader->MakeProperties());
        AddShaderDefaultsToSavedProperties(m_SavedProperties, *defaults);
    }
    RebuildPropertySheet();
}

// Can still return null when there is no default shader either, so callers check the result.
Shader* Material::GetShader() const
{
    Shader* shader = m_Shader;
    return shader ? shader : Shader::GetDefault();
}

void Material::SetShader(Shader* shader)
{
    // The link has to leave the old shader's list before the reference changes; the rebuild below
    // adds it to the new shader's.
    m_ShaderLink.RemoveFromList();
    if (!shader)
    {
        m_Shader = PPtr<Shader>();
        // With no shader of its own the material follows the default shader's queue, unless a
        // custom queue is set. The return skips the seeding and the rebuild, which need a shader.
        if (!(m_RenderQueue & kCustomQueueBit))
            if (Shader* fallback = Shader::GetDefault())
                m_RenderQueue = fallback->GetRenderQueue();
        return;
    }
    m_Shader = shader;
    std::unique_ptr<ShaderLang::PropertySheet> defaults(shader->MakeProperties());
    // The setters write the saved record only where an entry exists, so the entries present after
    // this step decide which later sets outlive a rebuild.
    AddShaderDefaultsToSavedProperties(m_SavedProperties, *defaults);
    RebuildPropertySheet();
}

// Replaces the sheet with the shader's defaults overlaid with the saved values. Anything set only
// in the old sheet, such as a matrix, is lost, and references from an earlier GetProperties
// dangle.
void Material::RebuildPropertySheet()
{
    delete m_Properties;
    m_Properties = nullptr;
    Shader* shader = GetShader();
    // A custom queue survives every rebuild; otherwise the word is taken afresh from the shader.
    if (!(m_RenderQueue & kCustomQueueBit))
        m_RenderQueue = shader ? shader->GetRenderQueue() : kDefaultQueue;
    m_Properties = shader ? shader->MakeProperties() : new ShaderLang::PropertySheet;
    ApplySavedPropertiesToSheet(m_SavedProperties, *m_Properties);
    // Tests m_Shader and not GetShader(), so a material that merely falls back to the default
    // shader is not added as its user.
    if (Shader* own = m_Shader)
        own->AddMaterialUser(m_ShaderLink);
}

// The reference lasts only until the sheet is next dropped, rebuilt or replaced, so don't hold it
// across SetShader, Reset, AfterLoad or CopyPropertiesFromMaterial.
ShaderLang::PropertySheet& Material::GetProperties()
{
    if (!m_Properties)
        RebuildPropertySheet();
    return *m_Properties;
}

int Material::GetRenderQueue()
{
    // Called for its side effect: building a missing sheet also refreshes a queue that follows the
    // shader. After a load the word could otherwise still be the old one.
    GetProperties();
    return static_cast<int>(m_RenderQueue & ~kCustomQueueBit);
}

// Bit 31 marks the queue as custom and the lower 31 bits hold it: 3000 is stored as 0x80000BB8,
// and GetRenderQueue masks the bit off to give 3000 again.
void Material::SetCustomRenderQueue(int queue)
{
    m_RenderQueue = (static_cast<uint32_t>(queue) & ~kCustomQueueBit) | kCustomQueueBit;
}

void Material::FollowShaderQueue(int queue)
{
    if (!(m_RenderQueue & kCustomQueueBit))
        m_RenderQueue = static_cast<uint32_t>(queue) & ~kCustomQueueBit;
}

int Material::GetShaderPassCount() const
{
    Shader* shader = GetShader();
    ShaderLang::IntShader* parsed = shader ? shader->GetShaderLangShader() : nullptr;
    if (!parsed || parsed->GetSubShaders().empty())
        return 0;
    // Counts the valid passes of the first subshader only, whereas IsPassEnabledForQuality checks
    // its index against the total count.
    return parsed->GetSubShader(0).GetValidPassCount();
}

std::string Material::GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const
{
    // Reads the reference directly, so a material without a shader yields defaultValue and not a
    // tag of the default shader.
    Shader* shader = m_Shader;
    ShaderLang::IntShader* parsed = shader ? shader->GetShaderLangShader() : nullptr;
    if (!parsed)
        return defaultValue;
    // The last argument has the opposite sense to searchFallbacks, hence the negation; -1 means
    // the tag was not found.
    const int value = parsed->GetTag(GetShaderTagID(tag), !searchFallbacks);
    return value == -1 ? defaultValue : std::string(GetShaderTagName(value));
}

const ChannelAssigns* Material::SetPass(int pass)
{
    return SetPassWithShader(pass, GetShader(), 0);
}

// The sheet is this material's even when the shader is another one. Shader::SetPass takes the
// subshader first and the pass second, the reverse of the order here.
const ChannelAssigns* Material::SetPassWithShader(int pass, Shader* shader, int subShaderIndex)
{
    if (!shader)
        return nullptr;
    return shader->SetPass(subShaderIndex, pass, &GetProperties());
}

float Material::GetFloat(ShaderPropertyName name)
{
    return GetProperties().GetFloat(name);
}

// Colours live in the sheet as four-float vectors in r, g, b, a order. A missing name gives zero
// in all four, alpha included.
ColorRGBAf Material::GetColor(ShaderPropertyName name)
{
    const ShaderLang::PropertySheet& sheet = GetProperties();
    const ShaderLang::PropertySheet::Vectors::const_iterator found = sheet.GetVectors().find(name);
    if (found == sheet.GetVectors().end())
        return ColorRGBAf(0, 0, 0, 0);
    const float* v = found->second.m_Value;
    return ColorRGBAf(v[0], v[1], v[2], v[3]);
}

// A missing name gives the identity matrix, so the result can be used without a check.
Matrix4x4f Material::GetMatrix(ShaderPropertyName name)
{
    const Matrix4x4f* matrix = GetProperties().GetMatrix(name);
    if (matrix)
        return *matrix;
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

bool Material::HasProperty(ShaderPropertyName name)
{
    return GetProperties().HasProperty(name);
}

// Builds the sheet if needed, but answers from the saved record. A texture set under a name with
// no saved entry is therefore in the sheet and not returned here.
Texture* Material::GetTexture(ShaderPropertyName name)
{
    GetProperties();
    const SavedMaterialProperties::TexEnvs::const_iterator found = m_SavedProperties.m_TexEnvs.find(name);
    return found == m_SavedProperties.m_TexEnvs.end() ? nullptr : static_cast<Texture*>(found->second.m_Texture);
}

Vector2f Material::GetTextureOffset(ShaderPropertyName name)
{
    const ShaderLang::TexEnv* texEnv = GetProperties().GetTexEnv(name);
    return texEnv ? Vector2f(texEnv->GetOffset()[0], texEnv->GetOffset()[1]) : Vector2f(0, 0);
}

// A missing texture entry gives scale 1, 1, as the offset getter gives 0, 0; together they leave
// coordinates unchanged.
Vector2f Material::GetTextureScale(ShaderPropertyName name)
{
    const ShaderLang::TexEnv* texEnv = GetProperties().GetTexEnv(name);
    return texEnv ? Vector2f(texEnv->GetScale()[0], texEnv->GetScale()[1]) : Vector2f(1, 1);
}

Vector2f Material::GetTexturePivot(ShaderPropertyName name)
{
    const ShaderLang::TexEnv* texEnv = GetProperties().GetTexEnv(name);
    return texEnv ? Vector2f(texEnv->GetPivot()[0], texEnv->GetPivot()[1]) : Vector2f(0, 0);
}

// The pattern of the setters below: update the saved entry if there is one, then the sheet. A name
// without a saved entry changes only the sheet, and the next rebuild drops that value.
void Material::SetFloat(ShaderPropertyName name, float value)
{
    SavedMaterialProperties::Floats::iterator saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    GetProperties().SetFloat(name, value);
}

void Material::SetColor(ShaderPropertyName name, const ColorRGBAf& color)
{
    SavedMaterialProperties::Colors::iterator saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    GetProperties().SetVector(name, color.r, color.g, color.b, color.a);
}

void Material::SetColorComponent(ShaderPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    SavedMaterialProperties::Colors::iterator saved = m_SavedProperties.m_Colors.find(name);
    // Indexes from r, so it relies on r, g, b and a being consecutive floats; component 3 is
    // alpha. The range check above keeps the write inside the colour.
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    GetProperties().SetVectorComponent(name, component, value);
}

void Material::SetTexture(ShaderPropertyName name, Texture* texture)
{
    SavedMaterialProperties::TexEnvs::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    GetProperties().SetTexture(name, texture);
}

void Material::SetTextureScale(ShaderPropertyName name, float x, float y)
{
    SavedMaterialProperties::TexEnvs::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = Vector2f(x, y);
    GetProperties().SetTextureScale(name, x, y);
}

void Material::SetTextureOffset(ShaderPropertyName name, float x, float y)
{
    SavedMaterialProperties::TexEnvs::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = Vector2f(x, y);
    GetProperties().SetTextureOffset(name, x, y);
}

// Components 0 and 1 are scale x and y, 2 and 3 are offset x and y. For 3, the test against 2
// picks the offset and the odd remainder picks y.
void Material::SetTextureScaleOffsetComponent(ShaderPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    SavedMaterialProperties::TexEnvs::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        Vector2f& pair = component < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (component % 2 == 0 ? pair.x : pair.y) = value;
    }
    GetProperties().SetTextureScaleOffsetComponent(name, component, value);
}

void Material::SetTextureRotation(ShaderPropertyName name, float degrees)
{
    SavedMaterialProperties::TexEnvs::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Rotation = degrees;
    GetProperties().SetTextureRotation(name, degrees);
}

// Matrices have no saved counterpart here, so they last only as long as the sheet and must be set
// again after a rebuild.
void Material::SetMatrix(ShaderPropertyName name, const Matrix4x4f& matrix)
{
    GetProperties().SetMatrix(name, matrix);
}

void Material::CopyPropertiesFromMaterial(Material& source)
{
    m_SavedProperties = source.m_SavedProperties;
    // The copy is made before the old sheet is deleted, since source may be this very material. It
    // also carries over values that only the source's sheet holds.
    ShaderLang::PropertySheet* copy = new ShaderLang::PropertySheet(source.GetProperties());
    delete m_Properties;
    m_Properties = copy;
    // The shader is not copied, so a queue that isn't custom comes from this material's own shader
    // and not from the source.
    if (!(m_RenderQueue & kCustomQueueBit))
    {
        Shader* shader = GetShader();
        m_RenderQueue = shader ? shader->GetRenderQueue() : kDefaultQueue;
    }
}

// Blends into the runtime sheet only; the saved record keeps its values and a rebuild undoes the
// blend. t is clamped, so 1.5 acts as 1 and -0.2 as 0.
void Material::Lerp(Material& from, Material& to, float t)
{
    GetProperties().LerpProperties(from.GetProperties(), to.GetProperties(), std::min(std::max(t, 0.0f), 1.0f));
}

Material* Material::CreateMaterial(int hideFlags)
{
    Material* material = static_cast<Material*>(CreateObjectFromClassId(kClassID, 0, nullptr, kCreateObjectDefault));
    if (!material)
        return nullptr;
    material->SetHideFlags(hideFlags);
    // Reset seeds the saved record and builds a sheet, which AfterLoad then drops. The new
    // material therefore comes back with no sheet and in no user list, and callers can set its
    // shader directly.
    material->Reset();
    material->AfterLoad(kAfterLoadMadeByCode);
    return material;
}

Material* Material::CreateFromShader(Shader* shader, int hideFlags)
{
    Material* material = CreateMaterial(hideFlags);
    if (!material)
        return nullptr;
    if (shader)
    {
        material->SetName(shader->GetName());
        // Direct assignment suffices because CreateMaterial left no sheet or link to undo; the
        // single rebuild below does the rest. With a null shader the material stays on the default
        // one.
        material->m_Shader = shader;
        std::unique_ptr<ShaderLang::PropertySheet> defaults(shader->MakeProperties());
        AddShaderDefaultsToSavedProperties(material->m_SavedProperties, *defaults);
    }
    material->RebuildPropertySheet();
    return material;
}

Material* Material::CreateWithMaterial(Material& source, int hideFlags)
{
    Material* material = CreateMaterial(hideFlags);
    if (!material)
        return nullptr;
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // Emptied first because Reset may have filled it with the default shader's values, which would
    // otherwise count as present and keep the source's values out.
    material->m_SavedProperties = SavedMaterialProperties();
    MergeMissingSavedProperties(material->m_SavedProperties, source.m_SavedProperties);
    material->RebuildPropertySheet();
    return material;
}

Material* Material::CreateFromShaderText(const std::string& text, int hideFlags)
{
    Shader* shader = static_cast<Shader*>(CreateObjectFromClassId(Shader::kClassID, 0, nullptr, kCreateObjectDefault));
    if (!shader)
        return nullptr;
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    // The text has to be parsed before CreateFromShader, which asks the shader for its default
    // properties.
    shader->SetScriptAndParse(text);
    shader->AfterLoad(kAfterLoadMadeByCode);
    return CreateFromShader(shader, hideFlags);
}

Material* Material::InstantiateForOwner(Material* source, Object* owner)
{
    if (!source)
        source = static_cast<Material*>(GetBuiltinResourceManager().GetResource(kClassID, "Default-Diffuse.mat"));
    if (!source)
        return nullptr;
    const int ownerID = owner ? owner->GetInstanceID() : 0;
    // Makes repeated calls harmless: owner 42 gets a copy marked 42, and passing that copy back
    // with the same owner returns it as it is. A null owner has ID 0, the value an unowned
    // material carries, so such a material is returned uncopied.
    if (source->m_Owner == ownerID)
        return source;
    Material* result = static_cast<Material*>(CreateObjectFromClassId(kClassID, 0, nullptr, kCreateObjectDefault));
    if (!result)
        return nullptr;
    result->SetName((std::string(source->GetName()) + " (Instance)").c_str());
    result->m_Shader = source->m_Shader;
    result->m_Owner = ownerID;
    // Copying the sheet keeps values that were never saved, such as matrices. Without one in the
    // source, the copy builds its own on first use.
    if (source->m_Properties)
        result->m_Properties = new ShaderLang::PropertySheet(*source->m_Properties);
    // The whole word is copied, so a custom queue stays custom in the instance.
    result->m_RenderQueue = source->m_RenderQueue;
    result->m_SavedProperties = source->m_SavedProperties;
    // No rebuild runs here, so the copy has to join the shader's user list itself.
    if (Shader* shader = result->m_Shader)
        shader->AddMaterialUser(result->m_ShaderLink);
    return result;
}

// Created on first use, and again after the destructor has cleared the pointer. If creation fails
// it returns null and the next call tries again.
Material* Material::GetDefaultMaterial()
{
    if (!s_DefaultMaterial)
        s_DefaultMaterial = CreateMaterial(13);
    return s_DefaultMaterial;
}

bool GetQualitySoftVegetation()
{
    GameManager* manager = GetGameManagerIfExists(ManagerContext::kQualitySettings);
    return manager && static_cast<QualitySettings*>(manager)->GetCurrent().m_SoftVegetation;
}

bool IsPassEnabledForQuality(int pass, Material& material)
{
    Shader* shader = material.GetShader();
    ShaderLang::IntShader* parsed = shader ? shader->GetShaderLangShader() : nullptr;
    // Where there is nothing to check, whether no parsed shader, no subshader or an index out of
    // range, the pass counts as enabled.
    if (!parsed || parsed->GetSubShaders().empty())
        return true;
    const ShaderLang::SubShader& subShader = parsed->GetSubShader(0);
    if (pass < 0 || pass >= subShader.GetTotalPassCount())
        return true;
    // The low 16 bits are the requirements, and each set bit must be available. A requirement of 1
    // passes only with soft vegetation on; 3 leaves bit 1 unmet even then, so the pass is
    // disabled.
    const uint32_t required = subShader.GetPass(pass)->GetLightModeWord() & 0xFFFFu;
    const uint32_t available = GetQualitySoftVegetation() ? 1u : 0u;
    return (required & ~available) == 0;
}
