// Collider: shape creation and attachment, poses, trigger and material, release and the
// single-shape queries. Main thread.
#include "Runtime/Dynamics/Collider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <limits>

ORVIK_IMPLEMENT_CLASS_CALLBACKS(Collider, &Collider::InitializeClass, &Collider::CleanupClass);

namespace
{
void HandleLayersChanged(Object* receiver, int, const MessageData&)
{
    static_cast<Collider*>(receiver)->LayersChanged();
}

// Goes straight to Create, without the Cleanup that Recreate does first or the activity check of
// CreateIfActive.
void HandleForceRecreate(Object* receiver, int, const MessageData&)
{
    static_cast<Collider*>(receiver)->Create(nullptr);
}

void HandleTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(TransformChangeMask::FromBits(data.GetInt()));
}

Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
}

// An inactive body counts as absent, and so does the one passed as ignore, which lets a caller
// attach colliders as if that body were not there.
Rigidbody* ActiveBodyOn(GameObject& gameObject, const Rigidbody* ignore)
{
    Rigidbody* body = static_cast<Rigidbody*>(gameObject.FindComponentDerivedFrom(kClassIDRigidbody));
    return body && body != ignore && body->IsActive() ? body : nullptr;
}

// Stands in for infinity where the kit is given a distance, and seeds the bounds query.
const float kLargestFiniteFloat = 3.4028235e38f;
} // namespace

// Elements 12 to 14 are the translation. The skipped 3, 7 and 11 belong to the bottom row, which
// holds no rotation or translation.
bool IsFinitePose(const Matrix4x4f& pose)
{
    static const int kElements[13] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15};
    for (int index : kElements)
    {
        if (!std::isfinite(pose[index]))
            return false;
    }
    return true;
}

// Expects a matrix without scale, because the upper 3x3 part is turned into a quaternion as it is.
// RelativePose provides that by using the actor's matrix without scale.
KitPose KitPoseFromMatrix(const Matrix4x4f& matrix)
{
    Matrix3x3f rotation;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = matrix.Get(row, column);
    }
    return KitPose{{matrix[12], matrix[13], matrix[14]}, ToKit(MatrixToQuaternion(rotation))};
}

template <class TransferFunction> void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material", kMetaFlagSetting);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaFlagSetting);
}
ORVIK_IMPLEMENT_TRANSFER(Collider);

Collider::Collider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_IsTrigger(false), m_Shape(nullptr)
{
}

// Virtual calls no longer reach a subclass here, hence the qualified call. If a subclass has
// already cleaned up, m_Shape is null and nothing more happens.
Collider::~Collider()
{
    // Subclasses with own resources clean up in their destructors; this releases the shape.
    Collider::Cleanup();
}

void Collider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDCollider, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDCollider, kForceRecreateCollider, &HandleForceRecreate,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassIDCollider, kOnTransformChanged, &HandleTransformChanged,
                                       kMessageParameterInt);
}

// Life cycle.

void Collider::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (IsActive())
    {
        if (m_Shape)
        {
            // Sends the material index to the live shape even if the material is the same, so
            // loaded values reach the kit.
            SetMaterial(m_Material);
            const bool trigger = m_IsTrigger;
            m_IsTrigger = !trigger; // pushes the flags even when unchanged
            SetIsTrigger(trigger);
        }
        CreateShapeIfNeeded();
    }
    else
        Cleanup();
}

void Collider::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    Cleanup();
}

void Collider::SupportedMessagesDidChange(int mask)
{
    // User data on the actor marks it as a rigidbody's. The group is set here just for an actor
    // this collider owns.
    if (!m_Shape || m_Shape->GetActor()->GetUserData())
        return;
    // Wanting stay messages outranks enter and exit: a mask with both gives group 2, enter or exit
    // alone gives 1, neither gives 0.
    m_Shape->GetActor()->SetGroup((mask & kWantsCollisionStay) ? 2 : ((mask & kWantsCollisionEnterExit) ? 1 : 0));
}

void Collider::LayersChanged()
{
    if (m_Shape && GetGameObjectPtr())
        m_Shape->SetGroup(GetGameObjectPtr()->GetLayer());
}

// Creation.

Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignoreRigidbody) const
{
    // Looks on the collider's own object first and then up through the parents, so the nearest
    // active body wins. An ignored or inactive body does not end the search; one further up can
    // still be found.
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject)
        return nullptr;
    if (Rigidbody* body = ActiveBodyOn(*gameObject, ignoreRigidbody))
        return body;
    Transform* transform = TransformOf(*this);
    for (Transform* ancestor = transform ? transform->GetParent() : nullptr; ancestor; ancestor = ancestor->GetParent())
    {
        GameObject* ancestorObject = ancestor->GetGameObjectPtr();
        if (!ancestorObject)
            continue;
        if (Rigidbody* body = ActiveBodyOn(*ancestorObject, ignoreRigidbody))
            return body;
    }
    return nullptr;
}

// Common last step of creating a shape: fills in the settings all colliders share, then adds the
// shape to the attached body's actor or, without a body, to a new actor of its own. m_Shape must
// be null on entry, since the body branch reads it afterwards to tell whether creation worked. On
// failure it stays null.
void Collider::FinalizeCreate(KitShapeDesc& desc, bool setMaterial, Rigidbody* ignoreRigidbody)
{
    KitScene* scene = GetDynamicsScene();
    GameObject* gameObject = GetGameObjectPtr();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (!scene || !gameObject || !manager)
        return;
    if (m_IsTrigger)
    {
        desc.flags |= kKitShapeTrigger;
        // A trigger is hidden from raycasts just when the manager says that rays do not hit
        // triggers.
        if (!manager->GetRaycastsHitTriggers())
            desc.flags |= kKitShapeDisableRaycasting;
    }
    Rigidbody* body = FindAttachedRigidbody(ignoreRigidbody);
    // Stored as a Component pointer, so code that reads the user data must cast it back to
    // Component and not to a subclass.
    desc.userData = static_cast<Component*>(this);
    if (setMaterial)
        desc.materialIndex = GetMaterialIndex();
    desc.group = gameObject->GetLayer();
    // Checked before a skeleton or an actor exists, so this exit has nothing to release.
    if (!IsValidShapeDesc(desc))
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                          GetInstanceID());
        return;
    }
    if (body)
    {
        // A body with any collision detection setting but 0 gets a skeleton for its shapes;
        // setting 2 adds the dynamic against dynamic flag. The skeleton belongs to this method
        // until a shape takes it, so both failure exits below release it.
        if (body->GetCollisionDetectionStored() != 0)
        {
            if (body->GetCollisionDetectionStored() == 2)
                desc.flags |= kKitShapeDynamicDynamicCCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        // The body may not have its actor yet when its collider is created, so it is asked to make
        // one before GetActor.
        body->Create(true);
        KitActor* actor = body->GetActor();
        if (!actor)
        {
            if (desc.ccdSkeleton && GetPhysicsSDK())
                GetPhysicsSDK()->ReleaseCCDSkeleton(desc.ccdSkeleton);
            ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                              GetInstanceID());
            return;
        }
        Transform* own = TransformOf(*this);
        Transform* bodyTransform = TransformOf(*body);
        Matrix4x4f pose;
        if (own && bodyTransform && CalculateShapePose(*own, *bodyTransform, pose))
        {
            desc.localPose = KitPoseFromMatrix(pose);
            m_Shape = actor->CreateShape(desc);
        }
        // Reached with null both when a Transform is missing or the pose is not finite and when
        // the kit refuses the shape.
        if (!m_Shape)
        {
            if (desc.ccdSkeleton && GetPhysicsSDK())
                GetPhysicsSDK()->ReleaseCCDSkeleton(desc.ccdSkeleton);
            return;
        }
        // Triggers and raycast colliders do not take part in the body's mass, so adding one leaves
        // the mass distribution alone.
        if (!m_IsTrigger && GetInstanceClassID() != kClassIDRaycastCollider)
            actor->UpdateMassFromShapes(0.0f, actor->GetMass());
        return;
    }
    // The collider owns this actor and sets no user data on it, by which Cleanup later knows to
    // release the whole actor.
    KitActorDesc actorDesc;
    actorDesc.shapes.push_back(desc);
    KitActor* actor = scene->CreateActor(actorDesc);
    if (!actor)
    {
        ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                          GetInstanceID());
        return;
    }
    m_Shape = actor->GetShape(0);
    // Without a body the pose goes on the actor itself and not into the shape's local pose.
    UpdateStaticActorPose();
    int mask = gameObject->GetSupportedMessages();
    // A mask of -1 means that the supported messages have not been worked out yet. The group is
    // set here because the new actor has missed earlier changes of the mask.
    if (mask == -1)
        mask = gameObject->CalculateSupportedMessages();
    SupportedMessagesDidChange(mask);
}

Rigidbody* Collider::GetRigidbody() const
{
    if (!m_Shape)
        return nullptr;
    return static_cast<Rigidbody*>(GetActorBody(m_Shape->GetActor()));
}

// The result can still be null, when the collider is inactive or Create fails.
KitShape* Collider::CreateShapeIfNeeded()
{
    if (!m_Shape && IsActive())
        Create(nullptr);
    return m_Shape;
}

void Collider::CreateIfActive(Rigidbody* ignoreRigidbody)
{
    if (IsActive())
        Create(ignoreRigidbody);
}

// Releases whatever FinalizeCreate made. Setting m_Shape to null at the end lets a second call,
// such as the destructor's, return at once.
void Collider::Cleanup()
{
    if (!m_Shape)
        return;
    // Skeleton and actor are read first, because the shape can no longer be asked once it is
    // released.
    KitCCDSkeleton* skeleton = m_Shape->GetCCDSkeleton();
    KitActor* actor = m_Shape->GetActor();
    // A body's actor may carry other colliders' shapes, so just this shape is taken off it; an
    // actor of the collider's own goes as a whole, and the shape with it.
    if (actor->GetUserData())
        actor->ReleaseShape(m_Shape);
    else
        actor->GetScene()->ReleaseActor(actor);
    // Released after the shape that refers to it.
    if (skeleton && GetPhysicsSDK())
        GetPhysicsSDK()->ReleaseCCDSkeleton(skeleton);
    m_Shape = nullptr;
}

// Does nothing without a shape, so it does not bring an absent one into being. Create searches for
// the body again, which is how a collider moves to another actor.
void Collider::Recreate()
{
    if (!m_Shape)
        return;
    Cleanup();
    Create(nullptr);
}

// Poses.

bool Collider::CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose)
{
    // On the body's own object the relative pose is exactly the identity, so no matrix work is
    // needed and this case cannot fail.
    if (&colliderTransform == &actorTransform)
    {
        pose.SetIdentity();
        return true;
    }
    return RelativePose(actorTransform, colliderTransform.GetPosition(), colliderTransform.GetRotation(), pose,
                        "Runtime/Dynamics/Collider");
}

// Takes a world pose into the actor's space without scale: for an unrotated actor at (10, 0, 0), a
// collider at (12, 0, 0) gets the local position (2, 0, 0). A NaN or infinity is logged under the
// source name and gives false, and the pose must then not be used.
bool Collider::RelativePose(Transform& actorTransform, const Vector3f& position, const Quaternionf& rotation,
                            Matrix4x4f& pose, const char* source)
{
    Matrix4x4f world;
    world.SetTR(position, rotation);
    MultiplyMatrices4x4(&pose, actorTransform.GetWorldToLocalMatrixNoScale(), world);
    if (!IsFinitePose(pose))
    {
        ORVIK_LOG_FROM("Invalid parameter because it was infinity or nan.", kLogModeError, source);
        return false;
    }
    return true;
}

void Collider::SetStaticActorPose(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Shape)
        m_Shape->GetActor()->SetGlobalPose({ToKit(position), ToKit(rotation)});
}

// Has no shortcut for equal Transforms, because the centre can still be offset from the body's
// origin.
bool Collider::CalculateShapePoseWithCenter(Transform& colliderTransform, Transform& actorTransform,
                                            const Vector3f& center, Matrix4x4f& pose)
{
    return RelativePose(actorTransform, colliderTransform.TransformPoint(center), colliderTransform.GetRotation(), pose,
                        "Runtime/Dynamics/Collider");
}

// Moves the whole actor, so it is meant for a collider without a body; on a body's actor it would
// move the body and its other shapes too.
void Collider::UpdateStaticActorPose()
{
    Transform* transform = TransformOf(*this);
    if (!m_Shape || !transform)
        return;
    m_Shape->GetActor()->SetGlobalPose({ToKit(transform->GetPosition()), ToKit(transform->GetRotation())});
}

void Collider::UpdateStaticActorPoseWithCenter(const Vector3f& center)
{
    Transform* transform = TransformOf(*this);
    if (!m_Shape || !transform)
        return;
    m_Shape->GetActor()->SetGlobalPose({ToKit(transform->TransformPoint(center)), ToKit(transform->GetRotation())});
}

Transform* Collider::GetTransformPtr() const
{
    return TransformOf(*this);
}

// Passes the points as a plain run of floats, so Vector3f must stay three packed floats and at
// least one point is required. The result is null without an SDK.
KitCCDSkeleton* Collider::CreateSkeleton(const Vector3f* points, int pointCount, const uint32_t* triangles,
                                         int triangleCount)
{
    KitSdk* sdk = GetPhysicsSDK();
    return sdk ? sdk->CreateCCDSkeleton(&points[0].x, pointCount, triangles, triangleCount) : nullptr;
}

// The caller must have checked that m_Shape is set. If no valid pose can be computed, the shape
// keeps its old one.
bool Collider::PushRelativePose(Rigidbody& body)
{
    Transform* own = TransformOf(*this);
    Transform* bodyTransform = TransformOf(body);
    Matrix4x4f pose;
    if (!own || !bodyTransform || !CalculateShapePose(*own, *bodyTransform, pose))
        return false;
    m_Shape->SetLocalPose(KitPoseFromMatrix(pose));
    return true;
}

// A new parent can mean a different attached body, or none, so the shape has to be rebuilt on the
// right actor.
void Collider::TransformChanged(TransformChangeMask changeMask)
{
    if (m_Shape && (changeMask & Transform::kParentChanged))
        Recreate();
}

void Collider::UpdatePoseAfterTransformChange(TransformChangeMask changeMask, TransformChangeMask massMask)
{
    if (!m_Shape)
        return;
    if (Rigidbody* body = GetRigidbody())
    {
        PushRelativePose(*body);
        // On a child object any change can shift the shape relative to the body, so the mass is
        // recomputed. On the body's own object the shape moves along with it, and just the changes
        // in massMask count.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (changeMask & massMask))
            UpdateRigidbodyMass();
    }
    else
        UpdateStaticActorPose();
    // Comes after the pose update, for shapes with a body and without.
    if (changeMask & Transform::kScaleChanged)
        ScaleChanged();
}

// Settings.

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (m_Material != material)
        m_Material = material;
    // Runs even if the material did not change, which AfterLoad relies on.
    if (m_Shape)
        m_Shape->SetMaterialIndex(GetMaterialIndex());
}

int Collider::GetMaterialIndex() const
{
    // No material gives index 0. An index is cut to 16 bits before it widens to int, so -1 would
    // come out as 65535.
    PhysicMaterial* material = m_Material;
    return material ? static_cast<uint16_t>(material->GetMaterialIndex()) : 0;
}

void Collider::SetIsTrigger(bool trigger)
{
    if (m_IsTrigger != trigger)
        m_IsTrigger = trigger;
    if (!m_Shape)
        return;
    // Clears both bits before setting them anew, so a trigger that turns solid also becomes
    // visible to raycasts again.
    uint32_t flags = m_Shape->GetFlags() & ~static_cast<uint32_t>(kKitShapeTrigger | kKitShapeDisableRaycasting);
    if (trigger)
        flags |= kKitShapeTrigger;
    if (trigger && GetPhysicsManagerIfExists() && !GetPhysicsManagerIfExists()->GetRaycastsHitTriggers())
        flags |= kKitShapeDisableRaycasting;
    m_Shape->SetFlags(flags);
    // Whether the shape is a trigger affects the body's mass distribution, so a change here has to
    // be followed by an update.
    UpdateRigidbodyMass();
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

// Queries.

void Collider::GetBounds(AABB& out) const
{
    // Without a shape the result is a box of zero size at the Transform's position, or at the
    // origin if there is no Transform.
    if (!m_Shape)
    {
        Transform* transform = TransformOf(*this);
        out = AABB(transform ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    KitVec3 lo = {kLargestFiniteFloat, kLargestFiniteFloat, kLargestFiniteFloat};
    KitVec3 hi = {-kLargestFiniteFloat, -kLargestFiniteFloat, -kLargestFiniteFloat};
    m_Shape->GetWorldBounds(lo, hi);
    // Turns corners into centre and half size: corners (0, 0, 0) and (2, 4, 6) give centre (1, 2,
    // 3) and extents (1, 2, 3).
    out = AABB((FromKit(lo) + FromKit(hi)) * 0.5f, (FromKit(hi) - FromKit(lo)) * 0.5f);
}

void Collider::ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance) const
{
    sqrDistance = std::numeric_limits<float>::infinity();
    if (!m_Shape)
    {
        Transform* transform = TransformOf(*this);
        point = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
        sqrDistance = SqrMagnitude(position - point);
        return;
    }
    AABB bounds;
    // The qualified call skips subclass overrides, so the box is that of the kit shape.
    Collider::GetBounds(bounds);
    bounds.ClosestPoint(position, &point, &sqrDistance);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    if (!m_Shape)
        return false;
    // The kit is given a finite length, so an infinite ray becomes the longest one a float can
    // hold.
    if (maxDistance == std::numeric_limits<float>::infinity())
        maxDistance = kLargestFiniteFloat;
    KitRaycastHit kitHit;
    // On a miss the caller's hit record is left as it was.
    if (!m_Shape->Raycast(ToKit(ray.m_Origin), ToKit(ray.m_Direction), maxDistance, kitHit))
        return false;
    RaycastHitFromKit(kitHit, hit);
    return true;
}
