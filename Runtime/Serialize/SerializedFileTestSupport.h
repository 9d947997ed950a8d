// Test support for the serialized-file tests: edits of a file's header in memory. Test binaries
// only; main thread.
#pragma once

#include <cstdint>
#include <vector>

// Writes header word `index` (big-endian, as the header stores it) of a file held in memory.
inline void SetHeaderWord(std::vector<uint8_t>& file, int index, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[static_cast<size_t>(4 * index + i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
