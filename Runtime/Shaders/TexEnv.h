// ShaderLang::TexEnv: the state of one texture property: the texture bound and its dimension, how
// its coordinates are transformed (scale, offset, pivot and rotation, or a named matrix property)
// and generated, and the texture's fill scale and mip bias. Sheets own one per texture property,
// the device one per built-in texture, and six defaults (one per dimension) stand for a missing
// texture. A TexEnv is a user of the texture bound to it: it takes the texture's mip bias and
// forgets the texture when it dies.
//
// Binding unit n resolves the TexEnv into a flat per-unit record (TexEnvUnitData) that
// ApplyTexEnvToDevice sends to the device without further lookups.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/PropertyValues.h"
#include "Runtime/Shaders/TexEnvUnitData.h"

#include <cstdint>

namespace ShaderLang
{
class PropertySheet;

class TexEnv final : public TextureUser
{
public:
    // No texture, dimension 0, any dimension expected, identity matrix.
    TexEnv();
    // From a shader's texture property: the default texture's name (e.g. "white"), the name of a
    // matrix property (may be empty), the declared dimension and texgen mode.
    TexEnv(const char* matrixName, const char* defaultTextureName, int dimension, int texGen);
    // Copies everything but the texture link; the copy joins the source's texture just before it.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;
    ~TexEnv();

    // Points at a texture by device ID and dimension. With textureID 0 the effective texture is
    // that of the default-texture property (a built-in, or the global sheet's), else 0.
    void AssignTexture(uint32_t textureID, int dimension, Texture* texture);
    // Sets the effective texture and a caller's fill scale directly, without joining a texture.
    void SetTextureInfo(uint32_t textureID, float uScale, float vScale);
    // Binds texture (null unbinds); a dimension the property does not take is logged and still
    // bound. texelSize, when given, gets (1 / width, 1 / height, device width, device height).
    void SetTexture(Texture* texture, float* texelSize = nullptr);

    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetPivot(float x, float y);
    void SetRotation(float degrees);
    // Component 0..3: scale x, scale y, offset x, offset y.
    void SetScaleOffsetComponent(int component, float value);
    void SetMatrix(const Matrix4x4f& matrix);
    void ResetMatrix();
    // Reads the matrix from a matrix property from now on (a stage that names one).
    void SetMatrixName(int32_t name)
    {
        m_Matrix.ref = name;
        m_IsIdentity = false;
    }
    void SetTexGen(int mode) { m_TexGen = mode; }

    // Fills the unit record; a TexEnv without a texture takes the device's default texture of
    // its expected dimension (kept until a texture is assigned again).
    void ResolveForUnit(int unit, const PropertySheet* sheet, TexEnvUnitData& out);

    int GetBoundDimension() const { return m_BoundDimension; }
    int GetExpectedDimension() const { return m_ExpectedDimension; }
    void SetDimensions(int bound, int expected)
    {
        m_BoundDimension = bound;
        m_ExpectedDimension = expected;
    }
    uint32_t GetAssignedTextureID() const { return m_AssignedTextureID; }
    uint32_t GetTextureID() const { return m_TextureID; }
    Texture* GetTexture() const { return m_Texture; }
    int GetTexGen() const { return m_TexGen; }
    int32_t GetDefaultTextureName() const { return m_DefaultTextureName; }
    int32_t GetMatrixName() const { return m_Matrix.ref; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix.val; }
    bool IsIdentity() const { return m_IsIdentity; }
    float GetUVScaleX() const { return m_UVScale[0]; }
    float GetUVScaleY() const { return m_UVScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetScale() const { return m_Scale; }
    const float* GetOffset() const { return m_Offset; }
    const float* GetPivot() const { return m_Pivot; }
    float GetRotation() const { return m_Rotation; }

    void SetMipBias(float bias) override { m_MipBias = bias; }
    void OnTextureDestroyed(Texture& texture) override;

private:
    void ComputeTextureMatrix();
    // Stores a scale or offset pair; values within 1e-6 of neutral become exactly neutral and keep
    // the identity flag.
    void SetPair(float pair[2], float x, float y, float neutral);
    void LeaveTexture();

    int m_BoundDimension = 0;
    int m_ExpectedDimension = 5;
    uint32_t m_AssignedTextureID = 0;
    uint32_t m_TextureID = 0; // effective: assigned, or the default-texture property's
    Texture* m_Texture = nullptr; // the texture whose users list holds this TexEnv
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    MatrixProperty m_Matrix;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    float m_Pivot[2] = {0.0f, 0.0f};
    float m_Rotation = 0.0f;
    bool m_IsIdentity = true;
    int m_TexGen = kTexGenNone; // TexGenMode
    int32_t m_DefaultTextureName = -1;
};
} // namespace ShaderLang

// 3D and cube maps as the device's capabilities say; every other dimension is supported.
bool IsTextureDimensionSupported(int dimension);
// "NONE", "1D", "2D", "3D", "cubemap", "any".
const char* GetTextureDimensionName(int dimension);

// The device texture a TexEnv without a texture binds for a dimension. The built-in textures
// install their lookup here; until they do it is 0.
typedef uint32_t (*DefaultTextureForDimensionFunction)(int dimension);
void SetTexEnvDefaultTextureFunction(DefaultTextureForDimensionFunction function);
uint32_t GetTexEnvDefaultTexture(int dimension);
