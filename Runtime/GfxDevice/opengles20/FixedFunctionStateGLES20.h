// FixedFunctionStateGLES20: the key that describes one draw's fixed-function state on ES 2.0
// (lighting, fog, texture units with their combiners and coordinate generation, alpha test), the
// three orderings by which the generated vertex shaders, fragment shaders and programs are cached,
// and BuildFixedFunctionState, which makes a key from the device's state.
//
// Threads: any (plain data); the device calls it on the main thread.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

struct FixedFunctionStateGLES20
{
    uint32_t m_ColorCombiner[kMaxSupportedTextureUnits]; // 0xFFFFFFFF unset
    uint32_t m_AlphaCombiner[kMaxSupportedTextureUnits];
    uint8_t m_UnitEnabled[kMaxSupportedTextureUnits];
    uint8_t m_UnitCube[kMaxSupportedTextureUnits];
    int m_TexGen[kMaxSupportedTextureUnits]; // 0 when the unit is disabled
    uint8_t m_Lighting;
    uint8_t m_SeparateSpecular;
    uint8_t m_AllLightsDirectional;
    int8_t m_LightCount;
    int8_t m_FogMode;   // 0 none, 1 linear, 2 exp, 3 exp2
    int8_t m_AlphaFunc; // 0 no alpha test
    uint8_t m_UseConstantColor;
    uint8_t m_ColorMaterialAmbientDiffuse;
    uint8_t m_ColorMaterialEmission;

    FixedFunctionStateGLES20();
};

// What the vertex shader depends on; fragment-side fields are never compared.
struct FixedFunctionVertexLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
// What the fragment shader depends on; lighting fields are never compared.
struct FixedFunctionFragmentLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
// Everything a program depends on.
struct FixedFunctionProgramLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};

// The device state a key is built from.
struct FixedFunctionDeviceStateGLES20
{
    struct Unit
    {
        bool m_Bound;
        int m_Dimension;
        uint32_t m_ColorCombiner;
        uint32_t m_AlphaCombiner;
        int m_TexGen;
    };
    bool m_Lighting;
    bool m_SeparateSpecular;
    int m_ColorMaterialMode; // 0 none, 1 emission, 2 ambient and diffuse
    int m_LightCount;
    const int* m_LightTypes; // m_LightCount entries
    bool m_VertexColors;
    int m_AlphaFunc; // -1 unset
    Unit m_Units[kMaxSupportedTextureUnits];
};

FixedFunctionStateGLES20 BuildFixedFunctionState(const FixedFunctionDeviceStateGLES20& state, int fogMode);
