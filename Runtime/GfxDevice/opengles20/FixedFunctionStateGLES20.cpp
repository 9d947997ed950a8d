// FixedFunctionStateGLES20: key building and the three cache orderings.
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Lexicographic step: answers through result when a and b differ.
template <typename T> bool Differs(T a, T b, bool& result)
{
    // On equal values result is left alone and false is returned, so an || chain moves on to the
    // next field and stops at the first difference.
    if (a == b)
        return false;
    result = a < b;
    return true;
}

// Returns true once the order is decided, with the answer in result. The vertex and program
// orderings both use it, so a field that changes the vertex shader text belongs here.
bool CompareVertexFields(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, bool& result)
{
    return Differs(a.m_Lighting, b.m_Lighting, result) || Differs(a.m_SeparateSpecular, b.m_SeparateSpecular, result) ||
           Differs(a.m_AllLightsDirectional, b.m_AllLightsDirectional, result) ||
           Differs(a.m_LightCount, b.m_LightCount, result) ||
           Differs(a.m_UseConstantColor, b.m_UseConstantColor, result) ||
           Differs(a.m_ColorMaterialAmbientDiffuse, b.m_ColorMaterialAmbientDiffuse, result) ||
           Differs(a.m_ColorMaterialEmission, b.m_ColorMaterialEmission, result) ||
           Differs(a.m_FogMode, b.m_FogMode, result);
}

// Units compare cube, generation mode (and the words) only when enabled: a disabled unit's
// leftovers must not split cache entries.
bool CompareUnits(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, bool withWords, bool& result)
{
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (Differs(a.m_UnitEnabled[unit], b.m_UnitEnabled[unit], result))
            return true;
        // Both states agree on the enabled flag by now, so testing one is enough.
        if (!a.m_UnitEnabled[unit])
            continue;
        if (Differs(a.m_UnitCube[unit], b.m_UnitCube[unit], result) ||
            Differs(a.m_TexGen[unit], b.m_TexGen[unit], result))
            return true;
        // Combiner words are left out for the vertex ordering, letting states with different
        // combiners share a vertex shader.
        if (withWords && (Differs(a.m_ColorCombiner[unit], b.m_ColorCombiner[unit], result) ||
                          Differs(a.m_AlphaCombiner[unit], b.m_AlphaCombiner[unit], result)))
            return true;
    }
    return false;
}
} // namespace

FixedFunctionStateGLES20::FixedFunctionStateGLES20()
{
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        m_ColorCombiner[unit] = 0xFFFFFFFFu;
        m_AlphaCombiner[unit] = 0xFFFFFFFFu;
        m_UnitEnabled[unit] = 0;
        m_UnitCube[unit] = 0;
        m_TexGen[unit] = 0;
    }
    m_Lighting = 0;
    // Only lit states overwrite this, so unlit keys all carry 1 and are not split by the device's
    // specular setting.
    m_SeparateSpecular = 1;
    m_AllLightsDirectional = 0;
    m_LightCount = 0;
    m_FogMode = 0;
    m_AlphaFunc = 0;
    m_UseConstantColor = 0;
    m_ColorMaterialAmbientDiffuse = 0;
    m_ColorMaterialEmission = 0;
}

bool FixedFunctionVertexLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    bool result = false;
    if (CompareVertexFields(a, b, result) || CompareUnits(a, b, false, result))
        return result;
    return false;
}

// Lighting and colour material fields are ignored, so a lit and an unlit state can share a
// fragment shader.
bool FixedFunctionFragmentLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    bool result = false;
    if (Differs(a.m_FogMode, b.m_FogMode, result) || CompareUnits(a, b, true, result) ||
        Differs(a.m_AlphaFunc, b.m_AlphaFunc, result))
        return result;
    return false;
}

// Must tell apart any two states that either shader ordering tells apart; otherwise a cached
// program could be returned with the wrong shader in it. It therefore compares the fields of both.
bool FixedFunctionProgramLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    bool result = false;
    if (CompareVertexFields(a, b, result) || CompareUnits(a, b, true, result) ||
        Differs(a.m_AlphaFunc, b.m_AlphaFunc, result))
        return result;
    return false;
}

// Starts from the default key and copies only what is active, so settings behind disabled lighting
// or unbound units do not create new cache entries.
FixedFunctionStateGLES20 BuildFixedFunctionState(const FixedFunctionDeviceStateGLES20& state, int fogMode)
{
    FixedFunctionStateGLES20 key;
    if (state.m_Lighting)
    {
        key.m_Lighting = 1;
        // The clamp to 0 through 8 also bounds the reads of m_LightTypes below.
        const int count = state.m_LightCount < 0 ? 0 : (state.m_LightCount > 8 ? 8 : state.m_LightCount);
        // Stays true when there are no lights, which gives a count of 0.
        bool allDirectional = true;
        for (int light = 0; light < count; ++light)
            if (state.m_LightTypes[light] != kLightDirectional)
                allDirectional = false;
        // Three directional lights keep a count of 3. With a point light among them the count
        // becomes (3 + 3) / 4 * 4 = 4, and five mixed lights become 8.
        key.m_AllLightsDirectional = allDirectional ? 1 : 0;
        // Point and spot lights are always computed four at a time, which keeps the keys few.
        key.m_LightCount = static_cast<int8_t>(allDirectional ? count : (count + 3) / 4 * 4);
        key.m_SeparateSpecular = state.m_SeparateSpecular ? 1 : 0;
        // Mode 0 leaves both flags clear; an unknown mode does the same after logging an error.
        if (state.m_ColorMaterialMode == 1)
            key.m_ColorMaterialEmission = 1;
        else if (state.m_ColorMaterialMode == 2)
            key.m_ColorMaterialAmbientDiffuse = 1;
        else if (state.m_ColorMaterialMode != 0)
            ErrorString("Unsupported color material mode");
    }
    key.m_UseConstantColor = state.m_VertexColors ? 0 : 1;
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        const FixedFunctionDeviceStateGLES20::Unit& source = state.m_Units[unit];
        // An unbound unit keeps its defaults, and the orderings skip them because the enabled flag
        // is 0.
        if (!source.m_Bound)
            continue;
        key.m_UnitEnabled[unit] = 1;
        key.m_UnitCube[unit] = source.m_Dimension == kTexDimCube ? 1 : 0;
        key.m_ColorCombiner[unit] = source.m_ColorCombiner;
        key.m_AlphaCombiner[unit] = source.m_AlphaCombiner;
        key.m_TexGen[unit] = source.m_TexGen < 0 ? kTexGenNone : source.m_TexGen;
    }
    key.m_FogMode = static_cast<int8_t>(fogMode < 0 ? 0 : fogMode);
    const int alpha = state.m_AlphaFunc;
    // Negative, never and always all map to 0, so changing between them does not select another
    // program.
    key.m_AlphaFunc = static_cast<int8_t>(alpha < 0 || alpha == kFuncNever || alpha == kFuncAlways ? 0 : alpha);
    return key;
}
