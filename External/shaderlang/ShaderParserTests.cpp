// The shader parser through its dumps: golden parse trees of tests/shaders/parse/*.shader for both
// renderer kinds (set ORVIK_REWRITE_GOLDEN=1 to rewrite them, then review the diff), errors of
// scanning and parsing, and the depth limit of the parser stacks.
#include "External/shaderlang/ShaderDump.h"
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderLexer.h"
#include "External/shaderlang/ShaderParser.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Feeds shader text through ParseShaderText and compares what the dump functions print, so most
// checks are text in and text out. ParseAndDump gives the tree followed by the messages, Messages
// the messages alone. The golden test runs the .shader files of a folder for both renderer kinds;
// the other tests hold or build their text inline. The last test calls ShaderParser::Parse itself,
// so it prepares and clears the shared context that ParseShaderText otherwise looks after.
const int kRendererGLES11 = 7;
const int kRendererGLES20 = 8;

struct ParseOutput
{
    bool parsed;
    std::string dump; // the tree (when parsed), then the messages
};

ParseOutput ParseAndDump(const std::string& text, int renderer, const std::string& file = "test.shader")
{
    ShaderLang::ShaderErrors errors;
    ShaderLang::ParserShader* shader = ShaderLang::ParseShaderText(text.data(), text.size(), renderer, errors);
    ParseOutput output{shader != nullptr, shader != nullptr ? ShaderLang::DumpParseTree(*shader) : std::string()};
    output.dump += ShaderLang::DumpShaderErrors(errors, file);
    delete shader;
    return output;
}

// A file that cannot be opened gives an empty string. Binary mode keeps line ends as stored, so
// the golden comparison is byte for byte.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the messages of a parse.
std::string Messages(const std::string& text, int renderer = kRendererGLES20)
{
    ShaderLang::ShaderErrors errors;
    delete ShaderLang::ParseShaderText(text.data(), text.size(), renderer, errors);
    return ShaderLang::DumpShaderErrors(errors, "t");
}

// A depth of 2 gives Shader "Deep" {Category{Category{}}}: one closing brace per category and a
// last one for the shader.
std::string NestedCategories(int depth)
{
    std::string text = "Shader \"Deep\" {";
    for (int i = 0; i < depth; ++i)
        text += "Category{";
    text += std::string(static_cast<size_t>(depth), '}') + "}";
    return text;
}
} // namespace

TEST(ShaderParserTest, GoldenTrees)
{
    const std::filesystem::path folder = std::filesystem::path(ORVIK_SOURCE_DIR) / "tests/shaders/parse";
    // The variable only has to exist; its value is not looked at.
    const bool rewrite = std::getenv("ORVIK_REWRITE_GOLDEN") != nullptr;
    std::vector<std::filesystem::path> shaders;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".shader")
            shaders.push_back(entry.path());
    std::sort(shaders.begin(), shaders.end());
    // Without this an empty folder would pass with nothing compared.
    ASSERT_FALSE(shaders.empty());
    for (const std::filesystem::path& shader : shaders)
    {
        const std::string text = ReadFile(shader);
        const struct
        {
            const char* suffix;
            int renderer;
        } kRenderers[] = {{".es2.txt", kRendererGLES20}, {".es1.txt", kRendererGLES11}};
        for (const auto& renderer : kRenderers)
        {
            const ParseOutput output = ParseAndDump(text, renderer.renderer, shader.filename().string());
            EXPECT_TRUE(output.parsed) << shader;
            std::filesystem::path golden = shader;
            // Swaps .shader for the suffix, so x.shader pairs with x.es2.txt and x.es1.txt.
            golden.replace_extension(renderer.suffix);
            if (rewrite)
            {
                std::ofstream(golden, std::ios::binary) << output.dump;
                continue;
            }
            ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; run with ORVIK_REWRITE_GOLDEN=1";
            EXPECT_EQ(ReadFile(golden), output.dump) << golden;
        }
    }
}

TEST(ShaderParserTest, ErrorsOfScanningAndParsing)
{
    struct Case
    {
        const char* text;
        bool parsed;
        const char* messages;
    };
    const Case kCases[] = {
        {"Shader \"a\" {\nSubShader {\n  Pass { } ] }\n}", false, "t:3: error: Parse error: syntax error\n"},
        {"Shader \"a\" { /* open\n", false,
         "t:2: error: Parse error: Block comment not closed (EOF in comment)\nt:2: error: Parse error: syntax error\n"},
        {"Shader \"a\" { }\n/* open", true, "t:2: error: Parse error: Block comment not closed (EOF in comment)\n"},
        {"#warning hi\nShader \"a\" { }", true, "t:1: warning: hi\n"},
        {"#error no\nShader \"a\" { }", true, "t:1: error: no\n"},
        {"#warning\nShader \"a\" { }", false,
         "t:1: error: Parse error: #warning not terminated\nt:1: error: Parse error: syntax error\n"},
        {"Shader \"a\" { } #line", true, "t:1: error: Parse error: EOF in #LINE directive\n"},
        {"Shader \"a\" { SubShader { Pass { Program \"xp\" { SubProgram { \"x\" } } } } }", true,
         "t:1: error: Shader program had errors\n"},
        {"Shader \"a\" { SubShader { Pass { Program \"vp\" { } Program \"vp\" { } } } }", true,
         "t:1: error: Shader program of type 'vp' already exists\n"},
        {"Shader \"a\" { SubShader { Pass { BindChannels { Bind \"Color\", normal } } } }", true,
         "t: error: Invalid channel binding (2 to 3)\n"},
        {"#line 99999999999\n\n\n Shader }", false, "t:2147483647: error: Parse error: syntax error\n"},
        {"Shader \"a\" { } Shader", false, "t:1: error: Parse error: syntax error\n"},
    };
    for (const Case& c : kCases)
    {
        const ParseOutput output = ParseAndDump(c.text, kRendererGLES20, "t");
        EXPECT_EQ(c.parsed, output.parsed) << c.text;
        // Messages parses the text again because output.dump starts with the tree when there is
        // one.
        EXPECT_EQ(c.messages, Messages(c.text)) << c.text;
    }
}

TEST(ShaderParserTest, NestingStopsWhereTheStacksWouldExceed10000Entries)
{
    // 1998 levels still fit and 1999 do not, which pins the limit from both sides.
    EXPECT_EQ("", Messages(NestedCategories(1998)));
    EXPECT_EQ("t:1: error: Parse error: memory exhausted\n", Messages(NestedCategories(1999)));

    ShaderLang::ShaderErrors errors;
    ShaderParser::GetContext().scopes.clear();
    const std::string deep = NestedCategories(1999);
    EXPECT_EQ(nullptr, ShaderLang::ParseShaderText(deep.data(), deep.size(), kRendererGLES20, errors));
    // The parse stops far inside the nesting, so this shows that the driver pops every scope and
    // not just the bottom one.
    EXPECT_TRUE(ShaderParser::GetContext().scopes.empty());
}

TEST(ShaderParserTest, ParserReturnsItsResultKinds)
{
    ShaderLang::ShaderErrors errors;
    ShaderParser::Context& context = ShaderParser::GetContext();
    const std::string text = NestedCategories(1999);
    // Parse works on the top scope and reports through the context, so a scope, an error list and
    // a shader must be in place first.
    context.scopes.push_back(new ShaderLang::ParserState);
    context.errors = &errors;
    context.shader = new ShaderLang::ParserShader;
    ShaderLexer::SetErrors(&errors);
    ShaderLexer::Begin(text.data(), text.size());
    EXPECT_EQ(2, ShaderParser::Parse());
    ShaderLexer::End();
    const std::string bad = "Shader \"a\" { ] }";
    ShaderLexer::Begin(bad.data(), bad.size());
    EXPECT_EQ(1, ShaderParser::Parse());
    ShaderLexer::End();
    ShaderLexer::SetErrors(nullptr);
    // Scopes left open by the two failed parses go together with the one pushed above.
    while (!context.scopes.empty())
        ShaderParser::PopScope();
    delete context.shader;
    context.shader = nullptr;
    context.errors = nullptr;
}
