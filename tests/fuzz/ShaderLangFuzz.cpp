// Fuzz target: the shader language front end. The first byte picks the renderer kind (0..8) the
// text is parsed for; the rest is the shader text. Each input is scanned alone (every token
// value freed), then parsed; a parse tree is dumped and freed. Whatever the input, the parse
// context ends empty and a failed parse leaves no tree.
//
// Single-threaded, like its callers (libFuzzer and the corpus replay).
#include "External/shaderlang/ShaderDump.h"
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int renderer = data[0] % 9;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    ShaderLang::ShaderErrors scanErrors;
    ShaderLang::DumpShaderTokens(text, length, scanErrors);

    ShaderLang::ShaderErrors errors;
    ShaderLang::ParserShader* shader = ShaderLang::ParseShaderText(text, length, renderer, errors);
    if (shader != nullptr)
        ShaderLang::DumpParseTree(*shader);
    ShaderLang::DumpShaderErrors(errors, "fuzz");
    delete shader;

    const ShaderParser::Context& context = ShaderParser::GetContext();
    if (!context.scopes.empty() || context.shader != nullptr || context.pendingPrograms[1] != nullptr ||
        context.pendingPrograms[2] != nullptr)
        std::abort();
    // Registered names, tags and keywords grow with the inputs; start each input afresh.
    CleanupShaderGlobals();
    return 0;
}
