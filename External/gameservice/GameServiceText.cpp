// GameServiceText: returned texts and identifier lists.
#include "External/gameservice/GameServiceText.h"

#include <cstdlib>
#include <cstring>

char* NewReturnedText(const std::string& text)
{
    // The extra byte holds the terminating NUL: "abc" takes 4 bytes, and "" still takes 1, so an
    // empty text is also an allocation the caller must free.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::vector<std::string> SplitIdentifierList(const std::string& joined)
{
    std::vector<std::string> identifiers;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = joined.find(',', start);
        // "a,,b" gives "a", "" and "b"; a comma at the end gives a last, empty identifier.
        identifiers.push_back(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return identifiers;
        start = comma + 1;
    }
}

std::string JoinIdentifierList(const std::vector<std::string>& identifiers)
{
    std::string joined;
    for (size_t i = 0; i < identifiers.size(); ++i)
    {
        // An empty list and a list of one empty identifier both join to "", which splits back into
        // one empty identifier.
        if (i != 0)
            joined += ',';
        joined += identifiers[i];
    }
    return joined;
}
