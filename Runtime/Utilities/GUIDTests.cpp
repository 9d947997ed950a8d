#include "Runtime/Utilities/GUID.h"

#include <gtest/gtest.h>

TEST(GUID, TextListsEachWordLeastSignificantNibbleFirst)
{
    EXPECT_EQ("87654321000000000000000000000000", GUIDToString(GUID(0x12345678, 0, 0, 0)));
    EXPECT_EQ("0000000010000000fedcba9800000f00", GUIDToString(GUID(0, 1, 0x89ABCDEF, 0x00F00000)));
}

TEST(GUID, CreateGUIDKeepsTheUUIDByteOrder)
{
    const GUID a = CreateGUID();
    const GUID b = CreateGUID();
    EXPECT_NE(GUIDToString(a), GUIDToString(b));

    // A random UUID has version 4 in the high nibble of byte 6 and the variant bits 10 in
    // byte 8. Byte n appears as digits 2n (low) and 2n+1 (high).
    const std::string text = GUIDToString(a);
    ASSERT_EQ(32u, text.size());
    EXPECT_EQ('4', text[13]);
    EXPECT_NE(std::string::npos, std::string("89ab").find(text[17]));
    EXPECT_EQ(0x40u, (a.m_Data[1] >> 16) & 0xF0u); // byte 6 is bits 16-23 of word 1
}
