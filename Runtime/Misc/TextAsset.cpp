// TextAsset. Main thread.
#include "Runtime/Misc/TextAsset.h"

#include "Runtime/Serialize/TransferFunctions.h"

#include <cstdint>

ORVIK_IMPLEMENT_CLASS(TextAsset);

TextAsset::TextAsset(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the fields in binary data, so it must match data
    // already stored.
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Script, "m_Script", kMetaFlagHidden);
    // A string can end at any byte, so padding is needed before the next field.
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", kMetaFlagHidden);
    transfer.Align();
}
ORVIK_IMPLEMENT_TRANSFER(TextAsset);

void TextAsset::SetScriptText(const std::string& text, bool /*keep*/)
{
    m_Script = text;
}

std::string TextAsset::GetTextForScripts() const
{
    // Without a zero byte, find returns npos and substr takes the whole text.
    const size_t end = m_Script.find('\0');
    const std::string text = m_Script.substr(0, end);
    if (IsValidUTF8(text.data(), text.size()))
        return text;
    std::string filtered;
    filtered.reserve(text.size());
    for (char c : text)
    {
        // Where char is signed, bytes from 128 up would be negative and pass the test without the
        // cast. Byte 127 is dropped too.
        if (static_cast<unsigned char>(c) <= 126)
            filtered += c;
    }
    return filtered;
}

bool IsValidUTF8(const char* bytes, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = p[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of following bytes, and its low bits start the
        // value. A stray continuation byte such as 0x80 matches no pattern and fails.
        int extra;
        uint32_t value;
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            value = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            value = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            value = lead & 0x07;
        }
        else
            return false;
        // The remaining length includes the lead byte, so a three-byte form with two bytes left
        // fails (2 <= 2) before anything past the end is read.
        if (length - i <= static_cast<size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            value = (value << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by the count of following bytes: C0 80 decodes to 0, below 0x80, and is refused
        // as overlong.
        if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
