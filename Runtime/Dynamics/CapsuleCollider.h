// CapsuleCollider: a kit capsule laid along the transform's X, Y or Z axis (m_Direction 0, 1, 2)
// around m_Center. Its height scales with the Y scale and its radius with X and Z, whatever the
// direction.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Quaternion.h"

class CapsuleCollider : public Collider
{
    ORVIK_DECLARE_OBJECT(CapsuleCollider, Collider)

    float m_Radius;
    float m_Height;
    int m_Direction; // 0 X, 1 Y, 2 Z; others act as 1 for the pose
    Vector3f m_Center;
    ORVIK_DECLARE_TRANSFER(CapsuleCollider)

public:
    CapsuleCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void ResetForAddedComponent() override;
    void AfterLoad(AfterLoadMode mode) override;

    void GetBounds(AABB& out) const override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose) override;
    void TransformChanged(TransformChangeMask changeMask) override;
    void UpdateStaticActorPose() override;
    KitCCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius); // pushes only the kit radius
    float GetHeight() const { return m_Height; }
    void SetHeight(float height); // pushes only the kit height
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);

    // The kit radius and height (between the hemisphere centres), each at least 1e-5.
    void GetGlobalExtents(float& radius, float& height) const;
    // The capsule's world pose: the kit capsule lies along its local Y axis.
    void CalculateWorldPose(Vector3f& position, Quaternionf& rotation) const;

protected:
    ~CapsuleCollider() override {}
};
