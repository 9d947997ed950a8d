// ETC1Decompression: the engine's software decoder for compressed texture data, used where a
// device cannot sample a compressed format itself.
//
// Threads: any (no state).
#pragma once

// Decodes a width x height image of `format` into RGBA32 pixels, destinationWidth pixels a row;
// the destination holds whole 4 x 4 blocks. False, with nothing written, for a format the
// decoder does not handle. The decoder itself arrives with the image routines; until then no
// format is handled and callers take their fallback.
bool DecompressETC1Image(int format, int width, int height, const void* source, int destinationWidth,
                         int destinationHeight, void* destination);
