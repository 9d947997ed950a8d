// CharacterController: a collider that moves its game object as an upright capsule sliding along
// walls, climbing steps and slopes up to a limit and standing on ground, without being simulated.
// It owns one kit capsule controller (from the one process-wide controller manager) whose
// kinematic actor's shape names this collider. Move carries out a displacement (the Transform
// follows silently) and sends "OnControllerColliderHit" for each shape hit; SimpleMove adds
// gravity to a speed; once a frame UpdateControllers writes the filtered positions back with
// notification.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Dynamics/Collider.h"

#include <vector>

class KitController;
class KitControllerManager;

// One shape hit during a move, as "OnControllerColliderHit" reports it.
struct ControllerHitRecord
{
    Component* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

class CharacterController;
// Makes the message argument of a hit (the managed hit object); installed by the scripting layer.
// Without one the message goes out with no argument.
typedef void* (*ControllerHitConverter)(CharacterController& controller, const ControllerHitRecord& hit);
void SetControllerHitConverter(ControllerHitConverter converter);

class CharacterController : public Collider
{
    ORVIK_DECLARE_OBJECT(CharacterController, Collider)

    float m_Height;
    float m_Radius;
    float m_SlopeLimit; // degrees
    float m_StepOffset;
    float m_SkinWidth;
    float m_MinMoveDistance;
    Vector3f m_Center;
    ORVIK_DECLARE_TRANSFER(CharacterController) // version 2; the Collider's own fields are not written

public:
    CharacterController(BaseAllocator* allocator, ObjectCreationMode mode);

    // The process-wide controller manager, made and released with the kit.
    static void CreateControllerManager();
    static void ReleaseControllerManager();
    // Writes every controller's filtered position back to its Transform (notifying).
    static void UpdateControllers();

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void ResetForAddedComponent() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(TransformChangeMask changeMask) override;

    // Collision flags (1 sides, 2 above, 4 below); 0 without a kit controller.
    uint32_t Move(const Vector3f& displacement);
    // A speed with gravity added; in the air the last grounded horizontal speed goes on.
    bool SimpleMove(const Vector3f& speed);
    bool GetIsGrounded() const { return (m_CollisionFlags & 4) != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    uint32_t GetCollisionFlags() const { return m_CollisionFlags; }

    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);

    KitController* GetKitController() const { return m_Controller; }

protected:
    ~CharacterController() override;

private:
    // The kit's capsule: radius and cylinder height at the Transform's scale.
    void ScaledSize(float& radius, float& height) const;
    Vector3f GetWorldCenter() const;
    void ResizeKitController();
    // The Transform's position that puts the capsule centre at the controller position.
    Vector3f TransformPositionFor(const Vector3f& controllerPosition) const;
    void LeaveList();

    KitController* m_Controller;
    bool m_DetectCollisions;
    float m_FallSpeed;
    Vector3f m_Velocity;
    Vector3f m_GroundedSpeed;
    uint32_t m_CollisionFlags;
};
