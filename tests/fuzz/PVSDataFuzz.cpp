// Fuzz target: a level's PVS stream. Whatever the input, decoding ends (no hang on tree links,
// no allocation sized by unchecked counts) and a decoded PVS answers every query inside its
// buffer: cells and targets around the table sizes, positions and boxes across the bounds.
//
// Single-threaded, like its callers (libFuzzer and the corpus replay).
#include "Runtime/Camera/PVSData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    PVSData::GetDecodedSize(data, size);
    std::unique_ptr<PVSData> pvs = PVSData::Decode(data, size);
    if (!pvs)
        return 0;
    const int cells = pvs->GetCellCount();
    const int targets = pvs->GetTargetCount();
    for (int cell = -1; cell <= cells && cell < 64; ++cell)
    {
        for (int target = -1; target <= targets && target < 64; ++target)
            pvs->IsVisible(target, cell);
        if (pvs->GetObjectCount() <= 4096)
        {
            std::vector<int> objects(static_cast<size_t>(pvs->CountVisibleObjects(cell)));
            pvs->GetVisibleObjects(cell, objects.data());
        }
    }
    const float coordinates[] = {-1e30f, -100.0f, -1.0f, 0.0f, 0.5f, 1.0f, 100.0f, 1e30f};
    for (float x : coordinates)
        for (float y : coordinates)
        {
            const Vector3f p(x, y, x - y);
            const int cell = pvs->FindCell(p);
            pvs->IsAABBVisible(cell, p, p + Vector3f(1.0f, 1.0f, 1.0f));
            pvs->IsAABBVisible(0, p - Vector3f(2.0f, 2.0f, 2.0f), p);
        }
    return 0;
}
