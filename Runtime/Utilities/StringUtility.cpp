// Text formatting, case mapping and parsing helpers. Reentrant; any thread.
#include "Runtime/Utilities/StringUtility.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The text is kept in a local because va_end must run before the function returns.
    std::string result = VFormatString(format, arguments);
    va_end(arguments);
    return result;
}

std::string VFormatString(const char* format, va_list arguments)
{
    // The extra byte holds the terminator, so longer results are cut to kMaxFormattedLength
    // characters.
    char buffer[kMaxFormattedLength + 1];
    // vsnprintf always terminates within the buffer; only an encoding error leaves it
    // unspecified, so that case answers an empty text.
    if (std::vsnprintf(buffer, sizeof(buffer), format, arguments) < 0)
        return std::string();
    return std::string(buffer);
}

std::string FormatOneValue(int value, const char* format)
{
    // Results are cut to 254 characters plus the terminator. The format must consume exactly one
    // int or nothing.
    char buffer[255];
    if (std::snprintf(buffer, sizeof(buffer), format, value) < 0)
        return std::string();
    return std::string(buffer);
}

char ToLowerChar(char c)
{
    // Only ASCII letters change, whatever the locale, so the bytes of multi-byte UTF-8 characters
    // pass through intact.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

char ToUpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string ToLowerString(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = ToLowerChar(c);
    return result;
}

std::string ToUpperString(const std::string& text)
{
    std::string result(text);
    ToUpperInPlace(result);
    return result;
}

void ToUpperInPlace(std::string& text)
{
    for (char& c : text)
        c = ToUpperChar(c);
}

int CompareIgnoreCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Going through unsigned char makes bytes from 0x80 up sort after ASCII even where char is
        // signed.
        const unsigned char ca = static_cast<unsigned char>(ToLowerChar(*a));
        const unsigned char cb = static_cast<unsigned char>(ToLowerChar(*b));
        if (ca != cb)
            return static_cast<int>(ca) - static_cast<int>(cb);
        // Equal zero bytes mean both texts ended together. If one ends earlier, its terminator
        // already differed above: "ab" against "abc" gives 0 - 99 = -99.
        if (ca == 0)
            return 0;
    }
}

bool BeginsWith(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return text.size() >= length && text.compare(0, length, prefix) == 0;
}

long StringToInt(const std::string& text)
{
    // Lenient, unlike ParseWholeNumber: "12abc" gives 12, "abc" gives 0, and values out of range
    // clamp to the limits of long.
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string ConcatCStrings(const char* a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::vector<std::string> SplitString(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        // Empty pieces are skipped, so "a//b/" split at "/" gives just "a" and "b", and an empty
        // text gives no pieces.
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool ParseWholeNumber(const std::string& text, long long& value)
{
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Refuses text without digits, leftovers such as "12x" or "12 ", and overflow. Leading white
    // space is accepted because strtoll skips it. The output keeps its old value on failure.
    if (end == text.c_str() || *end != '\0' || errno != 0)
        return false;
    value = parsed;
    return true;
}

bool ParseWholeNumber(const std::string& text, long minimum, long maximum, int& value)
{
    long long parsed;
    // The parse must come first, since parsed has no value until it succeeds. Both bounds are
    // inclusive and must lie within int for the cast below to keep the value.
    if (!ParseWholeNumber(text, parsed) || parsed < minimum || parsed > maximum)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseDecimalNumber(const std::string& text, double& value)
{
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" as valid numbers without an error, so they need the separate
    // isfinite test.
    if (end == text.c_str() || *end != '\0' || errno != 0 || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string EscapeForOneLine(const std::string& text)
{
    std::string line;
    for (char c : text)
    {
        // A newline becomes a backslash and "n"; other control characters become hex, so a tab
        // gives \x09. The unsigned cast in the next test keeps bytes from 0x80 up from looking
        // negative and being escaped.
        if (c == '\n')
            line += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", static_cast<unsigned char>(c));
            line += escaped;
        }
        else
            line += c;
    }
    return line;
}
