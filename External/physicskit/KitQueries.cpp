// Scene queries of the kit: rays, capsule sweeps and sphere and capsule overlaps. Candidates come
// from the broadphase; each shape of a candidate actor (compound children too) is filtered by
// group and flags and then tested on its own, so the filters hold per shape. Main thread.
#include "External/physicskit/KitInternal.h"
#include "External/physicskit/KitJoints.h"

#include <algorithm>
#include <cmath>

namespace
{
// Only gathers the objects, into a list owned by the caller. The exact tests run later, once the
// walk through the broadphase is over.
struct CandidateCollector : btBroadphaseAabbCallback
{
    std::vector<btCollisionObject*>& objects;
    explicit CandidateCollector(std::vector<btCollisionObject*>& out) : objects(out) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Prepares the values that Bullet's broadphase expects for a ray walk: the inverse direction, its
// signs and the length along the ray.
struct RayCandidates : btBroadphaseRayCallback
{
    std::vector<btCollisionObject*>& objects;
    RayCandidates(std::vector<btCollisionObject*>& out, const btVector3& from, const btVector3& to) : objects(out)
    {
        btVector3 direction = to - from;
        const float length = direction.length();
        // A ray of zero length has no direction to normalise. Any unit vector will do, because the
        // length along it below comes out as zero.
        direction = length > 0.0f ? direction / length : btVector3(1, 0, 0);
        for (int i = 0; i < 3; ++i)
        {
            // An axis that the ray does not move along would divide by zero, so it gets a huge
            // finite value instead. A ray straight down has direction (0, -1, 0), inverse
            // (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) and signs 0, 1, 0.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // With a unit direction this is the ray's length: from (0, 5, 0) to (0, 2, 0) it is 3.
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The closest hit on one shape.
struct ShapeRayResult : btCollisionWorld::RayResultCallback
{
    btVector3 normal;
    int triangleIndex = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override
    {
        // The fraction starts at 1 and the comparison is strict, so a touch exactly at the ray's
        // end does not count, and of two equal hits the first one stays.
        if (result.m_hitFraction < m_closestHitFraction)
        {
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            normal = result.m_hitNormalLocal;
            // The shape info is null for shapes without triangles; -1 then marks that there is no
            // face.
            triangleIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        }
        return m_closestHitFraction;
    }
};

struct ShapeSweepResult : btCollisionWorld::ConvexResultCallback
{
    btVector3 point, normal;
    int triangleIndex = -1;
    // Needed because the comparison below accepts a hit at fraction 1, the very end of the motion,
    // which a check for a fraction below 1 would miss.
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override
    {
        if (result.m_hitFraction <= m_closestHitFraction)
        {
            m_closestHitFraction = result.m_hitFraction;
            point = result.m_hitPointLocal;
            normal = result.m_hitNormalLocal;
            triangleIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            hit = true;
        }
        return m_closestHitFraction;
    }
};

bool InMask(const KitShape* shape, uint32_t groupsMask)
{
    // Masking with 31 keeps the shift below the width of the 32-bit mask, since a larger shift is
    // undefined in C++. Group 3 is let through by a mask with 0x8 set, and group 35 would share
    // that bit.
    return (groupsMask >> (shape->GetGroup() & 31)) & 1u;
}

bool Raycastable(const KitShape* shape, uint32_t groupsMask)
{
    // The raycasting flag and the wheel type matter to the scene's ray queries only; sweeps and
    // overlaps in this file filter by group alone.
    return InMask(shape, groupsMask) && !(shape->GetFlags() & kKitShapeDisableRaycasting) && shape->GetType() != kKitShapeWheel;
}

// The distance from origin to the farthest corner of a box.
float FarthestCorner(const btVector3& lo, const btVector3& hi, const btVector3& origin)
{
    float farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three low bits of corner choose between hi and lo for x, y and z. Corner 5 is binary
        // 101 and takes hi.x, lo.y and hi.z.
        const btVector3 point((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, (point - origin).length());
    }
    return farthest;
}

// A ray of the given length, cut to what can reach the scene's bounds: Bullet's ray fractions lose
// their precision on rays far longer than the world.
float ReachableLength(btBroadphaseInterface& broadphase, const btVector3& origin, float maxDistance)
{
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Nothing inside the bounds is farther away than their farthest corner, so cutting the ray
    // there loses no hit, and the extra 1 keeps the ray's end clear of the last surface. With
    // bounds of -10 to 10 on each axis and an origin at the centre, the corner is about 17.3 away
    // and a ray of 100000 becomes 18.3.
    return std::min(maxDistance, FarthestCorner(lo, hi, origin) + 1.0f);
}

// One shape hit by the ray from..to: fills hit (distance from the ray's scale).
bool RaycastShape(const KitShape* shape, const btVector3& from, const btVector3& to, float length, KitRaycastHit& hit)
{
    btTransform fromTransform, toTransform;
    fromTransform.setIdentity();
    toTransform.setIdentity();
    fromTransform.setOrigin(from);
    toTransform.setOrigin(to);
    const btRigidBody* body = KitSceneInternals::BodyOf(shape->GetActor());
    ShapeRayResult result;
    // The child's own shape and world transform are passed in place of the body's, so one part of
    // a compound is tested without the others.
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, const_cast<btRigidBody*>(body),
                                    KitSceneInternals::CollisionShapeOf(shape), KitSceneInternals::ShapeWorldTransform(shape),
                                    result);
    if (!result.hasHit())
        return false;
    const float fraction = result.m_closestHitFraction;
    const btVector3 point = from.lerp(to, fraction);
    hit.shape = const_cast<KitShape*>(shape);
    hit.worldImpact = FromBt(point);
    // A zero normal is passed on as it is, since normalising it would divide by zero.
    hit.worldNormal = FromBt(result.normal.length2() > 0.0f ? result.normal.normalized() : result.normal);
    // Correct only when length is the distance between from and to, so callers must build the end
    // point from the same length they pass in.
    hit.distance = fraction * length;
    hit.faceIndex = 0;
    hit.u = hit.v = 0.0f;
    const KitTriangleMesh* mesh = shape->GetDesc().triangleMesh;
    // The triangle index is used to read the mesh arrays below, so it is checked against both ends
    // of the range first.
    if (shape->GetType() == kKitShapeTriangleMesh && mesh && result.triangleIndex >= 0 &&
        static_cast<size_t>(result.triangleIndex) < mesh->GetTriangleCount())
    {
        hit.faceIndex = static_cast<uint32_t>(result.triangleIndex);
        // Barycentric (u, v) of the hit: u weights vertex 1, v vertex 2.
        const btTransform world = KitSceneInternals::ShapeWorldTransform(shape);
        const btVector3 scale = ToBt(shape->GetDesc().meshScale);
        // Each triangle takes three indices in a row: triangle 4 starts at entry 12.
        const uint32_t* idx = &mesh->GetIndices()[3 * result.triangleIndex];
        // The scale is applied per component in mesh space, before the rotation and translation,
        // because a btTransform from the shape's pose does not include it.
        const btVector3 p0 = world * (ToBt(mesh->GetVertices()[idx[0]]) * scale);
        const btVector3 p1 = world * (ToBt(mesh->GetVertices()[idx[1]]) * scale);
        const btVector3 p2 = world * (ToBt(mesh->GetVertices()[idx[2]]) * scale);
        const btVector3 e1 = p1 - p0, e2 = p2 - p0, d = point - p0;
        // Solves d = u * e1 + v * e2 by least squares. With e1 = (2, 0, 0), e2 = (0, 2, 0) and d =
        // (0.5, 1, 0) the products are d11 = d22 = 4, d12 = 0, d1 = 1, d2 = 2 and the denominator
        // is 16, which gives u = 0.25 and v = 0.5 and leaves 0.25 for vertex 0.
        const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), d1 = d.dot(e1), d2 = d.dot(e2);
        const float denominator = d11 * d22 - d12 * d12;
        // Zero for a triangle that has collapsed to a line or a point; u and v then keep the zeros
        // set above.
        if (denominator != 0.0f)
        {
            hit.u = (d22 * d1 - d12 * d2) / denominator;
            hit.v = (d11 * d2 - d12 * d1) / denominator;
        }
    }
    return true;
}

// Calls visit for each raycastable shape of the actors whose boxes the ray may cross, until visit
// returns false. The shapes come in broadphase order and not by distance, so a caller that wants
// the nearest must look at all of them.
template <class Visit>
void VisitRayShapes(KitSceneInternals& internals, const btVector3& from, const btVector3& to, uint32_t groupsMask,
                    Visit visit)
{
    // Kept between calls to reuse its memory. A visitor must not start the same kind of visit
    // again on this thread, because that would clear the list this loop is walking.
    static thread_local std::vector<btCollisionObject*> objects;
    objects.clear();
    RayCandidates candidates(objects, from, to);
    internals.broadphase.rayTest(from, to, candidates);
    for (btCollisionObject* object : objects)
    {
        KitActor* actor = KitSceneInternals::ActorOf(object);
        if (!actor)
            continue;
        for (size_t i = 0; i < actor->GetShapeCount(); ++i)
        {
            KitShape* shape = actor->GetShape(i);
            if (Raycastable(shape, groupsMask) && !visit(shape))
                return;
        }
    }
}

btTransform CapsuleTransform(const btVector3& p1, const btVector3& p2)
{
    // Bullet's capsule lies along y.
    btTransform transform;
    transform.setIdentity();
    // The capsule's centre is midway between the two end points: (0, 0, 0) and (2, 0, 0) give (1,
    // 0, 0), with the y axis turned onto x.
    transform.setOrigin((p1 + p2) * 0.5f);
    const btVector3 axis = p2 - p1;
    // When the points practically coincide, there is no axis to turn to. The capsule is then close
    // to a sphere and the identity rotation serves.
    if (axis.length2() > 1e-12f)
    {
        // Named variables are needed because shortestArcQuatNormalize2 takes its arguments by
        // non-const reference and normalises them in place.
        btVector3 up(0, 1, 0), direction = axis.normalized();
        transform.setRotation(shortestArcQuatNormalize2(up, direction));
    }
    return transform;
}
} // namespace

KitShape* KitScene::RaycastClosest(const KitVec3& origin, const KitVec3& unitDirection, uint32_t groupsMask,
                                   float maxDistance, KitRaycastHit& hit)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    // Flushed before the broadphase is read, so that the bounds and candidates below reflect
    // changes made since the last step or query.
    FlushChanges();
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!(maxDistance > 0.0f) || groupsMask == 0)
        return nullptr;
    const btVector3 from = ToBt(origin);
    const float length = ReachableLength(internals.broadphase, from, maxDistance);
    // The direction must have unit length, or the reported distance would not match the real one.
    const btVector3 to = from + ToBt(unitDirection) * length;
    KitRaycastHit best;
    best.shape = nullptr;
    VisitRayShapes(internals, from, to, groupsMask, [&](KitShape* shape) {
        KitRaycastHit candidate;
        // The first hit is always taken; after that only a strictly nearer one replaces it, so
        // ties keep the shape visited first.
        if (RaycastShape(shape, from, to, length, candidate) && (!best.shape || candidate.distance < best.distance))
            best = candidate;
        return true;
    });
    if (!best.shape)
        return nullptr;
    // The caller's hit is written only on success and stays untouched on a miss.
    hit = best;
    return best.shape;
}

bool KitScene::RaycastAny(const KitVec3& origin, const KitVec3& unitDirection, uint32_t groupsMask, float maxDistance)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    FlushChanges();
    if (!(maxDistance > 0.0f) || groupsMask == 0)
        return false;
    const btVector3 from = ToBt(origin);
    const float length = ReachableLength(internals.broadphase, from, maxDistance);
    const btVector3 to = from + ToBt(unitDirection) * length;
    bool found = false;
    VisitRayShapes(internals, from, to, groupsMask, [&](KitShape* shape) {
        KitRaycastHit candidate;
        // Overwriting is fine here: the visit ends with the first hit, so the last value written
        // is the answer.
        found = RaycastShape(shape, from, to, length, candidate);
        return !found;
    });
    return found;
}

size_t KitScene::RaycastAll(const KitVec3& origin, const KitVec3& unitDirection, uint32_t groupsMask, float maxDistance,
                            std::vector<KitRaycastHit>& hits)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    FlushChanges();
    if (!(maxDistance > 0.0f) || groupsMask == 0)
        return 0;
    const btVector3 from = ToBt(origin);
    const float length = ReachableLength(internals.broadphase, from, maxDistance);
    const btVector3 to = from + ToBt(unitDirection) * length;
    size_t count = 0;
    VisitRayShapes(internals, from, to, groupsMask, [&](KitShape* shape) {
        KitRaycastHit candidate;
        if (RaycastShape(shape, from, to, length, candidate))
        {
            // Hits are appended without clearing the caller's vector and without sorting. Each
            // shape gives at most one, and the returned count covers only those added by this
            // call.
            hits.push_back(candidate);
            ++count;
        }
        return true;
    });
    return count;
}

namespace
{
// Sweeps a convex shape from one world pose by motion against the scene's shapes (skipping the
// actor excluded); hits sorted by t, all of them or the first by the flags.
size_t SweepConvex(KitScene& scene, btConvexShape& convex, const btTransform& fromTransform, const btVector3& motion,
                   uint32_t flags, uint32_t groupsMask, const KitActor* excluded, KitSweepHit* hits, size_t maxHits)
{
    KitSceneInternals& internals = KitSceneInternals::Of(&scene);
    btTransform toTransform = fromTransform;
    toTransform.setOrigin(fromTransform.getOrigin() + motion);
    btTransform rotation;
    rotation.setIdentity();
    rotation.setRotation(fromTransform.getRotation());
    btVector3 lo, hi;
    // The box is taken with the rotation but without the position, because the broadphase adds it
    // to the ray between the two origins. That makes the walk find objects the shape would touch
    // even when its centre line passes them by.
    convex.getAabb(rotation, lo, hi);

    std::vector<btCollisionObject*> objects;
    RayCandidates candidates(objects, fromTransform.getOrigin(), toTransform.getOrigin());
    internals.broadphase.rayTest(fromTransform.getOrigin(), toTransform.getOrigin(), candidates, lo, hi);

    std::vector<KitSweepHit> found;
    for (btCollisionObject* object : objects)
    {
        KitActor* actor = KitSceneInternals::ActorOf(object);
        if (!actor || actor == excluded)
            continue;
        // Dynamic and static actors are asked for by separate flags; with neither set, the sweep
        // finds nothing.
        const bool wanted = actor->IsDynamic() ? (flags & kKitSweepDynamics) : (flags & kKitSweepStatics);
        if (!wanted)
            continue;
        for (size_t i = 0; i < actor->GetShapeCount(); ++i)
        {
            KitShape* shape = actor->GetShape(i);
            if (!InMask(shape, groupsMask))
                continue;
            ShapeSweepResult result;
            btCollisionWorld::objectQuerySingle(&convex, fromTransform, toTransform, object,
                                                KitSceneInternals::CollisionShapeOf(shape),
                                                KitSceneInternals::ShapeWorldTransform(shape), result, 0.0f);
            if (!result.hit)
                continue;
            KitSweepHit hit;
            hit.shape = shape;
            hit.point = FromBt(result.point);
            hit.normal = FromBt(result.normal);
            hit.faceIndex = result.triangleIndex >= 0 ? static_cast<uint32_t>(result.triangleIndex) : 0;
            // A fraction of the motion and not a distance: t = 0.4 on a motion 5 long means
            // contact after 2.
            hit.t = result.m_closestHitFraction;
            found.push_back(hit);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const KitSweepHit& a, const KitSweepHit& b) { return a.t < b.t; });
    // Cut off only after sorting, so the nearest hits survive when there are more than maxHits.
    // Without the all-hits flag one hit at most is written, so callers must reject a maxHits of
    // zero beforehand, as both of them do.
    const size_t count = (flags & kKitSweepAllHits) ? std::min(found.size(), maxHits) : std::min<size_t>(found.size(), 1);
    std::copy(found.begin(), found.begin() + count, hits);
    return count;
}
} // namespace

size_t KitScene::LinearCapsuleSweep(const KitVec3& point1, const KitVec3& point2, float radius, const KitVec3& motion,
                                    uint32_t flags, uint32_t groupsMask, KitSweepHit* hits, size_t maxHits)
{
    FlushChanges();
    if (maxHits == 0 || groupsMask == 0 || !(radius >= 0.0f))
        return 0;
    const btVector3 p1 = ToBt(point1), p2 = ToBt(point2);
    // Bullet's capsule height is the distance between the centres of its two caps, which is
    // exactly the distance between the points. A radius of zero is allowed and raised to a tiny
    // positive one.
    btCapsuleShape capsule(std::max(radius, 1e-4f), (p2 - p1).length());
    return SweepConvex(*this, capsule, CapsuleTransform(p1, p2), ToBt(motion), flags, groupsMask, nullptr, hits,
                       maxHits);
}

size_t KitActor::LinearSweep(const KitVec3& motion, uint32_t flags, KitSweepHit* hits, size_t maxHits)
{
    // The whole actor is checked before any sweep starts, so a single unsupported shape refuses
    // the call with nothing written to hits. The cast to btConvexShape below relies on this check
    // too.
    for (const KitShape* shape : m_Shapes)
    {
        const int type = shape->GetType();
        if (type != kKitShapeSphere && type != kKitShapeBox && type != kKitShapeCapsule)
        {
            KitReportError("Actor::linearSweep: only spheres, boxes and capsules are supported for actor sweeps!");
            return 0;
        }
    }
    m_Scene->FlushChanges();
    if (maxHits == 0)
        return 0;
    // Each shape sweeps on its own; the hits of all of them, sorted by t.
    std::vector<KitSweepHit> all(maxHits);
    std::vector<KitSweepHit> merged;
    for (KitShape* shape : m_Shapes)
    {
        btConvexShape* convex = static_cast<btConvexShape*>(KitSceneInternals::CollisionShapeOf(shape));
        // Passing this actor as the excluded one keeps its shapes from hitting each other. The
        // mask lets all groups through, and each call overwrites the scratch buffer, so its
        // results are copied out at once.
        const size_t count = SweepConvex(*m_Scene, *convex, KitSceneInternals::ShapeWorldTransform(shape), ToBt(motion),
                                         flags, 0xFFFFFFFFu, this, all.data(), maxHits);
        merged.insert(merged.end(), all.begin(), all.begin() + count);
    }
    std::stable_sort(merged.begin(), merged.end(), [](const KitSweepHit& a, const KitSweepHit& b) { return a.t < b.t; });
    // Each shape has already delivered its nearest maxHits, so the merged list still contains the
    // nearest ones overall. An obstacle met by two of the actor's shapes appears twice.
    const size_t count = (flags & kKitSweepAllHits) ? std::min(merged.size(), maxHits) : std::min<size_t>(merged.size(), 1);
    std::copy(merged.begin(), merged.begin() + count, hits);
    return count;
}

namespace
{
// Like the ray visit, stops as soon as visit returns false and must not be re-entered with the
// same visitor type, since the candidate list is shared between calls.
template <class Visit>
void VisitShapesInBox(KitSceneInternals& internals, const btVector3& lo, const btVector3& hi, uint32_t groupsMask, Visit visit)
{
    static thread_local std::vector<btCollisionObject*> objects;
    objects.clear();
    CandidateCollector collector(objects);
    internals.broadphase.aabbTest(lo, hi, collector);
    for (btCollisionObject* object : objects)
    {
        KitActor* actor = KitSceneInternals::ActorOf(object);
        if (!actor)
            continue;
        for (size_t i = 0; i < actor->GetShapeCount(); ++i)
        {
            KitShape* shape = actor->GetShape(i);
            if (!InMask(shape, groupsMask))
                continue;
            btVector3 shapeLo, shapeHi;
            KitSceneInternals::CollisionShapeOf(shape)->getAabb(KitSceneInternals::ShapeWorldTransform(shape), shapeLo, shapeHi);
            // The broadphase works with one box per actor, which for a compound also covers the
            // gaps between its parts, so each shape's own box is tested as well.
            if (TestAabbAgainstAabb2(lo, hi, shapeLo, shapeHi) && !visit(shape))
                return;
        }
    }
}
} // namespace

void KitScene::OverlapSphereShapes(const KitVec3& center, float radius, uint32_t groupsMask, std::vector<KitShape*>& shapes)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    FlushChanges();
    if (groupsMask == 0 || !(radius >= 0.0f))
        return;
    const btVector3 c = ToBt(center), r(radius, radius, radius);
    // Each shape the visit delivers is taken, so membership is decided by bounding boxes. The
    // results are added to whatever the vector already holds.
    VisitShapesInBox(internals, c - r, c + r, groupsMask, [&](KitShape* shape) {
        shapes.push_back(shape);
        return true;
    });
}

bool KitScene::CheckOverlapSphere(const KitVec3& center, float radius, uint32_t groupsMask)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    FlushChanges();
    if (groupsMask == 0 || !(radius >= 0.0f))
        return false;
    // The exact test uses a sphere with at least a tiny radius, while the box search below keeps
    // the radius as given, so a radius of zero asks about a point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(ToBt(center));
    const btVector3 c = ToBt(center), r(radius, radius, radius);
    bool found = false;
    VisitShapesInBox(internals, c - r, c + r, groupsMask, [&](KitShape* shape) {
        // The box search only narrows the choice; this exact test decides, and the first overlap
        // ends the search.
        found = KitShapesOverlap(internals.world, &sphere, transform, shape);
        return !found;
    });
    return found;
}

bool KitScene::CheckOverlapCapsule(const KitVec3& point1, const KitVec3& point2, float radius, uint32_t groupsMask)
{
    KitSceneInternals& internals = KitSceneInternals::Of(this);
    FlushChanges();
    if (groupsMask == 0 || !(radius >= 0.0f))
        return false;
    const btVector3 p1 = ToBt(point1), p2 = ToBt(point2);
    btCapsuleShape capsule(std::max(radius, 1e-4f), (p2 - p1).length());
    const btTransform transform = CapsuleTransform(p1, p2);
    btVector3 lo, hi;
    // Taken from the placed capsule, so the search box fits its slant and includes the rounded
    // ends.
    capsule.getAabb(transform, lo, hi);
    bool found = false;
    VisitShapesInBox(internals, lo, hi, groupsMask, [&](KitShape* shape) {
        found = KitShapesOverlap(internals.world, &capsule, transform, shape);
        return !found;
    });
    return found;
}

// Tests this shape alone, without the broadphase, the group mask or the raycasting flag, so it can
// also hit a shape that the scene's rays would skip.
bool KitShape::Raycast(const KitVec3& origin, const KitVec3& unitDirection, float maxDistance, KitRaycastHit& hit) const
{
    if (!(maxDistance > 0.0f))
        return false;
    KitVec3 lo, hi;
    GetWorldBounds(lo, hi);
    const btVector3 from = ToBt(origin);
    // The same shortening as for scene rays, but measured against this shape's own bounds.
    const float length = std::min(maxDistance, FarthestCorner(ToBt(lo), ToBt(hi), from) + 1.0f);
    return RaycastShape(this, from, from + ToBt(unitDirection) * length, length, hit);
}

bool KitShape::CheckOverlapSphere(const KitVec3& center, float radius) const
{
    // Unlike the scene's version, a radius of zero or less is not refused here but raised to the
    // tiny minimum, and the exact test runs without a box check before it.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(ToBt(center));
    return KitShapesOverlap(KitSceneInternals::Of(m_Actor->GetScene()).world, &sphere, transform, this);
}
