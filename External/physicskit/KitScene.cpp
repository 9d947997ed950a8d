// KitSdk and KitScene: one Bullet discrete dynamics world per scene, the shape-pair filters and
// the step with its contact and trigger reports (touching pairs and trigger overlaps compared
// with the last step). Main thread per scene.
#include "External/physicskit/KitJointsInternal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace
{
// While true, KitSdk::Create returns null, which lets a caller exercise its path for a failed
// start. The switch covers the whole process, not one SDK.
bool s_ForceStartFailure = false;

// Bullet asks per child pair of compounds; the shapes carry their kit shape.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b)
{
    // Either lookup can come back null, and such a pair is let through. Refusing it would stop a
    // compound before its children are ever asked about.
    const KitShape* shapeA = KitSceneInternals::ShapeOf(a);
    const KitShape* shapeB = KitSceneInternals::ShapeOf(b);
    if (!shapeA || !shapeB)
        return true; // a compound itself, or a query shape
    return KitSceneInternals::ShapesCollide(shapeA, shapeB);
}

// Friction and restitution combine as the two materials ask: the higher mode wins.
float Combine(int mode, float a, float b)
{
    // For the values 0.4 and 0.8, min gives 0.4, multiply gives 0.32, max gives 0.8 and the
    // default average gives 0.6. A mode with no case of its own also averages.
    switch (mode)
    {
    case kKitCombineMin:
        return std::min(a, b);
    case kKitCombineMultiply:
        return a * b;
    case kKitCombineMax:
        return std::max(a, b);
    default:
        return (a + b) * 0.5f;
    }
}

// Builds the record handed to the contact report. It keeps the caller's points pointer without
// copying the points, so the record is good only while that storage lives. A null actor is allowed
// and gets zero velocity, as does an actor that is not dynamic.
KitContactPair ContactPair(KitActor* const (&actors)[2], const KitContactPoint* points, size_t pointCount)
{
    KitContactPair pair;
    for (int side = 0; side < 2; ++side)
    {
        KitActor* actor = actors[side];
        pair.actors[side] = actor;
        // The velocity is the one KitWorld::solveConstraints saved before the solver ran. Reading
        // the body here would give the speed after the impact was already resolved.
        pair.velocities[side] =
            actor && actor->IsDynamic() ? KitSceneInternals::VelocityBeforeSolve(actor) : KitVec3{0, 0, 0};
    }
    pair.points = points;
    pair.pointCount = pointCount;
    return pair;
}

// Fills in the material of the actor's first shape, so a compound uses one material for all of its
// children in friction and restitution. Returns false for an object without an actor or an actor
// without shapes, and the callers then fall back on the bodies' own values.
bool MaterialOf(const btCollisionObject* object, KitMaterialDesc& material)
{
    const KitActor* actor = KitSceneInternals::ActorOf(object);
    if (!actor || actor->GetShapeCount() == 0)
        return false;
    return actor->GetScene()->GetMaterial(actor->GetShape(0)->GetMaterialIndex(), material);
}

// Bullet calls this through a global callback when it fills in a contact point. One material with
// friction disabled is enough to make the pair frictionless, whatever the combine modes say. Only
// the dynamic friction of the materials enters the result.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    KitMaterialDesc ma, mb;
    if (!MaterialOf(a, ma) || !MaterialOf(b, mb))
        return a->getFriction() * b->getFriction();
    if ((ma.flags | mb.flags) & kKitMaterialDisableFriction)
        return 0.0f;
    return Combine(std::max(ma.frictionCombineMode, mb.frictionCombineMode), ma.dynamicFriction, mb.dynamicFriction);
}

// Works like CombinedFriction with the restitution modes and values, but has no flag that switches
// the effect off.
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    KitMaterialDesc ma, mb;
    if (!MaterialOf(a, ma) || !MaterialOf(b, mb))
        return a->getRestitution() * b->getRestitution();
    return Combine(std::max(ma.restitutionCombineMode, mb.restitutionCombineMode), ma.restitution, mb.restitution);
}

// Broadphase filter: two actors that are not dynamic never meet; single-shape actors are
// filtered here exactly, compounds per child pair.
class KitOverlapFilter : public btOverlapFilterCallback
{
public:
    // Decides whether Bullet may form a pair at all, before any narrow phase work. An object
    // without an actor is let through against everything, since the kit rules have nothing to go
    // by.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const btCollisionObject* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const btCollisionObject* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const KitActor* actorA = KitSceneInternals::ActorOf(a);
        const KitActor* actorB = KitSceneInternals::ActorOf(b);
        if (!actorA || !actorB)
            return true;
        // A kinematic actor counts as immovable here even when it is also dynamic, so static
        // against kinematic and kinematic against kinematic are both refused.
        if ((!actorA->IsDynamic() || actorA->IsKinematic()) && (!actorB->IsDynamic() || actorB->IsKinematic()))
            return false;
        if (actorA->GetShapeCount() == 1 && actorB->GetShapeCount() == 1)
            return KitSceneInternals::ShapesCollide(actorA->GetShape(0), actorB->GetShape(0));
        // With a compound involved, some child pairs may collide and others not, so the pair is
        // kept and ChildShapesCollide settles each child pair later. An actor without shapes has
        // nothing to touch and is refused.
        return actorA->GetShapeCount() != 0 && actorB->GetShapeCount() != 0;
    }
};

// One filter serves all scenes. It holds no state, and as a static object it outlives each world
// that points to it.
KitOverlapFilter s_OverlapFilter;

// These are Bullet globals, shared by all worlds in the process, so they are installed once and
// not per scene. The return value exists so that the call can initialise a static variable.
bool InstallGlobalCallbacks()
{
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    // Bodies fall asleep after this long below their thresholds.
    gDeactivationTime = 0.4f;
    return true;
}

struct SortByT
{
    bool operator()(const KitSweepHit& a, const KitSweepHit& b) const { return a.t < b.t; }
};
} // namespace

// Internals.

KitSceneInternals& KitSceneInternals::Of(const KitScene* scene)
{
    // The scene's constructor stores the internals in m_World, and this is the way back to them.
    // The result is mutable even when the scene is const, so const methods must take care not to
    // change it.
    return *static_cast<KitSceneInternals*>(scene->m_World);
}

// The full rule for a physical contact between two shapes. The flags of both sides are joined with
// OR, so a disable flag on either shape or either actor is enough to refuse the pair. Both shapes
// must belong to an actor.
bool KitSceneInternals::ShapesCollide(const KitShape* a, const KitShape* b)
{
    if (a->IsTrigger() || b->IsTrigger())
        return false;
    if ((a->GetActor()->GetActorFlags() | b->GetActor()->GetActorFlags()) & kKitActorDisableCollision)
        return false;
    if ((a->GetFlags() | b->GetFlags()) & kKitShapeDisableCollision)
        return false;
    if (a->GetType() == kKitShapeWheel || b->GetType() == kKitShapeWheel)
        return false; // wheels touch through their ray only
    return TriggerMayReport(a, b);
}

// Holds the rules that contacts and triggers share: not the same actor, groups that collide, and a
// pair that is not ignored. DeliverTriggers calls it directly, because ShapesCollide turns down a
// pair as soon as one shape is a trigger.
bool KitSceneInternals::TriggerMayReport(const KitShape* a, const KitShape* b)
{
    const KitScene* scene = a->GetActor()->GetScene();
    if (a->GetActor() == b->GetActor())
        return false;
    if (!scene->GetGroupCollisionFlag(a->GetGroup(), b->GetGroup()))
        return false;
    return !scene->IsShapePairIgnored(a, b);
}

KitShape* KitSceneInternals::ShapeAt(const btCollisionObject* object, int childIndex)
{
    const KitActor* actor = ActorOf(object);
    if (!actor || actor->GetShapeCount() == 0)
        return nullptr;
    // An index outside the actor's shapes, such as the -1 Bullet gives for an object that is not a
    // compound, falls back to the first shape. Null is therefore returned only when there is no
    // actor or no shape.
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= actor->GetShapeCount())
        return actor->GetShape(0);
    return actor->GetShape(childIndex);
}

btTransform KitSceneInternals::ShapeWorldTransform(const KitShape* shape)
{
    const KitActor* actor = shape->GetActor();
    const btRigidBody* body = BodyOf(actor);
    // Without a compound the body's shape is used as it stands, so the body transform is already
    // the shape's. In a compound the child's local transform is applied on top of the body's.
    if (shape->m_ChildIndex < 0 || !actor->m_Compound)
        return body->getWorldTransform();
    const btCompoundShape* compound = static_cast<const btCompoundShape*>(actor->m_Compound);
    return body->getWorldTransform() * compound->getChildTransform(shape->m_ChildIndex);
}

namespace
{
// Collects a yes or no answer from contactPairTest. Bullet can also hand over points where the
// surfaces are still a little apart, so only a distance of zero or below counts as an overlap.
struct OverlapResult : btCollisionWorld::ContactResultCallback
{
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (point.getDistance() <= 0.0f)
            hit = true;
        return 0;
    }
};
} // namespace

// Tests a shape at a given pose against a kit shape at its current world pose. The two collision
// objects are temporary and are never added to the world, so the query leaves no body or
// broadphase entry behind.
bool KitShapesOverlap(btCollisionWorld& world, btCollisionShape* shape, const btTransform& transform,
                      const KitShape* other)
{
    btCollisionObject a, b;
    a.setCollisionShape(shape);
    a.setWorldTransform(transform);
    b.setCollisionShape(KitSceneInternals::CollisionShapeOf(other));
    b.setWorldTransform(KitSceneInternals::ShapeWorldTransform(other));
    OverlapResult result;
    world.contactPairTest(&a, &b, result);
    return result.hit;
}

// SDK.

KitSdk* KitSdk::Create()
{
    if (s_ForceStartFailure)
        return nullptr;
    // The static initialiser runs the installation on the first successful call only, however many
    // SDK objects are created afterwards.
    static const bool installed = InstallGlobalCallbacks();
    (void)installed;
    return new KitSdk();
}

void KitSdk::ForceStartFailure(bool fail)
{
    s_ForceStartFailure = fail;
}

KitSdk::KitSdk()
{
    // Every parameter starts at zero, so one that is not set below reads as zero and not as
    // leftover memory.
    for (float& value : m_Parameters)
        value = 0.0f;
    m_Parameters[kKitSkinWidth] = 0.025f;
    // The sleep thresholds are stored squared: 0.15 becomes 0.0225 here and 0.14 becomes 0.0196 on
    // the next line. A caller that sets them through SetParameter has to square its value as well.
    m_Parameters[kKitSleepLinearVelocitySquared] = 0.15f * 0.15f;
    m_Parameters[kKitSleepAngularVelocitySquared] = 0.14f * 0.14f;
    m_Parameters[kKitBounceThreshold] = -2.0f;
    m_Parameters[kKitMaxAngularVelocity] = 7.0f;
    m_Parameters[kKitContinuousCollisionEpsilon] = 0.01f;
}

KitSdk::~KitSdk()
{
    // Scenes are deleted directly and not through ReleaseScene, which would erase from the list
    // while this loop walks it.
    for (KitScene* scene : m_Scenes)
        delete scene;
}

void KitSdk::Release()
{
    // The object must come from Create, which allocates it with new. It takes its remaining scenes
    // with it, and no pointer to the SDK or those scenes may be used afterwards.
    delete this;
}

void KitSdk::SetParameter(int parameter, float value)
{
    // Index 0 is not a usable parameter, and GetParameter reads it as zero too. Indexes outside
    // the table are ignored.
    if (parameter <= 0 || parameter >= kKitParameterCount)
        return;
    m_Parameters[parameter] = value;
    // Scenes hold a copy of the continuous detection settings inside Bullet, so they are told of a
    // change at once. Skin width and the angular speed limit are read from the SDK again at each
    // step.
    for (KitScene* scene : m_Scenes)
        scene->ApplyParameters();
}

float KitSdk::GetParameter(int parameter) const
{
    return parameter > 0 && parameter < kKitParameterCount ? m_Parameters[parameter] : 0.0f;
}

KitScene* KitSdk::CreateScene()
{
    KitScene* scene = new KitScene(this);
    m_Scenes.push_back(scene);
    return scene;
}

void KitSdk::ReleaseScene(KitScene* scene)
{
    std::vector<KitScene*>::iterator it = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    if (it == m_Scenes.end())
        return;
    // The scene leaves the list before it is deleted, so the list never holds a dead pointer. A
    // scene this SDK does not own, or null, was turned away above and stays untouched.
    m_Scenes.erase(it);
    delete scene;
}

// Scene.

KitScene::KitScene(KitSdk* sdk) : m_Sdk(sdk)
{
    KitSceneInternals* internals = new KitSceneInternals();
    m_World = internals;
    internals->world.getPairCache()->setOverlapFilterCallback(&s_OverlapFilter);
    // A new Bullet world starts with a downward gravity of its own, so it is cleared until the
    // caller sets one.
    internals->world.setGravity(btVector3(0, 0, 0));
    // Each row is a bit mask over the 32 groups. All bits set means that every group collides with
    // every other until SetGroupCollisionFlag clears a bit.
    for (uint32_t& row : m_GroupCollision)
        row = 0xFFFFFFFFu;
    // Zero means no contact events: a group pair is neither tracked nor reported until
    // SetActorGroupPairFlags asks for it.
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            m_ActorGroupPairFlags[i][j] = 0;
    // Material 0, the scene default.
    m_Materials.push_back(KitMaterialDesc());
    m_MaterialUsed.push_back(true);
    ApplyParameters();
}

KitScene::~KitScene()
{
    // The order matters. Joints are told first, while the actors still exist, then the actors go,
    // and the internals go last because ReleaseActor still works on them.
    KitJointsSceneReleased(this);
    // Taking the last actor each time keeps the removal cheap, since no other actor has to move
    // into its place.
    while (!m_Actors.empty())
        ReleaseActor(m_Actors.back());
    delete static_cast<KitSceneInternals*>(m_World);
}

void KitScene::ApplyParameters()
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    // Continuous detection stops a swept body this far into what it hits; the switch turns the
    // bodies' sweeps on or off.
    internals.world.getDispatchInfo().m_allowedCcdPenetration = m_Sdk->GetParameter(kKitContinuousCollisionEpsilon);
    for (KitActor* actor : m_Actors)
        actor->ApplyContinuousDetection();
}

void KitScene::SetGravity(const KitVec3& gravity)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    internals.world.setGravity(ToBt(gravity));
    // Setting gravity on the world also writes it into its active bodies, which would switch
    // gravity back on for actors that opted out. They are set back to zero afterwards.
    for (KitActor* actor : m_Actors)
    {
        if (actor->IsDynamic() && !actor->m_GravityEnabled)
            KitSceneInternals::BodyOf(actor)->setGravity(btVector3(0, 0, 0));
    }
}

KitVec3 KitScene::GetGravity() const
{
    return FromBt(KitSceneInternals::Of(this).world.getGravity());
}

KitActor* KitScene::CreateActor(const KitActorDesc& desc)
{
    // All shapes are checked before anything is allocated, so a refused description returns null
    // and leaves the scene unchanged.
    for (const KitShapeDesc& shape : desc.shapes)
    {
        if (!IsValidShapeDesc(shape))
            return nullptr;
    }
    KitActor* actor = new KitActor(this, desc);
    // The index is taken before the push, so it equals the actor's position in m_Actors.
    // ReleaseActor relies on that to find an actor without a search.
    actor->m_SceneIndex = m_Actors.size();
    m_Actors.push_back(actor);
    actor->RebuildBody();
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    if (actor->m_Kinematic)
        internals.world.AddKinematic(actor);
    // The starting velocities apply only to bodies the solver moves. A kinematic body gets its
    // velocity from its moves instead.
    if (actor->m_Dynamic && !actor->m_Kinematic)
    {
        KitSceneInternals::BodyOf(actor)->setLinearVelocity(ToBt(desc.linearVelocity));
        KitSceneInternals::BodyOf(actor)->setAngularVelocity(ToBt(desc.angularVelocity));
    }
    // Trigger shapes are kept in a list of their own so that DeliverTriggers does not have to look
    // through every shape in the scene.
    for (KitShape* shape : actor->m_Shapes)
    {
        if (shape->IsTrigger())
            internals.triggerShapes.push_back(shape);
    }
    return actor;
}

void KitScene::ReleaseActor(KitActor* actor)
{
    // Null, an actor of another scene and an index that no longer leads back to this actor are all
    // ignored. The bounds test has to come before the lookup in m_Actors.
    if (!actor || actor->m_Scene != this || actor->m_SceneIndex >= m_Actors.size() ||
        m_Actors[actor->m_SceneIndex] != actor)
        return;
    KitJointsActorReleased(actor);
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    if (actor->m_Kinematic)
        internals.world.RemoveKinematic(actor);
    // This has to run before the actor is cleared from the touching pairs below, because
    // ForgetShape finds the pairs by comparing their actor pointers with this one.
    for (KitShape* shape : actor->m_Shapes)
        ForgetShape(shape);
    // A shape change this frame queued the actor for the next flush.
    internals.dirty.erase(actor);
    // Touching pairs of this actor end at the next step, with the actor gone.
    for (auto it = internals.touching.begin(); it != internals.touching.end(); ++it)
    {
        KitTouchState& state = it->second;
        for (int side = 0; side < 2; ++side)
        {
            if (state.actors[side] == actor)
                state.actors[side] = nullptr;
        }
    }
    // ForgetShape may just have queued ended contacts that still name this actor, as it does when
    // the actor has more than one shape. They are delivered at the next step, after the delete, so
    // the pointers are cleared here.
    for (KitSceneInternals::EndedContact& ended : internals.endedContacts)
    {
        for (KitActor*& side : ended.actors)
        {
            if (side == actor)
                side = nullptr;
        }
    }
    // Removal fills the gap with the last actor. With actors A, B and C, releasing A puts C in
    // slot 0 and sets its index to 0, so the order in m_Actors is not kept. When the actor is
    // itself the last one, the assignments change nothing.
    const size_t index = actor->m_SceneIndex;
    m_Actors[index] = m_Actors.back();
    m_Actors[index]->m_SceneIndex = index;
    m_Actors.pop_back();
    delete actor;
}

size_t KitScene::GetStaticShapeCount() const
{
    size_t count = 0;
    for (const KitActor* actor : m_Actors)
    {
        if (!actor->IsDynamic())
            count += actor->GetShapeCount();
    }
    return count;
}

// Removes each reference the scene keeps to a shape and queues the leave and end reports that
// follow from its loss. The shape must still have its actor when this is called, since the
// touching pairs are found through it.
void KitScene::ForgetShape(KitShape* shape)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    internals.triggerShapes.erase(std::remove(internals.triggerShapes.begin(), internals.triggerShapes.end(), shape),
                                  internals.triggerShapes.end());
    // Ignored pairs are keyed by address. An entry left behind would also apply to a later shape
    // that happened to be allocated at the same address.
    for (auto it = internals.ignoredPairs.begin(); it != internals.ignoredPairs.end();)
    {
        if (it->first == shape || it->second == shape)
            it = internals.ignoredPairs.erase(it);
        else
            ++it;
    }
    // A leave already queued for the shape as the trigger goes with it; as the other shape, the
    // trigger still hears of it, without the shape.
    for (auto it = internals.endedTriggers.begin(); it != internals.endedTriggers.end();)
    {
        if (it->trigger == shape)
            it = internals.endedTriggers.erase(it);
        else
        {
            if (it->other == shape)
                it->other = nullptr;
            ++it;
        }
    }
    // Trigger overlaps with the shape end at the next step.
    for (auto it = internals.triggerOverlaps.begin(); it != internals.triggerOverlaps.end();)
    {
        // The set stores plain const pointers with the trigger first and the other shape second.
        // This order carries meaning, unlike the ignored pairs, which are put in a fixed order by
        // OrderedPair.
        KitShape* trigger = const_cast<KitShape*>(static_cast<const KitShape*>(it->first));
        KitShape* other = const_cast<KitShape*>(static_cast<const KitShape*>(it->second));
        if (trigger == shape || other == shape)
        {
            // When the other shape goes, the trigger is owed a leave, sent with a null shape
            // because the real one may be gone by then. When the trigger itself goes, nobody is
            // left to tell and the overlap is just dropped.
            if (trigger != shape)
                internals.endedTriggers.push_back({trigger, nullptr});
            it = internals.triggerOverlaps.erase(it);
        }
        else
            ++it;
    }
    // Touching pairs: the shape ends with its deleted flag.
    KitActor* actor = shape->GetActor();
    for (auto& entry : internals.touching)
    {
        KitTouchState& state = entry.second;
        // Finds which side of the pair the shape's actor is on, or -1 when the pair does not
        // involve it.
        const int side = state.actors[0] == actor ? 0 : (state.actors[1] == actor ? 1 : -1);
        if (side < 0 || !state.touching)
            continue;
        KitSceneInternals::EndedContact ended;
        ended.actors[0] = state.actors[0];
        ended.actors[1] = state.actors[1];
        // An actor with several shapes can live on without this one, so it stays named in the
        // report. With a single shape its side is reported as null.
        ended.actors[side] = actor->GetShapeCount() > 1 ? actor : nullptr;
        // The groups are saved now because delivery looks up the report flags by group, and by
        // then either actor may have been cleared to null.
        for (int i = 0; i < 2; ++i)
            ended.groups[i] = state.actors[i] ? state.actors[i]->GetGroup() : 0;
        KitContactPoint& point = ended.point;
        point = KitContactPoint();
        point.shapes[side] = nullptr;
        point.shapeFlags = side == 0 ? kKitShape0Deleted : kKitShape1Deleted;
        internals.endedContacts.push_back(ended);
    }
}

void KitScene::MarkDirty(KitActor* actor)
{
    // The queue is a set, so marking an actor many times before the next flush still costs one
    // update.
    KitSceneInternals::Of(this).dirty.insert(actor);
}

int KitScene::CreateMaterial(const KitMaterialDesc& desc)
{
    // The first free slot is reused before the table grows, starting at 1 since slot 0 is the
    // scene default. If slot 2 of 0 to 3 was released, the next material gets index 2.
    for (size_t i = 1; i < m_Materials.size(); ++i)
    {
        if (!m_MaterialUsed[i])
        {
            m_Materials[i] = desc;
            m_MaterialUsed[i] = true;
            return static_cast<int>(i);
        }
    }
    m_Materials.push_back(desc);
    m_MaterialUsed.push_back(true);
    return static_cast<int>(m_Materials.size() - 1);
}

void KitScene::ReleaseMaterial(int index)
{
    // Releasing only marks the slot as free, and the default at 0 cannot be released. Shapes that
    // still carry the index read material 0 through GetMaterial, until the slot is reused and they
    // pick up the new material.
    if (index > 0 && static_cast<size_t>(index) < m_Materials.size())
        m_MaterialUsed[index] = false;
}

bool KitScene::GetMaterial(int index, KitMaterialDesc& desc) const
{
    // A bad or released index resolves to the scene default and not to a failure, so the call
    // returns true in every case.
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size() || !m_MaterialUsed[index])
        index = 0;
    desc = m_Materials[index];
    return true;
}

void KitScene::SetMaterial(int index, const KitMaterialDesc& desc)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size() || !m_MaterialUsed[index])
        return;
    m_Materials[index] = desc;
    // Bodies keep their own friction for pairs without materials; refresh them.
    for (KitActor* actor : m_Actors)
    {
        // Only the first shape's material feeds the body's own values, the same choice MaterialOf
        // makes for pairs.
        if (actor->GetShapeCount() != 0 && actor->GetShape(0)->GetMaterialIndex() == index)
        {
            btRigidBody* body = KitSceneInternals::BodyOf(actor);
            body->setFriction((desc.flags & kKitMaterialDisableFriction) ? 0.0f : desc.dynamicFriction);
            body->setRestitution(desc.restitution);
        }
    }
}

int KitScene::GetMaterialCount() const
{
    return static_cast<int>(m_Materials.size());
}

bool KitScene::IsMaterialUsed(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_Materials.size() && m_MaterialUsed[index];
}

void KitScene::SetGroupCollisionFlag(int group1, int group2, bool collide)
{
    if (group1 < 0 || group1 > 31 || group2 < 0 || group2 > 31)
        return;
    if (collide)
    {
        // The table is kept symmetric by writing both rows, so a lookup works in either order.
        // Disabling groups 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
    // Pairs already found by the broadphase are filtered again.
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    for (KitActor* actor : m_Actors)
        internals.world.getPairCache()->cleanProxyFromPairs(KitSceneInternals::BodyOf(actor)->getBroadphaseHandle(),
                                                             &internals.dispatcher);
}

bool KitScene::GetGroupCollisionFlag(int group1, int group2) const
{
    // A group outside 0 to 31 collides with nothing. The check also keeps the shift below within
    // the 32 bits of a row.
    if (group1 < 0 || group1 > 31 || group2 < 0 || group2 > 31)
        return false;
    return (m_GroupCollision[group1] >> group2) & 1u;
}

void KitScene::SetShapePairIgnored(KitShape* a, KitShape* b, bool ignore)
{
    if (!a || !b)
        return;
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    // OrderedPair gives the same key for (a, b) and (b, a), so a pair ignored in one order can be
    // restored in the other.
    if (ignore)
        internals.ignoredPairs.insert(OrderedPair(a, b));
    else
        internals.ignoredPairs.erase(OrderedPair(a, b));
    internals.world.getPairCache()->cleanProxyFromPairs(KitSceneInternals::BodyOf(a->GetActor())->getBroadphaseHandle(),
                                                         &internals.dispatcher);
}

bool KitScene::IsShapePairIgnored(const KitShape* a, const KitShape* b) const
{
    const KitSceneInternals& internals = KitSceneInternals::Of(this);
    // The test for an empty set spares the hash lookup when nothing is ignored, which matters
    // because this runs for each shape pair the filters ask about.
    return !internals.ignoredPairs.empty() && internals.ignoredPairs.count(OrderedPair(a, b)) != 0;
}

void KitScene::SetActorGroupPairFlags(int group1, int group2, uint32_t flags)
{
    if (group1 < 0 || group1 > 31 || group2 < 0 || group2 > 31)
        return;
    // Written both ways so that the flags do not depend on which actor ends up first in a contact
    // pair.
    m_ActorGroupPairFlags[group1][group2] = flags;
    m_ActorGroupPairFlags[group2][group1] = flags;
}

uint32_t KitScene::GetActorGroupPairFlags(int group1, int group2) const
{
    if (group1 < 0 || group1 > 31 || group2 < 0 || group2 > 31)
        return 0;
    return m_ActorGroupPairFlags[group1][group2];
}

void KitScene::FlushChanges()
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    // Refreshes the broadphase bounds of the changed bodies, so that pairs are searched with their
    // current shapes. The queue is emptied only after the whole walk.
    for (KitActor* actor : internals.dirty)
        internals.world.updateSingleAabb(KitSceneInternals::BodyOf(actor));
    internals.dirty.clear();
}

void KitScene::Simulate(float dt)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    FlushChanges();
    // Written as a negated comparison so that NaN takes this path too, along with zero and
    // negative steps.
    if (!(dt > 0.0f))
    {
        // New and moved objects join the broadphase's pairs; nothing moves, nothing is reported.
        internals.world.getBroadphase()->calculateOverlappingPairs(&internals.dispatcher);
        return;
    }

    const float maxAngular = m_Sdk->GetParameter(kKitMaxAngularVelocity);
    int iterations = 0;
    for (KitActor* actor : m_Actors)
    {
        if (!actor->IsDynamic())
            continue;
        btRigidBody* body = KitSceneInternals::BodyOf(actor);
        if (actor->IsKinematic())
        {
            // A move target is used up by one step. A kinematic actor with no new target keeps its
            // pose.
            if (actor->m_HasMoveTarget)
            {
                // The step derives the velocity from the interpolation pose to this one.
                body->setWorldTransform(ToBt(actor->m_MoveTarget) * ToBt(actor->m_BodyOffset));
                actor->m_HasMoveTarget = false;
            }
            continue;
        }
        // Pending forces go in before the sleep test, so the test sees the body's state after they
        // were applied.
        actor->ApplyPendingForces(dt);
        if (body->getActivationState() == ISLAND_SLEEPING)
            continue;
        // One iteration count serves the whole world, so the most demanding awake actor sets it:
        // actors asking for 4 and 12 run with 12. Sleeping and kinematic actors have no say, and 4
        // is used when nobody asks for more than zero.
        iterations = std::max(iterations, actor->m_SolverIterationCount);
        // A negative limit on the actor means the SDK's limit applies. A resulting limit of zero
        // turns the clamp off.
        const float limit = actor->m_MaxAngularVelocity >= 0.0f ? actor->m_MaxAngularVelocity : maxAngular;
        if (limit > 0.0f)
        {
            const btVector3 w = body->getAngularVelocity();
            const float length = w.length();
            // Scaling the whole vector keeps the axis of rotation. With a limit of 7, a spin of
            // length 14 is multiplied by 0.5.
            if (length > limit)
                body->setAngularVelocity(w * (limit / length));
        }
    }
    m_LastSolverIterations = iterations > 0 ? iterations : 4;
    internals.world.getSolverInfo().m_numIterations = m_LastSolverIterations;
    KitJointsBeforeStep(this, dt);
    // Zero substeps makes Bullet advance by dt in a single step and not in fixed slices with a
    // remainder. The saved velocities and the contact reports therefore belong to exactly this one
    // step.
    internals.world.stepSimulation(dt, 0, dt);
    KitJointsAfterStep(this, dt);

    // Reports go out only after the step and the joints are finished, so the callbacks are not run
    // in the middle of Bullet's own work. Triggers come before contacts.
    DeliverTriggers();
    DeliverContacts();
}

// Bullet calls this during the step, after collision detection and before contacts are resolved.
// It is the last point at which the approach velocities can still be read, and ContactPair hands
// them out later.
void KitWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (KitActor* actor = KitSceneInternals::ActorOf(body))
            KitSceneInternals::VelocityBeforeSolve(actor) = FromBt(body->getLinearVelocity());
    }
    // The step has just derived each kinematic body's velocity from its move; its contacts report
    // that.
    for (KitActor* actor : kinematicActors)
        KitSceneInternals::VelocityBeforeSolve(actor) = FromBt(KitSceneInternals::BodyOf(actor)->getLinearVelocity());
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

// Each kinematic actor stores its own place in the list, which lets RemoveKinematic work without a
// search.
void KitWorld::AddKinematic(KitActor* actor)
{
    KitSceneInternals::KinematicIndex(actor) = kinematicActors.size();
    kinematicActors.push_back(actor);
}

// The last entry takes the freed place and has its stored index corrected. The actor must be in
// the list, as its index is used unchecked.
void KitWorld::RemoveKinematic(KitActor* actor)
{
    const size_t index = KitSceneInternals::KinematicIndex(actor);
    kinematicActors[index] = kinematicActors.back();
    KitSceneInternals::KinematicIndex(kinematicActors[index]) = index;
    kinematicActors.pop_back();
}

// Compares this step's touching actor pairs with those remembered in the touching map. Reports go
// out in three stages: contacts ended by released shapes, pairs that parted, then pairs that
// started or continue to touch.
void KitScene::DeliverContacts()
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    // Contacts count as touching a little before the surfaces meet. At the default skin width of
    // 0.025 a point 0.02 apart counts and one 0.03 apart does not.
    const float touchDistance = m_Sdk->GetParameter(kKitSkinWidth);

    // Shapes released while touching.
    for (const KitSceneInternals::EndedContact& ended : internals.endedContacts)
    {
        if (!m_ContactReport)
            break;
        uint32_t flags = GetActorGroupPairFlags(ended.groups[0], ended.groups[1]);
        if (!(flags & kKitContactEndTouch))
            continue;
        m_ContactReport->OnContactNotify(ContactPair(ended.actors, &ended.point, 1), kKitContactEndTouch);
    }
    // Cleared even when no report is installed, so that old entries do not pile up or reach a
    // report installed later.
    internals.endedContacts.clear();

    // This step's touching pairs, in manifold order.
    struct Current
    {
        KitActor* actors[2];
        std::vector<btPersistentManifold*> manifolds;
    };
    // The vector and the manifold lists inside it keep their memory from step to step. Entries
    // beyond currentCount are leftovers from earlier steps, so loops must stop at currentCount and
    // not at the vector's size.
    static thread_local std::vector<Current> current;
    size_t currentCount = 0;
    // Kept between steps: clearing keeps the buckets.
    std::unordered_map<std::pair<const void*, const void*>, size_t, KitPairHash>& currentIndex = internals.currentIndex;
    currentIndex.clear();

    const int manifoldCount = internals.dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m)
    {
        btPersistentManifold* manifold = internals.dispatcher.getManifoldByIndexInternal(m);
        bool touching = false;
        // One point within the touch distance is enough, so the scan stops at the first.
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= touchDistance;
        if (!touching)
            continue;
        KitActor* a = KitSceneInternals::ActorOf(manifold->getBody0());
        KitActor* b = KitSceneInternals::ActorOf(manifold->getBody1());
        // Pairs whose groups ask for no report are not tracked: a pair whose groups start asking
        // while it touches reports a start.
        if (!a || !b || GetActorGroupPairFlags(a->GetGroup(), b->GetGroup()) == 0)
            continue;
        // One entry stands for an actor pair however many manifolds it has, as compounds can have
        // one for each child pair. The key ignores the order, while the entry keeps the order of
        // the first manifold, which decides who is side 0.
        const std::pair<const void*, const void*> key = OrderedPair(a, b);
        auto found = currentIndex.find(key);
        if (found == currentIndex.end())
        {
            if (currentCount == current.size())
                current.emplace_back();
            Current& entry = current[currentCount];
            entry.actors[0] = a;
            entry.actors[1] = b;
            entry.manifolds.clear();
            entry.manifolds.push_back(manifold);
            currentIndex.emplace(key, currentCount++);
        }
        else
            current[found->second].manifolds.push_back(manifold);
    }

    // Pairs that parted since the last step.
    for (auto it = internals.touching.begin(); it != internals.touching.end();)
    {
        // A pair is also missing here when its groups stopped asking for reports. It is then
        // dropped from the map without an end event, since the flags tested below are zero.
        if (currentIndex.count(it->first) == 0)
        {
            KitTouchState& state = it->second;
            const int g0 = state.actors[0] ? state.actors[0]->GetGroup() : 0;
            const int g1 = state.actors[1] ? state.actors[1]->GetGroup() : 0;
            // A released actor's pair was reported through its shapes already.
            if (m_ContactReport && state.actors[0] && state.actors[1] &&
                (GetActorGroupPairFlags(g0, g1) & kKitContactEndTouch))
            {
                m_ContactReport->OnContactNotify(ContactPair(state.actors, nullptr, 0), kKitContactEndTouch);
            }
            it = internals.touching.erase(it);
        }
        else
            ++it;
    }

    std::vector<KitContactPoint>& points = internals.pointScratch;
    for (size_t i = 0; i < currentCount; ++i)
    {
        Current& entry = current[i];
        const std::pair<const void*, const void*> key = OrderedPair(entry.actors[0], entry.actors[1]);
        auto known = internals.touching.find(key);
        const bool started = known == internals.touching.end();
        // The pair is remembered even when no event goes out for it, so that the next step sees it
        // as continuing and not as a new start.
        if (started)
            internals.touching.emplace(key, KitTouchState{{entry.actors[0], entry.actors[1]}, true});
        const uint32_t flags = GetActorGroupPairFlags(entry.actors[0]->GetGroup(), entry.actors[1]->GetGroup());
        // A new pair raises both start and touch, a known one only touch. The group flags then
        // strike out what was not asked for, and with nothing left the point building below is
        // skipped.
        const uint32_t events = ((started ? static_cast<uint32_t>(kKitContactStartTouch) : 0u) | kKitContactTouch) & flags;
        if (!events || !m_ContactReport)
            continue;

        // Points grouped by shape pair, then by patch (shared normal).
        points.clear();
        int shapePairs = 0;
        for (btPersistentManifold* manifold : entry.manifolds)
        {
            // Another manifold of the same pair may list the bodies the other way round. Indexes,
            // normal and position are then exchanged so that side 0 means the same actor
            // throughout the report.
            const bool swapped = KitSceneInternals::ActorOf(manifold->getBody0()) != entry.actors[0];
            const bool compound0 = entry.actors[0]->GetShapeCount() > 1, compound1 = entry.actors[1]->GetShapeCount() > 1;
            const size_t firstOfManifold = points.size();
            for (int p = 0; p < manifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& mp = manifold->getContactPoint(p);
                if (mp.getDistance() > touchDistance)
                    continue;
                const int index0 = swapped ? mp.m_index1 : mp.m_index0;
                const int index1 = swapped ? mp.m_index0 : mp.m_index1;
                KitContactPoint point;
                // Bullet's child index is used only for an actor with several shapes and is
                // clamped to its range: -1 becomes 0, and 7 with three shapes becomes 2. An actor
                // with one shape ignores the index.
                point.shapes[0] = compound0 ? entry.actors[0]->GetShape(std::min<size_t>(index0 < 0 ? 0 : index0,
                                                                                     entry.actors[0]->GetShapeCount() - 1))
                                            : entry.actors[0]->GetShape(0);
                point.shapes[1] = compound1 ? entry.actors[1]->GetShape(std::min<size_t>(index1 < 0 ? 0 : index1,
                                                                                     entry.actors[1]->GetShapeCount() - 1))
                                            : entry.actors[1]->GetShape(0);
                point.shapeFlags = 0;
                // Bullet's normal points from its second body towards its first. Negating it for a
                // swapped manifold makes it point from side 1 to side 0 in all cases.
                const btVector3 normal = swapped ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB;
                point.normal = FromBt(normal);
                // The position is taken on the surface of side 1, which is Bullet's body B, or
                // body A when the manifold is swapped.
                point.point = FromBt(swapped ? mp.getPositionWorldOnA() : mp.getPositionWorldOnB());
                point.separation = mp.getDistance();
                // Shape pair and patch numbers within this pair.
                point.shapePairIndex = -1;
                point.patchIndex = 0;
                for (size_t q = firstOfManifold; q < points.size(); ++q)
                {
                    if (points[q].shapes[0] == point.shapes[0] && points[q].shapes[1] == point.shapes[1])
                    {
                        point.shapePairIndex = points[q].shapePairIndex;
                        if (ToBt(points[q].normal).dot(normal) > 0.999f)
                            point.patchIndex = points[q].patchIndex;
                        else
                            point.patchIndex = std::max(point.patchIndex, points[q].patchIndex + 1);
                    }
                }
                // No earlier point of this manifold has the same two shapes, so the next free
                // number is taken. The search starts at firstOfManifold, so numbers are not shared
                // between manifolds.
                if (point.shapePairIndex < 0)
                    point.shapePairIndex = shapePairs++;
                points.push_back(point);
            }
        }
        auto byPairThenPatch = [](const KitContactPoint& a, const KitContactPoint& b) {
            return a.shapePairIndex != b.shapePairIndex ? a.shapePairIndex < b.shapePairIndex
                                                        : a.patchIndex < b.patchIndex;
        };
        // The check avoids a sort, and the working memory stable_sort may take, when the points
        // already come in order. The stable sort keeps points of equal pair and patch in the order
        // Bullet listed them.
        if (!std::is_sorted(points.begin(), points.end(), byPairThenPatch))
            std::stable_sort(points.begin(), points.end(), byPairThenPatch);
        // The points live in a scratch vector that is refilled for the next pair, so a receiver
        // must copy what it wants to keep.
        m_ContactReport->OnContactNotify(ContactPair(entry.actors, points.data(), points.size()), events);
    }
}

// Bullet is not asked for trigger contacts. Each trigger is tested here against the shapes near
// it, and the result is compared with the stored overlaps to tell enter, stay and leave apart.
void KitScene::DeliverTriggers()
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    for (const KitSceneInternals::EndedTrigger& ended : internals.endedTriggers)
    {
        if (m_TriggerReport && (ended.trigger->GetFlags() & kKitShapeTriggerOnLeave))
            m_TriggerReport->OnTrigger(ended.trigger, ended.other, kKitTriggerOnLeave);
    }
    internals.endedTriggers.clear();
    // Remaining overlaps keep the function going even when no trigger shape is left, because they
    // still have to be worked off as leaves.
    if (internals.triggerShapes.empty() && internals.triggerOverlaps.empty())
        return;

    // Gathers the objects whose broadphase bounds meet the trigger's box. This is only a coarse
    // selection, and KitShapesOverlap makes the exact decision.
    struct Collector : btBroadphaseAabbCallback
    {
        std::vector<btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override
        {
            objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };
    std::vector<std::pair<KitShape*, KitShape*>> now;
    for (KitShape* trigger : internals.triggerShapes)
    {
        KitActor* triggerActor = trigger->GetActor();
        const btTransform transform = KitSceneInternals::ShapeWorldTransform(trigger);
        btVector3 lo, hi;
        btCollisionShape* triggerShape = KitSceneInternals::CollisionShapeOf(trigger);
        triggerShape->getAabb(transform, lo, hi);
        Collector collector;
        internals.broadphase.aabbTest(lo, hi, collector);
        const bool triggerMoves = triggerActor->IsDynamic();
        for (btCollisionObject* object : collector.objects)
        {
            KitActor* other = KitSceneInternals::ActorOf(object);
            // At least one of the two actors has to be dynamic, so a fixed trigger does not report
            // fixed scenery. The trigger's own actor is skipped as well.
            if (!other || other == triggerActor || (!triggerMoves && !other->IsDynamic()))
                continue;
            for (KitShape* shape : other->m_Shapes)
            {
                // Triggers do not report each other. Groups and ignored pairs apply to triggers
                // just as they do to contacts.
                if (shape->IsTrigger() || !KitSceneInternals::TriggerMayReport(trigger, shape))
                    continue;
                if (KitShapesOverlap(internals.world, triggerShape, transform, shape))
                    now.emplace_back(trigger, shape);
            }
        }
    }

    // Leave first for pairs gone, then enter or stay in this step's order.
    std::unordered_set<std::pair<const void*, const void*>, KitPairHash> nowSet;
    // The vector keeps the order in which overlaps were found, for reporting, and the set answers
    // whether a pair is present. Both hold the same pairs.
    for (const auto& pair : now)
        nowSet.insert(std::make_pair(pair.first, pair.second));
    std::vector<std::pair<KitShape*, KitShape*>> left;
    // With T-A and T-B stored from the last step and T-B and T-C found now, A leaves, B stays and
    // C enters.
    for (const auto& pair : internals.triggerOverlaps)
    {
        if (nowSet.count(pair) == 0)
            left.emplace_back(const_cast<KitShape*>(static_cast<const KitShape*>(pair.first)),
                              const_cast<KitShape*>(static_cast<const KitShape*>(pair.second)));
    }
    // The set's order is not stable between runs: sort the leaves by when their actors were made.
    std::sort(left.begin(), left.end(), [](const std::pair<KitShape*, KitShape*>& a, const std::pair<KitShape*, KitShape*>& b) {
        const size_t a0 = a.first->GetActor()->m_SceneIndex, b0 = b.first->GetActor()->m_SceneIndex;
        if (a0 != b0)
            return a0 < b0;
        return a.second->GetActor()->m_SceneIndex < b.second->GetActor()->m_SceneIndex;
    });
    std::unordered_set<std::pair<const void*, const void*>, KitPairHash> previous;
    // The new state is stored before any callback runs and before the check for a report. Overlaps
    // are thus tracked without a listener, and one installed later hears stay and not enter for a
    // pair that already overlapped.
    previous.swap(internals.triggerOverlaps);
    internals.triggerOverlaps = nowSet;
    if (!m_TriggerReport)
        return;
    for (const auto& pair : left)
    {
        if (pair.first->GetFlags() & kKitShapeTriggerOnLeave)
            m_TriggerReport->OnTrigger(pair.first, pair.second, kKitTriggerOnLeave);
    }
    for (const auto& pair : now)
    {
        const bool stayed = previous.count(std::make_pair(pair.first, pair.second)) != 0;
        const int status = stayed ? static_cast<int>(kKitTriggerOnStay) : static_cast<int>(kKitTriggerOnEnter);
        // The status doubles as the mask tested against the trigger's flags, so the enter and stay
        // values must keep matching the shape flag bits that ask for them.
        if (pair.first->GetFlags() & status)
            m_TriggerReport->OnTrigger(pair.first, pair.second, status);
    }
}
