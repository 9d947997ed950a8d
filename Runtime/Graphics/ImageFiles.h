// ImageFiles: PNG and JPEG files to and from images.
//
// Threads: any (no shared state).
#pragma once

#include "Runtime/Graphics/Image.h"

#include <string>

// Writes an RGB24 or RGBA32 image as an 8-bit PNG, top row first. False (no file left behind) when
// the file cannot be written.
bool EncodeImageToPNGFile(const Image& image, const std::string& path);
