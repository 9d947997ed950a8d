// GUID creation over libuuid and its text form. Reentrant; any thread.
#include "Runtime/Utilities/GUID.h"

#include <uuid/uuid.h>

GUID CreateGUID()
{
    uuid_t bytes;
    uuid_generate(bytes);
    GUID guid;
    for (int i = 0; i < 4; ++i)
    {
        const unsigned char* word = bytes + 4 * i;
        // Shifts give the same word on a host of either byte order: bytes 78 56 34 12 become
        // 0x12345678.
        guid.m_Data[i] = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
    }
    return guid;
}

std::string GUIDToString(const GUID& guid)
{
    static const char kHexDigits[] = "0123456789abcdef";
    // Digit 8i+k shows bits 4k to 4k+3 of word i, so word 1 equal to 1 puts "1" at digit 8.
    std::string text(32, '0');
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 8; ++k)
            text[8 * i + k] = kHexDigits[(guid.m_Data[i] >> (4 * k)) & 0xF];
    return text;
}
