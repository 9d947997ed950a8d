// PixelConversion: how the engine describes its texture formats to the pixel-format kit, and a
// block copy from one uncompressed format into another for the device uploads and framebuffer
// read-backs. Narrow channels widen by bit replication, wide ones keep their high bits, a missing
// alpha reads as opaque, Alpha8 reads as white.
//
// Threads: any (no state).
#pragma once

#include "External/blitter/Blitter.h"

// The kit's description of a texture format: masks on the little-endian pixel value. RGBAFloat
// is a float format; every other code without a mask layout here (Alpha16, the compressed ones,
// unknown codes) is the empty format, so blits involving it do nothing.
BlitterFormat GetBlitterFormat(int textureFormat);

// Converts width x height pixels. Row strides are in bytes (0: tightly packed). Formats: Alpha8,
// ARGB4444, RGB24, RGBA32, ARGB32, RGB565, RGB24Alt. With any other format on either side the
// destination rectangle is zero-filled (when its format has a size) and the answer is false.
bool ConvertPixels(const void* source, int sourceFormat, int sourceRowBytes, void* destination, int destinationFormat,
                   int destinationRowBytes, int width, int height);
