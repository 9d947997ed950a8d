// PixelConversion: copies a block of pixels from one uncompressed texture format into another.
// The device uploads and framebuffer read-backs use it for data the GPU or the image cannot take
// as it is. Plain per-pixel loops through 8-bit RGBA: narrow channels widen by bit replication,
// wide ones keep their high bits, a missing alpha reads as opaque, Alpha8 reads as white.
//
// Threads: any (no state).
#pragma once

// Converts width x height pixels. Row strides are in bytes (0: tightly packed). Formats: Alpha8,
// ARGB4444, RGB24, RGBA32, ARGB32, RGB565, RGB24Alt. With any other format on either side the
// destination rectangle is zero-filled (when its format has a size) and the answer is false.
bool ConvertPixels(const void* source, int sourceFormat, int sourceRowBytes, void* destination, int destinationFormat,
                   int destinationRowBytes, int width, int height);
