// PreloadData: the first object (path ID 1) of a level's shared-assets file. It lists the
// assets that the level operation loads on the loading thread before the level itself.
// Main thread, like every object; the loading thread reads it while it loads a level.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <vector>

class PreloadData : public NamedObject
{
    ORVIK_DECLARE_OBJECT(PreloadData, NamedObject)

    std::vector<PPtr<Object>> m_Assets; // every element is remapped when references are remapped
    ORVIK_DECLARE_TRANSFER(PreloadData)

public:
    PreloadData(BaseAllocator* allocator, ObjectCreationMode mode);

    const std::vector<PPtr<Object>>& GetAssets() const { return m_Assets; }
    void SetAssets(const std::vector<PPtr<Object>>& assets) { m_Assets = assets; }

protected:
    ~PreloadData() override {}
};
