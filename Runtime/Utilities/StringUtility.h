// Small text services on engine strings (std::string, 8-bit, UTF-8 where not ASCII):
// printf-style formatting, ASCII case mapping and comparison, prefix tests, number
// parsing and splitting. Every function is reentrant; any thread may call them.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// printf-style formatting into a 10240-byte buffer: the result holds at most
// kMaxFormattedLength characters, longer output is cut. Never fails; an encoding error
// of the formatter gives an empty string.
const int kMaxFormattedLength = 10239;
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list arguments);

// Formats one int with a caller-supplied format ("%d", "%04x", ...): at most 254 characters.
std::string FormatOneValue(int value, const char* format);

// ASCII-only case mapping: bytes outside A-Z / a-z (UTF-8 sequences included) are kept.
char ToLowerChar(char c);
char ToUpperChar(char c);
std::string ToLowerString(const std::string& text);
std::string ToUpperString(const std::string& text);
void ToUpperInPlace(std::string& text);

// Byte-wise comparison after ASCII lower-casing: the difference of the first differing
// pair (as unsigned lower-cased bytes), 0 when both end together.
int CompareIgnoreCase(const char* a, const char* b);

// True when the first strlen(prefix) bytes of text equal prefix.
bool BeginsWith(const std::string& text, const char* prefix);

// The leading decimal number (optional white space and sign first), 0 when there is none.
// Out-of-range values saturate at LONG_MIN / LONG_MAX.
long StringToInt(const std::string& text);

std::string ConcatCStrings(const char* a, const char* b);

// The pieces between separators, in order; empty pieces are skipped ("/a//b/" -> a, b).
std::vector<std::string> SplitString(const std::string& text, char separator);

// The number parsers every reader of outside text uses. Each takes a number that fills the whole
// text (white space and a sign before it, as the C library reads them, nothing after it) and is
// false for anything else: no digits, trailing text, or a value out of range.
//
// A whole decimal number.
bool ParseWholeNumber(const std::string& text, long long& value);
// A whole decimal number in [minimum, maximum]; `value` is unchanged when false.
bool ParseWholeNumber(const std::string& text, long minimum, long maximum, int& value);
// A finite decimal fraction such as "0.02" or "-1.5e3" (the decimal point is "."); `value` is
// unchanged when false.
bool ParseDecimalNumber(const std::string& text, double& value);

// The text with each line break as "\n" and every other control character as "\xHH", so that a
// message quoting outside input stays on one line and shows what the input held.
std::string EscapeForOneLine(const std::string& text);
