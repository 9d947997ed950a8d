// GameServiceText: text across the entry points: a null argument counts as "", a returned text is a
// malloc'ed copy the caller frees, lists of identifiers are joined with ",".
//
// Threads: any.
#pragma once

#include <string>
#include <vector>

inline std::string TextOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// A malloc'ed copy for the caller; null only when memory ran out.
char* NewReturnedText(const std::string& text);

// Splits at every ",", keeping empty elements: "" gives one empty identifier.
std::vector<std::string> SplitIdentifierList(const std::string& joined);
std::string JoinIdentifierList(const std::vector<std::string>& identifiers);

// Strict UTF-8: no overlong forms, surrogates, code points past U+10FFFF or cut sequences.
bool IsValidUTF8(const std::string& text);

// Appends the text as a JSON string. Only '"', '\\' and control characters are escaped: the
// scripts' JSON reader copies \u escapes without decoding them, so other characters go as UTF-8.
void AppendJsonString(std::string& out, const std::string& text);
