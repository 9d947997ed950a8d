// DXTDecompression: decodes DXT1, DXT3 and DXT5 blocks to RGBA32 for pixel reads and scaled copies
// of compressed textures.
//
// Threads: any (no state).
#pragma once

#include <cstdint>

bool IsDXTFormat(int format);
// Bytes of one 4 x 4 block: 8 for DXT1, 16 for DXT3 and DXT5.
int GetDXTBlockBytes(int format);
// Decodes one block into 16 RGBA32 pixels, row by row (pixel (x, y) at y * 4 + x). DXT1's
// transparent entry decodes to (0, 0, 0, 0).
void DecodeDXTBlock(int format, const uint8_t* block, uint8_t rgba[64]);
// Decodes a width x height image ((width + 3) / 4 blocks a row) into RGBA32 pixels,
// destinationWidth pixels a row; the destination holds whole blocks. False, with nothing
// written, for a format other than DXT1, DXT3, DXT5.
bool DecompressDXTImage(int format, int width, int height, const void* source, int destinationWidth, void* destination);
