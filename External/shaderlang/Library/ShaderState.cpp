// ShaderLang::ShaderState: pass render state, its support test and its application.
#include "External/shaderlang/Library/ShaderState.h"

#include "External/shaderlang/Library/ProgramList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace ShaderLang
{
namespace
{
// Collects a pass's render state and sends it to the device. SetProgram takes shared references to
// the program lists and remembers a refusal, which IsSupported reports together with blend modes
// the device lacks. Apply resolves the property values against the sheet at each call, so one
// state serves many materials. The fog mode kept here is shared by the states that defer to it.
int s_GlobalFogMode = 0;

ColorRGBAf ResolveColor(const VectorProperty& property, const PropertySheet* sheet)
{
    float value[4];
    property.Resolve(sheet, value);
    return ColorRGBAf(value[0], value[1], value[2], value[3]);
}

bool IsConstantFactor(int factor)
{
    // Relies on the constant-colour factors being consecutive in the enumeration.
    return factor >= kBlendConstantColor && factor <= kBlendOneMinusConstantAlpha;
}
} // namespace

int GetGlobalFogMode()
{
    return s_GlobalFogMode;
}

void SetGlobalFogMode(int mode)
{
    s_GlobalFogMode = mode;
}

ShaderState::ShaderState()
{
    // Colours start as opaque black. Fog starts with an end and a density of 1 and a fully zero
    // colour.
    m_Color.SetValue(0, 0, 0, 1);
    m_Diffuse.SetValue(0, 0, 0, 1);
    m_Ambient.SetValue(0, 0, 0, 1);
    m_Specular.SetValue(0, 0, 0, 1);
    m_Emission.SetValue(0, 0, 0, 1);
    m_FogEnd.SetValue(1);
    m_FogDensity.SetValue(1);
    m_FogColor.SetValue(0, 0, 0, 0);
}

ShaderState::~ShaderState()
{
    for (ProgramList*& list : m_Programs)
    {
        if (list)
            list->Release();
        list = nullptr;
    }
}

void ShaderState::SetProgram(int slot, ProgramList* list, ChannelAssigns& channels)
{
    if (!list || slot < 0 || slot >= kProgramSlotCount)
        return;
    // A refused list is not retained, so the caller's reference stays the only one. The failure
    // flag is not cleared by a later success.
    if (!list->IsUsable())
    {
        m_ProgramFailed = true;
        return;
    }
    // Retained before the old list is released, so that setting the same list again cannot delete
    // it in between.
    list->Retain();
    if (m_Programs[slot])
        m_Programs[slot]->Release();
    m_Programs[slot] = list;
    list->SetupKeywordsAndChannels(channels);
}

bool ShaderState::IsSupported() const
{
    if (m_ProgramFailed)
        return false;
    // No blend object means there is no blend factor to check.
    if (!m_Blend)
        return true;
    const BlendDescription& blend = m_Blend->m_Description;
    const int s = blend.m_SrcBlend, d = blend.m_DstBlend;
    const DeviceCapabilities& caps = GetDeviceCaps();
    if ((IsConstantFactor(s) || IsConstantFactor(d)) && !caps.m_HasBlendConstant)
        return false;
    // A source factor made from the source colour, or a destination factor made from the
    // destination colour, multiplies a colour by itself, which needs its own capability.
    if ((s == kBlendSrcColor || s == kBlendOneMinusSrcColor || d == kBlendDstColor || d == kBlendOneMinusDstColor) &&
        !caps.m_HasBlendSquare)
        return false;
    // Separate alpha blending is required only if the alpha factors differ from the colour ones;
    // equal pairs pass on any device.
    if ((blend.m_SrcBlendAlpha != s || blend.m_DstBlendAlpha != d) && !caps.m_HasSeparateAlphaBlend)
        return false;
    return true;
}

bool ShaderState::UsesShadowPrograms() const
{
    for (ProgramList* list : m_Programs)
        if (list && list->UsesShadows())
            return true;
    return false;
}

void ShaderState::Apply(const PropertySheet* sheet) const
{
    GfxDevice& device = GetGfxDevice();
    // Read at each call, so a change of the global mode reaches passes with -1 at their next use.
    const int fogMode = m_FogMode == -1 ? s_GlobalFogMode : m_FogMode;
    if (fogMode != kFogDisabled)
    {
        FogParams fog;
        fog.m_Mode = fogMode;
        fog.m_Color = ResolveColor(m_FogColor, sheet);
        fog.m_Start = m_FogStart.Resolve(sheet);
        fog.m_End = m_FogEnd.Resolve(sheet);
        fog.m_Density = m_FogDensity.Resolve(sheet);
        device.EnableFog(fog);
    }
    else
        device.DisableFog();

    // The device runs one program object: a vertex choice, else the fragment one.
    GpuProgram* vertex = m_Programs[kVertexSlot] ? m_Programs[kVertexSlot]->SelectProgram() : nullptr;
    GpuProgram* fragment = m_Programs[kFragmentSlot] ? m_Programs[kFragmentSlot]->SelectProgram() : nullptr;
    device.SetGpuPrograms(vertex ? vertex : fragment, sheet);

    device.SetFixedFunctionLighting(m_Lighting, m_SeparateSpecular != 0, m_ColorMaterial);
    // A vertex program may read the material even with fixed-function lighting off, so it is sent
    // in both cases.
    if (m_Lighting || m_Programs[kVertexSlot])
        device.SetMaterial(ResolveColor(m_Ambient, sheet), ResolveColor(m_Diffuse, sheet),
                           ResolveColor(m_Specular, sheet), ResolveColor(m_Emission, sheet),
                           m_Shininess.Resolve(sheet));
    device.SetColor(ResolveColor(m_Color, sheet));
    // The alpha reference travels with the blend state because the alpha test is part of its
    // description, while the value may come from the sheet.
    device.SetBlendState(m_Blend, m_AlphaRef.Resolve(sheet));
    device.SetDepthState(m_Depth);
    device.SetRasterState(m_Raster);
}
} // namespace ShaderLang
