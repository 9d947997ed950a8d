// SphereCollider: a kit sphere of m_Radius (times the largest scale axis) around m_Center.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Dynamics/Collider.h"

class SphereCollider : public Collider
{
    ORVIK_DECLARE_OBJECT(SphereCollider, Collider)

    float m_Radius;
    Vector3f m_Center;
    ORVIK_DECLARE_TRANSFER(SphereCollider)

public:
    SphereCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void ResetForAddedComponent() override;
    void AfterLoad(AfterLoadMode mode) override;

    // From the fields and the transform, with or without a shape.
    void GetBounds(AABB& out) const override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose) override;
    void TransformChanged(TransformChangeMask changeMask) override;
    void UpdateStaticActorPose() override;
    KitCCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |radius * max |scale||, at least 1e-5.
    float GetScaledRadius() const;
    Vector3f GetGlobalCenter() const;

protected:
    ~SphereCollider() override {}
};
