// GUID: a 128-bit identifier made from the platform's UUID service, and its 32-digit
// text form. Reentrant; any thread.
#pragma once

#include <cstdint>
#include <string>

// Four 32-bit words; word i holds bytes 4i to 4i+3 of the UUID, little-endian.
struct GUID
{
    GUID() : m_Data{0, 0, 0, 0} {}
    GUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : m_Data{a, b, c, d} {}

    uint32_t m_Data[4];
};

// A new random UUID (libuuid) as a GUID.
GUID CreateGUID();

// 32 lower-case hex digits; each word is written least significant nibble first, so the
// text lists the UUID's 16 bytes in order, each as low digit then high digit.
std::string GUIDToString(const GUID& guid);
