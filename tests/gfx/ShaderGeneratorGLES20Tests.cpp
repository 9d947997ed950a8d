// Generated fixed-function shader texts: golden files per key, the pieces the device relies on,
// and a compile-and-link sweep on the real driver.
//
// Set ORVIK_REWRITE_GOLDEN=1 to rewrite tests/gfx/golden/fixed-function/ from the generator, then
// review the diff.
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "tests/ConsoleCapture.h"
#include "tests/gfx/FixedFunctionTestKeys.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Turns fixed-function state keys into vertex and fragment shader text and checks that text in
// three ways. It is compared whole with stored golden files, searched for pieces that must or must
// not occur, and compiled and linked through the GL entry points. The golden keys come from one
// shared list, looked up by name or walked in full, while the last test builds its keys from
// device state. The text tests need no device; the two compile tests run on the device fixture.
std::string GoldenPath(const char* name)
{
    return std::string(ORVIK_SOURCE_DIR) + "/tests/gfx/golden/fixed-function/" + name + ".glsl";
}

// Both stages go into one text under marker lines, so a single file per key shows a change in
// either of them.
std::string GoldenText(const FixedFunctionStateGLES20& key)
{
    return "// vertex\n" + GenerateVertexShader(key) + "// fragment\n" + GenerateFragmentShader(key);
}

// Counts matches that do not overlap. The piece must not be empty, because the search moves on by
// its length.
int CountOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

const FixedFunctionStateGLES20& GoldenKey(const char* name)
{
    for (const NamedFixedFunctionKey& entry : GoldenFixedFunctionKeys())
        if (std::string(entry.m_Name) == name)
            return entry.m_Key;
    // An unknown name fails the test but still yields a default key, so the caller can go on. The
    // key is static because a reference to it is returned.
    ADD_FAILURE() << "no golden key " << name;
    static const FixedFunctionStateGLES20 s_Fresh;
    return s_Fresh;
}

// Compiles and links as the device does; answers false with the logs when anything fails or
// the driver has anything to say.
bool CompileAndLink(const std::string& vertex, const std::string& fragment, std::string& logs)
{
    GLESEntryPoints& gl = GetGLES();
    const std::string* texts[2] = {&vertex, &fragment};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    GLuint shaders[2];
    bool ok = true;
    char log[4096];
    // A failed stage does not end the function: the other stage and the link still run, so one
    // call gathers all the logs and still reaches the deletes at the end.
    for (int i = 0; i < 2; ++i)
    {
        shaders[i] = gl.CreateShader(kinds[i]);
        const char* source = texts[i]->c_str();
        gl.ShaderSource(shaders[i], 1, &source, nullptr);
        gl.CompileShader(shaders[i]);
        GLint status = 0;
        gl.GetShaderiv(shaders[i], GL_COMPILE_STATUS, &status);
        GLsizei length = 0;
        gl.GetShaderInfoLog(shaders[i], sizeof(log), &length, log);
        // Any info log counts as a failure, even when the status is good, so driver warnings show
        // up too.
        if (!status || length > 0)
        {
            ok = false;
            logs += std::string(i == 0 ? "vertex: " : "fragment: ") + std::string(log, length) + "\n";
        }
    }
    const GLuint program = gl.CreateProgram();
    static const char* const kAttributes[] = {"_glesVertex", "_glesColor", "_glesNormal"};
    // Locations take effect at link time, so they are bound before LinkProgram. Position, colour
    // and normal get 0 to 2, and the eight texture coordinates follow at 3 to 10.
    for (int i = 0; i < 3; ++i)
        gl.BindAttribLocation(program, i, kAttributes[i]);
    for (int unit = 0; unit < 8; ++unit)
        gl.BindAttribLocation(program, 3 + unit, ("_glesMultiTexCoord" + std::to_string(unit)).c_str());
    gl.AttachShader(program, shaders[0]);
    gl.AttachShader(program, shaders[1]);
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    GLsizei length = 0;
    gl.GetProgramInfoLog(program, sizeof(log), &length, log);
    if (!linked || length > 0)
    {
        ok = false;
        logs += "link: " + std::string(log, length) + "\n";
    }
    // Deleting the program first detaches the shaders, so the deletes that follow can free them at
    // once.
    gl.DeleteProgram(program);
    gl.DeleteShader(shaders[0]);
    gl.DeleteShader(shaders[1]);
    return ok;
}
} // namespace

TEST(ShaderGeneratorGLES20, MatchesGoldenFiles)
{
    // The variable just has to be set; its value is not looked at.
    const bool rewrite = std::getenv("ORVIK_REWRITE_GOLDEN") != nullptr;
    ConsoleCapture capture; // the unsupported three-source form logs
    for (const NamedFixedFunctionKey& entry : GoldenFixedFunctionKeys())
    {
        const std::string text = GoldenText(entry.m_Key);
        const std::string path = GoldenPath(entry.m_Name);
        if (rewrite)
        {
            // Files are written and read in binary mode, so line endings are not translated and
            // the comparison is byte for byte. A rewritten key skips the comparison.
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        // A missing file ends the test at once, while a differing one is reported and the loop
        // goes on to the next key.
        ASSERT_TRUE(file.good()) << path << " is missing; run with ORVIK_REWRITE_GOLDEN=1";
        std::stringstream golden;
        golden << file.rdbuf();
        EXPECT_EQ(text, golden.str()) << entry.m_Name;
    }
}

TEST(ShaderGeneratorGLES20, QuotedPiecesAppearAsTheDeviceExpects)
{
    const std::string unlitVertex = GenerateVertexShader(GoldenKey("unlit_texture_modulate"));
    const std::string unlitFragment = GenerateFragmentShader(GoldenKey("unlit_texture_modulate"));
    // With lighting off, neither the lighting function nor the material uniforms may appear, and
    // the vertex colour is passed straight through.
    EXPECT_EQ(unlitVertex.find("computeLighting"), std::string::npos);
    EXPECT_EQ(unlitVertex.find("_glesFrontMaterial"), std::string::npos);
    EXPECT_NE(unlitVertex.find("    v_color = vertexColor;\n"), std::string::npos);
    EXPECT_NE(unlitFragment.find("    {\n        /* Combiner 0 */\n"), std::string::npos);
    EXPECT_NE(unlitFragment.find("\n        color = (texture).rgba * (v_color).rgba;\n"), std::string::npos)
        << unlitFragment;
    // One match means that colour and alpha share a single rgba statement when both use the same
    // combiner.
    EXPECT_EQ(CountOf(unlitFragment, "        color"), 1);

    // When colour and alpha differ, they become two statements, with rgb written before alpha.
    const std::string separate = GenerateFragmentShader(GoldenKey("separate_rgb_alpha"));
    const size_t rgb = separate.find("        color.rgb = ");
    const size_t alpha = separate.find("        color.a = ");
    ASSERT_NE(rgb, std::string::npos);
    ASSERT_NE(alpha, std::string::npos);
    EXPECT_LT(rgb, alpha);

    EXPECT_NE(GenerateFragmentShader(GoldenKey("scale_2")).find(" * float(2.0);\n"), std::string::npos);

    const std::string fogVertex = GenerateVertexShader(GoldenKey("fog_exp2_unlit"));
    EXPECT_NE(fogVertex.find("uniform highp mat4 glstate_matrix_modelview0;\n"), std::string::npos);
    EXPECT_NE(fogVertex.find("    vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"), std::string::npos);
    EXPECT_NE(GenerateFragmentShader(GoldenKey("fog_exp2_unlit"))
                  .find("gl_FragColor = vec4 (mix(_glesFog.color.rgb, color.rgb, _glesFogFactor), color.a);"),
              std::string::npos);

    const std::string greater = GenerateFragmentShader(GoldenKey("alpha_greater"));
    // The shader discards where the test fails, so the comparison is the reverse of the key's
    // function: greater turns into a discard on less or equal.
    EXPECT_NE(greater.find("if (color.a <=_glesAlphaTestReference)\n        discard;\n"), std::string::npos);
    // A test that lets everything pass needs no code, and its reference uniform must be gone as
    // well.
    const std::string always = GenerateFragmentShader(GoldenKey("alpha_always"));
    EXPECT_EQ(always.find("discard"), std::string::npos);
    EXPECT_EQ(always.find("_glesAlphaTestReference"), std::string::npos);

    const std::string cubeVertex = GenerateVertexShader(GoldenKey("cube_reflect"));
    // A cube map is sampled by direction, so its varying has three components.
    EXPECT_NE(cubeVertex.find("varying highp vec3 v_texCoord0;"), std::string::npos);
    EXPECT_NE(cubeVertex.find(" = reflect(eyePosition.xyz * eyePosition.w, n);\n"), std::string::npos);
    EXPECT_NE(GenerateFragmentShader(GoldenKey("cube_reflect")).find("textureCube(u_sampler0, v_texCoord0)"),
              std::string::npos);
    // Later reflecting units reuse the first one's local.
    const std::string twoCube = GenerateVertexShader(GoldenKey("two_cube_reflect"));
    EXPECT_EQ(CountOf(twoCube, "vec3 n = "), 1);
    EXPECT_EQ(CountOf(twoCube, "    n = v_texCoord1.xyz;\n"), 1);

    const std::string point = GenerateVertexShader(GoldenKey("lit_point_among_four"));
    // One point light among the four sends all of them through the spot light function, and the
    // directional one is not called at all.
    EXPECT_EQ(CountOf(point, "color += computeSpotLight(light"), 4);
    EXPECT_EQ(CountOf(point, "color += computeDirLight("), 0);
    EXPECT_NE(point.find("    vec3 color        = _glesFrontMaterial.emission.rgb + "), std::string::npos);
    EXPECT_NE(point.find("    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n"), std::string::npos);
    const std::string directional = GenerateVertexShader(GoldenKey("lit_two_directional"));
    // With directional lights alone the cheaper function is used for both, and no eye-space
    // position is computed.
    EXPECT_EQ(CountOf(directional, "color += computeDirLight(light"), 2);
    EXPECT_EQ(directional.find("eyePosition  ="), std::string::npos);

    // The division by w is done in the fragment shader, on the interpolated coordinate, rather
    // than per vertex.
    EXPECT_NE(GenerateFragmentShader(GoldenKey("object_linear_sphere_eye"))
                  .find("\n\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n"),
              std::string::npos);

    const std::string dot3 = GenerateFragmentShader(GoldenKey("dot3"));
    // Moving both inputs from 0..1 to -1..1 doubles each of them, so (2a - 1)(2b - 1) equals 4(a -
    // 0.5)(b - 0.5). That is the inner 4.0; the float(4.0) behind it is a separate output scale.
    EXPECT_NE(dot3.find("vec4(4.0 * dot((texture).rgba - vec4(0.5), (prev).rgba - vec4(0.5))) * float(4.0);"),
              std::string::npos)
        << dot3;
    // Only the dot3 RGB unit has an alpha statement: dot3 RGBA owns alpha, a dot3 alpha word writes none.
    EXPECT_EQ(CountOf(dot3, "color.a = "), 1);
    // The alpha statement has to stand inside combiner 0, right before its block closes and
    // combiner 1 opens.
    EXPECT_NE(dot3.find("        color.a = (texture).a;\n    }\n    {\n        /* Combiner 1 */"), std::string::npos);

    const std::string ambientDiffuse = GenerateVertexShader(GoldenKey("color_material_ambient_diffuse"));
    // Here the vertex colour takes the place of the material's diffuse colour inside the light
    // function, and it supplies the alpha too.
    EXPECT_NE(ambientDiffuse.find("vec3 color = NdotL * vertexColor.rgb * light.diffuse.rgb;"), std::string::npos);
    EXPECT_NE(ambientDiffuse.find("float alpha = vertexColor.a;"), std::string::npos);
    // In emission mode the vertex colour replaces the emission term that begins the sum in the lit
    // key checked above.
    EXPECT_NE(GenerateVertexShader(GoldenKey("color_material_emission"))
                  .find("    vec3 color        = vertexColor.rgb + _glesFrontMaterial.ambient.rgb"),
              std::string::npos);
    const std::string constant = GenerateVertexShader(GoldenKey("constant_color"));
    // Without a colour per vertex, the colour comes from a uniform and the colour attribute is not
    // declared.
    EXPECT_NE(constant.find("uniform lowp vec4 _glesFFColor;\n"), std::string::npos);
    EXPECT_EQ(constant.find("_glesColor"), std::string::npos);
}

TEST(ShaderGeneratorGLES20, CombinerFaultsAreReported)
{
    ConsoleCapture capture;
    // The text is not needed here; generating it is what makes the generator log that it falls
    // back to LERP.
    GenerateFragmentShader(GoldenKey("operations_three_source"));
    bool unsupported = false;
    for (const std::string& text : capture.Take())
        unsupported = unsupported || text.find("Combiner function not supported by OpenGLES, defaulting to LERP!") !=
                                         std::string::npos;
    EXPECT_TRUE(unsupported);

    FixedFunctionStateGLES20 key;
    // Operation 12 is one the generator does not know. It writes opaque white for the unit and
    // logs the number, so the shader still has a colour to go on with.
    EnableUnit(key, 0, CombinerWord(1, kSrcTexture, 0, 12, kSrcPrevious, 0),
               CombinerWord(1, kSrcTexture, 0, 12, kSrcPrevious, 0));
    const std::string text = GenerateFragmentShader(key);
    EXPECT_NE(text.find("        color = vec4(1.0);\n"), std::string::npos);
    bool logged = false;
    for (const std::string& line : capture.Take())
        logged = logged || line.find("Error: Unsupported combiner operation 12\n") != std::string::npos;
    EXPECT_TRUE(logged);
}

using ShaderGeneratorGLES20Compile = GfxDeviceTest;

TEST_F(ShaderGeneratorGLES20Compile, EveryGoldenKeyCompilesAndLinksCleanly)
{
    // The golden keys include the unsupported three-source form, so the generator's messages are
    // captured here as well.
    ConsoleCapture capture;
    for (const NamedFixedFunctionKey& entry : GoldenFixedFunctionKeys())
    {
        std::string logs;
        EXPECT_TRUE(CompileAndLink(GenerateVertexShader(entry.m_Key), GenerateFragmentShader(entry.m_Key), logs))
            << entry.m_Name << "\n"
            << logs;
    }
}

// Lights 0..5 of mixed types, every fog mode, and unit layouts covering each generation mode,
// cube units and every operation, all built from device state as draws build them.
TEST_F(ShaderGeneratorGLES20Compile, SweepOfBuiltKeysCompilesAndLinksCleanly)
{
    ConsoleCapture capture;
    const int lightTypes[5] = {kLightDirectional, kLightPoint, kLightSpot, kLightDirectional, kLightPoint};
    const int directional[5] = {kLightDirectional, kLightDirectional, kLightDirectional, kLightDirectional,
                                kLightDirectional};
    // Source pairs the driver compiled and linked cleanly, kept for the process.
    static std::set<std::string> linked;
    int built = 0;
    for (int layout = 0; layout < 6; ++layout)
    {
        // Each layout starts from zeroed state, so units set for a larger layout cannot leak into
        // the next one.
        FixedFunctionDeviceStateGLES20 state{};
        state.m_VertexColors = layout % 2 == 0;
        state.m_AlphaFunc = layout + 2;
        state.m_SeparateSpecular = layout % 3 != 0;
        state.m_ColorMaterialMode = layout % 3;
        // Layouts 0 to 5 use 0, 2, 3, 4, 5 and 8 units, which covers no texturing as well as the
        // eight units whose attributes are bound above.
        const int unitCount = layout == 0 ? 0 : (layout == 5 ? 8 : layout + 1);
        for (int unit = 0; unit < unitCount; ++unit)
        {
            // Mode and operation depend on unit and layout together, so neighbouring units differ:
            // in layout 1, unit 0 gets mode 1 and operation 1, unit 1 gets mode 2 and operation 4.
            const int texGen = (unit + layout) % 6;
            // Cube generation modes need a cube texture. The second condition adds cube units
            // regardless of mode: unit 2 of layout 5 sums to 7, which gives mode 1 and still a
            // cube.
            const bool cube = texGen >= kTexGenCubeReflect || (unit + layout) % 7 == 0;
            const int op = (unit * 3 + layout) % 12;
            const uint32_t color =
                op < 8 ? CombinerWord(1 << (unit % 3), unit % 4, (unit + 1) % 4, op, (unit + 2) % 4, unit % 4)
                       : ThreeSourceWord(1, unit % 4, layout % 4, op - 8, (unit + 1) % 4, unit % 4, kSrcPrevious,
                                         kModSource);
            const uint32_t alpha = CombinerWord(1, (unit + 3) % 4, layout % 4, (op + layout) % 8, unit % 4, 1);
            state.m_Units[unit] = {true, cube ? kTexDimCube : kTexDim2D, color, alpha, texGen};
        }
        for (int lights = 0; lights <= 5; ++lights)
            for (int fog = 0; fog <= 3; ++fog)
                for (int lit = 0; lit < 2; ++lit)
                {
                    state.m_Lighting = lit != 0;
                    state.m_LightCount = lights;
                    // An odd sum of lights and layout picks the mixed types, an even one the
                    // all-directional list. In layout 0, three lights are directional, point and
                    // spot, but two are both directional.
                    state.m_LightTypes = (lights + layout) % 2 ? lightTypes : directional;
                    const FixedFunctionStateGLES20 key = BuildFixedFunctionState(state, fog);
                    const std::string vertex = GenerateVertexShader(key), fragment = GenerateFragmentShader(key);
                    // Counted before the skip below, so the final total covers repeated sources as
                    // well.
                    ++built;
                    // Keys that generate the same pair (unlit ones ignore the lights), and the
                    // repeats of this test, would hand the driver the same sources again.
                    if (linked.count(vertex + '\0' + fragment) != 0)
                        continue;
                    std::string logs;
                    const bool ok = CompileAndLink(vertex, fragment, logs);
                    EXPECT_TRUE(ok) << "layout " << layout << " lights " << lights << " fog " << fog << " lit " << lit
                                    << "\n"
                                    << logs << vertex << fragment;
                    // Just the pairs that passed are remembered; a failing pair is compiled again,
                    // and reported again, wherever it recurs.
                    if (ok)
                        linked.insert(vertex + '\0' + fragment);
                }
    }
    // 6 layouts, 6 light counts, 4 fog modes and lit or unlit make 288 keys, which shows that no
    // loop was cut short.
    EXPECT_EQ(built, 6 * 6 * 4 * 2);
}
