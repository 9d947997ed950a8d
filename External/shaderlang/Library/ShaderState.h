// ShaderLang::ShaderState: the render state a normal pass sets on the device before drawing:
// blend, depth and raster state objects, the alpha-test reference, fixed-function lighting and
// material colours, fog and the vertex and fragment program lists. Numbers are value-or-reference
// records resolved against the sheet drawn with when applied.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Shaders/PropertyValues.h"

#include <cstdint>

class ChannelAssigns;
struct BlendState;
struct DepthState;
struct RasterState;

namespace ShaderLang
{
class ProgramList;

// The fog mode a pass with fog mode -1 uses (the render settings' mode; 0 off until set).
int GetGlobalFogMode();
void SetGlobalFogMode(int mode);

class ShaderState
{
public:
    enum
    {
        kProgramSlotCount = 3, // slot 0 unused by the language, 1 vertex, 2 fragment
        kVertexSlot = 1,
        kFragmentSlot = 2
    };

    ShaderState();
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Null: nothing stored. A usable list is stored (one reference) and its keyword set-up run
    // over channels; an unusable one marks the state failed.
    void SetProgram(int slot, ProgramList* list, ChannelAssigns& channels);
    bool IsSupported() const;
    bool UsesShadowPrograms() const;
    void Apply(const PropertySheet* sheet) const;

    ProgramList* GetProgramList(int slot) const { return m_Programs[slot]; }

    const BlendState* m_Blend = nullptr;
    const DepthState* m_Depth = nullptr;
    const RasterState* m_Raster = nullptr;
    FloatProperty m_AlphaRef;
    FloatProperty m_Shininess;
    bool m_Lighting = false;
    bool m_AlphaToMask = false;
    VectorProperty m_Color;
    VectorProperty m_Diffuse;
    VectorProperty m_Ambient;
    VectorProperty m_Specular;
    VectorProperty m_Emission;
    int m_SeparateSpecular = 0;
    FloatProperty m_FogStart;
    FloatProperty m_FogEnd;
    FloatProperty m_FogDensity;
    VectorProperty m_FogColor;
    int m_FogMode = 0; // -1: the global fog mode
    int m_ColorMaterial = 0;
    bool m_ProgramFailed = false;

private:
    ProgramList* m_Programs[kProgramSlotCount] = {nullptr, nullptr, nullptr};
};
} // namespace ShaderLang
