// PhysicsKit: the engine's rigid-body kit over Bullet 3 (single precision). The only folder that
// includes Bullet headers; the rest of the engine sees these plain types.
//
// Model: an SDK holds the global parameters and makes scenes; a scene holds actors (static,
// dynamic or kinematic), each with one or more shapes, and kit materials by index. A dynamic
// actor with several shapes is one body whose collision shape is a compound with its origin at
// the centre of mass. Scenes step only when told: Simulate(dt) advances by exactly dt; Simulate(0)
// only takes in new and moved objects. Contact, trigger and joint-break reports are delivered
// synchronously inside Simulate to the handlers set on the scene.
//
// Filtering is per shape pair, also between the shapes of compound actors: shape groups (0-31)
// through the scene's group collision flags, ignored shape pairs, trigger shapes (they only
// report) and the no-raycast flag. Queries take a groups mask (bit n: group n).
//
// Threads: a scene and everything in it is used from one thread at a time; cooking (CookTriangleMesh,
// CookConvexMesh) shares no state and may run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KitVec3
{
    float x, y, z;
};

struct KitQuat
{
    float x, y, z, w;
};

struct KitPose
{
    KitVec3 position;
    KitQuat rotation;
};

class KitActor;
class KitScene;
class KitShape;
class KitStream;
class KitTriangleMesh;
class KitConvexMesh;
class KitCCDSkeleton;

// Where the kit reports what it refuses (a bad argument, an unsupported query). Null: nowhere.
typedef void (*KitErrorHandler)(const char* message);
void SetKitErrorHandler(KitErrorHandler handler);
KitErrorHandler GetKitErrorHandler();

// SDK parameters by number.
enum KitParameter
{
    kKitSkinWidth = 1,
    kKitSleepLinearVelocitySquared = 2,
    kKitSleepAngularVelocitySquared = 3,
    kKitBounceThreshold = 4, // negative: relative normal speeds below its magnitude do not bounce
    kKitMaxAngularVelocity = 7,
    kKitContinuousCollision = 8,
    kKitContinuousCollisionEpsilon = 73,
    kKitParameterCount = 128
};

// Contact report events of an actor pair, and the actor-group pair flags that ask for them.
enum KitContactEvent
{
    kKitContactStartTouch = 2,
    kKitContactEndTouch = 4,
    kKitContactTouch = 8,
};

// Flags of a contact point's shape pair: the shape was released while touching.
enum KitContactShapeFlag
{
    kKitShape0Deleted = 0x8,
    kKitShape1Deleted = 0x10,
};

enum KitTriggerStatus
{
    kKitTriggerOnEnter = 1,
    kKitTriggerOnLeave = 2,
    kKitTriggerOnStay = 4,
};

enum KitShapeFlag
{
    kKitShapeTriggerOnEnter = 1,
    kKitShapeTriggerOnLeave = 2,
    kKitShapeTriggerOnStay = 4,
    kKitShapeTrigger = 7, // any trigger bit makes the shape a trigger
    kKitShapeDisableRaycasting = 0x40,
    kKitShapeDisableCollision = 0x200,
    kKitShapeDynamicDynamicCCD = 0x2000, // continuous detection against moving bodies too
};

// A dynamic actor's body flags.
enum KitBodyFlag
{
    kKitBodyDisableGravity = 1,
    kKitBodyFrozenAxes = 126, // 2, 4, 8 position x, y, z; 16, 32, 64 rotation x, y, z
    kKitBodyKinematic = 128,
};

// An actor's flags.
enum KitActorFlag
{
    kKitActorDisableCollision = 1,
    kKitActorConeFriction = 32, // kept; friction is the solver's own
};

enum KitMeshFlag
{
    kKitMeshSmoothSphereCollisions = 1,
};

enum KitCapsuleFlag
{
    kKitCapsuleSwept = 1, // a ray-like probe; kept with the shape
};

enum KitShapeType
{
    kKitShapeSphere,
    kKitShapeBox,
    kKitShapeCapsule, // along the local y axis: height between the two sphere centres
    kKitShapeTriangleMesh,
    kKitShapeConvexMesh,
};

// How a force argument acts on a dynamic actor.
enum KitForceMode
{
    kKitForce = 0,          // over the next step
    kKitImpulse = 1,        // at once
    kKitVelocityChange = 2, // at once
    kKitSmoothImpulse = 3,  // spread over the next step
    kKitSmoothVelocityChange = 4,
    kKitAcceleration = 5, // over the next step
};

enum KitCombineMode
{
    kKitCombineAverage = 0,
    kKitCombineMin = 1,
    kKitCombineMultiply = 2,
    kKitCombineMax = 3,
};

enum KitMaterialFlag
{
    kKitMaterialAnisotropic = 0x1,
    kKitMaterialDisableFriction = 0x10,
    kKitMaterialDisableStrongFriction = 0x20,
};

struct KitMaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    KitVec3 directionOfAnisotropy = {1.0f, 0.0f, 0.0f};
    uint32_t flags = 0;
    int frictionCombineMode = kKitCombineAverage;
    int restitutionCombineMode = kKitCombineAverage;
};

struct KitShapeDesc
{
    int type = kKitShapeSphere;
    KitPose localPose = {{0, 0, 0}, {0, 0, 0, 1}};
    float radius = 0.5f;                      // sphere, capsule
    float height = 1.0f;                      // capsule
    uint32_t capsuleFlags = 0;
    KitVec3 halfExtents = {0.5f, 0.5f, 0.5f}; // box
    KitTriangleMesh* triangleMesh = nullptr;  // triangle mesh shapes
    KitConvexMesh* convexMesh = nullptr;      // convex shapes
    KitVec3 meshScale = {1.0f, 1.0f, 1.0f};
    uint32_t meshFlags = 0; // kKitMeshSmoothSphereCollisions; kept with the shape
    uint32_t flags = 0;
    int group = 0;
    int materialIndex = 0;
    float density = 1.0f;
    KitCCDSkeleton* ccdSkeleton = nullptr; // continuous detection: the body's inner mesh
    void* userData = nullptr;
};

// Finite sizes: a sphere or capsule radius above 0, box half extents and capsule height of at
// least 0, a mesh for mesh shapes, a finite pose. Actors and shapes are made only from valid ones.
bool IsValidShapeDesc(const KitShapeDesc& desc);

struct KitActorDesc
{
    KitPose globalPose = {{0, 0, 0}, {0, 0, 0, 1}};
    bool dynamic = false; // false: a static actor
    bool kinematic = false;
    float mass = 0.0f; // 0: from the shapes' densities
    int group = 0;     // actor group: which contact reports its pairs ask for
    int solverIterationCount = 4;
    uint32_t bodyFlags = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    KitVec3 linearVelocity = {0, 0, 0};
    KitVec3 angularVelocity = {0, 0, 0};
    std::vector<KitShapeDesc> shapes;
    void* userData = nullptr;
};

// A ray hit. faceIndex and (u, v) are meaningful on triangle meshes: u weights the triangle's
// vertex 1, v its vertex 2.
struct KitRaycastHit
{
    KitShape* shape;
    KitVec3 worldImpact;
    KitVec3 worldNormal;
    uint32_t faceIndex;
    float distance;
    float u, v;
};

// A sweep hit: t is the fraction of the motion at the hit.
struct KitSweepHit
{
    KitShape* shape;
    KitVec3 point;
    KitVec3 normal;
    uint32_t faceIndex;
    float t;
};

// Sweep flags.
enum KitSweepFlag
{
    kKitSweepStatics = 1,
    kKitSweepDynamics = 2,
    kKitSweepAllHits = 4,
};

// One contact point of a report, grouped by shape pair, then by patch (points of one shape pair
// that share a normal). The normal points from actor 1 towards actor 0. A shape released while
// touching appears as null with its deleted flag set.
struct KitContactPoint
{
    KitShape* shapes[2];
    uint32_t shapeFlags;
    int shapePairIndex;
    int patchIndex;
    KitVec3 normal;
    KitVec3 point;
    float separation;
};

struct KitContactPair
{
    KitActor* actors[2]; // null for a released actor
    // Each actor's linear velocity when the step found the contact, before its solver resolved
    // it; zero for a static or released actor.
    KitVec3 velocities[2];
    const KitContactPoint* points;
    size_t pointCount;
};

class KitContactReport
{
public:
    virtual ~KitContactReport() {}
    virtual void OnContactNotify(const KitContactPair& pair, uint32_t events) = 0;
};

class KitTriggerReport
{
public:
    virtual ~KitTriggerReport() {}
    // otherShape is null when it was released while inside.
    virtual void OnTrigger(KitShape* triggerShape, KitShape* otherShape, int status) = 0;
};

// Joint breaks and sleep changes (joints arrive with their own subsystem).
class KitNotify
{
public:
    virtual ~KitNotify() {}
    virtual bool OnJointBreak(float breakingImpulse, void* jointUserData) = 0;
    virtual void OnWake(KitActor** actors, uint32_t count) {}
    virtual void OnSleep(KitActor** actors, uint32_t count) {}
};

// The kit's byte stream (cooked meshes). Reads past the end leave the destination unchanged.
class KitStream
{
public:
    virtual ~KitStream() {}
    virtual uint8_t ReadByte() = 0;
    virtual uint16_t ReadWord() = 0;
    virtual uint32_t ReadDword() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    // False when fewer than length bytes are left.
    virtual bool ReadBuffer(void* destination, uint32_t length) = 0;
    virtual KitStream& StoreByte(uint8_t value) = 0;
    virtual KitStream& StoreWord(uint16_t value) = 0;
    virtual KitStream& StoreDword(uint32_t value) = 0;
    virtual KitStream& StoreFloat(float value) = 0;
    virtual KitStream& StoreDouble(double value) = 0;
    virtual KitStream& StoreBuffer(const void* source, uint32_t length) = 0;
};

// Cooking: plain vertex (x, y, z floats) and 32-bit index arrays into the kit's own format.
// Far above any mesh the engine cooks: more vertices or triangles are refused, also in a stream.
const uint32_t kKitMaxMeshElements = 1u << 24;
enum KitCookFlag
{
    kKitCookFlipNormals = 1,
    kKitCookComputeConvex = 4, // convex meshes: the hull of the points
};

bool CookTriangleMesh(const float* vertices, uint32_t vertexCount, const uint32_t* indices, uint32_t triangleCount,
                      uint32_t flags, KitStream& out);
bool CookConvexMesh(const float* vertices, uint32_t vertexCount, const uint32_t* indices, uint32_t triangleCount,
                    uint32_t flags, KitStream& out);

class KitShape
{
public:
    int GetType() const;
    KitActor* GetActor() const;
    void* GetUserData() const;
    void SetUserData(void* userData);
    int GetGroup() const;
    void SetGroup(int group);
    uint32_t GetFlags() const;
    void SetFlags(uint32_t flags);
    bool IsTrigger() const;
    int GetMaterialIndex() const;
    void SetMaterialIndex(int index);

    KitPose GetLocalPose() const;
    void SetLocalPose(const KitPose& pose);
    KitPose GetGlobalPose() const;
    // Dimensions; each change rebuilds the actor's collision shape (and mass from densities).
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetHalfExtents(const KitVec3& halfExtents);
    void SetMeshScale(const KitVec3& scale);
    KitCCDSkeleton* GetCCDSkeleton() const { return m_Desc.ccdSkeleton; }
    const KitShapeDesc& GetDesc() const { return m_Desc; }
    // World axis-aligned bounds.
    void GetWorldBounds(KitVec3& min, KitVec3& max) const;

    // This shape alone.
    bool Raycast(const KitVec3& origin, const KitVec3& unitDirection, float maxDistance, KitRaycastHit& hit) const;
    bool CheckOverlapSphere(const KitVec3& center, float radius) const;

private:
    friend class KitActor;
    friend class KitScene;
    friend struct KitSceneInternals;
    explicit KitShape(KitActor* actor, const KitShapeDesc& desc);
    ~KitShape();
    void BuildCollisionShape();

    KitActor* m_Actor;
    KitShapeDesc m_Desc;
    void* m_CollisionShape; // btCollisionShape
    int m_ChildIndex;       // in the actor's compound; -1 when the actor has one shape
};

class KitActor
{
public:
    KitScene* GetScene() const { return m_Scene; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    bool IsDynamic() const { return m_Dynamic; } // kinematic actors are dynamic too
    bool IsKinematic() const { return m_Kinematic; }
    void SetKinematic(bool kinematic);
    int GetGroup() const { return m_Group; }
    void SetGroup(int group) { m_Group = group; }

    size_t GetShapeCount() const { return m_Shapes.size(); }
    KitShape* GetShape(size_t index) const { return m_Shapes[index]; }
    KitShape* CreateShape(const KitShapeDesc& desc); // null for an invalid desc
    void ReleaseShape(KitShape* shape);

    KitPose GetGlobalPose() const;
    void SetGlobalPose(const KitPose& pose); // teleport
    // Kinematic actors: reached in the next step, with the implied velocity.
    void MoveGlobalPose(const KitPose& pose);

    KitVec3 GetLinearVelocity() const;
    void SetLinearVelocity(const KitVec3& velocity);
    KitVec3 GetAngularVelocity() const;
    void SetAngularVelocity(const KitVec3& velocity);
    void AddForce(const KitVec3& force, int mode, bool wakeUp = true);
    void AddLocalForce(const KitVec3& force, int mode, bool wakeUp = true);
    void AddTorque(const KitVec3& torque, int mode, bool wakeUp = true);
    void AddLocalTorque(const KitVec3& torque, int mode, bool wakeUp = true);
    void AddForceAtPosition(const KitVec3& force, const KitVec3& position, int mode, bool wakeUp = true);

    KitVec3 GetPointVelocity(const KitVec3& worldPoint) const;
    KitVec3 GetLocalPointVelocity(const KitVec3& localPoint) const;

    float GetMass() const { return m_Mass; }
    void SetMass(float mass); // keeps an explicit mass frame and inertia
    // Mass and inertia from the shapes: from their volumes at this density, or spread over them
    // to this total mass; ends an explicit mass frame and inertia. Both 0 is refused.
    void UpdateMassFromShapes(float density, float totalMass);
    // The mass frame (centre of mass and principal axes) in actor space, and the inertia along
    // its axes. Setting either keeps it until the next UpdateMassFromShapes.
    KitPose GetMassFrame() const { return m_BodyOffset; }
    void SetMassFramePosition(const KitVec3& position);
    void SetMassFrameRotation(const KitQuat& rotation);
    KitVec3 GetMassSpaceInertia() const;
    void SetMassSpaceInertia(const KitVec3& inertia);
    KitVec3 GetCenterOfMassGlobalPosition() const;
    float GetLinearDamping() const;
    void SetLinearDamping(float damping);
    float GetAngularDamping() const;
    void SetAngularDamping(float damping);
    bool IsGravityEnabled() const { return m_GravityEnabled; }
    void SetGravityEnabled(bool enabled);
    // Frozen axes: the kKitBodyFrozenAxes bits.
    uint32_t GetFrozenAxes() const { return m_FrozenAxes; }
    void SetFrozenAxes(uint32_t axes);
    uint32_t GetActorFlags() const { return m_ActorFlags; }
    void SetActorFlags(uint32_t flags);
    // Negative: the SDK's limit applies.
    float GetMaxAngularVelocity() const { return m_MaxAngularVelocity; }
    void SetMaxAngularVelocity(float velocity);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    float GetSleepLinearVelocity() const;
    void SetSleepLinearVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    bool IsSleeping() const;
    // Awake for at least wakeCounter seconds below the sleep thresholds.
    void WakeUp(float wakeCounter = 0.4f);
    void PutToSleep();
    // Fills desc's body part (flags, mass, damping, velocities, solver count) from the live actor.
    void SaveBodyToDesc(KitActorDesc& desc) const;

    // Sweeps every shape of the actor by motion (sphere, box and capsule shapes only; other
    // shapes are refused with an error) against the scene's other actors; hits sorted by t.
    size_t LinearSweep(const KitVec3& motion, uint32_t flags, KitSweepHit* hits, size_t maxHits);

private:
    friend class KitScene;
    friend class KitShape;
    friend struct KitSceneInternals;
    KitActor(KitScene* scene, const KitActorDesc& desc);
    ~KitActor();
    // Rebuilds the body's collision shape and mass properties from the shapes, keeping the pose.
    // reshape: a shape whose collision shape is made anew; dispose: a released shape to delete.
    // keepPose: the actor's pose when its mass frame changed before the call (read through the old one).
    void RebuildBody(KitShape* reshape = nullptr, KitShape* dispose = nullptr, const KitPose* keepPose = nullptr);
    void ApplyPendingForces(float dt);
    // Continuous detection from the shapes' skeletons, while the SDK's parameter 8 is on.
    void ApplyContinuousDetection();

    KitScene* m_Scene;
    void* m_UserData;
    bool m_Dynamic;
    bool m_Kinematic;
    bool m_GravityEnabled = true;
    bool m_HasMoveTarget = false;
    bool m_ExplicitMassFrame = false;
    bool m_ExplicitInertia = false;
    uint32_t m_FrozenAxes = 0;
    uint32_t m_ActorFlags = 0;
    float m_MaxAngularVelocity = -1.0f;
    KitVec3 m_Inertia = {1, 1, 1};
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.0f;
    float m_SleepLinearVelocity = -1.0f; // negative: the SDK's
    float m_SleepAngularVelocity = -1.0f;
    int m_Group;
    int m_SolverIterationCount;
    float m_Mass; // 0: from densities
    bool m_MassFromDensity;
    std::vector<KitShape*> m_Shapes;
    void* m_Body;         // btRigidBody
    void* m_Compound;     // btCompoundShape, or null
    KitPose m_BodyOffset; // the body frame in actor space (centre of mass)
    KitPose m_MoveTarget;
    KitVec3 m_PendingForce = {0, 0, 0}; // newtons, this step
    KitVec3 m_PendingTorque = {0, 0, 0};
    KitVec3 m_PendingSmoothImpulse = {0, 0, 0}; // spread over the step
    KitVec3 m_PendingSmoothAngularImpulse = {0, 0, 0};
    bool m_HasPendingForces = false;
    KitVec3 m_VelocityBeforeSolve = {0, 0, 0}; // linear, of the last step; for its contact reports
    size_t m_SceneIndex;
    size_t m_KinematicIndex = 0; // in the world's kinematic list, while kinematic
};

class KitScene
{
public:
    void SetGravity(const KitVec3& gravity);
    KitVec3 GetGravity() const;

    KitActor* CreateActor(const KitActorDesc& desc);
    void ReleaseActor(KitActor* actor);
    size_t GetActorCount() const { return m_Actors.size(); }
    KitActor* GetActor(size_t index) const { return m_Actors[index]; }
    size_t GetStaticShapeCount() const;
    // Joints arrive with their own subsystem; the count lets the scene rebuild check it.
    size_t GetJointCount() const { return m_JointCount; }
    void AddJointCount(int delta) { m_JointCount += delta; }

    // Materials by index; index 0 is the scene default. Released indices are reused.
    int CreateMaterial(const KitMaterialDesc& desc);
    void ReleaseMaterial(int index);
    bool GetMaterial(int index, KitMaterialDesc& desc) const;
    void SetMaterial(int index, const KitMaterialDesc& desc);
    int GetMaterialCount() const;
    bool IsMaterialUsed(int index) const;

    // Shape groups 0-31.
    void SetGroupCollisionFlag(int group1, int group2, bool collide);
    bool GetGroupCollisionFlag(int group1, int group2) const;
    void SetShapePairIgnored(KitShape* a, KitShape* b, bool ignore);
    bool IsShapePairIgnored(const KitShape* a, const KitShape* b) const;
    // Actor groups 0-31: the contact events the pair's reports ask for.
    void SetActorGroupPairFlags(int group1, int group2, uint32_t flags);
    uint32_t GetActorGroupPairFlags(int group1, int group2) const;

    void SetContactReport(KitContactReport* report) { m_ContactReport = report; }
    KitContactReport* GetContactReport() const { return m_ContactReport; }
    void SetTriggerReport(KitTriggerReport* report) { m_TriggerReport = report; }
    KitTriggerReport* GetTriggerReport() const { return m_TriggerReport; }
    void SetNotify(KitNotify* notify) { m_Notify = notify; }
    KitNotify* GetNotify() const { return m_Notify; }

    // One step of exactly dt; dt 0 only takes in new and moved objects. Reports are delivered
    // before it returns.
    void Simulate(float dt);
    // Brings moved and new objects into the broadphase (queries do it themselves).
    void FlushChanges();

    // Queries over static and dynamic shapes whose group is in groupsMask; maxDistance finite.
    KitShape* RaycastClosest(const KitVec3& origin, const KitVec3& unitDirection, uint32_t groupsMask,
                             float maxDistance, KitRaycastHit& hit);
    bool RaycastAny(const KitVec3& origin, const KitVec3& unitDirection, uint32_t groupsMask, float maxDistance);
    // Appends every hit, in no particular order.
    size_t RaycastAll(const KitVec3& origin, const KitVec3& unitDirection, uint32_t groupsMask, float maxDistance,
                      std::vector<KitRaycastHit>& hits);
    // The capsule between the two centres swept along motion; hits sorted by t when one is asked.
    size_t LinearCapsuleSweep(const KitVec3& point1, const KitVec3& point2, float radius, const KitVec3& motion,
                              uint32_t flags, uint32_t groupsMask, KitSweepHit* hits, size_t maxHits);
    // Shapes whose bounds touch the sphere (candidates; KitShape::CheckOverlapSphere tests exactly).
    void OverlapSphereShapes(const KitVec3& center, float radius, uint32_t groupsMask, std::vector<KitShape*>& shapes);
    bool CheckOverlapSphere(const KitVec3& center, float radius, uint32_t groupsMask);
    bool CheckOverlapCapsule(const KitVec3& point1, const KitVec3& point2, float radius, uint32_t groupsMask);

    // The solver iteration count of the last step: its awake actors' largest.
    int GetLastSolverIterationCount() const { return m_LastSolverIterations; }

private:
    friend class KitSdk;
    friend class KitActor;
    friend class KitShape;
    friend struct KitSceneInternals;
    explicit KitScene(class KitSdk* sdk);
    ~KitScene();
    void ForgetShape(KitShape* shape);
    void MarkDirty(KitActor* actor);
    void DeliverContacts();
    void DeliverTriggers();
    void ApplyParameters();

    class KitSdk* m_Sdk;
    void* m_World; // KitSceneInternals
    std::vector<KitActor*> m_Actors;
    std::vector<KitMaterialDesc> m_Materials;
    std::vector<bool> m_MaterialUsed;
    uint32_t m_GroupCollision[32];
    uint32_t m_ActorGroupPairFlags[32][32];
    KitContactReport* m_ContactReport = nullptr;
    KitTriggerReport* m_TriggerReport = nullptr;
    KitNotify* m_Notify = nullptr;
    size_t m_JointCount = 0;
    int m_LastSolverIterations = 0;
};

class KitSdk
{
public:
    // Null when the kit cannot start (also when ForceStartFailure asked it to fail).
    static KitSdk* Create();
    void Release(); // every scene must be released first

    void SetParameter(int parameter, float value);
    float GetParameter(int parameter) const;

    KitScene* CreateScene();
    void ReleaseScene(KitScene* scene);

    // From a cooked stream; null (and nothing read past the data) when it is not valid.
    KitTriangleMesh* CreateTriangleMesh(KitStream& stream);
    void ReleaseTriangleMesh(KitTriangleMesh* mesh);
    KitConvexMesh* CreateConvexMesh(KitStream& stream);
    void ReleaseConvexMesh(KitConvexMesh* mesh);

    // The inner mesh of a shape for continuous detection (points x, y, z; 32-bit triangles).
    KitCCDSkeleton* CreateCCDSkeleton(const float* points, uint32_t vertexCount, const uint32_t* triangles,
                                      uint32_t triangleCount);
    void ReleaseCCDSkeleton(KitCCDSkeleton* skeleton);

    // Tests: the next Create fails.
    static void ForceStartFailure(bool fail);

private:
    friend class KitScene;
    KitSdk();
    ~KitSdk();
    float m_Parameters[kKitParameterCount];
    std::vector<KitScene*> m_Scenes;
};

// What the engine's cooking interface hands out: a kit triangle or convex mesh, told apart here.
struct PhysicsKitMesh
{
    explicit PhysicsKitMesh(bool convex) : isConvex(convex) {}
    const bool isConvex;
};

// Cooked mesh data, shared by every shape made from it.
class KitTriangleMesh : public PhysicsKitMesh
{
public:
    const std::vector<KitVec3>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }
    size_t GetTriangleCount() const { return m_Indices.size() / 3; }
    int GetReferenceCount() const { return m_References; }

private:
    friend class KitSdk;
    friend class KitShape;
    friend struct KitMeshLife;
    KitTriangleMesh() : PhysicsKitMesh(false) {}
    ~KitTriangleMesh();
    std::vector<KitVec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    void* m_IndexArray = nullptr; // btTriangleIndexVertexArray
    void* m_Bvh = nullptr;        // btBvhTriangleMeshShape
    int m_References = 0;
    bool m_Released = false; // released while shapes used it: goes with the last of them
};

class KitConvexMesh : public PhysicsKitMesh
{
public:
    const std::vector<KitVec3>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }
    int GetReferenceCount() const { return m_References; }

private:
    friend class KitSdk;
    friend class KitShape;
    friend struct KitMeshLife;
    KitConvexMesh() : PhysicsKitMesh(true) {}
    ~KitConvexMesh() {}
    std::vector<KitVec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    int m_References = 0;
    bool m_Released = false;
};

class KitCCDSkeleton
{
public:
    const std::vector<KitVec3>& GetVertices() const { return m_Vertices; }
    size_t GetTriangleCount() const { return m_Indices.size() / 3; }

private:
    friend class KitSdk;
    std::vector<KitVec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
};
