// BoxCollider: a kit box of m_Size (times the transform's scale) around m_Center. Field changes
// go to the live shape; only a parent change rebuilds it.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Dynamics/Collider.h"

class BoxCollider : public Collider
{
    ORVIK_DECLARE_OBJECT(BoxCollider, Collider)

    Vector3f m_Center;
    Vector3f m_Size; // serialized before m_Center
    ORVIK_DECLARE_TRANSFER(BoxCollider)

public:
    BoxCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    // Fits the box to what the object shows.
    void ResetForAddedComponent() override;
    void AfterLoad(AfterLoadMode mode) override;

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose) override;
    void TransformChanged(TransformChangeMask changeMask) override;
    void UpdateStaticActorPose() override;
    KitCCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The kit's half extents: |scale * size / 2| per axis, no lower bound.
    Vector3f GetGlobalExtents() const;

protected:
    ~BoxCollider() override {}
};
