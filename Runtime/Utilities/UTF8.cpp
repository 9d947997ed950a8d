// UTF-8 to UTF-16 conversion (lenient) and the UTF16String view. Reentrant; any thread.
#include "Runtime/Utilities/UTF8.h"

#include <cstring>

namespace
{
// Number of bytes following a lead byte. Continuation bytes (0x80-0xBF) map to 0 and
// are then rejected as lead bytes by IsLegalUTF8; 0xF5-0xFF keep their historical
// lengths so the truncation test comes first, as for every other lead byte.
int TrailingBytes(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Well-formedness of one complete sequence of `length` bytes (1 to 6).
bool IsLegalUTF8(const unsigned char* source, int length)
{
    unsigned char a;
    const unsigned char* end = source + length;
    switch (length)
    {
    default:
        return false;
    case 4:
        if ((a = *--end) < 0x80 || a > 0xBF)
            return false;
        // fall through
    case 3:
        if ((a = *--end) < 0x80 || a > 0xBF)
            return false;
        // fall through
    case 2:
        if ((a = *--end) > 0xBF)
            return false;
        // The second byte's range depends on the lead: these rule out overlong forms,
        // encoded surrogates (0xED 0xA0-0xBF) and values above U+10FFFF.
        switch (*source)
        {
        case 0xE0:
            if (a < 0xA0)
                return false;
            break;
        case 0xED:
            if (a > 0x9F)
                return false;
            break;
        case 0xF0:
            if (a < 0x90)
                return false;
            break;
        case 0xF4:
            if (a > 0x8F)
                return false;
            break;
        default:
            if (a < 0x80)
                return false;
        }
        // fall through
    case 1:
        if (*source >= 0x80 && *source < 0xC2)
            return false;
    }
    return *source <= 0xF4;
}

// Subtracted after summing the raw bytes of a sequence, indexed by trailing-byte count.
const uint32_t kOffsetsFromUTF8[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};
} // namespace

bool ConvertUTF8ToUTF16(const char* source, int sourceLength, uint16_t* output, int& outputLength)
{
    return ConvertUTF8ToUTF16(source, sourceLength, output, sourceLength, outputLength);
}

bool ConvertUTF8ToUTF16(const char* source, int sourceLength, uint16_t* output, int outputCapacity, int& outputLength)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(source);
    const unsigned char* inEnd = in + (sourceLength > 0 ? sourceLength : 0);
    int count = 0;
    while (in < inEnd)
    {
        const int extra = TrailingBytes(*in);
        if (extra >= inEnd - in)
            break; // cut off by the end of the input: keep what we have
        if (!IsLegalUTF8(in, extra + 1))
        {
            outputLength = 0;
            return false;
        }
        uint32_t c = 0;
        for (int i = 0; i <= extra; ++i)
        {
            c += in[i];
            if (i < extra)
                c <<= 6;
        }
        c -= kOffsetsFromUTF8[extra];

        const int units = c < 0x10000 ? 1 : 2;
        if (count + units > outputCapacity)
            break; // stop before the code point that does not fit
        if (units == 1)
        {
            output[count++] = static_cast<uint16_t>(c);
        }
        else
        {
            output[count++] = static_cast<uint16_t>((c >> 10) + 0xD7C0);
            output[count++] = static_cast<uint16_t>((c & 0x3FF) + 0xDC00);
        }
        in += extra + 1;
    }
    outputLength = count;
    return true;
}

bool ConvertStringToUTF16(const std::string& source, std::vector<uint16_t>& output)
{
    output.resize(source.size());
    int count = 0;
    const bool ok = ConvertUTF8ToUTF16(source.data(), static_cast<int>(source.size()), output.data(),
                                       static_cast<int>(output.size()), count);
    output.resize(count);
    return ok;
}

UTF16String::UTF16String(const uint16_t* units, int length) : m_Text(nullptr), m_Length(0), m_Owns(false)
{
    if (units != nullptr && length > 0)
    {
        m_Text = units;
        m_Length = length;
    }
}

UTF16String::UTF16String(const UTF16String& other) : m_Text(nullptr), m_Length(0), m_Owns(false)
{
    CopyFrom(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        Release();
        CopyFrom(other);
    }
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    if (other.m_Length <= 0)
        return;
    uint16_t* units = new uint16_t[other.m_Length];
    std::memcpy(units, other.m_Text, sizeof(uint16_t) * other.m_Length);
    m_Text = units;
    m_Length = other.m_Length;
    m_Owns = true;
}

void UTF16String::Release()
{
    if (m_Owns)
        delete[] m_Text;
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}
