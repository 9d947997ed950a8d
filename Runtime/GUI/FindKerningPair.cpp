// FindKerningPair: binary search over the sorted pair table.
#include "Runtime/GUI/FindKerningPair.h"

#include <algorithm>

const float* FindKerningPair(const std::vector<KerningValue>& table, uint16_t left, uint16_t right)
{
    // Masking makes 0x0141 and 0x41 the same key.
    const std::pair<uint16_t, uint16_t> key(static_cast<uint16_t>(left & 0xFF), static_cast<uint16_t>(right & 0xFF));
    std::vector<KerningValue>::const_iterator found = std::lower_bound(
        table.begin(), table.end(), key,
        [](const KerningValue& entry, const std::pair<uint16_t, uint16_t>& k) { return entry.first < k; });
    // lower_bound gives the first entry not below the key, so equality still needs checking. The
    // result points into table and dies with its storage.
    return found != table.end() && found->first == key ? &found->second : nullptr;
}
