// The shader language scanner: modes, keywords against identifiers, numbers, line counting,
// comments and directives, and its failures (reported, never ending the process).
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderLexer.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/Utilities/StringUtility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Runs the scanner over short texts and compares its tokens, line numbers and messages with
// expected values written as plain strings. Scan does the work for every test: it installs a local
// error list, pulls tokens until 0, formats each with its value, and returns all three results in
// this struct. The scanner's state is module-wide, so Scan ends the scan and detaches the list
// before returning, and the allocation test puts the allocator back itself.
struct ScanResult
{
    std::string tokens; // "NAME" or "NAME(value)", blank-separated
    std::vector<int> lines;
    std::vector<std::string> errors; // "LINE MESSAGE w|e"
};

// Takes a std::string rather than a C string so that a text may contain NUL bytes; the length
// passed to Begin comes from size().
ScanResult Scan(const std::string& text)
{
    ShaderLang::ShaderErrors errors;
    ShaderLexer::SetErrors(&errors);
    ShaderLexer::Begin(text.data(), text.size());
    ScanResult result;
    for (int token = ShaderLexer::Next(); token != 0; token = ShaderLexer::Next())
    {
        // Bytes from 128 to 255 come through as tokens of their own value and are labelled by
        // number, so the two UTF-8 bytes C3 A9 read as BYTE195 BYTE169.
        std::string name = token >= 128 && token < 256 ? FormatString("BYTE%d", token)
                                                       : ShaderParser::TokenName(token);
        // The kind tells which getter is valid for this token; tokens without a value keep their
        // bare name.
        switch (ShaderParser::GetTokenValueKind(token))
        {
        case ShaderParser::kTokenInt:
            name += FormatString("(%d)", ShaderParser::GetTokenInt());
            break;
        case ShaderParser::kTokenFloat:
            name += FormatString("(%.9g)", ShaderParser::GetTokenFloat());
            break;
        case ShaderParser::kTokenString:
            // The text is copied into name before the array is freed on the next line.
            name += std::string("(") + ShaderParser::GetTokenString() + ")";
            ShaderParser::FreeTokenValue(token);
            break;
        default:
            break;
        }
        result.tokens += (result.tokens.empty() ? "" : " ") + name;
        // The line is read after the token has been scanned, so a token that spans several lines
        // is recorded at its last one.
        result.lines.push_back(ShaderLexer::GetLine());
    }
    ShaderLexer::End();
    ShaderLexer::SetErrors(nullptr);
    // The set yields entries by line and then by message, so expected lists follow that order and
    // not the order of reporting.
    for (const ShaderLang::ShaderErrors::Entry& entry : errors.GetEntries())
        result.errors.push_back(std::to_string(entry.line) + " " + entry.message + (entry.warning ? " w" : " e"));
    return result;
}

// Stands in for the scanner's allocator and fails on every request, whatever the size.
void* FailingAllocate(size_t)
{
    return nullptr;
}
} // namespace

// Each row checks that a keyword switches the mode for what follows and that the mode ends again.
// After "ZTest", True is CMPFUNC(4), but once "Off" has been taken as the compare function, a
// later True is plain ON. In the same way One is ONE inside a SetTexture block and BLENDFACTOR(1)
// after its closing brace.
TEST(ShaderLexerTest, TokensByMode)
{
    struct Case
    {
        const char* text;
        const char* tokens;
    };
    // Mask letters add up: A is 1 and RGB is 14, so rgba gives 15, while "01" is no mask and scans
    // as NUMBER(1). "Texture Alpha" is one token, COMBSOURCE(5), only with a single blank between
    // the words; two blanks or a tab give COMBSOURCE(1) and an identifier. A minus belongs to a
    // number only when it touches it, so "-5 - 5" has three tokens.
    const Case kCases[] = {
        {"ZTest True ColorMask RGB SetTexture [_MainTex] { combine Texture Alpha }",
         "ZTEST CMPFUNC(4) COLORMASK COLORMASKVAL(14) SETTEXTURE BRACKETNAME(_MainTex) '{' COMBINE COMBSOURCE(5) '}'"},
        {"SetTexture [_MainTex] { combine Texture  Alpha }",
         "SETTEXTURE BRACKETNAME(_MainTex) '{' COMBINE COMBSOURCE(1) ID(Alpha) '}'"},
        {"SetTexture [_A] { combine Texture\tAlpha }", "SETTEXTURE BRACKETNAME(_A) '{' COMBINE COMBSOURCE(1) ID(Alpha) '}'"},
        {"zwrite OFF ZWRITE off ZwRiTe False", "ZWRITE OFF ZWRITE OFF ZWRITE OFF"},
        {"ZTest Off Pass Passes True", "ZTEST OFF PASS ID(Passes) ON"},
        {"AlphaTest Greater 0.5", "ALPHATEST CMPFUNC(5) NUMBER(0.5)"},
        {"ColorMask A ColorMask 0 ColorMask rgba ColorMask 01", "COLORMASK COLORMASKVAL(1) COLORMASK COLORMASKVAL(0) "
                                                                "COLORMASK COLORMASKVAL(15) COLORMASK NUMBER(1)"},
        {"-5 - 5 1. .5 -.25 12.125", "NUMBER(-5) '-' NUMBER(5) NUMBER(1) NUMBER(0.5) NUMBER(-0.25) NUMBER(12.125)"},
        {"2D } Rect } 3D } Cube } Any }", "TEXDIM(2) '}' TEXDIM(2) '}' TEXDIM(3) '}' TEXDIM(4) '}' TEXDIM(5) '}'"},
        {"#line5 #Tag _x9 Blend One Zero", "ID(#line5) ID(#Tag) ID(_x9) BLEND BLENDFACTOR(1) BLENDFACTOR(0)"},
        {"ColorMaterial   AmbientAndDiffuse Cull Front ColorMaterial\n Emission",
         "COLORMATERIAL COLORMATMODE(2) CULL CULLMODE(1) COLORMATERIAL COLORMATMODE(1)"},
        {"Bind \"v\", vertex Bind \"t\", TexCoord Bind \"t\", texcoord0 Bind \"c\", color Bind \"a\", attr15 Color",
         "BIND STRING(v) ',' BINDCHANNEL(1) BIND STRING(t) ',' BINDCHANNEL(4) BIND STRING(t) ',' BINDCHANNEL(5) "
         "BIND STRING(c) ',' BINDCHANNEL(2) BIND STRING(a) ',' BINDCHANNEL(28) COLOR"},
        {"Fog { Mode Exp2 Color (1) Range 0 } Range",
         "FOG '{' MODE FOGMODE(3) COLOR '(' NUMBER(1) ')' RANGE NUMBER(0) '}' RANGE"},
        {"SetTexture [_X] { TexGen CubeReflect combine one - previous } One",
         "SETTEXTURE BRACKETNAME(_X) '{' TEXGEN TEXGENMODE(4) COMBINE ONE '-' COMBSOURCE(0) '}' BLENDFACTOR(1)"},
        {"\"a\nb\" [x] // comment\n/* outer /* inner */ still */ Tags", "STRING(a\nb) BRACKETNAME(x) TAGS"},
        {"/* /* a */* b */ */ Lod", "LOD"},
        {"\xC3\xA9 +", "BYTE195 BYTE169 '+'"},
    };
    for (const Case& c : kCases)
    {
        const ScanResult result = Scan(c.text);
        EXPECT_EQ(c.tokens, result.tokens) << c.text;
        // A row must also scan without any message, so a right token list reached by way of a
        // warning still fails.
        EXPECT_TRUE(result.errors.empty()) << c.text;
    }
}

TEST(ShaderLexerTest, LinesAndDirectives)
{
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5}), Scan("a\r\nb\n\rc\rd\ne").lines);
    EXPECT_EQ(std::vector<int>({3, 3}), Scan("\"x\n\ny\" z").lines);
    EXPECT_EQ(std::vector<int>({40, 41}), Scan("#line 4 0\na\nb").lines);
    // Lines in a block comment count (a "\r" takes the next character along, counting it only when
    // it is another "\r"); star-slash-star reopens a nested comment.
    EXPECT_EQ(std::vector<int>({5}), Scan("/*\n/* \r\n */*\r\r*/ */x").lines);

    // The counter saturates instead of overflowing, and later breaks keep it there.
    const ScanResult big = Scan("#line 99999999999\nx\ny\n");
    // The number is larger than an int can hold, so x is at INT_MAX, and the break before y must
    // not wrap the counter to a negative line.
    EXPECT_EQ(std::vector<int>({INT_MAX, INT_MAX}), big.lines);

    // A message directive's line break is consumed without counting.
    const ScanResult warning = Scan("a\n#warning   hi there\nb #error no\nc");
    // The directives yield no tokens of their own, and scanning carries on after each.
    EXPECT_EQ("ID(a) ID(b) ID(c)", warning.tokens);
    EXPECT_EQ(std::vector<int>({1, 2, 2}), warning.lines);
    EXPECT_EQ(std::vector<std::string>({"2 hi there w", "2 no e"}), warning.errors);
}

TEST(ShaderLexerTest, UnterminatedConstructsEndTheScanWithAnError)
{
    struct Case
    {
        const char* text;
        const char* tokens;
        const char* error;
    };
    const Case kCases[] = {
        {"a /* open\n", "ID(a)", "2 Parse error: Block comment not closed (EOF in comment) e"},
        {"a /* x **", "ID(a)", "1 Parse error: Block comment not closed (EOF in comment) e"},
        {"a #warning\nb", "ID(a)", "1 Parse error: #warning not terminated e"},
        {"a #error  text without end", "ID(a)", "1 Parse error: #error not terminated e"},
        {"a\n#line 12", "ID(a)", "2 Parse error: EOF in #LINE directive e"},
        {"a #line", "ID(a)", "1 Parse error: EOF in #LINE directive e"},
    };
    for (const Case& c : kCases)
    {
        const ScanResult result = Scan(c.text);
        EXPECT_EQ(c.tokens, result.tokens) << c.text;
        EXPECT_EQ(std::vector<std::string>({c.error}), result.errors) << c.text;
    }
    // A NUL ends a comment as the end of the text does.
    const std::string withNul("/* a\0 */ b", 10);
    // The explicit length of 10 keeps the characters after the NUL in the string, so the closing
    // star-slash is really there and must not be reached.
    EXPECT_EQ(std::vector<std::string>({"1 Parse error: Block comment not closed (EOF in comment) e"}),
              Scan(withNul).errors);
}

// The order of these scans matters: each text ending in a mode keyword is followed by one whose
// meaning would change if that mode were carried over.
TEST(ShaderLexerTest, EveryScanStartsInTheInitialMode)
{
    EXPECT_EQ("ZTEST", Scan("ZTest").tokens);
    // Straight after "ZTest" in the same text this word would be CMPFUNC(4).
    EXPECT_EQ("ON", Scan("True").tokens);
    EXPECT_EQ("SETTEXTURE", Scan("SetTexture").tokens);
    EXPECT_EQ("BLENDFACTOR(1)", Scan("One").tokens);
}

TEST(ShaderLexerTest, AFailedAllocationIsReportedAndTheScanEnds)
{
    // The allocator is swapped before Scan because the scanner makes its private copy of the text
    // in Begin.
    ShaderLexer::SetAllocateFunction(&FailingAllocate);
    const ScanResult failed = Scan("Shader \"x\" {}");
    // The setting is module-wide, so it is restored before the checks and cannot affect later
    // scans.
    ShaderLexer::SetAllocateFunction(nullptr);
    EXPECT_EQ("", failed.tokens);
    EXPECT_EQ(std::vector<std::string>({"1 Parse error: out of dynamic memory in yy_scan_bytes()"
                                        " e"}),
              failed.errors);
    // The same text scans normally afterwards, so the failure leaves no lasting state behind.
    EXPECT_EQ("SHADER STRING(x) '{' '}'", Scan("Shader \"x\" {}").tokens);
}
