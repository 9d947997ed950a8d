// TextureSettings: the sampling record every texture carries (filter, anisotropy, mip bias, wrap),
// serialized as "GLTextureSettings", and the process-wide anisotropy limits that the global
// anisotropic-filtering mode sets.
//
// Threads: a record is a plain value (any thread); Apply talks to the device (main thread). The
// limits may be read from any thread.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

struct TextureSettings
{
    int m_FilterMode; // TextureFilterMode
    int m_Aniso;      // level asked for; 0 turns anisotropic filtering off for this texture
    float m_MipBias;  // not sent by Apply: the texture hands it to its texture environments
    int m_WrapMode;   // TextureWrapMode

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    TextureSettings() { Reset(); }

    // Bilinear, aniso 1, bias 0, repeat.
    void Reset();
    // Filter into 0..2, wrap into 0..1 (any positive wrap is clamp).
    void CheckConsistency();
    // The anisotropy the device gets: 1 when off or point-filtered, else clamped to the limits.
    int GetEffectiveAniso() const;
    // Sends filter, wrap and anisotropy of one live texture to the device; nothing for a name the
    // device does not know.
    void Apply(uint32_t textureID, int dimension, bool hasMipMap) const;
};

// Stores the process-wide limits (set when the anisotropic-filtering mode changes: mode 0 -> 1, 1;
// 1 -> 1, 16; 2 -> 9, 16). Out-of-range values are reported and still stored.
void SetAnisoLimits(int minAniso, int maxAniso);
void GetAnisoLimits(int& minAniso, int& maxAniso);
