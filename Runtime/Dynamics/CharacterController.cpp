// CharacterController, its controller manager, hit queue and the list behind the per-frame
// write-back. Main thread.
#include "Runtime/Dynamics/CharacterController.h"

#include "External/physicskit/KitJoints.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/JointValueTypes.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

// Moves a capsule through the kit scene by explicit calls and keeps the transform in step with it.
// The shared manager must exist before Create can build a kit controller; from then until Cleanup
// the component is in s_Controllers, which UpdateControllers walks to write kit positions back to
// the transforms. During Move the kit reports hits into one shared queue, and Move sends them as
// messages once the kit call has returned. SimpleMove adds gravity and steering on top of Move,
// using the collision flags that the previous move left behind.
ORVIK_IMPLEMENT_CLASS(CharacterController);

namespace
{
Vector3f FromKitExtended(const KitExtVec3& v)
{
    return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// Queues the shape hits of a move for receivers that handle "OnControllerColliderHit".
class ControllerHitReport : public KitControllerHitReport
{
public:
    int OnShapeHit(const KitControllerShapeHit& hit) override
    {
        // Create stored the user data as a Component*, so it has to be read back as one before the
        // downcast; going from void* straight to the derived type is not valid when the base sits
        // at another address.
        CharacterController* controller =
            static_cast<CharacterController*>(static_cast<Component*>(hit.controller->GetUserData()));
        GameObject* gameObject = controller ? controller->GetGameObjectPtr() : nullptr;
        // Tested per hit, so moves of objects that do not handle the message queue nothing.
        if (!gameObject || !gameObject->CanHandleMessage(kOnControllerColliderHit))
            return 0;
        ControllerHitRecord record;
        record.collider = GetShapeCollider(hit.shape);
        record.point = FromKitExtended(hit.worldPos);
        record.normal = FromKit(hit.worldNormal);
        record.moveDirection = FromKit(hit.dir);
        record.moveLength = hit.length;
        // Queued and not sent from here, so that handlers can move or destroy controllers without
        // doing it inside the kit's own move.
        m_Hits.push_back(record);
        return 0;
    }
    int OnControllerHit(KitController*, KitController*) override { return 0; }
    std::vector<ControllerHitRecord> m_Hits;
};

KitControllerManager* s_Manager = nullptr;
ControllerHitReport s_HitReport;
ControllerHitConverter s_HitConverter = nullptr;
// Controllers with a kit controller, in order of creation.
std::vector<CharacterController*> s_Controllers;
} // namespace

void SetControllerHitConverter(ControllerHitConverter converter)
{
    s_HitConverter = converter;
}

template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height", kMetaFlagSetting);
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagSetting);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kMetaFlagSetting);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kMetaFlagSetting);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kMetaFlagSetting);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}
ORVIK_IMPLEMENT_TRANSFER(CharacterController);

CharacterController::CharacterController(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Height(2.0f), m_Radius(0.3f), m_SlopeLimit(45.0f), m_StepOffset(0.3f),
      m_SkinWidth(0.08f), m_MinMoveDistance(0.0f), m_Center(0, 0, 0), m_Controller(nullptr), m_DetectCollisions(true),
      m_FallSpeed(0.0f), m_Velocity(0, 0, 0), m_GroundedSpeed(0, 0, 0), m_CollisionFlags(0)
{
}

CharacterController::~CharacterController()
{
    // UpdateControllers uses the listed pointers unchecked, so a dying component must not stay in
    // the list.
    LeaveList();
}

void CharacterController::CreateControllerManager()
{
    if (!s_Manager)
        s_Manager = KitControllerManager::Create();
}

void CharacterController::ReleaseControllerManager()
{
    // The manager releases its controllers; their components forget them.
    for (CharacterController* controller : s_Controllers)
    {
        // With this null, a later Cleanup returns at once instead of calling a manager that is
        // gone.
        controller->m_Controller = nullptr;
        controller->m_Shape = nullptr;
    }
    s_Controllers.clear();
    if (s_Manager)
        KitControllerManager::Release(s_Manager);
    s_Manager = nullptr;
}

void CharacterController::UpdateControllers()
{
    if (!s_Manager)
        return;
    MessageHandler& handler = GetMessageHandler();
    // The positions written below come from the kit. If they came back through TransformChanged,
    // each one would be set on the kit controller again and would reset m_FallSpeed, so a falling
    // character would never gain speed.
    handler.SetMessageDeliveryEnabled(kClassIDCharacterController, kOnTransformChanged.m_MessageID, false);
    s_Manager->UpdateControllers();
    // Walked by index with the size read on each pass, so a list that changes during SetPosition
    // leaves no stale iterator.
    for (size_t i = 0; i < s_Controllers.size(); ++i)
    {
        CharacterController& controller = *s_Controllers[i];
        const KitExtVec3& position = controller.m_Controller->GetFilteredPosition();
        if (Transform* transform = controller.GetTransformPtr())
            transform->SetPosition(controller.TransformPositionFor(FromKitExtended(position)));
    }
    handler.SetMessageDeliveryEnabled(kClassIDCharacterController, kOnTransformChanged.m_MessageID, true);
}

void CharacterController::AfterLoad(AfterLoadMode mode)
{
    // Create replaces a controller that already exists, so loading over a live one rebuilds it
    // from the new fields.
    if (IsActive())
        Create(nullptr);
    Super::AfterLoad(mode);
}

void CharacterController::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_Height = 2.0f;
    m_StepOffset = 0.3f;
    m_Radius = 0.3f;
    m_SlopeLimit = 45.0f;
}

void CharacterController::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    AABB bounds;
    if (GetGameObjectPtr() && GetGameObjectLocalAABB(*GetGameObjectPtr(), bounds))
    {
        // Measured from the object's origin and not from the box centre, because m_Center is not
        // moved here. Bounds centred at (0, 1, 0) with extents (0.5, 1, 0.5) have their top at
        // (0.5, 2, 0.5), giving radius 0.5 and height 4: a capsule around the origin that reaches
        // y = 2.
        const Vector3f top = bounds.m_Center + bounds.m_Extent;
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}

void CharacterController::ScaledSize(float& radius, float& height) const
{
    const Transform* transform = GetTransformPtr();
    const Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    // m_Height includes the caps and the kit height does not: the constructor's values at unit
    // scale give 2 - 0.6 = 1.4 with radius 0.3.
    const float h = std::max(1e-5f, std::fabs(m_Height * s.y)) - 2.0f * r;
    radius = std::max(1e-5f, r);
    height = std::max(1e-5f, h);
}

Vector3f CharacterController::GetWorldCenter() const
{
    const Transform* transform = GetTransformPtr();
    return transform ? transform->TransformPoint(m_Center) : m_Center;
}

Vector3f CharacterController::TransformPositionFor(const Vector3f& controllerPosition) const
{
    const Transform* transform = GetTransformPtr();
    // The kit tracks the capsule's centre, the transform its own origin. With the transform at (5,
    // 0, 0) and m_Center (0, 1, 0) at unit scale and no rotation, the offset is (0, 1, 0), so a
    // controller at (6, 1, 0) puts the transform at (6, 0, 0).
    return transform ? controllerPosition - (GetWorldCenter() - transform->GetPosition()) : controllerPosition;
}

void CharacterController::LeaveList()
{
    s_Controllers.erase(std::remove(s_Controllers.begin(), s_Controllers.end(), this), s_Controllers.end());
}

void CharacterController::Create(Rigidbody*)
{
    KitScene* scene = GetDynamicsScene();
    GameObject* gameObject = GetGameObjectPtr();
    // These tests come before Cleanup, so a call that cannot build a controller leaves an existing
    // one in place.
    if (!s_Manager || !scene || !gameObject)
        return;
    KitCapsuleControllerDesc desc;
    // The limit is passed as a cosine: 45 degrees gives about 0.707, and an angle just above 90,
    // whose cosine is negative, is held at 0.
    const float slope = std::cos(JointDegreesToRadians(m_SlopeLimit));
    desc.slopeLimit = slope < 0.0f ? 0.0f : slope;
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    ScaledSize(desc.radius, desc.height);
    desc.interactionFlag = kKitInteractionUseFilter;
    desc.callback = &s_HitReport;
    desc.userData = static_cast<Component*>(this);
    const Vector3f center = GetWorldCenter();
    desc.position = {center.x, center.y, center.z};
    // From here the old controller is gone. If the creation below fails, the component is left
    // with no controller, no shape and no list entry, which the other methods treat as inactive.
    Cleanup();
    m_Controller = s_Manager->CreateController(scene, desc);
    if (!m_Controller)
        return;
    KitActor* actor = m_Controller->GetActor();
    m_Shape = actor && actor->GetShapeCount() ? actor->GetShape(0) : nullptr;
    if (m_Shape)
    {
        m_Shape->SetUserData(static_cast<Component*>(this));
        m_Shape->SetGroup(gameObject->GetLayer());
    }
    // A rebuilt controller does not know of an earlier SetDetectCollisions call, so the kept value
    // is applied again.
    m_Controller->SetCollision(m_DetectCollisions);
    s_Controllers.push_back(this);
}

void CharacterController::Cleanup()
{
    if (!m_Controller)
        return;
    s_Manager->ReleaseController(m_Controller);
    m_Controller = nullptr;
    LeaveList();
    // The shape was taken from the controller's actor, so it is forgotten along with the
    // controller and not released separately.
    m_Shape = nullptr;
}

void CharacterController::ResizeKitController()
{
    if (!m_Controller)
        return;
    float radius, height;
    ScaledSize(radius, height);
    m_Controller->SetRadius(radius);
    m_Controller->SetHeight(height);
}

void CharacterController::ScaleChanged()
{
    ResizeKitController();
}

void CharacterController::TransformChanged(TransformChangeMask changeMask)
{
    Super::TransformChanged(changeMask);
    if (!m_Controller)
        return;
    if (changeMask & Transform::kScaleChanged)
        ResizeKitController();
    if (changeMask & Transform::kPositionChanged)
    {
        // A moved transform teleports the kit controller to the new world centre. Clearing the
        // fall speed makes the next SimpleMove start its fall from rest.
        const Vector3f center = GetWorldCenter();
        m_Controller->SetPosition({center.x, center.y, center.z});
        m_FallSpeed = 0.0f;
    }
}

uint32_t CharacterController::Move(const Vector3f& displacement)
{
    if (!m_Controller)
        return 0;
    const KitExtVec3 before = m_Controller->GetPosition();
    m_Controller->ReportSceneChanged();
    GameObject* gameObject = GetGameObjectPtr();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    const uint32_t groups = manager && gameObject ? manager->GetLayerCollisionRow(gameObject->GetLayer()) : 0xFFFFFFFFu;
    uint32_t flags = 0;
    // Copied up front because a handler below may destroy this component, after which its members
    // must not be read.
    const int instanceID = GetInstanceID();
    m_Controller->Move(ToKit(displacement), groups, m_MinMoveDistance, flags, 1.0f);

    // Out of the shared queue first: a move from a handler fills it afresh.
    std::vector<ControllerHitRecord> hits;
    hits.swap(s_HitReport.m_Hits);
    if (!hits.empty())
    {
        // The earlier state is put back afterwards instead of a plain false, so a move nested in a
        // handler does not re-enable immediate destruction for the outer loop.
        const bool wasDisabled = IsImmediateDestructionDisabled();
        SetDisableImmediateDestruction(true);
        for (const ControllerHitRecord& hit : hits)
        {
            // The lookup by ID has to come first: GetGameObjectPtr reads this object, which is
            // valid only while the ID still resolves.
            if (!LookupObjectByInstanceIdNoLock(instanceID) || !GetGameObjectPtr())
                break;
            SendMessageToGameObject(kOnControllerColliderHit,
                                    MessageData::FromRecord(s_HitConverter ? s_HitConverter(*this, hit) : nullptr,
                                                            kMessageParameterControllerColliderHit));
        }
        SetDisableImmediateDestruction(wasDisabled);
        // A handler may also have released the kit controller. The caller still gets this move's
        // flags, but no member or transform is written.
        if (!LookupObjectByInstanceIdNoLock(instanceID) || !m_Controller)
            return flags;
    }

    // Stored after the handlers ran, so this move's flags replace those of any move nested in
    // them.
    m_CollisionFlags = flags;
    // Ends the fall while bit 4 is reported, so gravity does not pile up over successive moves; an
    // upward speed is kept.
    if ((flags & 4) && m_FallSpeed < 0.0f)
        m_FallSpeed = 0.0f;
    // Read after the handlers too, so the velocity covers any further moves they made. A
    // displacement of 0.1 with an inverse delta time of 50 gives 5; without a time manager the
    // velocity is the bare displacement.
    const KitExtVec3 after = m_Controller->GetPosition();
    const Vector3f moved(static_cast<float>(after.x - before.x), static_cast<float>(after.y - before.y),
                         static_cast<float>(after.z - before.z)); // differences in doubles first
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
    m_Velocity = moved * (time ? time->GetInvDeltaTime() : 1.0f);
    if (Transform* transform = GetTransformPtr())
        transform->SetPositionSilently(TransformPositionFor(FromKitExtended(after)));
    return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
    const float deltaTime = time ? time->GetDeltaTime() : 0.0f;
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    // With gravity -10 and a step of 0.02 the speed goes from 0 to -0.2, a drop of 0.004. While
    // bit 4 keeps coming back, Move resets it each time, so every step still presses down a
    // little; otherwise the next step reaches -0.4.
    m_FallSpeed += deltaTime * (manager ? manager->GetGravity().y : 0.0f);
    Vector3f motion;
    // Steering works only when the last move reported bit 4. In the air the last grounded x and z
    // carry on and the argument is ignored, and before any contact they are zero, so the fall is
    // straight down. The y of the argument is not used in either case.
    if (m_CollisionFlags & 4)
    {
        motion = Vector3f(speed.x, m_FallSpeed, speed.z);
        m_GroundedSpeed = motion;
    }
    else
        motion = Vector3f(m_GroundedSpeed.x, m_FallSpeed, m_GroundedSpeed.z);
    Move(motion * deltaTime);
    return (m_CollisionFlags & 4) != 0;
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ResizeKitController();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ResizeKitController();
}

void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    // The slope limit is handed over in the descriptor, so a live controller is rebuilt; without
    // one the stored value waits for the next Create.
    if (m_Controller)
        Create(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller)
        m_Controller->SetStepOffset(offset);
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The rebuild places the capsule at the new world centre, while the transform stays where it
    // is.
    if (m_Controller)
        Create(nullptr);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller)
        m_Controller->SetCollision(detect);
}
