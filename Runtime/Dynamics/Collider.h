// Collider: the abstract component that gives a game object one shape in the physics kit's main
// scene. The shape goes onto the actor of the nearest active Rigidbody on the object or its
// ancestors, at the collider's pose in that body's unscaled frame; without one the collider makes
// a static actor of its own. Subclasses fill the kit shape descriptor (baking the transform's
// scale into their dimensions) and keep it up to date; the base owns creation, attachment,
// trigger, material, layer group, rebuilds, release and the single-shape queries.
//
// Messages: "OnLayersChanged" (the shape's group follows the layer), "ForceRecreateCollider"
// (rebuild and attach again; a body sends it when it appears or is activated) and
// "OnTransformChanged" (pose, scale and parent changes).
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/TransformChange.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class KitCCDSkeleton;
class KitShape;
class PhysicMaterial;
class Rigidbody;
class Transform;
struct KitShapeDesc;
struct Ray;
struct RaycastHit;

// The colliders' own change bit beside the transform's (Transform::kPositionChanged ...): a centre
// or direction changed. No transform sends it.
constexpr TransformChangeMask kColliderOwnOffsetChanged = TransformChangeMask::FromBits(0x80000000);

class Collider : public Component
{
    ORVIK_DECLARE_OBJECT(Collider, Component)

    PPtr<PhysicMaterial> m_Material; // none: the scene's default material (index 0)
    bool m_IsTrigger;                // not aligned here: subclasses align
    ORVIK_DECLARE_TRANSFER(Collider)

public:
    Collider(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void AfterLoad(AfterLoadMode mode) override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(DeactivateMode mode) override;

    // Overridable operations, in this order.
    // World bounds: the shape's; a point box at the transform without one.
    virtual void GetBounds(AABB& out) const;
    // Builds the shape anew (cleaning up first) and attaches it, passing over ignoreRigidbody.
    virtual void Create(Rigidbody* ignoreRigidbody) = 0;
    // Pushes the scale-dependent dimensions to the existing shape.
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    // Rebuilds an existing shape.
    virtual void Recreate();
    // The shape's pose in the unscaled frame of actorTransform; false (logged) when not finite.
    virtual bool CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose);
    virtual void TransformChanged(TransformChangeMask changeMask);
    virtual void UpdateStaticActorPose();
    // The continuous-detection skeleton at this scale; none by default.
    virtual KitCCDSkeleton* CreateCCDSkeleton(float scale) { return nullptr; }

    // Creates the shape from a filled descriptor and attaches it.
    void FinalizeCreate(KitShapeDesc& desc, bool setMaterial, Rigidbody* ignoreRigidbody);
    // The first active body on the object, else on the nearest ancestor; not ignoreRigidbody.
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignoreRigidbody) const;
    // The body whose actor holds the shape; null without a shape or on a static actor.
    Rigidbody* GetRigidbody() const;
    KitShape* CreateShapeIfNeeded();
    void CreateIfActive(Rigidbody* ignoreRigidbody);
    KitShape* GetShape() const { return m_Shape; }

    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    int GetMaterialIndex() const;
    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    // Mass distribution of the body holding the shape, after a dimension change.
    void UpdateRigidbodyMass();

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    void ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance) const;

    // The layer changed: the shape's group follows.
    void LayersChanged();

protected:
    ~Collider() override;

    // Pose helpers of colliders with a centre offset.
    bool CalculateShapePoseWithCenter(Transform& colliderTransform, Transform& actorTransform, const Vector3f& center,
                                      Matrix4x4f& pose);
    void UpdateStaticActorPoseWithCenter(const Vector3f& center);
    // The pose update every shape class does after a transform change: static pose, or the
    // relative pose (and the body's mass when massMask matches or the body is elsewhere), then
    // the scale.
    void UpdatePoseAfterTransformChange(TransformChangeMask changeMask, TransformChangeMask massMask);
    // The pose of a world position and rotation in the unscaled frame of actorTransform; logs
    // under source and answers false when not finite.
    static bool RelativePose(Transform& actorTransform, const Vector3f& position, const Quaternionf& rotation,
                             Matrix4x4f& pose, const char* source);
    // Moves the static actor of the shape to a world pose.
    void SetStaticActorPose(const Vector3f& position, const Quaternionf& rotation);
    // Sets the shape's local pose on its body from CalculateShapePose.
    bool PushRelativePose(Rigidbody& body);
    // The collider's transform, or null.
    Transform* GetTransformPtr() const;
    // A continuous-detection skeleton from points and triangles (null without an SDK).
    static KitCCDSkeleton* CreateSkeleton(const Vector3f* points, int pointCount, const uint32_t* triangles,
                                          int triangleCount);

    KitShape* m_Shape;
};

// The thirteen meaningful elements of a pose matrix are finite.
bool IsFinitePose(const Matrix4x4f& pose);
// The pose of a transform-rotation-translation matrix as the kit takes it.
struct KitPose;
KitPose KitPoseFromMatrix(const Matrix4x4f& matrix);
