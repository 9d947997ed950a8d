// ETC1Decompression: each 8-byte block is two big-endian words. The first holds the base colours,
// the two table indices and the diff and flip bits (1 and 0); the second holds two 16-bit planes
// of pixel indices, most significant plane in the upper half, pixels numbered down columns.
#include "Runtime/Graphics/ETC1Decompression.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <cstdint>

namespace
{
const int kETC1Modifiers[8][4] = {{-8, -2, 2, 8},     {-17, -5, 5, 17},   {-29, -9, 9, 29},     {-42, -13, 13, 42},
                                  {-60, -18, 18, 60}, {-80, -24, 24, 80}, {-106, -33, 33, 106}, {-183, -47, 47, 183}};
// Index bits (msb, lsb) to a column of the table row: 0 small +, 1 large +, 2 small -, 3 large -.
const int kETC1IndexToColumn[4] = {2, 3, 1, 0};

uint32_t ReadBigEndian(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Differential colours may leave 0..31 on invalid data: kept to 8 bits like the hardware's sum.
uint8_t Expand5(int c)
{
    const unsigned u = static_cast<unsigned>(c);
    return static_cast<uint8_t>((u << 3) | ((u & 31) >> 2));
}

int SignExtend3(uint32_t v)
{
    return static_cast<int>(v & 3) - static_cast<int>(v & 4);
}

uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

void DecodeBlock(const uint8_t* block, uint32_t* out, int outStride)
{
    const uint32_t high = ReadBigEndian(block);
    const uint32_t low = ReadBigEndian(block + 4);
    uint8_t base[2][3];
    if (high & 2)
    {
        const int r = (high >> 27) & 31, g = (high >> 19) & 31, b = (high >> 11) & 31;
        base[0][0] = Expand5(r);
        base[0][1] = Expand5(g);
        base[0][2] = Expand5(b);
        base[1][0] = Expand5(r + SignExtend3(high >> 24));
        base[1][1] = Expand5(g + SignExtend3(high >> 16));
        base[1][2] = Expand5(b + SignExtend3(high >> 8));
    }
    else
    {
        base[0][0] = static_cast<uint8_t>(((high >> 28) & 15) * 17);
        base[1][0] = static_cast<uint8_t>(((high >> 24) & 15) * 17);
        base[0][1] = static_cast<uint8_t>(((high >> 20) & 15) * 17);
        base[1][1] = static_cast<uint8_t>(((high >> 16) & 15) * 17);
        base[0][2] = static_cast<uint8_t>(((high >> 12) & 15) * 17);
        base[1][2] = static_cast<uint8_t>(((high >> 8) & 15) * 17);
    }
    const int* tables[2] = {kETC1Modifiers[(high >> 5) & 7], kETC1Modifiers[(high >> 2) & 7]};
    const bool flip = (high & 1) != 0;
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            const int i = x * 4 + y;
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int index = ((low >> (16 + i)) & 1) << 1 | ((low >> i) & 1);
            const int modifier = tables[sub][kETC1IndexToColumn[index]];
            const uint32_t r = Clamp255(base[sub][0] + modifier);
            const uint32_t g = Clamp255(base[sub][1] + modifier);
            const uint32_t b = Clamp255(base[sub][2] + modifier);
            out[y * outStride + x] = r | g << 8 | b << 16 | 0xFF000000u;
        }
    }
}
} // namespace

bool DecompressETC1Image(int format, int width, int height, const void* source, int destinationWidth,
                         int destinationHeight, void* destination)
{
    if (format != kTexFormatETC_RGB4 || source == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return false;
    const uint8_t* block = static_cast<const uint8_t*>(source);
    uint32_t* pixels = static_cast<uint32_t*>(destination);
    const int blocksAcross = (width + 3) / 4, blocksDown = (height + 3) / 4;
    for (int by = 0; by < blocksDown; ++by)
    {
        for (int bx = 0; bx < blocksAcross; ++bx, block += 8)
            DecodeBlock(block, pixels + static_cast<size_t>(4 * by) * destinationWidth + 4 * bx, destinationWidth);
    }
    return true;
}
