// ShaderParser: the shader language parser (an LALR(1) parser generated from ShaderGrammar.y) and
// its module-wide context, and ShaderLang::ParseShaderText, the driver that runs scanner and parser
// over one shader text and returns the parse tree.
//
// Render state lives on a stack of scopes: every "Category", "SubShader", "Pass", "Material" and
// "Fog" block works on a copy of the enclosing scope, so state commands never leak out of a block
// (Material and Fog copy theirs back into the enclosing scope).
//
// Threads: not reentrant; one parse at a time on the main thread.
#pragma once

#include "External/shaderlang/ShaderParseTree.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ShaderLang
{
class ShaderErrors;

// Parses text for a renderer kind (7: OpenGL ES 1.1, 8: OpenGL ES 2.0; it decides which
// subprograms are kept). Messages go to errors. Null when scanning or parsing failed; otherwise
// the caller owns the tree.
ParserShader* ParseShaderText(const char* text, size_t length, int rendererKind, ShaderErrors& errors);
} // namespace ShaderLang

namespace ShaderParser
{
struct Context
{
    ShaderLang::ParserShader* shader = nullptr;
    ShaderLang::ShaderErrors* errors = nullptr;
    int rendererKind = 0;
    std::vector<ShaderLang::ParserState*> scopes; // the default scope at the bottom
    ShaderLang::ParserProgramList* pendingPrograms[3] = {nullptr, nullptr, nullptr};
    bool skipSubProgram = false;
    std::string currentShaderName;
};
Context& GetContext();

// Runs the parser over ShaderLexer::Next: 0 success, 1 syntax error, 2 stacks exhausted.
int Parse();
void PushScope();
void PopScope();
ShaderLang::ParserState& TopScope();
void ClearPendingPrograms();
// The grammar's name of a token kind ("ZTEST", "'{'", ...).
const char* TokenName(int token);
// Whether a token kind carries an int, float or string value.
enum TokenValueKind
{
    kTokenNoValue,
    kTokenInt,
    kTokenFloat,
    kTokenString
};
TokenValueKind GetTokenValueKind(int token);
// The value of the last token the scanner produced.
int GetTokenInt();
float GetTokenFloat();
const char* GetTokenString();
// Frees the string value of a token whose kind carries one (for callers that scan without parsing).
void FreeTokenValue(int token);
} // namespace ShaderParser
