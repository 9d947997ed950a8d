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
