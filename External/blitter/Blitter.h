// Blitter: the pixel-format kit. Copies, scales, clears and flips blocks of pixels described
// only by their bit layout (bits per pixel and one mask per channel on the little-endian pixel
// value), so it knows nothing of the engine's format codes. Rows are addressed through their
// byte stride; the kit never allocates surfaces of its own.
//
// Channels are widened to 8 bits by bit replication and narrowed by keeping their high bits; a
// channel the source lacks reads as 255 (so alpha-only pixels read as white, colour-only ones as
// opaque). An empty format (0 bits) makes every operation on it do nothing; float formats are
// described but not converted, and the caller is told so.
//
// Threads: any (no state).
#pragma once

#include <cstdint>

struct BlitterFormat
{
    int bits; // 8, 16, 24 or 32 for mask formats; 0: empty
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
    bool isFloat; // four 32-bit floats per pixel; never converted
};

struct BlitterSurface
{
    BlitterFormat format;
    int width;
    int height;
    int rowBytes;
    void* data;
};

enum BlitterMode
{
    kBlitterConvert = 0,  // copy with format conversion; the overlapping rectangle, no scaling
    kBlitterNearest = 1,  // scale, nearest sample
    kBlitterBilinear = 2, // scale, bilinear in 16.16 fixed point
};

enum BlitterResult
{
    kBlitterDone = 0,
    kBlitterNothing = 1,          // an empty format, no data or no pixels: nothing touched
    kBlitterFloatUnsupported = 2, // a float surface was involved: nothing touched
};

// Blits source into destination. Bilinear steps through the source per axis: when the destination
// is smaller the step is source / destination and the first sample lies at step / 2 - 0.5 (halving
// averages each 2 x 2 block); otherwise the step is (source - 1) / (destination - 1), first sample 0.
// Nearest samples the source pixel under each destination pixel's centre.
BlitterResult BlitterBlit(const BlitterSurface& destination, const BlitterSurface& source, BlitterMode mode);

// Writes a colour into every pixel; channels bit 0 writes red, green and blue, bit 1 alpha.
BlitterResult BlitterClear(const BlitterSurface& surface, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                           unsigned channels);

// Swaps rows pairwise from the outside in.
BlitterResult BlitterFlipY(const BlitterSurface& surface);
