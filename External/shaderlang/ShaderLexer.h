// ShaderLexer: the scanner of the shader language. It turns one shader text into tokens for the
// parser: case-insensitive keywords, context-sensitive modes (compare functions after "ZTest",
// mask letters after "ColorMask", combiner words after "SetTexture" ...), line counting for
// messages, nested block comments and the "#line", "#warning" and "#error" directives.
//
// Token values (identifiers, strings and bracket names as new[]-allocated arrays the parser owns;
// numbers as floats; enumerations as ints) go to the parser's value slot.
//
// Threads: not reentrant: one scan at a time, on the main thread, with module-wide state.
#pragma once

#include <cstddef>
#include <string>

namespace ShaderLang
{
class ShaderErrors;
}

namespace ShaderLexer
{
// Scans a private copy of text (length bytes); line 1, initial mode.
void Begin(const char* text, size_t length);
// The next token kind, 0 at the end of the text or after a directive or comment error.
int Next();
// Frees the copy.
void End();
// Adds "Parse error: <message>" at the current line to the current error list.
void ReportError(const char* message);

void SetErrors(ShaderLang::ShaderErrors* errors);
ShaderLang::ShaderErrors* GetErrors();
int GetLine();

// The scanner's allocator, for tests of allocation failure; null restores malloc.
typedef void* (*AllocateFunction)(size_t size);
void SetAllocateFunction(AllocateFunction function);
} // namespace ShaderLexer
