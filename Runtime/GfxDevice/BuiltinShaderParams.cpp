// BuiltinShaderParams: the name tables and the value store.
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <cstring>

namespace
{
// A name's position is the index that the lookups return and that GetBuiltinVectorParamName takes,
// so entries must keep the order of the index constants: "glstate_light0_position" is 4. Inserting
// a name shifts the ones after it. Fewer names than the count would leave null pointers at the
// end, which FindName would pass to strcmp.
const char* const kVectorNames[kBuiltinVectorParamCount] = {"glstate_light0_diffuse",
                                                            "glstate_light1_diffuse",
                                                            "glstate_light2_diffuse",
                                                            "glstate_light3_diffuse",
                                                            "glstate_light0_position",
                                                            "glstate_light1_position",
                                                            "glstate_light2_position",
                                                            "glstate_light3_position",
                                                            "glstate_light0_spotDirection",
                                                            "glstate_light1_spotDirection",
                                                            "glstate_light2_spotDirection",
                                                            "glstate_light3_spotDirection",
                                                            "glstate_light0_attenuation",
                                                            "glstate_light1_attenuation",
                                                            "glstate_light2_attenuation",
                                                            "glstate_light3_attenuation",
                                                            "glstate_lightmodel_ambient",
                                                            "_WorldSpaceLightPos0",
                                                            "_LightColor0",
                                                            "_WorldSpaceCameraPos",
                                                            "_ProjectionParams",
                                                            "_ScreenParams",
                                                            "_ZBufferParams",
                                                            "_LightPositionRange",
                                                            "orvik_Ambient",
                                                            "orvik_LightmapFade",
                                                            "_ShadowOffsets0",
                                                            "_ShadowOffsets1",
                                                            "_ShadowOffsets2",
                                                            "_ShadowOffsets3",
                                                            "_LightShadowData",
                                                            "orvik_LightShadowBias",
                                                            "_LightSplitsNear",
                                                            "_LightSplitsFar",
                                                            "orvik_Scale",
                                                            "orvik_SHAr",
                                                            "orvik_SHAg",
                                                            "orvik_SHAb",
                                                            "orvik_SHBr",
                                                            "orvik_SHBg",
                                                            "orvik_SHBb",
                                                            "orvik_SHC",
                                                            "_Time",
                                                            "_SinTime",
                                                            "_CosTime",
                                                            "_PiTime",
                                                            "orvik_4LightPosX0",
                                                            "orvik_4LightPosY0",
                                                            "orvik_4LightPosZ0",
                                                            "orvik_4LightAtten0",
                                                            "orvik_LightColor0",
                                                            "orvik_LightColor1",
                                                            "orvik_LightColor2",
                                                            "orvik_LightColor3",
                                                            "orvik_LightmapST",
                                                            "orvik_FogStart",
                                                            "orvik_FogEnd",
                                                            "orvik_FogDensity",
                                                            "orvik_FogColor",
                                                            "white_TexelSize",
                                                            "black_TexelSize",
                                                            "red_TexelSize",
                                                            "gray_TexelSize",
                                                            "grey_TexelSize",
                                                            "grayscaleRamp_TexelSize",
                                                            "greyscaleRamp_TexelSize",
                                                            "bump_TexelSize",
                                                            "lightmap_TexelSize",
                                                            "orvik_Lightmap_TexelSize",
                                                            "orvik_LightmapInd_TexelSize",
                                                            "_FlareTexture_TexelSize",
                                                            "_HaloFalloff_TexelSize",
                                                            "_LightTextureB0_TexelSize",
                                                            "_GUIClipTexture_TexelSize",
                                                            "_glesFFColor",
                                                            "_glesTextureEnvColor0",
                                                            "_glesTextureEnvColor1",
                                                            "_glesTextureEnvColor2",
                                                            "_glesTextureEnvColor3",
                                                            "_glesTextureEnvColor4",
                                                            "_glesTextureEnvColor5",
                                                            "_glesTextureEnvColor6",
                                                            "_glesTextureEnvColor7",
                                                            "_glesFrontMaterial.emission",
                                                            "_glesFrontMaterial.ambient",
                                                            "_glesFrontMaterial.diffuse",
                                                            "_glesFrontMaterial.specular",
                                                            "_glesFrontMaterial.shininess",
                                                            "_glesAlphaTestReference",
                                                            "_glesFog.color",
                                                            "_glesFog.density",
                                                            "_glesFog.start",
                                                            "_glesFog.end",
                                                            "_glesFog.scale"};

// A position here is not a matrix index; kMatrixSlots below translates it and must be changed
// together with this table. Sixteen names share twelve matrices: "_World2Shadow" at position 2 and
// "orvik_World2Shadow" at position 12 both mean matrix 2.
const char* const kMatrixNames[kBuiltinMatrixParamNameCount] = {
    "_WorldToCamera",     "_CameraToWorld",      "_World2Shadow",         "_World2Shadow1",
    "_World2Shadow2",     "_World2Shadow3",      "orvik_LightmapMatrix",  "_Projector",
    "_ProjectorDistance", "_ProjectorClip",      "_GUIClipTextureMatrix", "_LightMatrix0",
    "orvik_World2Shadow", "orvik_World2Shadow1", "orvik_World2Shadow2",   "orvik_World2Shadow3"};
// The stored matrix of each name.
const int kMatrixSlots[kBuiltinMatrixParamNameCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 4, 5};

// Both spellings of gray have entries of their own, so "gray" is 3 and "grey" is 4, and a texture
// stored for one is not found under the other. The names have "_TexelSize" partners in
// kVectorNames in the same order, from "white" at 0 and 59 to "_HaloFalloff" at 12 and 71.
const char* const kTextureNames[kBuiltinTextureParamCount] = {"white",
                                                              "black",
                                                              "red",
                                                              "gray",
                                                              "grey",
                                                              "grayscaleRamp",
                                                              "greyscaleRamp",
                                                              "bump",
                                                              "lightmap",
                                                              "orvik_Lightmap",
                                                              "orvik_LightmapInd",
                                                              "_FlareTexture",
                                                              "_HaloFalloff"};

// A separate index space from kMatrixNames, with no slot table behind it. "_Object2World" is 2
// here, while FindBuiltinMatrixParam does not know it. The eight texture matrices sit together at
// 7 to 14, so texture matrix n is at 7 + n.
const char* const kGLSLMatrixNames[kBuiltinGLSLMatrixCount] = {"glstate_matrix_mvp",
                                                               "glstate_matrix_modelview0",
                                                               "_Object2World",
                                                               "glstate_matrix_projection",
                                                               "_World2Object",
                                                               "glstate_matrix_transpose_modelview0",
                                                               "glstate_matrix_invtrans_modelview0",
                                                               "glstate_matrix_texture0",
                                                               "glstate_matrix_texture1",
                                                               "glstate_matrix_texture2",
                                                               "glstate_matrix_texture3",
                                                               "glstate_matrix_texture4",
                                                               "glstate_matrix_texture5",
                                                               "glstate_matrix_texture6",
                                                               "glstate_matrix_texture7",
                                                               "_glesNormalMatrix"};

// Shared by the four lookups. Scans from the front and returns the first exact, case-sensitive
// match, or -1 when there is none. A name that occurred twice in a table would resolve to its
// lower position.
int FindName(const char* const* names, int count, const char* name)
{
    // A null name counts as not found; strcmp must not be given one.
    if (!name)
        return -1;
    // The cost grows with the position, and a miss compares against the whole table. Whole strings
    // are compared, so "_World2Shadow" does not stop at "_World2Shadow1" or the other way round.
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0)
            return i;
    return -1;
}
} // namespace

// Writes `index` on failure too: it becomes -1, so a caller cannot keep a default value in it
// across a failed lookup. The matrix and texture lookups do the same.
bool FindBuiltinVectorParam(const char* name, int& index)
{
    index = FindName(kVectorNames, kBuiltinVectorParamCount, name);
    return index >= 0;
}

// Works in two steps, from name to table position and from position to stored matrix, so two names
// can give the same index.
bool FindBuiltinMatrixParam(const char* name, int& index)
{
    const int found = FindName(kMatrixNames, kBuiltinMatrixParamNameCount, name);
    // The test comes first because a position of -1 would read in front of kMatrixSlots. For
    // example "orvik_World2Shadow1" is found at position 13, and entry 13 gives matrix 3.
    index = found >= 0 ? kMatrixSlots[found] : -1;
    return found >= 0;
}

// The result is a position in kTextureNames, the same range that the constructor clears in
// m_TexEnvs.
bool FindBuiltinTextureParam(const char* name, int& index)
{
    index = FindName(kTextureNames, kBuiltinTextureParamCount, name);
    return index >= 0;
}

// The reverse of FindBuiltinVectorParam: passing the index it found gives the same name back. The
// result points to a string literal, so it stays valid for the whole run and must not be freed.
const char* GetBuiltinVectorParamName(int index)
{
    // Both ends are checked, so the -1 of a failed lookup gives null and so does an index equal to
    // the count.
    return index >= 0 && index < kBuiltinVectorParamCount ? kVectorNames[index] : nullptr;
}

// Takes a position in the name table, not the matrix index that FindBuiltinMatrixParam returns.
// The two agree for 0 to 11 but not for the aliases: position 13 is "orvik_World2Shadow1", its
// lookup gives 3, and name 3 is "_World2Shadow1".
const char* GetBuiltinMatrixParamName(int index)
{
    // The limit is the number of names, which is larger than the number of distinct matrices.
    return index >= 0 && index < kBuiltinMatrixParamNameCount ? kMatrixNames[index] : nullptr;
}

// Index 12 gives "_HaloFalloff", the last name; 13 and -1 give null.
const char* GetBuiltinTextureParamName(int index)
{
    return index >= 0 && index < kBuiltinTextureParamCount ? kTextureNames[index] : nullptr;
}

// Indexes match FindBuiltinGLSLMatrix, so the two convert back and forth without the alias problem
// of the other matrix table.
const char* GetBuiltinGLSLMatrixName(int index)
{
    return index >= 0 && index < kBuiltinGLSLMatrixCount ? kGLSLMatrixNames[index] : nullptr;
}

// Returns the position itself, or -1 for a null or unknown name, where the vector, matrix and
// texture lookups return a bool and write the index through a reference.
int FindBuiltinGLSLMatrix(const char* name)
{
    return FindName(kGLSLMatrixNames, kBuiltinGLSLMatrixCount, name);
}

// Gives the value store a defined state before anything is set: vectors and matrices zero, apart
// from the light positions, and texture entries null.
BuiltinShaderParams::BuiltinShaderParams()
{
    // sizeof covers the whole array because m_Vectors is an array member; for a pointer it would
    // clear a few bytes only. Zero bytes read as 0.0f.
    std::memset(m_Vectors, 0, sizeof(m_Vectors));
    // Matrices start as zeros, not as identity, so a transform by one that has not been set yields
    // zeros.
    std::memset(m_Matrices, 0, sizeof(m_Matrices));
    // Has to follow the memset, which would wipe it. Each light position starts with 1 in its
    // first component and 0 in the rest. The loop relies on the position slots being consecutive,
    // as "glstate_light0_position" to "glstate_light3_position" are at 4 to 7; a higher light
    // count would run into the spot directions at 8.
    for (int i = 0; i < kMaxShaderLights; ++i)
        m_Vectors[kShaderVecLight0Position + i][0] = 1.0f;
    // An entry reads as null until a texture environment is stored there, so readers have to
    // expect null.
    for (int i = 0; i < kBuiltinTextureParamCount; ++i)
        m_TexEnvs[i] = nullptr;
}

// The same lookup as FindBuiltinVectorParam for callers that want one value: "_Time" gives 42, and
// an unknown or null name gives -1. Check for -1 before using the result as an array index.
int BuiltinVectorParamIndex(const char* name)
{
    int index = -1;
    return FindBuiltinVectorParam(name, index) ? index : -1;
}

// Gives the stored matrix, with aliases already resolved: "orvik_World2Shadow" gives 2 and not its
// table position 12. The result therefore must not be passed to GetBuiltinMatrixParamName to
// recover the name that was asked for.
int BuiltinMatrixParamIndex(const char* name)
{
    int index = -1;
    return FindBuiltinMatrixParam(name, index) ? index : -1;
}
