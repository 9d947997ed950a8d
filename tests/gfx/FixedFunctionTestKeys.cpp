// FixedFunctionTestKeys: the golden key table.
#include "tests/gfx/FixedFunctionTestKeys.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Builds a named table of fixed-function keys that together cover texturing, combiner operations,
// generated coordinates, fog, alpha functions and lighting. MakeKeys starts most entries from a
// default key or from Lit, switches on units with EnableUnit and records the result under its
// name. Combiner words come from CombinerWord, or from ThreeSourceWord when an operation needs a
// third source. The table is built on the first call to GoldenFixedFunctionKeys and shared from
// then on.
uint32_t ThreeSourceWord(int scale, int aKind, int aMod, int code, int cKind, int cMod, int bKind, int bMod)
{
    // The third source travels inside the operation byte: bit 7 marks the form, bits 5-6 hold the
    // code, bits 2-4 the modifier and bits 0-1 the source kind. Code 3, modifier 2 and kind 1 give
    // 0x80 + 0x60 + 0x08 + 0x01 = 0xE9. A kind or code above 3, or a modifier above 7, would spill
    // into its neighbour.
    const int op = 0x80 | (code << 5) | (cMod << 2) | cKind;
    return CombinerWord(scale, aKind, aMod, op, bKind, bMod);
}

// Fills all the per-unit fields at once, so nothing set earlier for the same unit survives. Other
// units are not touched.
void EnableUnit(FixedFunctionStateGLES20& key, int unit, uint32_t colorWord, uint32_t alphaWord, int texGen, bool cube)
{
    key.m_UnitEnabled[unit] = 1;
    key.m_UnitCube[unit] = cube ? 1 : 0;
    key.m_ColorCombiner[unit] = colorWord;
    key.m_AlphaCombiner[unit] = alphaWord;
    key.m_TexGen[unit] = texGen;
}

namespace
{
// Separate specular keeps the default of a fresh key, so an entry without it has to clear the flag
// itself. The directional flag is taken as given and not checked against the count.
FixedFunctionStateGLES20 Lit(int lightCount, bool allDirectional)
{
    FixedFunctionStateGLES20 key;
    key.m_Lighting = 1;
    key.m_LightCount = static_cast<int8_t>(lightCount);
    key.m_AllLightsDirectional = allDirectional ? 1 : 0;
    return key;
}

std::vector<NamedFixedFunctionKey> MakeKeys()
{
    std::vector<NamedFixedFunctionKey> keys;
    auto add = [&keys](const char* name, const FixedFunctionStateGLES20& key) { keys.push_back({name, key}); };
    FixedFunctionStateGLES20 key;

    add("untextured", key);

    // One variable serves all the entries. Without a fresh key here and below, settings of the
    // previous entry would carry over into the next.
    key = FixedFunctionStateGLES20();
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary);
    add("unlit_texture_modulate", key);

    key = FixedFunctionStateGLES20();
    // The alpha word differs from the colour word, so colour and alpha cannot share one statement.
    EnableUnit(key, 0, kModulateTexturePrimary, CombinerWord(1, kSrcTexture, kModSource, 0, kSrcPrevious, 0));
    add("separate_rgb_alpha", key);

    key = FixedFunctionStateGLES20();
    EnableUnit(key, 0, CombinerWord(2, kSrcTexture, 0, 1, kSrcPrimary, 0),
               CombinerWord(2, kSrcTexture, 0, 1, kSrcPrimary, 0));
    add("scale_2", key);

    key = FixedFunctionStateGLES20();
    key.m_FogMode = kFogExp2;
    add("fog_exp2_unlit", key);

    key = FixedFunctionStateGLES20();
    key.m_FogMode = kFogExp;
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary);
    add("fog_exp_textured", key);

    key = FixedFunctionStateGLES20();
    key.m_AlphaFunc = kFuncGreater;
    add("alpha_greater", key);
    const int alphaFunctions[] = {kFuncLess, kFuncEqual, kFuncLEqual, kFuncNotEqual, kFuncGEqual};
    const char* const alphaNames[] = {"alpha_less", "alpha_equal", "alpha_lequal", "alpha_notequal", "alpha_gequal"};
    // No reset is needed between these entries: the alpha function is the one field that differs,
    // and each pass overwrites it.
    for (int i = 0; i < 5; ++i)
    {
        key.m_AlphaFunc = static_cast<int8_t>(alphaFunctions[i]);
        add(alphaNames[i], key);
    }
    // BuildFixedFunctionState folds this function to 0, so the table covers a value that a key
    // built from device state does not carry.
    key.m_AlphaFunc = kFuncAlways;
    add("alpha_always", key);

    key = FixedFunctionStateGLES20();
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary, kTexGenCubeReflect, true);
    add("cube_reflect", key);

    key = FixedFunctionStateGLES20();
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary, kTexGenCubeReflect, true);
    // Units 0 and 1 both use reflected coordinates and unit 2 uses cube normals, so one key holds
    // a repeated generation mode beside a different one.
    EnableUnit(key, 1, CombinerWord(1, kSrcTexture, 0, 2, kSrcPrevious, 0), CombinerWord(1, kSrcPrevious, 0, 0, 0, 0),
               kTexGenCubeReflect, true);
    EnableUnit(key, 2, CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0),
               CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0), kTexGenCubeNormal, true);
    add("two_cube_reflect", key);

    // The key stores a count and one flag for the whole set; it does not record which of the four
    // lights is the point light.
    key = Lit(4, false);
    add("lit_point_among_four", key);

    key = Lit(2, true);
    add("lit_two_directional", key);

    key = Lit(1, true);
    key.m_SeparateSpecular = 0;
    add("lit_no_specular", key);

    // With no lights the flag is true, as the builder sets it for an empty light list.
    key = Lit(0, true);
    add("lit_no_lights", key);

    key = Lit(1, true);
    key.m_ColorMaterialAmbientDiffuse = 1;
    add("color_material_ambient_diffuse", key);

    key = Lit(1, true);
    key.m_ColorMaterialEmission = 1;
    add("color_material_emission", key);

    key = FixedFunctionStateGLES20();
    key.m_UseConstantColor = 1;
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary);
    add("constant_color", key);

    key = FixedFunctionStateGLES20();
    // Each unit uses a different generation mode, so the three have to work side by side in one
    // vertex shader.
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary, kTexGenObject);
    EnableUnit(key, 1, CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0),
               CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0), kTexGenSphereMap);
    EnableUnit(key, 2, CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0),
               CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0), kTexGenEyeLinear);
    add("object_linear_sphere_eye", key);

    // Operations 0..7, each with colour and alpha words differing so both channels show.
    key = FixedFunctionStateGLES20();
    // The operation number doubles as the unit number, so all eight units are in use.
    for (int op = 0; op < 8; ++op)
        EnableUnit(key, op, CombinerWord(1, kSrcTexture, kModSource, op, kSrcPrevious, kModSource),
                   CombinerWord(1, kSrcTexture, kModAlpha, op, kSrcPrevious, kModOneMinus));
    add("operations_two_source", key);

    // Equal words for every operation (one statement for the whole colour).
    key = FixedFunctionStateGLES20();
    for (int op = 0; op < 8; ++op)
    {
        // Odd operations are scaled by 4 and even ones by 1: operation 3 gets 4 and operation 6
        // gets 1. Both scales are thus covered without a second key.
        const uint32_t word = CombinerWord(op % 2 ? 4 : 1, kSrcConstant, kModOneMinusAlpha, op, kSrcPrimary, kModAlpha);
        EnableUnit(key, op, word, word);
    }
    add("operations_whole_colour", key);

    // The three-source forms and every modifier on every source.
    key = FixedFunctionStateGLES20();
    // Units 0 to 3 take the codes 0, 1, 3 and 2 in that order.
    EnableUnit(key, 0,
               ThreeSourceWord(1, kSrcTexture, kModSource, 0, kSrcConstant, kModSource, kSrcPrimary, kModSource),
               ThreeSourceWord(1, kSrcTexture, kModSource, 0, kSrcConstant, kModSource, kSrcPrimary, kModSource));
    EnableUnit(key, 1,
               ThreeSourceWord(1, kSrcTexture, kModAlpha, 1, kSrcPrevious, kModOneMinus, kSrcConstant, kModOneMinus),
               ThreeSourceWord(1, kSrcTexture, kModOneMinusAlpha, 1, kSrcTexture, kModSource, kSrcPrevious, kModAlpha));
    EnableUnit(
        key, 2,
        ThreeSourceWord(2, kSrcPrevious, kModOneMinusAlpha, 3, kSrcTexture, kModOneMinusAlpha, kSrcTexture, kModAlpha),
        ThreeSourceWord(2, kSrcPrevious, kModOneMinus, 3, kSrcPrimary, kModSource, kSrcTexture, kModSource));
    // Three-source colour is paired with a plain two-source alpha word here, so both forms meet in
    // a single unit.
    EnableUnit(key, 3,
               ThreeSourceWord(1, kSrcTexture, kModSource, 2, kSrcTexture, kModSource, kSrcPrevious, kModSource),
               CombinerWord(1, kSrcPrevious, kModSource, 0, 0, 0));
    add("operations_three_source", key);

    // Dot3 colour words with other alpha words, and dot3 as an alpha word.
    key = FixedFunctionStateGLES20();
    EnableUnit(key, 0, CombinerWord(1, kSrcTexture, 0, 6, kSrcPrimary, 0), CombinerWord(1, kSrcTexture, 0, 0, 0, 0));
    EnableUnit(key, 1, CombinerWord(4, kSrcTexture, 0, 7, kSrcPrevious, 0), CombinerWord(1, kSrcPrevious, 0, 0, 0, 0));
    // The roles are swapped in this unit: the dot product is in the alpha word and the colour word
    // holds an ordinary operation.
    EnableUnit(key, 2, CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0),
               CombinerWord(1, kSrcTexture, 0, 6, kSrcPrevious, 0));
    add("dot3", key);

    // Combines lighting, fog, an alpha test and two textures, which the entries above mostly cover
    // one at a time.
    key = Lit(4, false);
    key.m_FogMode = kFogLinear;
    key.m_AlphaFunc = kFuncGEqual;
    EnableUnit(key, 0, kModulateTexturePrimary, kModulateTexturePrimary);
    EnableUnit(key, 1, CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0),
               CombinerWord(1, kSrcTexture, 0, 1, kSrcPrevious, 0));
    add("lit_fog_linear_two_textures", key);
    return keys;
}
} // namespace

const std::vector<NamedFixedFunctionKey>& GoldenFixedFunctionKeys()
{
    // Initialised once, on first use, and kept until the program ends, so callers may hold on to
    // the reference and to pointers into the table.
    static const std::vector<NamedFixedFunctionKey> s_Keys = MakeKeys();
    return s_Keys;
}
