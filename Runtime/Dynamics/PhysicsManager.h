// PhysicsManager: the global physics manager (slot 10). It starts the physics kit once for the
// whole run (SDK, the main scene and a never-stepped inactive scene), keeps the project's physics
// settings and the 32 x 32 layer collision matrix, steps the main scene from the player loop's
// hooks, turns the kit's contact, trigger and joint-break reports into engine messages after each
// fixed step, and answers the scene queries.
//
// Conventions with the physics components: a kit shape's user data is its collider (a Component),
// a dynamic actor's user data its rigid body (a Component); static actors carry none. Rigid bodies
// embed a PhysicsBodyEntry that the fixed step walks by transform depth and, when they
// interpolate, in the interpolation list.
//
// Threads: main thread only.
#pragma once

#include "External/physicskit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <vector>

class Component;
class PhysicMaterial;
class Transform;

// One rigid body's place in the fixed step.
struct PhysicsBodyEntry
{
    KitActor* actor = nullptr;
    Transform* transform = nullptr;
    int interpolation = 0; // 0 none, 1 interpolate, 2 extrapolate
    bool teleported = true;
    bool kinematicFollowsTransform = false;
    Vector3f previousPosition = Vector3f(0, 0, 0);
    Quaternionf previousRotation = Quaternionf(0, 0, 0, 1);
    ListNode<PhysicsBodyEntry> depthNode;
    ListNode<PhysicsBodyEntry> interpolationNode;

    PhysicsBodyEntry() : depthNode(this), interpolationNode(this) {}
};

struct TriggerRecord
{
    int status; // 1 enter, 2 leave, 4 stay
    int triggerCollider; // instance IDs; 0 none
    int otherCollider;
    int otherBody; // the other collider's rigid body, 0 without one
};

struct ContactPointRecord
{
    int thisCollider;  // the collider of the pair's shape 0 (0 when it was released)
    int otherCollider; // of shape 1
    Vector3f point;
    Vector3f normal;
};

// The record behind "OnCollisionEnter", "OnCollisionExit" and "OnCollisionStay" (message
// parameter 100004). Objects by instance ID, 0 for none.
struct ContactPairRecord
{
    uint32_t events; // 2 start touch, 4 end touch, 8 touch
    uint8_t flipped; // 1 while delivered to side B
    int bodyA, bodyB;
    int colliderA, colliderB;
    Vector3f relativeVelocity; // A's velocity minus B's; bodies that are not dynamic count as at rest
    std::vector<ContactPointRecord> contacts;
};

struct BrokenJointRecord
{
    float impulse;
    int joint; // instance ID
};

// A query hit; the managed RaycastHit has the same LP64 layout.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceIndex;
    float distance;
    float u, v;
    Component* collider; // the collider of the hit shape, null when it has none
};
static_assert(sizeof(RaycastHit) == 48, "RaycastHit crosses to scripts with this layout");

class PhysicsManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(PhysicsManager, GlobalGameManager)

public:
    static const int kLayerCount = 32;
    static const int kDepthListCount = 64;

private:
    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    // m_BounceThreshold, m_SleepVelocity, m_SleepAngularVelocity, m_MaxAngularVelocity and
    // m_MinPenetrationForPenalty live in the kit only.
    int m_SolverIterationCount;
    bool m_RaycastsHitTriggers;
    std::vector<uint32_t> m_LayerCollisionMatrix; // bit j of row i: layers i and j collide

    ORVIK_DECLARE_TRANSFER(PhysicsManager)

public:
    PhysicsManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Kit start-up and shut-down, once per run (class callbacks).
    static void InitializeClass();
    static void CleanupClass();

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;

    // Settings. The setters of kit-held values do nothing without an SDK.
    void SetGravity(const Vector3f& gravity);
    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetBounceThreshold(float value);
    float GetBounceThreshold() const;
    void SetSleepVelocity(float value);
    float GetSleepVelocity() const;
    void SetSleepAngularVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetMaxAngularVelocity(float value);
    float GetMaxAngularVelocity() const;
    void SetMinPenetrationForPenalty(float value);
    float GetMinPenetrationForPenalty() const; // 1.0 without an SDK
    void SetSolverIterationCount(int count);   // 1..100, only with an SDK
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    int GetDefaultMaterialInstanceID() const { return m_DefaultMaterial.GetInstanceID(); }

    // Collision filtering.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t GetLayerCollisionRow(int layer) const { return m_LayerCollisionMatrix[layer]; }
    // Shapes of both colliders (null: the collider is inactive and logs the error).
    void IgnoreCollision(KitShape* a, KitShape* b, bool ignore);

    void ApplyDefaultMaterial();
    void ApplyLayerCollisionMatrix();
    void InstallReportHandlers();
    void RemoveReportHandlers();

    // Rigid bodies.
    void SetColliderTransformMessages(bool enabled);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }
    // Depth above 62 goes to list 63 with an error.
    void AddBodyToDepthList(int depth, PhysicsBodyEntry& entry);
    // Appends the entry to the interpolation list, marked teleported.
    void AddBodyToInterpolationList(PhysicsBodyEntry& entry);

    // The player loop's hooks.
    void UpdateCharacterControllers() override;
    void WriteBackBodyPoses() override;
    void UpdateSmoothedDeltaTime() override;
    void PhysicsPreStep() override; // StepPhysics
    void InterpolateBodies() override;
    void PhysicsSdkHook() override; // RebuildEmptyPhysicsScene
    bool PhysicsQueryHook(const Ray& ray, float distance, int layerMask) override;
    bool PhysicsRaycastHook(const Ray& ray, float distance, int layerMask, RaycastHitPoint& hit) override;
    void SimulatePhysicsStep() override;
    void StepPhysics() { PhysicsPreStep(); }
    void RebuildEmptyPhysicsScene() { PhysicsSdkHook(); }
    float GetSmoothedDeltaTime() const { return m_SmoothedDeltaTime; }

    // Report records of the current step (filled inside the kit's step, emptied by the dispatch).
    std::vector<TriggerRecord>& GetTriggerRecords() { return m_TriggerRecords; }
    std::vector<ContactPairRecord>& GetContactRecords() { return m_ContactRecords; }
    std::vector<BrokenJointRecord>& GetBrokenJointRecords() { return m_BrokenJointRecords; }
    // Sends the records' messages and empties the lists.
    void DispatchReports();

    // Queries against the main scene. The direction is a unit vector; +infinity reaches anything.
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask);
    bool RaycastTest(const Ray& ray, float distance, int layerMask);
    const std::vector<RaycastHit>& RaycastAll(const Ray& ray, float distance, int layerMask);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float distance, RaycastHit& hit, int layerMask);
    const std::vector<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                  const Vector3f& direction, float distance, int layerMask);
    const std::vector<Component*>& OverlapSphere(const Vector3f& center, float radius, int layerMask);
    bool CheckSphere(const Vector3f& center, float radius, int layerMask);
    bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, int layerMask);

protected:
    ~PhysicsManager() override;

private:
    void CollectColliderClasses();

    bool m_ColliderTransformMessages;
    Object* m_DefaultMaterialObject; // m_DefaultMaterial at the last ApplyDefaultMaterial
    std::vector<Component*> m_OverlapResults;
    std::vector<TriggerRecord> m_TriggerRecords;
    std::vector<ContactPairRecord> m_ContactRecords;
    std::vector<BrokenJointRecord> m_BrokenJointRecords;
    std::vector<int> m_ColliderClasses;
    IntrusiveList<PhysicsBodyEntry> m_InterpolationList;
    float m_SmoothedDeltaTime;
    IntrusiveList<PhysicsBodyEntry> m_DepthLists[kDepthListCount];
};

PhysicsManager& GetPhysicsManager();
// Null while no physics manager is in place (tools, tests without one).
PhysicsManager* GetPhysicsManagerIfExists();
KitSdk* GetPhysicsSDK();
KitScene* GetDynamicsScene();
KitScene* GetInactiveDynamicsScene();

// The collider behind a kit shape, the rigid body behind a kit actor (null when none).
Component* GetShapeCollider(const KitShape* shape);
Component* GetActorBody(const KitActor* actor);
