// FindKerningPair: the pair-kerning lookup of the text layouts. A font's table is sorted by
// (left, right) of 8-bit characters, so only the low 8 bits of each character take part. Pure
// function; any thread.
#pragma once

#include "Runtime/Filters/Misc/Font.h"

#include <cstdint>
#include <vector>

// The kerning amount of (left, right) by binary search, or null when the pair is not listed.
const float* FindKerningPair(const std::vector<KerningValue>& table, uint16_t left, uint16_t right);
