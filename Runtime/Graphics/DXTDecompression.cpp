// DXTDecompression: a colour block is two little-endian 565 end points and 2-bit indices; DXT3
// adds 4-bit explicit alpha, DXT5 two alpha end points with 3-bit indices.
#include "Runtime/Graphics/DXTDecompression.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <cstring>

namespace
{
// Turns DXT blocks into RGBA32 pixels. DecompressDXTImage walks the blocks row by row, decodes
// each into a 64-byte scratch buffer through DecodeDXTBlock and copies it out as four rows. Within
// a block, colour is decoded first and writes all four channels; for DXT3 and DXT5 an alpha
// decoder then overwrites the fourth. End points are widened by repeating their top bits, so 31
// becomes 255 and 16 becomes 132.
void Expand565(unsigned v, int rgb[3])
{
    const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    rgb[0] = static_cast<int>((r << 3) | (r >> 2));
    rgb[1] = static_cast<int>((g << 2) | (g >> 4));
    rgb[2] = static_cast<int>((b << 3) | (b >> 2));
}

void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint8_t rgba[64])
{
    const unsigned c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
    int palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    palette[2][3] = palette[3][3] = 255;
    for (int c = 0; c < 3; ++c)
    {
        // The order of the end points selects the mode. With channels 255 and 0, four-colour mode
        // gives 170 and 85; the other gives the midpoint 127 and black. DXT3 and DXT5 pass false
        // and stay in four-colour mode whatever the order.
        if (c0 > c1 || !allowTransparent)
        {
            palette[2][c] = (2 * palette[0][c] + palette[1][c]) / 3;
            palette[3][c] = (palette[0][c] + 2 * palette[1][c]) / 3;
        }
        else
        {
            palette[2][c] = (palette[0][c] + palette[1][c]) / 2;
            palette[3][c] = 0;
        }
    }
    if (c0 <= c1 && allowTransparent)
        palette[3][3] = 0;
    // The cast keeps the top byte from being shifted into the sign bit of an int.
    const uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | static_cast<uint32_t>(block[7]) << 24;
    for (int i = 0; i < 16; ++i)
    {
        // Pixel 0 uses the lowest two bits: an index byte of 0xE4 picks entries 0, 1, 2, 3 for the
        // first row.
        const int* entry = palette[(indices >> (2 * i)) & 3];
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + c] = static_cast<uint8_t>(entry[c]);
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t rgba[64])
{
    for (int i = 0; i < 16; ++i)
    {
        // The low nibble comes first: 0xA5 gives pixel 0 the value 5 and pixel 1 the value 10.
        // Multiplying by 17 maps 15 to 255.
        const unsigned nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
        rgba[i * 4 + 3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t rgba[64])
{
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = {a0, a1};
    // Larger first: six values in between, so 255 and 0 give (6 * 255) / 7 = 218 at index 2.
    // Otherwise, equal end points included, there are four, plus fixed 0 and 255.
    if (a0 > a1)
    {
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are gathered
    // first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        rgba[i * 4 + 3] = static_cast<uint8_t>(alphas[(bits >> (3 * i)) & 7]);
}
} // namespace

bool IsDXTFormat(int format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

int GetDXTBlockBytes(int format)
{
    return format == kTexFormatDXT1 ? 8 : 16;
}

void DecodeDXTBlock(int format, const uint8_t* block, uint8_t rgba[64])
{
    if (format == kTexFormatDXT1)
    {
        DecodeColorBlock(block, true, rgba);
        return;
    }
    // The alpha half fills the first 8 bytes, the colour half the rest.
    DecodeColorBlock(block + 8, false, rgba);
    if (format == kTexFormatDXT3)
        DecodeExplicitAlpha(block, rgba);
    else
        DecodeInterpolatedAlpha(block, rgba);
}

bool DecompressDXTImage(int format, int width, int height, const void* source, int destinationWidth, void* destination)
{
    if (!IsDXTFormat(format) || source == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return false;
    const int blockBytes = GetDXTBlockBytes(format);
    const uint8_t* block = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Rounds up to whole blocks: 5 x 3 pixels take 2 x 1 blocks, and 8 x 4 pixels are written.
    // destinationWidth must therefore be at least 4 * blocksAcross.
    const int blocksAcross = (width + 3) / 4, blocksDown = (height + 3) / 4;
    uint8_t pixels[64];
    for (int by = 0; by < blocksDown; ++by)
    {
        for (int bx = 0; bx < blocksAcross; ++bx, block += blockBytes)
        {
            DecodeDXTBlock(format, block, pixels);
            for (int y = 0; y < 4; ++y)
                std::memcpy(out + (static_cast<size_t>(4 * by + y) * destinationWidth + 4 * bx) * 4, pixels + y * 16,
                            16);
        }
    }
    return true;
}
