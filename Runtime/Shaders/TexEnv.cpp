// ShaderLang::TexEnv: texture assignment, the texture matrix and resolving for a unit.
#include "Runtime/Shaders/TexEnv.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TextureStage.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cmath>

namespace
{
// Keeps what one texture property binds and turns it into the flat record a texture unit needs.
// Assigning fixes the effective texture ID, fill scale and mip bias at once and puts the TexEnv on
// the texture's user list; leaving that list is tied to rebinding and destruction. The transform
// setters store their parts and rebuild the matrix, while the identity flag is cleared by changes
// and set again only by ResetMatrix. ResolveForUnit comes last: it fills in a missing texture or
// dimension, lets a named matrix replace the stored one and applies the fill scale.
const char* const kTexEnvSource = "External/shaderlang/Library/texenv";
// An absolute tolerance: a scale of 1.0000001 counts as 1, one of 1.001 does not.
const float kNeutralEpsilon = 1e-6f;
DefaultTextureForDimensionFunction s_DefaultTextureFunction = nullptr;

// The effective texture of a default-texture property: the device's built-in TexEnv for a built-in
// name, else the global sheet's.
uint32_t DefaultPropertyTextureID(int32_t property)
{
    // The result is a snapshot: AssignTexture stores the ID, so a later change of the default
    // property is seen at the next assignment, not at the next draw.
    if (property == -1)
        return 0;
    const ShaderPropertyName name(property);
    const ShaderLang::TexEnv* texEnv = nullptr;
    if (name.IsBuiltinTexture())
    {
        // Built-in textures live in the device, so without one, or with an index past the table,
        // the answer is 0 and ResolveForUnit picks the dimension's default.
        if (IsGfxDevice() && name.BuiltinIndex() < kBuiltinTextureParamCount)
            texEnv = GetGfxDevice().GetBuiltinParams().GetTexEnv(name.BuiltinIndex());
    }
    else if (!name.IsBuiltin() && GetGlobalProperties() != nullptr)
        texEnv = GetGlobalProperties()->GetTexEnv(name);
    return texEnv != nullptr ? texEnv->GetTextureID() : 0;
}
} // namespace

namespace ShaderLang
{
TexEnv::TexEnv()
{
    ResetMatrix();
}

TexEnv::TexEnv(const char* matrixName, const char* defaultTextureName, int dimension, int texGen)
    : m_BoundDimension(dimension), m_ExpectedDimension(dimension), m_TexGen(texGen)
{
    m_DefaultTextureName = ShaderPropertyName(defaultTextureName).index;
    const bool hasMatrix = matrixName != nullptr && matrixName[0] != '\0';
    // A named matrix can hold anything by the time it is resolved, so the identity flag starts
    // false whenever a name is given.
    m_Matrix.ref = hasMatrix ? ShaderPropertyName(matrixName).index : -1;
    m_IsIdentity = !hasMatrix;
}

TexEnv::TexEnv(const TexEnv& other)
    : TextureUser(), m_BoundDimension(other.m_BoundDimension), m_ExpectedDimension(other.m_ExpectedDimension),
      m_AssignedTextureID(other.m_AssignedTextureID), m_TextureID(other.m_TextureID), m_Texture(other.m_Texture),
      m_UVScale{other.m_UVScale[0], other.m_UVScale[1]}, m_MipBias(other.m_MipBias), m_Matrix(other.m_Matrix),
      m_Scale{other.m_Scale[0], other.m_Scale[1]}, m_Offset{other.m_Offset[0], other.m_Offset[1]},
      m_Pivot{other.m_Pivot[0], other.m_Pivot[1]}, m_Rotation(other.m_Rotation), m_IsIdentity(other.m_IsIdentity),
      m_TexGen(other.m_TexGen), m_DefaultTextureName(other.m_DefaultTextureName)
{
    // The copied pointer alone is not enough: the copy must be on the user list itself to hear of
    // bias changes and of the texture's destruction, and its destructor will take it off that
    // list.
    if (m_Texture != nullptr)
        m_Texture->AddUserBefore(*this, other);
}

TexEnv::~TexEnv()
{
    LeaveTexture();
}

void TexEnv::LeaveTexture()
{
    // Must run before m_Texture is overwritten or this object dies, or the texture would go on
    // calling a user that no longer belongs to it.
    if (m_Texture != nullptr)
        m_Texture->RemoveUser(*this);
    m_Texture = nullptr;
}

void TexEnv::OnTextureDestroyed(Texture& texture)
{
    // Clears the pointer so that a later LeaveTexture does not call into the destroyed texture. A
    // notice from a texture other than the bound one changes nothing.
    if (m_Texture == &texture)
        m_Texture = nullptr;
}

void TexEnv::AssignTexture(uint32_t textureID, int dimension, Texture* texture)
{
    m_AssignedTextureID = textureID;
    // The assigned ID keeps the 0, while the effective ID falls back to the default-texture
    // property; GetAssignedTextureID therefore still tells that nothing was assigned.
    m_TextureID = textureID != 0 ? textureID : DefaultPropertyTextureID(m_DefaultTextureName);
    m_BoundDimension = dimension;
    if (texture != m_Texture)
        LeaveTexture();
    if (texture != nullptr)
    {
        // Fill scale and bias are copied here, not read at draw time. Later bias changes arrive
        // through SetMipBias, which is why the TexEnv joins the users.
        m_UVScale[0] = texture->GetUVScaleX();
        m_UVScale[1] = texture->GetUVScaleY();
        m_MipBias = texture->GetSettings().m_MipBias;
        m_Texture = texture;
        texture->AddUser(*this);
    }
    else
    {
        m_UVScale[0] = m_UVScale[1] = 1.0f;
        m_MipBias = 0.0f;
    }
}

void TexEnv::SetTextureInfo(uint32_t textureID, float uScale, float vScale)
{
    // Leaving first stops the old texture's bias updates from overwriting the values set below.
    // The assigned ID and the bound dimension stay as they were.
    LeaveTexture();
    m_TextureID = textureID;
    m_UVScale[0] = uScale;
    m_UVScale[1] = vScale;
    m_MipBias = 0.0f;
}

void TexEnv::SetTexture(Texture* texture, float* texelSize)
{
    if (texture == nullptr)
    {
        // Unbinding leaves texelSize untouched, so a caller that passes one keeps its old
        // contents.
        AssignTexture(0, kTexDimNone, nullptr);
        return;
    }
    const int dimension = texture->GetDimension();
    AssignTexture(texture->GetTextureID(), dimension, texture);
    // The check follows the assignment, so a mismatch only logs: the texture stays bound with its
    // real dimension, and that is the one ResolveForUnit reports.
    if (m_ExpectedDimension != kTexDimAny && m_ExpectedDimension != dimension)
        ORVIK_LOG_FROM(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                    GetTextureDimensionName(dimension), GetTextureDimensionName(m_ExpectedDimension)),
                       kLogModeError, kTexEnvSource);
    if (texelSize != nullptr)
    {
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = static_cast<float>(texture->GetGLWidth());
        texelSize[3] = static_cast<float>(texture->GetGLHeight());
    }
}

void TexEnv::ComputeTextureMatrix()
{
    // Builds p + offset + R * S * (uv - p): scale, then rotate about the pivot p, then move. With
    // scale 1, no offset, pivot (0.5, 0.5) and 90 degrees, c is about 0 and s is 1, so the
    // translation is (0, 1) and (u, v) maps to (v, 1 - u).
    float c = 1.0f, s = 0.0f;
    if (m_Rotation != 0.0f)
    {
        const float angle = m_Rotation / 360.0f * 2.0f * 3.1415927f;
        s = std::sin(angle);
        c = std::cos(angle);
    }
    const float sx = m_Scale[0], sy = m_Scale[1];
    const float px = m_Pivot[0], py = m_Pivot[1];
    Matrix4x4f& m = m_Matrix.val;
    m.SetIdentity();
    m.Get(0, 0) = c * sx;
    m.Get(1, 0) = -s * sx;
    m.Get(0, 1) = s * sy;
    m.Get(1, 1) = c * sy;
    m.Get(0, 3) = px + m_Offset[0] - px * (c * sx) - (s * sy) * py;
    m.Get(1, 3) = py + m_Offset[1] + px * (s * sx) - py * (c * sy);
}

void TexEnv::SetPair(float pair[2], float x, float y, float neutral)
{
    // Both components must be near neutral to snap; (1.0000001, 2) is stored as given. Snapping
    // does not set the flag again, so scaling to 2 and back to 1 leaves it false.
    if (std::fabs(x - neutral) < kNeutralEpsilon && std::fabs(y - neutral) < kNeutralEpsilon)
    {
        pair[0] = pair[1] = neutral;
    }
    else
    {
        pair[0] = x;
        pair[1] = y;
        m_IsIdentity = false;
    }
    ComputeTextureMatrix();
}

void TexEnv::SetScale(float x, float y)
{
    SetPair(m_Scale, x, y, 1.0f);
}

void TexEnv::SetOffset(float x, float y)
{
    SetPair(m_Offset, x, y, 0.0f);
}

void TexEnv::SetPivot(float x, float y)
{
    m_Pivot[0] = x;
    m_Pivot[1] = y;
    // The flag needs no change: with scale 1 and rotation 0 the pivot terms cancel (p - p * 1 =
    // 0), and in other cases the scale or rotation has already cleared it.
    ComputeTextureMatrix();
}

void TexEnv::SetRotation(float degrees)
{
    m_Rotation = degrees;
    if (std::fabs(degrees) >= kNeutralEpsilon)
        m_IsIdentity = false;
    ComputeTextureMatrix();
}

void TexEnv::SetScaleOffsetComponent(int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // Cleared even for a neutral value, unlike in SetPair.
    m_IsIdentity = false;
    if (component < 2)
        m_Scale[component] = value;
    else
        m_Offset[component - 2] = value;
    if (m_Rotation != 0.0f)
    {
        ComputeTextureMatrix();
        return;
    }
    // Without rotation only the four entries change; the pivot is not applied on this path.
    Matrix4x4f& m = m_Matrix.val;
    m.Get(0, 0) = m_Scale[0];
    m.Get(1, 1) = m_Scale[1];
    m.Get(0, 3) = m_Offset[0];
    m.Get(1, 3) = m_Offset[1];
}

void TexEnv::SetMatrix(const Matrix4x4f& matrix)
{
    // Drops a named matrix so that the given one is used. Scale, offset, pivot and rotation keep
    // their values, and the next SetScale or SetOffset rebuilds the matrix from them, replacing
    // this one.
    m_Matrix.ref = -1;
    m_Matrix.val = matrix;
    m_IsIdentity = false;
}

void TexEnv::ResetMatrix()
{
    m_Matrix.ref = -1;
    m_Matrix.val.SetIdentity();
    m_IsIdentity = true;
    m_Scale[0] = m_Scale[1] = 1.0f;
    m_Offset[0] = m_Offset[1] = 0.0f;
    m_Pivot[0] = m_Pivot[1] = 0.0f;
    m_Rotation = 0.0f;
}

void TexEnv::ResolveForUnit(int unit, const PropertySheet* sheet, TexEnvUnitData& out)
{
    // The default is stored, so later resolves skip the lookup. If no lookup function is installed
    // the ID stays 0 and the next resolve asks again.
    if (m_TextureID == 0)
        m_TextureID = GetTexEnvDefaultTexture(m_ExpectedDimension);
    // A default texture (the dimension's own, or the property's named one taken when no texture
    // was assigned) carries no bound dimension of its own: it is 2D.
    if (m_BoundDimension == kTexDimNone || m_BoundDimension == kTexDimAny)
        m_BoundDimension = kTexDim2D;
    out.m_Unit = unit;
    out.m_TextureID = m_TextureID;
    out.m_Matrix = m_Matrix.Resolve(sheet);
    // A named matrix is never reported as identity, whatever the sheet holds.
    bool identity = m_IsIdentity && m_Matrix.ref == -1;
    out.m_ScaleOffset[0] = m_Scale[0];
    out.m_ScaleOffset[1] = m_Scale[1];
    out.m_ScaleOffset[2] = m_Offset[0];
    out.m_ScaleOffset[3] = m_Offset[1];
    const float u = m_UVScale[0], v = m_UVScale[1];
    if (u != 1.0f || v != 1.0f)
    {
        // Scaling whole rows, translation included, applies the fill scale after the matrix: u =
        // 0.625 with scale 2 and offset 0.5 gives 1.25 and 0.3125.
        for (int column = 0; column < 4; ++column)
        {
            out.m_Matrix.Get(0, column) *= u;
            out.m_Matrix.Get(1, column) *= v;
        }
        identity = false;
        out.m_ScaleOffset[0] *= u;
        out.m_ScaleOffset[1] *= v;
    }
    out.SetIdentity(identity);
    out.SetDimensionAndTexGen(m_BoundDimension, m_TexGen);
    out.m_MipBias = m_MipBias;
}
TexEnv* TexEnvProperty::GetTexEnv(const PropertySheet* sheet) const
{
    TexEnv* texEnv = GetTexEnvForDimension(sheet, ShaderPropertyName(m_TextureName), kTexDimAny);
    // This writes to the TexEnv itself, so the name stays in force for later users of the same
    // TexEnv until SetMatrix, ResetMatrix or another name replaces it.
    if (m_MatrixName != -1)
        texEnv->SetMatrixName(m_MatrixName);
    return texEnv;
}
} // namespace ShaderLang

bool IsTextureDimensionSupported(int dimension)
{
    if (dimension == kTexDim3D)
        return GetDeviceCaps().m_Has3DTexture;
    // A maximum size of 0 is how the capabilities say there are no cube maps.
    if (dimension == kTexDimCube)
        return GetDeviceCaps().m_MaxCubeMapSize > 0;
    return true;
}

const char* GetTextureDimensionName(int dimension)
{
    // The order is that of the dimension numbers, 0 to 5; a number outside them reads as "NONE".
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "NONE";
}

void SetTexEnvDefaultTextureFunction(DefaultTextureForDimensionFunction function)
{
    s_DefaultTextureFunction = function;
}

uint32_t GetTexEnvDefaultTexture(int dimension)
{
    return s_DefaultTextureFunction != nullptr ? s_DefaultTextureFunction(dimension) : 0;
}
