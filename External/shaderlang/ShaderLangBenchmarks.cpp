// The shader language front end over a generated 64 KiB shader: the scanner alone beside the whole
// front end (scan, parse, build the tree, free it) in the same run, in bytes per second. The goal:
// the front end within 3 x the scanner's time.
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderLexer.h"
#include "External/shaderlang/ShaderParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Passes of typical fixed-function and program state until the text reaches 64 KiB.
const std::string& GeneratedShader()
{
    // Times the scanner alone and the full front end on the same text, so their bytes per second
    // compare directly. The text is built on the first call and kept in this static, and both
    // loops only read it. The scanner benchmark steps ShaderLexer by hand and frees the token
    // values itself, while the front-end one calls ParseShaderText and deletes the tree it gets.
    static std::string text;
    if (!text.empty())
        return text;
    text = "Shader \"Bench/Generated\" {\n"
           "Properties {\n"
           "  _Color (\"Main Color\", Color) = (1, 1, 1, 1)\n"
           "  _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n"
           "  _Shininess (\"Shininess\", Range (0.01, 1)) = 0.078125\n"
           "}\n";
    const std::string subShader =
        "SubShader {\n"
        "  Tags { \"Queue\" = \"Transparent\" \"LightMode\" = \"Vertex\" }\n"
        "  LOD 100\n"
        "  Pass {\n"
        "    Name \"BASE\"\n"
        "    ZWrite Off ZTest LEqual Cull Back Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB\n"
        "    Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] }\n"
        "    Lighting On SeparateSpecular On\n"
        "    Fog { Mode Linear Range 1, 100 Color (0.5, 0.5, 0.5, 1) }\n"
        "    // fixed-function texturing\n"
        "    SetTexture [_MainTex] { combine texture * primary double, texture * primary }\n"
        "    SetTexture [_MainTex] { constantColor [_Color] combine previous lerp (texture) constant }\n"
        "  }\n"
        "  Pass {\n"
        "    Program \"vp\" { SubProgram \"gles\" { Keywords { \"POINT\" } Bind \"vertex\" Vertex\n"
        "      Vector 0 [_Color] Matrix 4 [_Object2World] \"!!GLES void main() { gl_Position = vec4(0.0); }\" } }\n"
        "  }\n"
        "}\n";
    // The 2 leaves room for the closing brace and line break added below, so only whole SubShader
    // blocks go in and the result stays just under 65536 bytes.
    while (text.size() + subShader.size() + 2 < 64 * 1024)
        text += subShader;
    text += "}\n";
    return text;
}

void BM_ShaderScanner(benchmark::State& state)
{
    // Fetching the text before the loop keeps its construction out of the measured time.
    const std::string& text = GeneratedShader();
    ShaderLang::ShaderErrors errors;
    ShaderLexer::SetErrors(&errors);
    for (auto _ : state)
    {
        ShaderLexer::Begin(text.data(), text.size());
        int tokens = 0;
        for (int token = ShaderLexer::Next(); token != 0; token = ShaderLexer::Next())
        {
            // No parser takes these values here, so each string array has to be freed before the
            // next token replaces it in the slot.
            ShaderParser::FreeTokenValue(token);
            ++tokens;
        }
        ShaderLexer::End();
        benchmark::DoNotOptimize(tokens);
    }
    // The scanner holds a pointer to the local list, so it is detached before that list goes out
    // of scope.
    ShaderLexer::SetErrors(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ShaderScanner);

void BM_ShaderFrontEnd(benchmark::State& state)
{
    const std::string& text = GeneratedShader();
    for (auto _ : state)
    {
        // A fresh list for each pass keeps messages from one parse out of the next check.
        ShaderLang::ShaderErrors errors;
        ShaderLang::ParserShader* shader = ShaderLang::ParseShaderText(text.data(), text.size(), 8, errors);
        // A parse that stops early would look faster than it is, so it marks the run as failed.
        // The delete below still runs and accepts null.
        if (shader == nullptr || errors.HasErrors())
            state.SkipWithError("the generated shader did not parse");
        delete shader;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ShaderFrontEnd);
} // namespace
