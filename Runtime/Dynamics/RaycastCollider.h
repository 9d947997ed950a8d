// RaycastCollider: a ray-like probe: a kit capsule flagged as swept, of almost no radius and the
// scaled length as height, hanging half a length below the centre along the transform's -Y. It
// never changes its body's mass and keeps its body when its parent changes.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Quaternion.h"

class RaycastCollider : public Collider
{
    ORVIK_DECLARE_OBJECT(RaycastCollider, Collider)

    Vector3f m_Center;
    float m_Length;
    ORVIK_DECLARE_TRANSFER(RaycastCollider)

public:
    RaycastCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void ResetForAddedComponent() override;
    void AfterLoad(AfterLoadMode mode) override;

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose) override;
    // No rebuild on a parent change, no mass update.
    void TransformChanged(TransformChangeMask changeMask) override;
    void UpdateStaticActorPose() override;

    float GetLength() const { return m_Length; }
    void SetLength(float length);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |sy * length|, at least 1e-5.
    float GetScaledLength() const;
    void CalculateWorldPose(Vector3f& position, Quaternionf& rotation) const;

protected:
    ~RaycastCollider() override {}
};
