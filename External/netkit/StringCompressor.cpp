/*
 * Builds one Huffman tree over the 256 byte values and uses it in both directions. The constructor
 * merges weighted leaves into m_Nodes and then walks the tree to fill m_Codes. Encoding looks
 * bytes up in m_Codes, while decoding follows m_Nodes from m_Root one bit at a time. Both tables
 * come from the same weights, so changing a weight changes the wire format and peers must agree on
 * it.
 */
#include "External/netkit/StringCompressor.h"

#include "External/netkit/BitStream.h"

#include <queue>
#include <vector>

namespace RakNet
{
namespace
{
// Relative weights of the characters of typical game texts; every other byte weighs 1.
uint32_t HuffmanSymbolWeight(int c)
{
    // Position sets the weight: 'e' gets 1300 and 'E' 130, 't' 1252 and 'T' 126, down to 100 and
    // 30 for 'z' and 'Z'.
    static const char kLower[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (c == ' ')
        return 1800;
    for (int i = 0; kLower[i]; ++i)
    {
        if (c == kLower[i])
            return 1300 - 48 * i;
        if (c == kLower[i] - 'a' + 'A')
            return 130 - 4 * i;
    }
    if (c >= '0' && c <= '9')
        return 120;
    if (c == '.' || c == ',' || c == '_' || c == '-' || c == ':' || c == '/')
        return 60;
    return 1;
}
} // namespace

StringCompressor& StringCompressor::Instance()
{
    static StringCompressor instance;
    return instance;
}

StringCompressor::StringCompressor()
{
    // Ties break on the node index, so the tree is the same on every build.
    using Entry = std::pair<uint64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    int nodeCount = 0;
    for (int c = 0; c < 256; ++c)
    {
        m_Nodes[nodeCount] = Node{{-1, -1}, c};
        queue.push(Entry(HuffmanSymbolWeight(c), nodeCount++));
    }
    // Each merge takes two entries and returns one, so 256 leaves need 255 inner nodes, which
    // fills m_Nodes exactly (511).
    while (queue.size() > 1)
    {
        const Entry a = queue.top();
        queue.pop();
        const Entry b = queue.top();
        queue.pop();
        m_Nodes[nodeCount] = Node{{a.second, b.second}, -1};
        queue.push(Entry(a.first + b.first, nodeCount++));
    }
    m_Root = queue.top().second;

    struct Pending
    {
        int node;
        uint32_t bits;
        uint8_t length;
    };
    // The weights add up to 23827, too little for a Huffman code longer than 20 bits, so uint32_t
    // holds every code.
    std::vector<Pending> stack{{m_Root, 0, 0}};
    while (!stack.empty())
    {
        const Pending p = stack.back();
        stack.pop_back();
        const Node& node = m_Nodes[p.node];
        if (node.symbol >= 0)
        {
            m_Codes[node.symbol] = Code{p.bits, p.length};
            continue;
        }
        for (int bit = 0; bit < 2; ++bit)
            stack.push_back(
                {node.child[bit], (p.bits << 1) | static_cast<uint32_t>(bit), static_cast<uint8_t>(p.length + 1)});
    }
}

void StringCompressor::EncodeString(const std::string& text, uint32_t maxLength, BitStream& stream) const
{
    const uint32_t count = text.size() < maxLength ? static_cast<uint32_t>(text.size()) : maxLength;
    stream.WriteTyped<uint32_t>(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed.
        const Code& code = m_Codes[static_cast<unsigned char>(text[i])];
        // The highest bit goes first because it is the branch taken at the root, where decoding
        // starts.
        for (int bit = code.length - 1; bit >= 0; --bit)
            stream.WriteBit(((code.bits >> bit) & 1u) != 0);
    }
}

bool StringCompressor::DecodeString(std::string& text, uint32_t maxLength, BitStream& stream) const
{
    text.clear();
    const uint32_t start = stream.GetReadOffset();
    uint32_t count = 0;
    // Every character costs at least one bit: a count beyond the unread bits is rejected before
    // anything is reserved for it.
    if (!stream.ReadTyped(count) || count > maxLength || count > stream.GetNumberOfUnreadBits())
    {
        stream.SetReadOffset(start);
        return false;
    }
    text.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        int node = m_Root;
        while (m_Nodes[node].symbol < 0)
        {
            bool bit = false;
            if (!stream.ReadBit(bit))
            {
                text.clear();
                stream.SetReadOffset(start);
                return false;
            }
            node = m_Nodes[node].child[bit ? 1 : 0];
        }
        text.push_back(static_cast<char>(m_Nodes[node].symbol));
    }
    return true;
}
} // namespace RakNet
