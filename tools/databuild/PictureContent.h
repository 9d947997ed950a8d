// PictureContent: drawn pictures and sprite atlases. Both take a list of drawing steps in pixels
// from the top-left corner:
//   {"fill": colour}                                  the whole canvas (or cell), replaced
//   {"rect" | "ellipse": [x, y, w, h], "color": c,    a shape; "to" and "direction" ("x" or "y")
//    "to": c, "direction": "x", "radius": r,          make a gradient, "radius" rounds a
//    "border": b, "edge": c}                          rectangle, "border" frames it in "edge"
//   {"polygon": [[x, y], ...], "color": c}            even-odd filled
//   {"line" | "arrow": [x0, y0, x1, y1], "width": w, "color": c}   an arrow ends in a head at x1, y1
//   {"icon": name, "box": [x, y, w, h], "color": c}   play, pause, check, cross, up, down,
//                                                     speaker, note, swipe, tap
//   {"portrait": {"build", "skin", "hair",           an athlete's head and shoulders, the look
//    "vestHue"}, "box": [x, y, w, h]}                 given as the "Athlete" expansion takes it
//   {"text": t, "box": [x, y, w, h], "size": px,      Liberation Sans (bold if asked), lines
//    "bold": true, "color": c, "align": "left" |      split at "\n", centred upright in the box
//    "center" | "right"}                              and shrunk until they fit inside it
// Colours are [r, g, b, a] with channels 0..255. Shapes are anti-aliased by 4 x 4 samples.
//
// "Picture": {"width", "height", "draw": [steps], "sixteenBit": false}: a clamped texture without
// mip maps, RGB565 when every texel is opaque (ordered-dithered, so gradients do not band), else
// ARGB4444 with "sixteenBit" (channels rounded to the nearest of its 16 levels), else RGBA32.
// "Atlas": {"width", "height", "cells": [{"name", "rect": [x, y, w, h], "color": c, "to": c,
// "direction", "draw": [steps]}], "sixteenBit": false}: each cell starts as its colour (or
// gradient) and its steps draw inside it, clipped to it; texels outside every cell are
// transparent. RGBA32, or ARGB4444 with "sixteenBit".
// Rows are stored bottom first: a cell (x, y, w, h) fills rows H - y - h ... H - y - 1.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Image;

// Ordered dithering of an RGBA32 image ahead of its RGB565 conversion: every channel moves by
// less than half a 5- or 6-bit step, so blocks of 4 x 4 average to the drawn colour; colours
// RGB565 holds exactly stay exact.
void DitherTo565(Image& picture);
// Every channel of an RGBA32 image rounded to the nearest of ARGB4444's 16 levels.
void RoundTo4444(Image& picture);

// A drawn canvas: RGBA bytes, rows top first.
struct DrawnPicture
{
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Texels;
};

bool DrawPicture(const nlohmann::ordered_json& arguments, DrawnPicture& picture, std::string& error);
bool DrawAtlas(const nlohmann::ordered_json& arguments, DrawnPicture& picture, std::string& error);

bool GeneratePictureTexture(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields,
                            std::string& error);
bool GenerateAtlasTexture(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
