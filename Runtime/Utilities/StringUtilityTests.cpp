/*
 * Pins the string services to exact results at the edges where they change behaviour: the two
 * formatting limits, the bytes next to the letter ranges, and empty or partly numeric text. Each
 * test calls the functions directly and shares no state with the others, so they can run in any
 * order. Comparison and number parsing go through tables, where a new case is one more row.
 */
#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <gtest/gtest.h>

TEST(StringUtility, FormatStringCutsAtTheBufferLimit)
{
    const std::string longText(20000, 'x');
    const std::string formatted = FormatString("%s", longText.c_str());
    EXPECT_EQ(std::string(10239, 'x'), formatted);

    // Exactly 10239 characters plus the terminator fill the 10240-byte buffer, so nothing is cut.
    const std::string fits(kMaxFormattedLength, 'y');
    EXPECT_EQ(fits, FormatString("%s", fits.c_str()));
    EXPECT_EQ("7 apples, 2.50", FormatString("%d %s, %.2f", 7, "apples", 2.5));
}

TEST(StringUtility, FormatOneValueCutsAt254Characters)
{
    EXPECT_EQ("0042", FormatOneValue(42, "%04d"));
    // The full output would be 299 zeros and then the 5; the cut at 254 loses the digit, so only
    // zeros remain.
    const std::string padded = FormatOneValue(5, "%0300d");
    EXPECT_EQ(254u, padded.size());
    EXPECT_EQ(std::string(254, '0'), padded);
}

TEST(StringUtility, CaseMappingTouchesOnlyAsciiLetters)
{
    // '@', '[', '`' and '{' are the direct neighbours of A-Z and a-z, so a range check that is off
    // by one changes one of them.
    const std::string mixed = "Az_09[`{@\xC3\x84\xC3\xA4"; // ends with UTF-8 for U+00C4 U+00E4
    EXPECT_EQ("az_09[`{@\xC3\x84\xC3\xA4", ToLowerString(mixed));
    EXPECT_EQ("AZ_09[`{@\xC3\x84\xC3\xA4", ToUpperString(mixed));
    std::string inPlace = "mIx3d";
    ToUpperInPlace(inPlace);
    EXPECT_EQ("MIX3D", inPlace);
}

TEST(StringUtility, CompareIgnoreCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"ABC", "abc", 0}, {"a", "B", -1}, {"B", "a", 1},  {"", "", 0},          {"ab", "abc", -1},
        {"abc", "AB", 1},  {"_", "a", -1}, {"[", "A", -1}, {"\xC3", "\xE3", -1}, {"Zebra", "zEBRA", 0},
    };
    for (const Case& c : cases)
    {
        const int result = CompareIgnoreCase(c.a, c.b);
        // Reduces the difference to -1, 0 or 1, so the table states only the order.
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.a << " vs " << c.b;
    }
    // The answer is the difference of the first differing lower-cased pair.
    EXPECT_EQ('a' - 'b', CompareIgnoreCase("A", "B"));
    // '[' (0x5B) lies between 'Z' and 'a': comparing lower-cased puts it before letters.
    EXPECT_EQ('[' - 'a', CompareIgnoreCase("[", "A"));
}

TEST(StringUtility, BeginsWithAndStringToInt)
{
    EXPECT_TRUE(BeginsWith("Assets/x", "Assets"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("Ass", "Assets"));
    EXPECT_FALSE(BeginsWith("assets", "Assets"));

    struct Case
    {
        const char* text;
        long value;
    };
    const Case cases[] = {{"123", 123}, {"-42abc", -42}, {"  7", 7},   {"abc", 0},
                          {"", 0},      {"+5", 5},       {"12.9", 12}, {"99999999999999999999999", LONG_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, StringToInt(c.text)) << c.text;
}

TEST(StringUtility, ConcatCStrings)
{
    EXPECT_EQ("ab", ConcatCStrings("a", "b"));
    EXPECT_EQ("b", ConcatCStrings("", "b"));
}

TEST(StringUtility, SplitStringSkipsEmptyPieces)
{
    typedef std::vector<std::string> Pieces;
    EXPECT_EQ(Pieces({"a", "b", "c"}), SplitString("a/b/c", '/'));
    // Five separators make six pieces, four of them empty; only "a" and "b" remain.
    EXPECT_EQ(Pieces({"a", "b"}), SplitString("//a//b/", '/'));
    EXPECT_EQ(Pieces({"abc"}), SplitString("abc", '/'));
    EXPECT_EQ(Pieces(), SplitString("", '/'));
    EXPECT_EQ(Pieces(), SplitString("///", '/'));
    EXPECT_EQ(Pieces({"x y", "z"}), SplitString("x y,z", ','));
}
