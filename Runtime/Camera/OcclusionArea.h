// OcclusionArea: marks a volume from which (view volume) or towards which (target volume) a
// level's precomputed visibility was built. The player only stores it.
//
// Threads: main thread (loading thread for the read).
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Vector3.h"

class OcclusionArea : public Component
{
    ORVIK_DECLARE_OBJECT(OcclusionArea, Component)

    Vector3f m_Size;
    Vector3f m_Center;
    bool m_IsViewVolume;
    bool m_IsTargetVolume; // then aligned
    int m_TargetResolution;
    ORVIK_DECLARE_TRANSFER(OcclusionArea)

public:
    OcclusionArea(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    bool IsViewVolume() const { return m_IsViewVolume; }
    bool IsTargetVolume() const { return m_IsTargetVolume; }
    int GetTargetResolution() const { return m_TargetResolution; }

protected:
    ~OcclusionArea() override {}
};
