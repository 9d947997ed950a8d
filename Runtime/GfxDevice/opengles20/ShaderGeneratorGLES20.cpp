// ShaderGeneratorGLES20: fixed-function keys to GLSL text.
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Both generators append this same text, so the fog uniform and varying are declared identically
// in the two stages, which linking needs. The explicit precisions matter in the fragment stage,
// where GLSL ES gives floats no default.
const char* const kFogStruct = "struct _glesFogParameters {\n"
                               "    lowp vec4 color;\n"
                               "    mediump float density;\n"
                               "    mediump float start;\n"
                               "    mediump float end;\n"
                               "    mediump float scale;\n"
                               "};\n"
                               "uniform _glesFogParameters _glesFog;\n"
                               "varying lowp float _glesFogFactor;\n";

// Combiner operations after decoding; the three-source forms map onto 5, 8 and 9.
enum CombinerOperation
{
    // DecodeOperation casts the operation byte straight to these values, so the numbers are part
    // of the combiner word's encoding and can't be reordered.
    kCombReplace = 0,
    kCombModulate = 1,
    kCombAdd = 2,
    kCombAddSigned = 3,
    kCombSubtract = 4,
    kCombLerp = 5,
    kCombDot3 = 6,
    kCombDot3RGBA = 7,
    kCombMultiplyAdd = 8,
    kCombMultiplySubtract = 9
};

// Indexes the four string tables below, so their entries must stay in this order.
enum Channel
{
    kChannelRGBA = 0,
    kChannelRGB = 1,
    kChannelAlpha = 2
};

// Suffix of the assignment target, which picks the part of color a statement writes.
const char* const kChannelSwizzle[3] = {"", ".rgb", ".a"};
const char* const kSourceSwizzle[3] = {".rgba", ".rgb", ".a"};
// Alpha repeated to the width of the channel, so an alpha operand has the same GLSL type as a
// plain one: ".aaa" is a vec3 and fits beside ".rgb".
const char* const kAlphaSwizzle[3] = {".aaaa", ".aaa", ".a"};
// The type of an expression for the channel, used to build constants of matching width such as
// vec3(0.5).
const char* const kChannelType[3] = {"vec4", "vec3", "float"};

std::string Num(int value)
{
    return std::to_string(value);
}

// Such a unit passes its coordinate on undivided, and the fragment main divides it by w. The cube
// flag wins over the texgen mode, as it does in AppendTexCoordVarying.
bool IsObjectLinear2D(const FixedFunctionStateGLES20& state, int unit)
{
    return !state.m_UnitCube[unit] && state.m_TexGen[unit] == kTexGenObject;
}

// Called by both generators so the varyings match at link time. The object-linear varying has its
// own name because the fragment main declares a local v_texCoord for that unit, which the combiner
// blocks then read like the other units' varying.
void AppendTexCoordVarying(std::string& text, const FixedFunctionStateGLES20& state, int unit)
{
    if (state.m_UnitCube[unit])
        text += "varying highp vec3 v_texCoord" + Num(unit) + ";\n";
    else if (state.m_TexGen[unit] == kTexGenObject)
        text += "varying highp vec4 v_texGenObjCoord" + Num(unit) + ";\n";
    else
        text += "varying highp vec2 v_texCoord" + Num(unit) + ";\n";
}

// Modifier bit 1 takes one minus the source and bit 0 reads its alpha; higher bits are ignored.
// Kind 1 with modifier 3 on the RGB channel gives "(vec4(1.0) - texture).aaa"; the parentheses
// make the swizzle apply to the whole difference. prev and texture are locals of the unit's block
// in the fragment main.
std::string Operand(int kind, int modifier, int unit, Channel channel)
{
    std::string text = "(";
    if (modifier & 2)
        text += "vec4(1.0) - ";
    switch (kind)
    {
    case 0:
        text += "prev";
        break;
    case 1:
        text += "texture";
        break;
    case 2:
        text += "_glesTextureEnvColor" + Num(unit);
        break;
    case 3:
        text += "v_color";
        break;
    default:
        ConsolePrintf("Error: Unsupported combiner source %d\n", kind);
        text += "vec4(1.0)";
        break;
    }
    text += ")";
    text += (modifier & 1) ? kAlphaSwizzle[channel] : kSourceSwizzle[channel];
    return text;
}

// Decodes the word's operation: the byte, or the three-source form when bit 15 is set.
int DecodeOperation(uint32_t word)
{
    if (!(word & 0x8000u))
        return static_cast<int>((word >> 8) & 0xFFu);
    // Bits 13 and 14 choose among the three-source forms: 0xA000 shifted by 13 is 5, masked to 1,
    // so multiply-add; 0xE000 gives 3, multiply-subtract. The value 2 has no counterpart and falls
    // back to a lerp.
    switch ((word >> 13) & 3u)
    {
    case 0:
        return kCombLerp;
    case 1:
        return kCombMultiplyAdd;
    case 3:
        return kCombMultiplySubtract;
    default:
        ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
        return kCombLerp;
    }
}

bool IsDot3(uint32_t word)
{
    const int operation = DecodeOperation(word);
    return operation == kCombDot3 || operation == kCombDot3RGBA;
}

// Word layout: bits 24-31 scale, 16-17 first source, 18-23 its modifier, 8-15 operation, 0-1
// second source, 2-7 its modifier. In the three-source form bits 8-9 hold the third source and
// 10-12 its modifier. For example 0x01010100 on the RGB channel has scale 1, texture, modulate and
// prev, and yields "color.rgb = (texture).rgb * (prev).rgb;".
void AppendCombinerStatement(std::string& text, uint32_t word, int unit, Channel channel)
{
    const int operation = DecodeOperation(word);
    if (operation == kCombDot3 || operation == kCombDot3RGBA)
    {
        // A dot product replaces the whole colour; as an alpha word it writes nothing.
        if (channel == kChannelAlpha)
            return;
        // Widened before the operands are built, because the dot3 expressions take .rgb and .a
        // from them and so need vec4 operands.
        channel = kChannelRGBA;
    }
    const std::string a = Operand((word >> 16) & 3u, (word >> 18) & 0x3Fu, unit, channel);
    const std::string b = Operand(word & 3u, (word >> 2) & 0x3Fu, unit, channel);
    // Only the three-source form carries a third source; a plain lerp blends by the constant
    // colour's alpha, as GL does when no third source is set.
    const std::string c = (word & 0x8000u) ? Operand((word >> 8) & 3u, ((word >> 10) & 7u) | 1u, unit, channel)
                                           : Operand(2, 1, unit, channel);
    const std::string type = kChannelType[channel];
    std::string expression;
    switch (operation)
    {
    case kCombReplace:
        expression = a;
        break;
    case kCombModulate:
        expression = a + " * " + b;
        break;
    // Sums and differences carry their own parentheses because a scale may be appended after the
    // expression; without them it would multiply the last term only.
    case kCombAdd:
        expression = "(" + a + " + " + b + ")";
        break;
    // The half is built in the channel's type. Inputs 0.75 and 0.5 give 0.75.
    case kCombAddSigned:
        expression = "(" + a + " + " + b + " - " + type + "(0.5))";
        break;
    case kCombSubtract:
        expression = "(" + a + " - " + b + ")";
        break;
    // GLSL's mix returns its second argument at weight 1, so b goes first: c = 1 yields a, c = 0
    // yields b. The weight is an alpha value in both forms, since the third operand's modifier has
    // bit 0 forced on.
    case kCombLerp:
        expression = "mix(" + b + ", " + a + ", " + c + ")";
        break;
    // Subtracting 0.5 from both sides and multiplying by 4 equals a dot product of inputs expanded
    // to -1..1. Two inputs of (0.5, 0.5, 1.0) give 4 * 0.25 = 1. The alpha written here is the
    // first operand's, until a differing alpha word overwrites it.
    case kCombDot3:
        expression = "vec4(vec3(4.0 * dot(" + a + ".rgb - vec3(0.5), " + b + ".rgb - vec3(0.5))), " + a + ".a)";
        break;
    case kCombDot3RGBA:
        // vec4 operands need a vec4 half; a vec3 there does not compile.
        expression = "vec4(4.0 * dot(" + a + " - vec4(0.5), " + b + " - vec4(0.5)))";
        break;
    case kCombMultiplyAdd:
        expression = "(" + a + " * " + c + " + " + b + ")";
        break;
    case kCombMultiplySubtract:
        expression = "(" + a + " * " + c + " - " + b + ")";
        break;
    default:
        // An unknown operation still emits a valid statement that writes ones, so the shader
        // compiles and the problem shows in the console.
        ConsolePrintf("Error: Unsupported combiner operation %d\n", operation);
        expression = type + "(1.0)";
        break;
    }
    text += "        color";
    text += kChannelSwizzle[channel];
    text += " = " + expression;
    // The top byte is a plain integer multiplier: 2 appends " * float(2.0)". One is left out as a
    // no-op, while zero is emitted and clears the channel.
    const int scale = static_cast<int>(word >> 24);
    if (scale != 1)
        text += " * float(" + Num(scale) + ".0)";
    text += ";\n";
}

// A bound unit whose pass set no combiner modulates the previous colour by its texture, as a
// fresh GL texture environment does.
uint32_t WordOrDefault(uint32_t word)
{
    // All bits set marks an unset word. It has to be replaced before decoding, since it would
    // otherwise read as multiply-subtract with a scale of 255.
    return word == 0xFFFFFFFFu ? 0x01010100u : word;
}

// The comparison that fails the alpha test, written against the reference.
const char* NegatedComparison(int function)
{
    switch (function)
    {
    case kFuncLess:
        return ">=";
    case kFuncEqual:
        return "!=";
    case kFuncLEqual:
        return ">";
    case kFuncGreater:
        return "<=";
    case kFuncNotEqual:
        return "==";
    case kFuncGEqual:
        return "<";
    // Null covers kFuncNever, which the caller turns into an unconditional discard. kFuncAlways
    // doesn't get here because the caller emits no alpha test for it.
    default:
        return nullptr;
    }
}
} // namespace

// Appends declarations, then lighting helpers if needed, then main. Each optional declaration is
// emitted under a condition that must cover its uses in main, or the text won't compile. Pair the
// result with GenerateFragmentShader for the same state, since fog and texture varyings depend on
// it.
std::string GenerateVertexShader(const FixedFunctionStateGLES20& state)
{
    const bool lit = state.m_Lighting != 0;
    const int lightCount = lit ? state.m_LightCount : 0;
    // Non-directional lights, fog distance and cube reflection read eyePosition in main. A new use
    // of it must be added to this condition, which also controls the model-view uniform.
    bool needsEyePosition = (lit && lightCount >= 1 && !state.m_AllLightsDirectional) || state.m_FogMode >= 1;
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
        if (state.m_UnitEnabled[unit] && state.m_TexGen[unit] == kTexGenCubeReflect)
            needsEyePosition = true;
    // Matrix names come from the built-in table, not literals, so the text agrees with code that
    // looks uniforms up by built-in name.
    const std::string mvp = GetBuiltinGLSLMatrixName(kGLSLMatrixMVP);
    const std::string modelView = GetBuiltinGLSLMatrixName(kGLSLMatrixModelView);

    std::string text;
    text.reserve(4096);
    text += "uniform highp mat4 " + mvp + ";\n";
    if (needsEyePosition)
        text += "uniform highp mat4 " + modelView + ";\n";
    text += "attribute highp vec4 _glesVertex;\n";
    text += "attribute mediump vec3 _glesNormal;\n";
    // A constant colour comes from a uniform instead of a vertex stream. Main copies either one
    // into vertexColor, so the rest of the text doesn't care which was used.
    text += state.m_UseConstantColor ? "uniform lowp vec4 _glesFFColor;\n" : "attribute lowp vec4 _glesColor;\n";
    text += "varying lowp vec4 v_color;\n";
    if (state.m_FogMode >= 1)
        text += kFogStruct;
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (!state.m_UnitEnabled[unit])
            continue;
        text += "attribute highp vec4 _glesMultiTexCoord" + Num(unit) + ";\n";
        AppendTexCoordVarying(text, state, unit);
        // Adding the unit to kGLSLMatrixTexture0 relies on the texture matrices being consecutive
        // in the enum.
        text += std::string("uniform highp mat4 ") + GetBuiltinGLSLMatrixName(kGLSLMatrixTexture0 + unit) + ";\n";
    }

    // These strings are spliced into both computeLighting and main. That works only because the
    // function's parameter and main's local are both called vertexColor.
    const char* diffuse = state.m_ColorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* ambient = state.m_ColorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* emission = state.m_ColorMaterialEmission ? "vertexColor" : "_glesFrontMaterial.emission";
    if (lit)
    {
        // The members need no precision qualifiers, since floats default to highp in a vertex
        // shader.
        text += "struct LightModelParameters {\n"
                "    vec4 ambient;\n"
                "};\n"
                "struct MaterialParameters {\n"
                "    vec4 emission;\n"
                "    vec4 ambient;\n"
                "    vec4 diffuse;\n"
                "    vec4 specular;\n"
                "    float shininess;\n"
                "};\n"
                "uniform LightModelParameters _glesLightModel;\n"
                "uniform MaterialParameters _glesFrontMaterial;\n";
        if (lightCount >= 1)
        {
            text += "struct LightSourceParameters {\n"
                    "    vec4 diffuse;\n"
                    "    vec4 position;\n"
                    "    vec3 spotDirection;\n"
                    "    vec4 atten;\n"
                    "};\n";
            text += std::string("uniform vec4 ") + GetBuiltinVectorParamName(kShaderVecLightModelAmbient) + ";\n";
            // Assumes the built-in vector parameters begin with four groups of kMaxShaderLights
            // entries, one group per light field. Main addresses the same entries through the
            // kShaderVecLight0 constants, so the enum must keep both views in step. Slots past the
            // light count are declared too but not read.
            for (int light = 0; light < kMaxShaderLights; ++light)
                for (int field = 0; field < 4; ++field)
                    text += std::string("uniform vec4 ") + GetBuiltinVectorParamName(field * kMaxShaderLights + light) + ";\n";
            text += "uniform mat3 _glesNormalMatrix;\n";
            // Homogeneous difference: from (1,2,3,1) to (4,6,3,1) gives (3,4,0). When the light's
            // w is 0 its xyz is taken as a direction, so directional lights can share the spot
            // path in a mixed set.
            text += "vec3 direction (vec4 from, vec4 to)\n"
                    "{\n"
                    "    return (to.xyz * from.w - from.xyz * to.w);\n"
                    "}\n";
            // Returns diffuse plus optional specular for one light, without attenuation. Ambient
            // is left out because main adds it once, not per light.
            text += "vec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                    "vertexColor)\n"
                    "{\n"
                    "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
            text += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
            // The half vector uses a fixed view direction of +z in eye space, so no eye position
            // is needed. The NdotL guard keeps highlights off surfaces facing away from the light.
            if (state.m_SeparateSpecular)
                text += "    if (NdotL > 0.0)\n"
                        "    {\n"
                        "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                        "        float HdotN = max(dot(eyeNormal, h), 0.0);\n"
                        "        color += pow(HdotN, _glesFrontMaterial.shininess) * "
                        "_glesFrontMaterial.specular.rgb * light.diffuse.rgb;\n"
                        "    }\n";
            text += "    return color;\n"
                    "}\n";
            // The position is used as the direction to the light without normalising, so it must
            // already be unit length and in eye space.
            text += "vec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
                    "{\n"
                    "    vec3 dirToLight = light.position.xyz;\n"
                    "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
                    "}\n";
            // atten.z is the quadratic falloff: squared distance 25 with z = 0.04 halves the
            // light. atten.x is the cosine where the cone starts and atten.y the slope: x = 0.5
            // and y = 4 give 0 at rho 0.5 and full light from 0.75. With x = -1 and y = 1 the cone
            // has no effect. spotDirection must point back towards the light, as rho compares it
            // with the vertex-to-light direction.
            text += "vec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                    "vertexColor)\n"
                    "{\n"
                    "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                    "    float distSqr = dot(dirToLight, dirToLight);\n"
                    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                    "    dirToLight *= inversesqrt(distSqr);\n"
                    "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
                    "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
                    "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
                    "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), "
                    "0.0, 1.0);\n"
                    "}\n";
        }
    }

    text += "void main()\n{\n";
    text += "    gl_Position = " + mvp + " * _glesVertex;\n";
    text +=
        state.m_UseConstantColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (needsEyePosition)
        text += "    vec4 eyePosition  = " + modelView + " * _glesVertex;\n";

    bool reflectNormalDeclared = false;
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (!state.m_UnitEnabled[unit])
            continue;
        const std::string n = Num(unit);
        const std::string matrix = GetBuiltinGLSLMatrixName(kGLSLMatrixTexture0 + unit);
        if (state.m_UnitCube[unit])
        {
            // For a reflecting unit this value is only an intermediate: the transformed coordinate
            // serves as the normal n, and the reflection then overwrites the varying. The unit's
            // coordinate stream must therefore supply an eye-space normal once multiplied by the
            // matrix, at unit length as reflect expects.
            text += "    v_texCoord" + n + " = vec3(" + matrix + " * _glesMultiTexCoord" + n + ");\n";
            if (state.m_TexGen[unit] == kTexGenCubeReflect)
            {
                // A second reflecting unit reuses the local: declaring it twice does not compile.
                text += std::string(reflectNormalDeclared ? "    n = v_texCoord" : "    vec3 n = v_texCoord") + n +
                        ".xyz;\n";
                reflectNormalDeclared = true;
                text += "    v_texCoord" + n + " = reflect(eyePosition.xyz * eyePosition.w, n);\n";
            }
        }
        else if (state.m_TexGen[unit] == kTexGenObject)
            text += "    v_texGenObjCoord" + n + " = (" + matrix + " * _glesMultiTexCoord" + n + ").xyzw;\n";
        else
        {
            // Here the projective divide happens per vertex, and the varying carries just xy.
            // Object-linear units above keep all four components so the divide can be done per
            // pixel.
            text += "    vec4 tmpTexCoord" + n + " = (" + matrix + " * _glesMultiTexCoord" + n + ").xyzw;\n";
            text += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy / tmpTexCoord" + n + ".w;\n";
        }
    }

    if (state.m_FogMode >= 1)
    {
        // Fog uses the radial distance from the eye, not the depth along z. A factor of 1 means no
        // fog and 0 means full fog colour.
        text += "    float fogFragCoord = length(eyePosition.xyz);\n";
        // Linear fog from start 10 to end 50 gives (50 - 20) / 40 = 0.75 at distance 20.
        if (state.m_FogMode == kFogLinear)
            text += "    _glesFogFactor = clamp((_glesFog.end - fogFragCoord) / (_glesFog.end - _glesFog.start), 0.0, "
                    "1.0);\n";
        else
        {
            // The constant is 1 / ln 2, which turns exp2 into a natural exponential. Density 0.02
            // at distance 50 has a product of 1, so both forms give about 0.37; the last branch
            // squares the product and takes any mode other than linear and exp.
            text += "    const float LOG2 = 1.442695;\n";
            if (state.m_FogMode == kFogExp)
                text += "    _glesFogFactor = clamp(exp2(-_glesFog.density * fogFragCoord * LOG2), 0.0, 1.0);\n";
            else
                text += "    _glesFogFactor = clamp(exp2(-_glesFog.density * _glesFog.density * fogFragCoord * "
                        "fogFragCoord * LOG2), 0.0, 1.0);\n";
        }
    }

    if (!lit)
        text += "    v_color = vertexColor;\n";
    else
    {
        // The base colour that does not depend on light sources. Lighting with a count of zero
        // ends here, with no normal or light uniforms in the text.
        text += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient +
                ".rgb * _glesLightModel.ambient.rgb;\n";
        if (lightCount >= 1)
        {
            text += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // Also bounded by kMaxShaderLights because uniforms are declared only that far; lights
            // beyond it are ignored.
            for (int light = 0; light < kMaxShaderLights && light < lightCount; ++light)
            {
                // Gathers the light's separate uniform vectors into one struct that the helper
                // functions can take. The number in the name keeps the locals distinct.
                const std::string l = "light" + Num(light);
                text += "    LightSourceParameters " + l + ";\n";
                text += "    " + l + ".diffuse = " + GetBuiltinVectorParamName(kShaderVecLight0Diffuse + light) + ";\n";
                text +=
                    "    " + l + ".position = " + GetBuiltinVectorParamName(kShaderVecLight0Position + light) + ";\n";
                text += "    " + l +
                        ".spotDirection = " + GetBuiltinVectorParamName(kShaderVecLight0SpotDirection + light) +
                        ".xyz;\n";
                text += "    " + l + ".atten = " + GetBuiltinVectorParamName(kShaderVecLight0Atten + light) + ";\n";
                // One choice serves the whole set: a single non-directional light sends them all
                // through computeSpotLight.
                if (state.m_AllLightsDirectional)
                    text += "    color += computeDirLight(" + l + ", eyeNormal, vertexColor);\n";
                else
                    text += "    color += computeSpotLight(" + l + ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        // Alpha comes from the diffuse source alone; lights do not change it.
        text += std::string("    float alpha = ") + diffuse + ".a;\n";
        text += "    v_color = vec4(color, alpha);\n";
    }
    text += "}\n";
    return text;
}

// Starts from the interpolated vertex colour, runs the enabled units' combiners in ascending
// order, then the alpha test, then fog. Each unit reads the colour left by the one before, so the
// order of the loop decides the result.
std::string GenerateFragmentShader(const FixedFunctionStateGLES20& state)
{
    // Zero and kFuncAlways both mean no test, so neither the reference uniform nor a discard is
    // emitted.
    const bool alphaTest = state.m_AlphaFunc != 0 && state.m_AlphaFunc != kFuncAlways;
    std::string text;
    text.reserve(2048);
    text += "varying lowp vec4 v_color;\n";
    if (alphaTest)
        text += "uniform lowp float _glesAlphaTestReference;\n";
    if (state.m_FogMode >= 1)
        text += kFogStruct;
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (!state.m_UnitEnabled[unit])
            continue;
        const std::string n = Num(unit);
        AppendTexCoordVarying(text, state, unit);
        text += std::string(state.m_UnitCube[unit] ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") +
                n + ";\n";
        text += "uniform mediump vec4 _glesTextureEnvColor" + n + ";\n";
    }

    text += "void main()\n{\n";
    text += "    lowp vec4 color = v_color;\n";
    // Runs ahead of the combiner blocks and at main's scope, so that v_texCoord exists for these
    // units when their block samples the texture.
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
        if (state.m_UnitEnabled[unit] && IsObjectLinear2D(state, unit))
        {
            const std::string n = Num(unit);
            text += "\thighp vec2 v_texCoord" + n + " = v_texGenObjCoord" + n + ".xy / v_texGenObjCoord" + n + ".w;\n";
        }
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (!state.m_UnitEnabled[unit])
            continue;
        const std::string n = Num(unit);
        // Each unit gets its own braces because texture and prev are declared again for every one.
        text += "    {\n        /* Combiner " + n + " */\n";
        if (state.m_UnitCube[unit])
            text += "        lowp vec4 texture = textureCube(u_sampler" + n + ", v_texCoord" + n + ");\n";
        else
            text += "        lowp vec4 texture = texture2D(u_sampler" + n + ", v_texCoord" + n + ");\n";
        // prev is a copy taken before the unit writes anything. The alpha statement thus still
        // sees the incoming colour after the colour statement has changed it. If unit 0 is off,
        // the first enabled unit reads color, which still equals v_color.
        text += unit == 0 ? "        lowp vec4 prev = v_color;\n" : "        lowp vec4 prev = color;\n";
        const uint32_t colorWord = WordOrDefault(state.m_ColorCombiner[unit]);
        const uint32_t alphaWord = WordOrDefault(state.m_AlphaCombiner[unit]);
        // Equal words collapse into a single RGBA statement. The comparison follows the default
        // substitution, so two unset words take this path as well.
        if (colorWord == alphaWord || IsDot3(colorWord))
        {
            // A dot3 colour word writes the whole colour; the RGB form leaves alpha to the alpha
            // word, the RGBA form owns alpha too.
            AppendCombinerStatement(text, colorWord, unit, kChannelRGBA);
            if (colorWord != alphaWord && DecodeOperation(colorWord) != kCombDot3RGBA)
                AppendCombinerStatement(text, alphaWord, unit, kChannelAlpha);
        }
        else
        {
            // The two statements write separate parts of color. If the alpha word is a dot3 it
            // emits nothing, and alpha stays as the previous unit left it.
            AppendCombinerStatement(text, colorWord, unit, kChannelRGB);
            AppendCombinerStatement(text, alphaWord, unit, kChannelAlpha);
        }
        text += "    }\n";
    }
    if (alphaTest)
    {
        // The test passes on the stored function, so the text discards on its opposite:
        // kFuncGreater becomes a discard when color.a is less than or equal to the reference.
        const char* comparison = NegatedComparison(state.m_AlphaFunc);
        if (comparison)
            text += std::string("    if (color.a ") + comparison + "_glesAlphaTestReference)\n        discard;\n";
        else if (state.m_AlphaFunc == kFuncNever)
            text += "    discard;\n";
    }
    // Fog blends only rgb, with factor 1 keeping the shaded colour, and passes alpha through for
    // blending.
    if (state.m_FogMode >= 1)
        text += "    gl_FragColor = vec4 (mix(_glesFog.color.rgb, color.rgb, _glesFogFactor), color.a);\n";
    else
        text += "    gl_FragColor = color;\n";
    text += "}\n";
    return text;
}
