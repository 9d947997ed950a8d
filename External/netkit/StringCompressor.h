// The network kit's string compressor: a text travels as its 32-bit character count followed by
// the characters in a fixed Huffman code (one table, built once, the same on every peer).
#pragma once

#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;

class StringCompressor
{
public:
    static StringCompressor& Instance();

    // Writes at most maxLength characters of text.
    void EncodeString(const std::string& text, uint32_t maxLength, BitStream& stream) const;
    // False, with the stream's read position unchanged and text empty, when the count exceeds
    // maxLength or the stream ends inside the text.
    bool DecodeString(std::string& text, uint32_t maxLength, BitStream& stream) const;

private:
    StringCompressor();

    struct Code
    {
        uint32_t bits;
        uint8_t length;
    };
    struct Node
    {
        int child[2]; // -1 on leaves
        int symbol;
    };
    Code m_Codes[256];
    Node m_Nodes[511];
    int m_Root = 0;
};
} // namespace RakNet
