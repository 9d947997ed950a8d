// The kit's character controllers: collide-and-slide of an upright capsule over the scene's capsule
// sweeps. A move goes in three passes: up by the step offset (and any upward part of the move),
// sideways with the walls taken as vertical, then down by the step offset and any downward part,
// landing on what is below. Sweeps use the capsule grown by the skin width, so the controller rests
// a skin width away from what it touches. Main thread per scene.
#include "External/physicskit/KitJointsInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
// A pass sweeps at most this many times, once per slide, and drops whatever is left of the move
// after that.
const int kSlideIterations = 4;
// Taken off the distance to a hit, so the grown capsule stops just short of the surface and the
// next sweep does not start in exact contact.
const float kContactBackoff = 1e-4f;
const size_t kMaxSweepHits = 64;

bool CheckController(const KitCapsuleControllerDesc& desc)
{
    // A comparison with NaN is false, so a NaN size or limit is refused here too, before a scene
    // actor is built from it.
    return desc.radius > 0.0f && desc.height > 0.0f && desc.skinWidth >= 0.0f && desc.stepOffset >= 0.0f &&
           desc.slopeLimit >= 0.0f && std::isfinite(desc.radius) && std::isfinite(desc.height) &&
           std::isfinite(desc.position.x) && std::isfinite(desc.position.y) && std::isfinite(desc.position.z);
}

KitShapeDesc CapsuleShape(const KitCapsuleControllerDesc& desc)
{
    KitShapeDesc shape;
    shape.type = kKitShapeCapsule;
    shape.radius = desc.radius;
    shape.height = desc.height;
    shape.userData = desc.userData;
    return shape;
}

// The sum is done in double and narrowed to float only at the end, so a small offset is not
// rounded away before it is added.
KitVec3 Add(const KitExtVec3& a, const KitVec3& b, double scale)
{
    return KitVec3{static_cast<float>(a.x + b.x * scale), static_cast<float>(a.y + b.y * scale),
                   static_cast<float>(a.z + b.z * scale)};
}
} // namespace

KitControllerManager* KitControllerManager::Create()
{
    return new KitControllerManager();
}

void KitControllerManager::Release(KitControllerManager* manager)
{
    delete manager;
}

KitControllerManager::~KitControllerManager()
{
    // ReleaseController erases the entry from m_Controllers, which is what ends this loop.
    while (!m_Controllers.empty())
        ReleaseController(m_Controllers.back());
}

KitController* KitControllerManager::CreateController(KitScene* scene, const KitCapsuleControllerDesc& desc)
{
    if (!scene || !CheckController(desc))
    {
        KitReportError("controller: needs a scene, a positive radius and height, and no negative skin width, step "
                       "offset or slope limit");
        return nullptr;
    }
    KitController* controller = new KitController(scene, desc);
    m_Controllers.push_back(controller);
    // The list kept per scene lets ControllerOf recognise controllers made by another manager. The
    // controller's destructor takes the entry out again.
    KitJointWorld::Get(scene).controllers.push_back(controller);
    return controller;
}

// The pointer is looked up before it is used, so null or a controller of another manager is
// ignored.
void KitControllerManager::ReleaseController(KitController* controller)
{
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
    if (it == m_Controllers.end())
        return;
    m_Controllers.erase(it);
    delete controller;
}

// Moves each filtered position a fraction of the way to the real one, by the sharpness of the last
// Move. With 0.25, a gap of 1 shrinks to 0.75 and then 0.5625; with 1 it closes at once, with 0 it
// stays. The result depends on how often this is called, not on elapsed time.
void KitControllerManager::UpdateControllers()
{
    for (KitController* controller : m_Controllers)
    {
        const double s = controller->m_Sharpness;
        KitExtVec3& filtered = controller->m_FilteredPosition;
        const KitExtVec3& position = controller->m_Position;
        filtered.x += (position.x - filtered.x) * s;
        filtered.y += (position.y - filtered.y) * s;
        filtered.z += (position.z - filtered.z) * s;
    }
}

KitController::KitController(KitScene* scene, const KitCapsuleControllerDesc& desc)
    : m_Scene(scene), m_Desc(desc), m_Position(desc.position), m_FilteredPosition(desc.position)
{
    KitActorDesc actorDesc;
    // Kinematic, so the actor goes where PlaceActor puts it and gravity does not pull it.
    actorDesc.dynamic = true;
    actorDesc.kinematic = true;
    actorDesc.globalPose = {Add(m_Position, {0, 0, 0}, 0.0), {0, 0, 0, 1}};
    // The shape has the bare radius. The skin exists only in SweepPass, so other controllers sweep
    // against the capsule without it.
    actorDesc.shapes.push_back(CapsuleShape(desc));
    actorDesc.userData = nullptr;
    m_Actor = scene->CreateActor(actorDesc);
}

KitController::~KitController()
{
    if (m_Scene)
    {
        if (KitJointWorld* world = KitJointWorld::Find(m_Scene))
            world->controllers.erase(std::remove(world->controllers.begin(), world->controllers.end(), this),
                                     world->controllers.end());
        if (m_Actor)
            m_Scene->ReleaseActor(m_Actor);
    }
}

KitController* KitController::ControllerOf(const KitActor* actor) const
{
    if (KitJointWorld* world = KitJointWorld::Find(m_Scene))
    {
        for (KitController* controller : world->controllers)
        {
            if (controller->m_Actor == actor)
                return controller;
        }
    }
    return nullptr;
}

// Brings the scene's actor to m_Position, which is the authoritative value and is worked out
// first. SetPosition jumps there; Move hands the pose over as a kinematic motion.
void KitController::PlaceActor(bool teleport)
{
    if (!m_Actor)
        return;
    const KitPose pose = {Add(m_Position, {0, 0, 0}, 0.0), {0, 0, 0, 1}};
    if (teleport)
        m_Actor->SetGlobalPose(pose);
    else
        m_Actor->MoveGlobalPose(pose);
}

// Jumps without sweeping, so the caller must pick a free place. The filtered position is left
// behind and catches up through UpdateControllers.
bool KitController::SetPosition(const KitExtVec3& position)
{
    if (!m_Scene)
        return false;
    m_Position = position;
    PlaceActor(true);
    return true;
}

// Works both ways: m_Collision makes Move skip its sweeps, and the shape flag makes the sweeps of
// other controllers skip this one.
void KitController::SetCollision(bool enabled)
{
    m_Collision = enabled;
    if (m_Actor && m_Actor->GetShapeCount())
    {
        KitShape* shape = m_Actor->GetShape(0);
        shape->SetFlags(enabled ? (shape->GetFlags() & ~kKitShapeDisableCollision) : (shape->GetFlags() | kKitShapeDisableCollision));
    }
}

void KitController::SetRadius(float radius)
{
    // Written as a negated comparison so that NaN is refused as well; a refused value leaves the
    // old radius in place.
    if (!(radius > 0.0f) || !std::isfinite(radius))
        return;
    m_Desc.radius = radius;
    if (m_Actor && m_Actor->GetShapeCount())
        m_Actor->GetShape(0)->SetRadius(radius);
}

// The position is the capsule's centre, so both ends move by half the change: going from 1.4 to
// 1.0 lifts the foot by 0.2. The position is not corrected for this here.
void KitController::SetHeight(float height)
{
    if (!(height > 0.0f) || !std::isfinite(height))
        return;
    m_Desc.height = height;
    if (m_Actor && m_Actor->GetShapeCount())
        m_Actor->GetShape(0)->SetHeight(height);
}

// Carries out one pass of Move, advancing m_Position directly. Each round sweeps, goes up to the
// first blocking hit, reports it and turns the rest of the motion along the surface. Returns
// touchFlag if something was hit, otherwise 0; hitSomething and lastNormal are left as they were
// when nothing is hit.
uint32_t KitController::SweepPass(KitVec3 motion, uint32_t activeGroups, float minDistance, bool horizontalWalls,
                                  uint32_t touchFlag, bool& hitSomething, KitVec3* lastNormal)
{
    uint32_t flags = 0;
    const float sweepRadius = m_Desc.radius + m_Desc.skinWidth;
    const float halfHeight = m_Desc.height * 0.5f;
    const btVector3 original = ToBt(motion);
    KitSweepHit hits[kMaxSweepHits];
    for (int iteration = 0; iteration < kSlideIterations; ++iteration)
    {
        btVector3 move = ToBt(motion);
        const float length = move.length();
        if (length <= std::max(minDistance, 1e-6f))
            break;
        const btVector3 direction = move / length;
        const KitVec3 p1 = Add(m_Position, {0, -halfHeight, 0}, 1.0), p2 = Add(m_Position, {0, halfHeight, 0}, 1.0);
        // All hits are asked for because the nearest may be one to ignore, such as the
        // controller's own actor, which the sweep starts inside. The loop below takes the first
        // acceptable entry, so it relies on hits being ordered by distance.
        const size_t count = m_Scene->LinearCapsuleSweep(p1, p2, sweepRadius, motion, kKitSweepStatics | kKitSweepDynamics | kKitSweepAllHits,
                                                         activeGroups, hits, kMaxSweepHits);
        // The first hit of another solid shape that the move goes into.
        const KitSweepHit* first = nullptr;
        for (size_t i = 0; i < count && !first; ++i)
        {
            const KitShape* shape = hits[i].shape;
            if (shape->GetActor() == m_Actor || shape->IsTrigger() || (shape->GetFlags() & kKitShapeDisableCollision) ||
                shape->GetType() == kKitShapeWheel)
                continue;
            // Surfaces the move runs along or away from do not block. Without this, a floor with
            // normal (0, 1, 0) that the capsule rests on could stop a sideways move, whose dot
            // product with it is 0.
            if (ToBt(hits[i].normal).dot(direction) >= -1e-5f)
                continue;
            first = &hits[i];
        }
        if (!first)
        {
            m_Position.x += motion.x;
            m_Position.y += motion.y;
            m_Position.z += motion.z;
            break;
        }
        hitSomething = true;
        flags |= touchFlag;
        // The hit's t is a fraction of the sweep: 0.5 of a length of 2 gives 0.9999 after the
        // backoff. The clamp keeps a hit at the very start from pushing the capsule backwards.
        const float travelled = std::max(0.0f, first->t * length - kContactBackoff);
        m_Position.x += direction.x() * travelled;
        m_Position.y += direction.y() * travelled;
        m_Position.z += direction.z() * travelled;
        if (lastNormal)
            *lastNormal = first->normal;
        // Move reads this after the down pass to see how high the landing point is.
        m_LastHitPoint = first->point;
        KitController* otherController = ControllerOf(first->shape->GetActor());
        if (m_Desc.callback && otherController)
            m_Desc.callback->OnControllerHit(this, otherController);
        else if (m_Desc.callback)
        {
            KitControllerShapeHit report;
            report.controller = this;
            report.shape = first->shape;
            report.worldPos = {first->point.x, first->point.y, first->point.z};
            report.worldNormal = first->normal;
            report.dir = FromBt(direction);
            report.length = length;
            m_Desc.callback->OnShapeHit(report);
        }
        // Slide: what is left of the move, along the surface (a vertical wall in the side pass).
        btVector3 normal = ToBt(first->normal);
        if (horizontalWalls)
        {
            // Dropping the vertical part keeps the side pass level, so it cannot climb a ramp by
            // sliding up it; height is gained only through the step offset. A normal with no
            // sideways part gives no wall to slide along, and the pass ends.
            normal.setY(0.0f);
            if (normal.length2() < 1e-10f)
                break;
            normal.normalize();
        }
        btVector3 rest = direction * (length - travelled);
        // Removes the part going into the surface. A rest of (1.88, 0, 0.63) at a wall with normal
        // (-1, 0, 0) becomes (0, 0, 0.63). A head-on hit leaves zero, which the check below ends.
        rest -= normal * rest.dot(normal);
        // Never turn back against the requested direction.
        if (rest.dot(original) <= 0.0f)
            break;
        motion = FromBt(rest);
    }
    return flags;
}

void KitController::Move(const KitVec3& displacement, uint32_t activeGroups, float minDistance, uint32_t& collisionFlags,
                         float sharpness)
{
    collisionFlags = 0;
    // Stored before the early returns, so UpdateControllers uses the new sharpness even if this
    // move does no sweeps.
    m_Sharpness = std::min(std::max(sharpness, 0.0f), 1.0f);
    if (!m_Scene || !m_Actor)
        return;
    if (!m_Collision)
    {
        // With collision off there are no sweeps, so no flags are set and no callbacks are made.
        m_Position.x += displacement.x;
        m_Position.y += displacement.y;
        m_Position.z += displacement.z;
        PlaceActor(false);
        return;
    }
    // Kept so that a refused climb can be undone and the move tried again from the same place.
    const KitExtVec3 start = m_Position;
    const KitVec3 side = {displacement.x, 0.0f, displacement.z};
    const bool movesSideways = side.x * side.x + side.z * side.z > 0.0f;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // The second attempt climbs nothing: the first landed on a slope too steep to walk.
        const float step = (attempt == 0 && movesSideways) ? m_Desc.stepOffset : 0.0f;
        uint32_t flags = 0;
        bool hit = false;
        // Up: the step offset and any upward part of the move.
        const float upward = std::max(displacement.y, 0.0f);
        const double before = m_Position.y;
        if (step + upward > 0.0f)
        {
            // The up and down passes take no minimum distance; otherwise a large minDistance could
            // skip the descent and leave the capsule lifted. A ceiling met only by the step lift
            // is not reported, as the caller asked for no upward move.
            const uint32_t upFlags = SweepPass({0.0f, step + upward, 0.0f}, activeGroups, 0.0f, false, kKitControllerCollisionUp, hit, nullptr);
            if (upward > 0.0f)
                flags |= upFlags;
        }
        // Measured, since a ceiling may have cut the lift short. With a step offset of 0.3 and a
        // displacement of -0.05, a free lift of 0.3 gives a down pass of 0.35.
        const float lifted = static_cast<float>(m_Position.y - before);
        // Sideways.
        if (movesSideways)
            flags |= SweepPass(side, activeGroups, minDistance, true, kKitControllerCollisionSides, hit, nullptr);
        // Down: back by what the up pass lifted beyond the upward move, and any downward part.
        const float down = std::max(lifted - upward, 0.0f) + std::max(-displacement.y, 0.0f);
        KitVec3 groundNormal = {0, 1, 0};
        bool landed = false;
        if (down > 0.0f)
        {
            const uint32_t downFlags =
                SweepPass({0.0f, -down, 0.0f}, activeGroups, 0.0f, false, kKitControllerCollisionDown, landed, &groundNormal);
            flags |= downFlags;
        }
        // Landing higher than the step offset above the foot (a corner the round bottom rolled onto)
        // climbs as little as a slope too steep to walk.
        const double foot = start.y - m_Desc.height * 0.5 - m_Desc.radius - m_Desc.skinWidth;
        // The slope test alone can miss such a corner. A bottom of grown radius 0.38 resting on a
        // corner 0.257 to its side has a normal with y about 0.74, which passes a limit of 0.707.
        const bool tooHigh = landed && m_LastHitPoint.y - foot > m_Desc.stepOffset + 1e-3;
        // slopeLimit is the cosine of the steepest walkable angle, and 0 turns the slope test off.
        // Only landings above the start count, so going down a steep slope is not refused.
        const bool tooSteep = landed && m_Position.y > start.y + 1e-4 &&
                              ((m_Desc.slopeLimit > 0.0f && groundNormal.y < m_Desc.slopeLimit) || tooHigh);
        if (attempt == 0 && tooSteep && step > 0.0f)
        {
            // Only the position is rolled back. Hits already reported to the callback stand, so
            // one Move may report the same shape in both attempts.
            m_Position = start;
            continue;
        }
        collisionFlags = flags;
        // A refused climb counts as running into a wall, even if the side pass itself touched
        // nothing.
        if (tooSteep)
            collisionFlags |= kKitControllerCollisionSides;
        break;
    }
    // The actor moves once, after the sweeps are finished, and not at all stages of the passes.
    PlaceActor(false);
}
