// TextureSettings: defaults, clamping, the transfer and the anisotropy limits.
#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <atomic>

namespace
{
// Unset until the quality settings first choose a mode: no clamping then.
std::atomic<int> s_MinAniso{-1};
std::atomic<int> s_MaxAniso{-1};
} // namespace

// One body describes, writes, reads and remaps the record, so the order and names of these calls
// are the serialized layout. Values are not clamped here; that is left to CheckConsistency.
template <class TransferFunction> void TextureSettings::Transfer(TransferFunction& transfer)
{
    TransferAsInt(transfer, m_FilterMode, "m_FilterMode");
    TransferAsInt(transfer, m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    TransferAsInt(transfer, m_WrapMode, "m_WrapMode");
}
// The body is visible only in this source file, so a further transfer class needs its own line
// here or it will not link.
template void TextureSettings::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
template void TextureSettings::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void TextureSettings::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void TextureSettings::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);

void TextureSettings::Reset()
{
    m_FilterMode = kTexFilterBilinear;
    m_Aniso = 1;
    m_MipBias = 0.0f;
    m_WrapMode = kTexWrapRepeat;
}

// m_Aniso keeps its stored value: GetEffectiveAniso limits it on use, so the level asked for
// survives a change of limits.
void TextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int TextureSettings::GetEffectiveAniso() const
{
    // Tested before the limits, or a minimum of 9 would turn filtering on for textures that opted
    // out.
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    const int minAniso = s_MinAniso.load(std::memory_order_relaxed);
    const int maxAniso = s_MaxAniso.load(std::memory_order_relaxed);
    // With limits 9 and 16, a level of 4 gives 9, 12 stays 12 and 40 gives 16. Each limit is
    // tested by itself because -1 means unset.
    if (minAniso >= 0 && m_Aniso < minAniso)
        return minAniso;
    return maxAniso >= 0 ? std::min(m_Aniso, maxAniso) : m_Aniso;
}

void TextureSettings::Apply(uint32_t textureID, int dimension, bool hasMipMap) const
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (!device.IsTexture(textureID))
        return;
    // Sends the effective level, not m_Aniso. SetAnisoLimits sends nothing itself, so new limits
    // reach a texture when Apply next runs for it.
    device.SetTextureSampling(textureID, dimension, m_FilterMode, m_WrapMode, GetEffectiveAniso(), hasMipMap);
}

void SetAnisoLimits(int minAniso, int maxAniso)
{
    s_MinAniso.store(minAniso, std::memory_order_relaxed);
    s_MaxAniso.store(maxAniso, std::memory_order_relaxed);
    if (minAniso < 1)
        AssertString("gUserMinAniso < 1");
    if (maxAniso > 16)
        AssertString("gUserMaxAniso > 16");
}

void GetAnisoLimits(int& minAniso, int& maxAniso)
{
    minAniso = s_MinAniso.load(std::memory_order_relaxed);
    maxAniso = s_MaxAniso.load(std::memory_order_relaxed);
}
