// ShaderLang::TexEnvUnitData: applying a resolved unit to the device.
#include "Runtime/Shaders/TexEnvUnitData.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace ShaderLang
{
void ApplyTexEnvToDevice(const TexEnvUnitData& data, int texturePropertyID)
{
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(data.m_Unit, data.m_TextureID, data.GetDimension());
    if (data.m_Unit >= 0 && data.m_Unit < kMaxSupportedTextureUnits)
        device.SetTextureTransform(data.m_Unit, data.GetDimension(), data.GetTexGen(), data.IsIdentity(),
                                   data.m_Matrix.GetPtr());
    // Programs register their scale-offset vectors by texture property, so the entries are
    // matched by the property this unit samples.
    if (texturePropertyID != -1)
        device.UpdateTextureScaleOffsetEntries(texturePropertyID, data.m_ScaleOffset);
    device.SetTextureLodBias(data.m_Unit, data.m_MipBias);
}
} // namespace ShaderLang
