// Text forms of the shader language front end for tools and tests: the token stream of a text
// ("LINE NAME [VALUE]" per token), the parse tree as indented text (names, never IDs, since IDs
// follow the order of first use; floats as %.9g; combiner words in hex) and the error list as
// "FILE:LINE: error|warning: MESSAGE" lines (without ":LINE" when the line is 0 or less).
//
// Threads: main thread (the scanner and parser are module-wide).
#pragma once

#include <cstddef>
#include <string>

namespace ShaderLang
{
class ParserShader;
class ShaderErrors;

// Scans text alone; messages go to errors.
std::string DumpShaderTokens(const char* text, size_t length, ShaderErrors& errors);
std::string DumpParseTree(const ParserShader& shader);
std::string DumpShaderErrors(const ShaderErrors& errors, const std::string& file);
} // namespace ShaderLang
