// ETC1Decompression: the engine's software decoder for ETC1 (ETC_RGB4) data, used where a device
// cannot sample it itself, where a compressed texture is scaled for upload and where scripts read
// its pixels.
//
// Threads: any (no state).
#pragma once

// Decodes a width x height ETC_RGB4 image (8-byte 4 x 4 blocks, (width + 3) / 4 a row) into
// RGBA32 pixels with opaque alpha; pixel (column, row) goes to destination index column + row *
// destinationWidth, so the destination must hold whole blocks. False, with nothing written, for
// any other format. destinationHeight is not used.
bool DecompressETC1Image(int format, int width, int height, const void* source, int destinationWidth,
                         int destinationHeight, void* destination);
