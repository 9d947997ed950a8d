/*
 * Checks the UTF-8 to UTF-16 conversion and the ownership rules of UTF16String. One table drives
 * both the raw-buffer function and the string version, which must agree on success and on the
 * units produced. Separate tests cover an output buffer that is too small and the difference
 * between a view and a copy.
 */
#include "Runtime/Utilities/UTF8.h"

#include <gtest/gtest.h>

namespace
{
struct ConversionCase
{
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<uint16_t> units;
};

// Takes ints because byte values above 0x7F in a braced list of char would be narrowing errors
// where char is signed; the cast then stores each as one byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text.push_back(static_cast<char>(v));
    return text;
}
} // namespace

TEST(UTF8, ConvertUTF8ToUTF16Table)
{
    // U+1F600 shows the pair arithmetic: 0x1F600 >> 10 is 0x7D, plus 0xD7C0 gives 0xD83D; the low
    // ten bits, 0x200, plus 0xDC00 give 0xDE00.
    const ConversionCase cases[] = {
        {"ascii", "Hi!", true, {'H', 'i', '!'}},
        {"empty", "", true, {}},
        {"two-byte", Bytes({0xC3, 0xA4}), true, {0x00E4}},
        {"three-byte", Bytes({0xE2, 0x82, 0xAC}), true, {0x20AC}},
        {"last BMP", Bytes({0xEF, 0xBF, 0xBF}), true, {0xFFFF}},
        {"U+1F600", Bytes({0xF0, 0x9F, 0x98, 0x80}), true, {0xD83D, 0xDE00}},
        {"U+10000", Bytes({0xF0, 0x90, 0x80, 0x80}), true, {0xD800, 0xDC00}},
        {"U+10FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true, {0xDBFF, 0xDFFF}},
        {"last before surrogates", Bytes({0xED, 0x9F, 0xBF}), true, {0xD7FF}},
        // A sequence cut off by the end of the text ends the conversion successfully.
        {"truncated 3-byte", Bytes({'a', 0xE2, 0x82}), true, {'a'}},
        {"truncated 4-byte", Bytes({'a', 'b', 0xF0, 0x9F, 0x98}), true, {'a', 'b'}},
        {"truncated lead only", Bytes({'a', 0xC3}), true, {'a'}},
        // Ill-formed sequences fail the whole conversion.
        {"encoded surrogate", Bytes({'a', 0xED, 0xA0, 0x80}), false, {}},
        {"overlong NUL", Bytes({0xC0, 0x80}), false, {}},
        {"overlong C1", Bytes({0xC1, 0xBF}), false, {}},
        {"lead F5", Bytes({0xF5, 0x80, 0x80, 0x80}), false, {}},
        {"lead FF", Bytes({0xFF, 0x80, 0x80, 0x80, 0x80, 0x80}), false, {}},
        {"stray continuation", Bytes({'a', 0x80, 'b'}), false, {}},
        {"overlong after E0", Bytes({0xE0, 0x80, 0x80}), false, {}},
        {"overlong after F0", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), false, {}},
        {"above U+10FFFF after F4", Bytes({0xF4, 0x90, 0x80, 0x80}), false, {}},
        {"missing continuation", Bytes({0xC3, 'a'}), false, {}},
        {"bad third byte", Bytes({0xE2, 0x82, 'a'}), false, {}},
    };
    for (const ConversionCase& c : cases)
    {
        // The extra unit gives the empty case a real buffer, and the 0xAAAA filler exposes units
        // that were counted but not written.
        std::vector<uint16_t> output(c.bytes.size() + 1, 0xAAAA);
        int count = -1;
        const bool ok = ConvertUTF8ToUTF16(c.bytes.data(), static_cast<int>(c.bytes.size()), output.data(), count);
        EXPECT_EQ(c.ok, ok) << c.name;
        // Must stop the test on a mismatch, since the next line uses count to form an iterator
        // range.
        ASSERT_EQ(static_cast<int>(c.units.size()), count) << c.name;
        EXPECT_EQ(c.units, std::vector<uint16_t>(output.begin(), output.begin() + count)) << c.name;

        std::vector<uint16_t> list;
        EXPECT_EQ(c.ok, ConvertStringToUTF16(c.bytes, list)) << c.name;
        EXPECT_EQ(c.units, list) << c.name;
    }
}

TEST(UTF8, StopsBeforeAPairThatDoesNotFit)
{
    // 'a' and 'b' take two units and the pair needs two more, so a capacity of 3 stops there; 'c'
    // is not moved up into the free unit.
    const std::string text = Bytes({'a', 'b', 0xF0, 0x9F, 0x98, 0x80, 'c'});
    uint16_t output[3] = {0, 0, 0x1234};
    int count = -1;
    EXPECT_TRUE(ConvertUTF8ToUTF16(text.data(), static_cast<int>(text.size()), output, 3, count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0x1234, output[2]); // half a pair is never written

    // With four units the pair just fits; 'c' is dropped and the call still succeeds.
    uint16_t pairFits[4];
    EXPECT_TRUE(ConvertUTF8ToUTF16(text.data(), static_cast<int>(text.size()), pairFits, 4, count));
    EXPECT_EQ(4, count);
    EXPECT_EQ(0xDE00, pairFits[3]);
}

TEST(UTF8, UTF16StringViewsAndCopies)
{
    EXPECT_EQ(0, UTF16String(nullptr, 5).GetLength());
    EXPECT_EQ(0, UTF16String(nullptr, 0).GetLength());

    uint16_t units[] = {'a', 0xD83D, 0xDE00};
    UTF16String view(units, 3);
    EXPECT_EQ(units, view.GetText());
    EXPECT_FALSE(view.Owns());

    UTF16String copy(view);
    EXPECT_TRUE(copy.Owns());
    EXPECT_NE(units, copy.GetText());
    // Changing the source after the copy shows that the copy reads its own storage.
    units[0] = 'z';
    ASSERT_EQ(3, copy.GetLength());
    EXPECT_EQ('a', copy.GetText()[0]);
    EXPECT_EQ(0xDE00, copy.GetText()[2]);

    UTF16String assigned;
    assigned = copy;
    UTF16String& self = assigned;
    // Without the identity check in operator=, Release would clear the length before CopyFrom
    // reads it, leaving the string empty.
    assigned = self; // self-assignment keeps the units
    EXPECT_TRUE(assigned.Owns());
    EXPECT_EQ(0xD83D, assigned.GetText()[1]);
    // An empty source allocates nothing: the old units are released and the target no longer owns
    // any.
    assigned = UTF16String();
    EXPECT_EQ(0, assigned.GetLength());
    EXPECT_FALSE(assigned.Owns());
}
