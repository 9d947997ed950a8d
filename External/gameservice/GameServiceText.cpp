// GameServiceText: returned texts and identifier lists.
#include "External/gameservice/GameServiceText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char* NewReturnedText(const std::string& text)
{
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
        if (i != 0)
            joined += ',';
        joined += identifiers[i];
    }
    return joined;
}

bool IsValidUTF8(const std::string& text)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = at + text.size();
    while (at < end)
    {
        const unsigned char lead = *at++;
        if (lead < 0x80)
            continue;
        int length = 0;
        uint32_t codePoint = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 1, codePoint = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 2, codePoint = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 3, codePoint = lead & 0x07;
        else
            return false;
        if (end - at < length)
            return false;
        for (int i = 0; i < length; ++i, ++at)
        {
            if ((*at & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (*at & 0x3F);
        }
        const uint32_t smallest = length == 1 ? 0x80 : length == 2 ? 0x800 : 0x10000;
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
    }
    return true;
}

void AppendJsonString(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char escape[8];
                std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned char>(c));
                out += escape;
            }
            else
                out += c;
        }
    }
    out += '"';
}
