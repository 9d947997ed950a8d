// PhysicsManager: kit start-up and scenes, settings, the layer matrix and the transfer. The fixed
// step is in PhysicsStepping.cpp, the reports in PhysicsReports.cpp, the queries in
// PhysicsQueries.cpp. Main thread.
#include "Runtime/Dynamics/PhysicsManager.h"

#include "External/physicskit/PhysicsCooking.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsReportHandlers.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <cmath>
#include <cstdio>
#include <memory>

// Starts the physics kit, owns its main and inactive scenes, and holds the engine-wide physics
// settings. InitializeClass has to run before a manager is constructed, since the constructor
// installs the reports only when the SDK is there. Some settings live in the manager's fields and
// reach the scene through AfterLoad or their setters; others live in the SDK alone, and Transfer
// goes through their getters and setters. The SDK and scenes are statics, so manager objects work
// on the same ones.
ORVIK_IMPLEMENT_CLASS(PhysicsManager);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(PhysicsManager, &PhysicsManager::InitializeClass, &PhysicsManager::CleanupClass);

namespace
{
// Null before InitializeClass, after CleanupClass and when start-up failed. InitializeClass makes
// both scenes along with it, so code that has tested s_Sdk uses s_MainScene without a further
// test.
KitSdk* s_Sdk = nullptr;
// Installed while the SDK runs.
std::unique_ptr<KitPhysicsCooking> s_Cooking;
KitScene* s_MainScene = nullptr;
KitScene* s_InactiveScene = nullptr;

const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
const float kDefaultSkinWidth = 0.01f;
const int kDefaultSolverIterations = 6;
// Kit materials 1 and 2 of every new scene; the wheel collider relies on 2 having no friction.
const int kFrictionlessMaterialIndex = 2;

// Actor groups 0, 1 and 2 ask for no reports, enter and exit, and enter, exit and stay.
const uint32_t kActorGroupNotifications[3] = {0, kKitContactStartTouch | kKitContactEndTouch,
                                              kKitContactStartTouch | kKitContactEndTouch | kKitContactTouch};

// The kit's values without an SDK, for the getters and for writing the settings.
const float kNoSdkBounceThreshold = 2.0f;
const float kNoSdkSleepVelocity = 0.15f;
const float kNoSdkSleepAngularVelocity = 0.14f;
const float kNoSdkMaxAngularVelocity = 7.0f;
const float kNoSdkSkinWidth = 1.0f;

void CreateScene()
{
    // Made once: PhysicsSdkHook calls CreateScene again for a new main scene, and the inactive one
    // stays.
    if (!s_InactiveScene)
        s_InactiveScene = s_Sdk->CreateScene();
    s_MainScene = s_Sdk->CreateScene();
    static ReleasedJointMessage s_ReleasedJoints;
    KitSetJointReleaseReport(s_MainScene, &s_ReleasedJoints);
    s_MainScene->SetGravity({kDefaultGravity.x, kDefaultGravity.y, kDefaultGravity.z});
    // The flags of both sides are combined, so the more demanding group wins: 0 against 2 reports
    // enter, exit and stay, while 0 against 0 reports nothing. The loops set both orders of a
    // pair.
    for (int a = 0; a < 3; ++a)
    {
        for (int b = 0; b < 3; ++b)
            s_MainScene->SetActorGroupPairFlags(a, b, kActorGroupNotifications[a] | kActorGroupNotifications[b]);
    }
    s_MainScene->SetGroupCollisionFlag(3, 3, false);
    // Takes index 1, so that the frictionless material gets 2. Another material made before them
    // would shift both, and PhysicsSdkHook counts on 3 being the next index.
    s_MainScene->CreateMaterial(KitMaterialDesc());
    KitMaterialDesc frictionless;
    frictionless.flags = kKitMaterialDisableFriction;
    const int index = s_MainScene->CreateMaterial(frictionless);
    ORVIK_ASSERT(index == kFrictionlessMaterialIndex);
    (void)index;
}

// What the kit refuses reaches the log as an error.
void LogKitError(const char* message)
{
    ErrorString(message);
}

// Layer numbers serve as row index and as shift count into 32-bit rows, so a number out of range
// would miss the matrix or shift too far. 31 is the last that passes.
bool ValidLayers(int layer1, int layer2)
{
    if (layer1 >= 0 && layer1 < PhysicsManager::kLayerCount && layer2 >= 0 && layer2 < PhysicsManager::kLayerCount)
        return true;
    char message[64];
    std::snprintf(message, sizeof(message), "layer numbers must be between 0 and %d", PhysicsManager::kLayerCount);
    ErrorString(message);
    return false;
}
} // namespace

KitSdk* GetPhysicsSDK()
{
    return s_Sdk;
}

KitScene* GetDynamicsScene()
{
    return s_MainScene;
}

KitScene* GetInactiveDynamicsScene()
{
    return s_InactiveScene;
}

PhysicsManager& GetPhysicsManager()
{
    return *static_cast<PhysicsManager*>(GetManagerFromContext(ManagerContext::kPhysicsManager));
}

PhysicsManager* GetPhysicsManagerIfExists()
{
    return static_cast<PhysicsManager*>(GetGameManagerIfExists(ManagerContext::kPhysicsManager));
}

// The cast cannot adjust the address, so what was stored as user data must have been a Component
// pointer.
Component* GetShapeCollider(const KitShape* shape)
{
    return shape ? static_cast<Component*>(shape->GetUserData()) : nullptr;
}

Component* GetActorBody(const KitActor* actor)
{
    return actor ? static_cast<Component*>(actor->GetUserData()) : nullptr;
}

void PhysicsManager::InitializeClass()
{
    if (s_Sdk)
        return;
    s_Sdk = KitSdk::Create();
    if (!s_Sdk)
    {
        // The engine goes on without physics.
        LogAtSite(kLogSitePhysicsLoadFailed, "Couldn't load physics", 0x8011);
        return;
    }
    // Cooking needs no start of its own in this kit: it cannot fail here.
    SetKitErrorHandler(&LogKitError);
    s_Cooking.reset(new KitPhysicsCooking(s_Sdk));
    SetPhysicsCooking(s_Cooking.get());
    CreateScene();
    CharacterController::CreateControllerManager();
}

void PhysicsManager::CleanupClass()
{
    if (!s_Sdk)
        return;
    // Comes first because RemoveReportHandlers needs the main scene. If the manager's destructor
    // runs later, it finds no scene and does nothing.
    if (PhysicsManager* manager = static_cast<PhysicsManager*>(GetGameManagerIfExists(ManagerContext::kPhysicsManager)))
        manager->RemoveReportHandlers();
    CharacterController::ReleaseControllerManager();
    s_Sdk->ReleaseScene(s_MainScene);
    s_Sdk->ReleaseScene(s_InactiveScene);
    // The published pointer is cleared before the object behind it is destroyed, and that object
    // goes before the SDK it was built on.
    SetPhysicsCooking(nullptr);
    s_Cooking.reset();
    s_Sdk->Release();
    s_Sdk = nullptr;
    // Left until the SDK is gone, so that errors raised during the release still reach the log.
    SetKitErrorHandler(nullptr);
    s_MainScene = nullptr;
    s_InactiveScene = nullptr;
}

PhysicsManager::PhysicsManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Gravity(kDefaultGravity), m_SolverIterationCount(kDefaultSolverIterations),
      m_RaycastsHitTriggers(true), m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu), m_ColliderTransformMessages(true),
      m_DefaultMaterialObject(nullptr), m_SmoothedDeltaTime(0.0f)
{
    if (!s_Sdk)
        return;
    s_Sdk->SetParameter(kKitSkinWidth, kDefaultSkinWidth);
    ApplyDefaultMaterial();
    InstallReportHandlers();
    CollectColliderClasses();
}

PhysicsManager::~PhysicsManager()
{
    RemoveReportHandlers();
}

template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaFlagSetting);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaFlagSetting);
    // The kit keeps these five: written from the kit, handed to it as soon as read.
    float bounceThreshold = GetBounceThreshold();
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    if (TransferFunction::IsReading())
        SetBounceThreshold(bounceThreshold);
    float sleepVelocity = GetSleepVelocity();
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    if (TransferFunction::IsReading())
        SetSleepVelocity(sleepVelocity);
    float sleepAngularVelocity = GetSleepAngularVelocity();
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    if (TransferFunction::IsReading())
        SetSleepAngularVelocity(sleepAngularVelocity);
    float maxAngularVelocity = GetMaxAngularVelocity();
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    if (TransferFunction::IsReading())
        SetMaxAngularVelocity(maxAngularVelocity);
    // Without a kit (the data build) the skin width a fresh manager gives is written, not 1.0.
    float minPenetration = s_Sdk ? GetMinPenetrationForPenalty() : kDefaultSkinWidth;
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    if (TransferFunction::IsReading())
        SetMinPenetrationForPenalty(minPenetration);
    // Read into a local so that SetSolverIterationCount can clamp what the data holds.
    int solverIterationCount = m_SolverIterationCount;
    transfer.Transfer(solverIterationCount, "m_SolverIterationCount");
    if (TransferFunction::IsReading())
        SetSolverIterationCount(solverIterationCount);
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaFlagHidden);
    // Always 32 rows: missing ones collide with every layer, extra ones are dropped.
    if (TransferFunction::IsReading())
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}
ORVIK_IMPLEMENT_TRANSFER(PhysicsManager);

// Gravity and the layer matrix change only in the fields here and reach the scene with the next
// AfterLoad; the skin width lives in the kit and changes at once.
void PhysicsManager::Reset()
{
    Super::Reset();
    if (!s_Sdk)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = kDefaultSolverIterations;
    s_Sdk->SetParameter(kKitSkinWidth, kDefaultSkinWidth);
}

void PhysicsManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (!s_Sdk)
        return;
    s_MainScene->SetGravity({m_Gravity.x, m_Gravity.y, m_Gravity.z});
    ApplyLayerCollisionMatrix();
    // Material 0 serves the whole scene, so only the registered manager sets it here. It is also
    // the manager that PhysicMaterial asks which material is the default.
    if (GetGameManagerIfExists(ManagerContext::kPhysicsManager) == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (s_MainScene)
        s_MainScene->SetGravity({gravity.x, gravity.y, gravity.z});
}

// The kit holds the threshold negated: 2 is stored as -2, and the getter turns it back.
void PhysicsManager::SetBounceThreshold(float value)
{
    if (s_Sdk)
        s_Sdk->SetParameter(kKitBounceThreshold, -value);
}

float PhysicsManager::GetBounceThreshold() const
{
    return s_Sdk ? -s_Sdk->GetParameter(kKitBounceThreshold) : kNoSdkBounceThreshold;
}

// The kit's parameter is a square: 0.15 is stored as 0.0225 and the getter takes the root. The
// sign is lost, so -0.15 reads back as 0.15.
void PhysicsManager::SetSleepVelocity(float value)
{
    if (s_Sdk)
        s_Sdk->SetParameter(kKitSleepLinearVelocitySquared, value * value);
}

float PhysicsManager::GetSleepVelocity() const
{
    return s_Sdk ? std::sqrt(s_Sdk->GetParameter(kKitSleepLinearVelocitySquared)) : kNoSdkSleepVelocity;
}

void PhysicsManager::SetSleepAngularVelocity(float value)
{
    if (s_Sdk)
        s_Sdk->SetParameter(kKitSleepAngularVelocitySquared, value * value);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return s_Sdk ? std::sqrt(s_Sdk->GetParameter(kKitSleepAngularVelocitySquared)) : kNoSdkSleepAngularVelocity;
}

void PhysicsManager::SetMaxAngularVelocity(float value)
{
    if (s_Sdk)
        s_Sdk->SetParameter(kKitMaxAngularVelocity, value);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return s_Sdk ? s_Sdk->GetParameter(kKitMaxAngularVelocity) : kNoSdkMaxAngularVelocity;
}

void PhysicsManager::SetMinPenetrationForPenalty(float value)
{
    if (s_Sdk)
        s_Sdk->SetParameter(kKitSkinWidth, value);
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return s_Sdk ? s_Sdk->GetParameter(kKitSkinWidth) : kNoSdkSkinWidth;
}

// Keeps the count within 1 to 100: 0 becomes 1 and 250 becomes 100.
void PhysicsManager::SetSolverIterationCount(int count)
{
    if (!s_Sdk)
        return;
    m_SolverIterationCount = count <= 0 ? 1 : (count >= 100 ? 100 : count);
}

// Changes the live scene and the saved matrix together. Both rows are updated to keep the matrix
// symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!ValidLayers(layer1, layer2))
        return;
    if (s_MainScene)
        s_MainScene->SetGroupCollisionFlag(layer1, layer2, !ignore);
    if (ignore)
    {
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

// Asks the scene, not the matrix, so a matrix that has not been applied yet does not show. Bad
// layers or a missing scene give false.
bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!ValidLayers(layer1, layer2) || !s_MainScene)
        return false;
    return !s_MainScene->GetGroupCollisionFlag(layer1, layer2);
}

// A collider without a live shape has nothing to pair, so a null on either side is refused with an
// error. The manager keeps no record of the pair, and Transfer does not save it.
void PhysicsManager::IgnoreCollision(KitShape* a, KitShape* b, bool ignore)
{
    if (!a || !b || !s_MainScene)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    s_MainScene->SetShapePairIgnored(a, b, ignore);
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    if (!s_MainScene)
        return;
    // Only the upper triangle is read.
    for (int i = 0; i < kLayerCount; ++i)
    {
        // Starting at i includes a layer against itself. Bit 5 of row 2 decides the pair 2 and 5;
        // bit 2 of row 5 is not looked at.
        for (int j = i; j < kLayerCount; ++j)
            s_MainScene->SetGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[i] >> j) & 1u);
    }
}

void PhysicsManager::ApplyDefaultMaterial()
{
    if (!s_MainScene)
        return;
    // The lookup may find no object. The fallback below then holds until the material's own
    // AfterLoad sees that it is the default and copies itself in.
    Object* material = LookupObjectByInstanceIdNoLock(m_DefaultMaterial.GetInstanceID());
    m_DefaultMaterialObject = material && material->IsDerivedFrom(kClassIDPhysicMaterial) ? material : nullptr;
    if (m_DefaultMaterialObject)
    {
        static_cast<PhysicMaterial*>(m_DefaultMaterialObject)->CopyToSceneDefault();
        return;
    }
    // Without a material the scene default slides with friction 0.6.
    KitMaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    s_MainScene->SetMaterial(0, desc);
}

// Switches delivery for whole classes in the message handler, so it affects colliders in general
// and not one object. It stays off until a call turns it on again.
void PhysicsManager::SetColliderTransformMessages(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    const int messageID = kOnTransformChanged.m_MessageID;
    for (int classID : m_ColliderClasses)
        handler.SetMessageDeliveryEnabled(classID, messageID, enabled);
    m_ColliderTransformMessages = enabled;
}

// A snapshot of the registered classes: one registered later is missed until this runs again.
void PhysicsManager::CollectColliderClasses()
{
    m_ColliderClasses.clear();
    std::vector<int> derived;
    FindAllDerivedClasses(kClassIDCollider, &derived, true);
    m_ColliderClasses = derived;
}

void PhysicsManager::AddBodyToDepthList(int depth, PhysicsBodyEntry& entry)
{
    // Depths up to 62 pass unchanged. A depth of 70 logs an error and lands in the last list,
    // where bodies of different depths are no longer kept apart.
    if (depth > 62)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    if (depth < 0)
        depth = 0;
    m_DepthLists[depth].PushBack(entry.depthNode);
}

void PhysicsManager::AddBodyToInterpolationList(PhysicsBodyEntry& entry)
{
    entry.teleported = true;
    m_InterpolationList.PushBack(entry.interpolationNode);
}

// Removing first lets this run again without leaking the handlers already set. The scene gets raw
// pointers, which RemoveReportHandlers deletes.
void PhysicsManager::InstallReportHandlers()
{
    RemoveReportHandlers();
    if (!s_MainScene)
        return;
    s_MainScene->SetTriggerReport(new TriggerMessage(m_TriggerRecords));
    s_MainScene->SetContactReport(new ContactMessage(m_ContactRecords));
    s_MainScene->SetNotify(new BrokenJointMessage(m_BrokenJointRecords));
}

void PhysicsManager::RemoveReportHandlers()
{
    if (!s_MainScene)
        return;
    // Each handler is detached before it is deleted, so the scene is not left pointing at freed
    // memory. Deleting a null pointer does nothing, so a scene without handlers passes too.
    KitTriggerReport* trigger = s_MainScene->GetTriggerReport();
    s_MainScene->SetTriggerReport(nullptr);
    delete trigger;
    KitContactReport* contact = s_MainScene->GetContactReport();
    s_MainScene->SetContactReport(nullptr);
    delete contact;
    KitNotify* notify = s_MainScene->GetNotify();
    s_MainScene->SetNotify(nullptr);
    delete notify;
}

// Replaces the main scene, but only while it holds no actors, static shapes or joints, which the
// new scene would not have.
void PhysicsManager::PhysicsSdkHook()
{
    if (!s_Sdk || s_MainScene->GetActorCount() != 0 || s_MainScene->GetStaticShapeCount() != 0 ||
        s_MainScene->GetJointCount() != 0)
        return;
    // Materials move to the new scene at their indices, which the PhysicMaterials keep; released
    // indices are released again.
    std::vector<KitMaterialDesc> materials;
    std::vector<int> released;
    // Index 0 is the default material, and CreateScene makes 1 and 2 itself. With 3, 4 and 5 in
    // the old scene and 4 released, all three are made again and 4 is released afterwards; leaving
    // it out would move 5 down to 4.
    for (int i = 3; i < s_MainScene->GetMaterialCount(); ++i)
    {
        KitMaterialDesc desc;
        s_MainScene->GetMaterial(i, desc);
        materials.push_back(desc);
        if (!s_MainScene->IsMaterialUsed(i))
            released.push_back(i);
    }
    RemoveReportHandlers();
    s_Sdk->ReleaseScene(s_MainScene);
    CreateScene();
    InstallReportHandlers();
    for (const KitMaterialDesc& desc : materials)
        s_MainScene->CreateMaterial(desc);
    for (int index : released)
        s_MainScene->ReleaseMaterial(index);
    // The new scene has none of the manager's settings yet. This runs after the materials are back
    // because the default is copied to material 0 from its own index in the new scene.
    AfterLoad(kAfterLoadDefault);
    // Build settings of 2.7a1 or later turn on continuous collision; with older ones, or none,
    // both parameters stay as they are.
    if (GetGameManagerIfExists(ManagerContext::kBuildSettings) &&
        GetBuildSettings().GetVersionNumber() >= VersionStringToNumber("2.7a1"))
    {
        s_Sdk->SetParameter(kKitContinuousCollision, 1.0f);
        s_Sdk->SetParameter(kKitContinuousCollisionEpsilon, 0.01f);
    }
}
