// Material: a shader paired with property values. Its saved properties are what its file holds;
// what passes read is its runtime sheet, built lazily from the shader's defaults overlaid with
// the saved values. The render queue follows the shader's unless a custom queue was set (bit
// 31). Renderers make per-owner copies with InstantiateForOwner.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/SavedMaterialProperties.h"

#include <cstdint>
#include <string>

class ChannelAssigns;
class Shader;
class Texture;
namespace ShaderLang
{
class PropertySheet;
}

class Material : public NamedObject
{
    ORVIK_DECLARE_OBJECT(Material, NamedObject)
    ORVIK_DECLARE_TRANSFER(Material)

public:
    static const uint32_t kCustomQueueBit = 0x80000000u;

    Material(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;

    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    // The shader, or the default shader when none is set or it is gone.
    Shader* GetShader() const;
    void SetShader(Shader* shader);
    int GetRenderQueue();
    // A queue chosen for this material (scripts): kept across shader changes.
    void SetCustomRenderQueue(int queue);
    uint32_t GetRenderQueueWord() const { return m_RenderQueue; }
    // Takes the shader's queue unless a custom one is set (LOD changes).
    void FollowShaderQueue(int queue);
    int GetShaderPassCount() const;
    std::string GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const;

    // Applies pass n of subshader 0 with the runtime sheet; null for a pass that draws no geometry.
    const ChannelAssigns* SetPass(int pass);
    const ChannelAssigns* SetPassWithShader(int pass, Shader* shader, int subShaderIndex);

    float GetFloat(ShaderPropertyName name);
    ColorRGBAf GetColor(ShaderPropertyName name);
    Matrix4x4f GetMatrix(ShaderPropertyName name);
    bool HasProperty(ShaderPropertyName name);
    // From the saved record (null when absent there).
    Texture* GetTexture(ShaderPropertyName name);
    Vector2f GetTextureOffset(ShaderPropertyName name);
    Vector2f GetTextureScale(ShaderPropertyName name);
    Vector2f GetTexturePivot(ShaderPropertyName name);

    // Each writes the saved record only where it has the entry, then the runtime sheet.
    void SetFloat(ShaderPropertyName name, float value);
    void SetColor(ShaderPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(ShaderPropertyName name, int component, float value);
    void SetTexture(ShaderPropertyName name, Texture* texture);
    void SetTextureScale(ShaderPropertyName name, float x, float y);
    void SetTextureOffset(ShaderPropertyName name, float x, float y);
    void SetTextureScaleOffsetComponent(ShaderPropertyName name, int component, float value);
    void SetTextureRotation(ShaderPropertyName name, float degrees);
    void SetMatrix(ShaderPropertyName name, const Matrix4x4f& matrix);

    // The runtime sheet, built when absent.
    ShaderLang::PropertySheet& GetProperties();
    bool HasPropertySheet() const { return m_Properties != nullptr; }
    void RebuildPropertySheet();
    void CopyPropertiesFromMaterial(Material& source);
    void Lerp(Material& from, Material& to, float t);

    SavedMaterialProperties& GetSavedProperties() { return m_SavedProperties; }
    int GetOwner() const { return m_Owner; }

    static Material* CreateMaterial(int hideFlags);
    static Material* CreateFromShader(Shader* shader, int hideFlags);
    static Material* CreateWithMaterial(Material& source, int hideFlags);
    static Material* CreateFromShaderText(const std::string& text, int hideFlags);
    // The owner's copy of source (the built-in default material when null).
    static Material* InstantiateForOwner(Material* source, Object* owner);
    static Material* GetDefaultMaterial();

protected:
    ~Material() override;

private:
    void DropPropertySheet();

    PPtr<Shader> m_Shader;
    ShaderLang::PropertySheet* m_Properties;
    uint32_t m_RenderQueue;
    int m_Owner;
    SavedMaterialProperties m_SavedProperties;
    ListNode<Material> m_ShaderLink;
};

// The current quality level's "softVegetation" (off without quality settings).
bool GetQualitySoftVegetation();
// Whether the quality requirements of pass n of the material's shader (bit 0: soft vegetation)
// are all met by the current quality level.
bool IsPassEnabledForQuality(int pass, Material& material);
