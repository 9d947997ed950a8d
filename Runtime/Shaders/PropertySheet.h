// ShaderLang::PropertySheet: the float, vector, matrix and texture values shader passes read,
// keyed by ShaderPropertyName ID (ordered by the signed ID). Materials own one, shaders one of
// their defaults, and one process-wide global sheet holds the values set globally. A pass looks
// each value up in a fixed order: the device's built-in parameters, the sheet it draws with, the
// global sheet, then a default (0, the zero vector, identity, the default TexEnv of a dimension).
//
// A texture property is a TexEnv owned by the sheet, with a link to the property's texel-size
// vector ("<name>_TexelSize": 1 / width, 1 / height, device width, device height), which lives in
// the sheet's vectors or, for a built-in name, in the device's. A copied sheet owns its TexEnvs
// and links its own vectors.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/PropertyValues.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <map>

class Texture;

namespace ShaderLang
{
// Four floats: x, y, z, w (a colour is r, g, b, a).
struct PropertyVector
{
    float m_Value[4];
};

class TexEnv;

class PropertySheet
{
public:
    struct TextureEntry
    {
        TexEnv* texEnv;     // owned
        float* texelSize;   // the property's texel-size vector, or null
    };
    typedef std::map<ShaderPropertyName, float> Floats;
    typedef std::map<ShaderPropertyName, PropertyVector> Vectors;
    typedef std::map<ShaderPropertyName, Matrix4x4f> Matrices;
    typedef std::map<ShaderPropertyName, TextureEntry> Textures;

    PropertySheet() {}
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    ~PropertySheet();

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

    // Null when absent.
    TexEnv* GetTexEnv(ShaderPropertyName name) const;
    // The property's TexEnv; an absent one is made (default, no texel-size link).
    TexEnv* GetOrCreateTexEnv(ShaderPropertyName name);
    // Takes ownership of texEnv as the property's entry (a shader's declared default), replacing
    // any entry there.
    void SetTexEnv(ShaderPropertyName name, TexEnv* texEnv);
    // Binds texture (null unbinds and drops the texel-size link) and writes its texel size. A
    // texture of another dimension than the property's is logged and stays bound.
    TexEnv* SetTexture(ShaderPropertyName name, Texture* texture);
    // As SetTexture; with a texture the placement is set before the texel size and the check.
    TexEnv* SetTextureWithPlacement(ShaderPropertyName name, Texture* texture, float scaleX, float scaleY,
                                    float offsetX, float offsetY, float pivotX, float pivotY, float rotation);
    void SetTextureScale(ShaderPropertyName name, float x, float y);
    void SetTextureOffset(ShaderPropertyName name, float x, float y);
    void SetTextureRotation(ShaderPropertyName name, float degrees);
    // Component 0..3: scale x, scale y, offset x, offset y.
    void SetTextureScaleOffsetComponent(ShaderPropertyName name, int component, float value);
    // The texel-size vector linked to a texture property, or null.
    const float* GetTexelSize(ShaderPropertyName name) const;

    // For every float and vector of from: t * to + (1 - t) * from (to's value, or 0 when absent).
    void LerpProperties(const PropertySheet& from, const PropertySheet& to, float t);

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Matrices& GetMatrices() const { return m_Matrices; }
    const Textures& GetTextures() const { return m_Textures; }

private:
    // Links the entry to its texel-size vector when it has none: the device's for a built-in
    // name, else the sheet's (made as (1, 1, 0, 0) when absent).
    void LinkTexelSize(ShaderPropertyName name, TextureEntry& entry);
    struct TexturePlacement
    {
        float scaleX, scaleY, offsetX, offsetY, pivotX, pivotY, rotation;
    };
    // Binds texture, placing it first when placement is given, then links the texel size and
    // checks the dimension.
    TexEnv* AssignTexture(ShaderPropertyName name, Texture* texture, const TexturePlacement* placement);

    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
    Textures m_Textures;
};
} // namespace ShaderLang

// Lookups for passes: built-in -> sheet (may be null) -> global sheet -> default.
float GetShaderFloatProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name);
// Four floats; the pointer stays valid until the value's owner changes.
const float* GetShaderVectorProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name);
Matrix4x4f GetShaderMatrixProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name);
// The TexEnv to sample for dimension (5: any): built-in, the sheet's, the default-texture property
// of the sheet's TexEnv (built-ins, global sheet), the global sheet's, the default TexEnv of the
// dimension. A TexEnv fits when it has a texture bound of that dimension. Never null.
ShaderLang::TexEnv* GetTexEnvForDimension(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name,
                                          int dimension);
// The bound dimension and texgen mode of the property's TexEnv (built-in, sheet, global sheet);
// false (and -1, -1) when there is none.
bool GetTexEnvDimensionAndTexGen(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name, int& dimension,
                                 int& texGen);
// The TexEnv standing for a missing texture of dimension 0..5.
ShaderLang::TexEnv& GetDefaultTexEnv(int dimension);

// The process-wide shader state. InitShaderGlobals (idempotent) makes the global sheet, sets up the
// six default TexEnvs and the global maximum LOD, and gives the device its 13 built-in texture
// environments. CleanupShaderGlobals deletes the global sheet and those environments and empties
// the property-name, tag and keyword tables. The global sheet is null outside the two.
void InitShaderGlobals();
void CleanupShaderGlobals();
ShaderLang::PropertySheet* GetGlobalProperties();
// The largest LOD any shader uses unless it sets its own; 2147483647 by default.
int GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int lod);
// Binds texture to a global texture property and resets the property's texture transform.
void SetGlobalTextureProperty(Texture* texture, ShaderPropertyName name);
