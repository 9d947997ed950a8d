// Scene queries of the physics manager against the main scene: rays, capsule sweeps, sphere
// listing and overlap tests. The result buffers are shared per query kind and cleared by the
// next call of the same kind. Main thread.
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Ray.h"

#include <cmath>
#include <limits>

namespace
{
// Each query asks for the main scene, answers false or an empty list when there is none, and
// otherwise converts engine values for the kit and kit hits back into engine records. Rays pass
// direction and distance separately, while capsule sweeps pass one displacement vector, so the two
// kinds replace an infinite distance by different finite numbers. Queries that return a list hand
// out a reference to reused storage, so a caller copies what it needs before anything can run the
// same kind of query again.
const float kLargestFiniteFloat = 3.4028235e38f;
// Sweeps without an end travel this far.
const float kInfiniteSweepLength = 1e6f;
// Both the size of the stack array in CapsuleCastAll and the limit given to the kit with it; the
// two must stay equal.
const size_t kMaxSweepHits = 128;

// Only positive infinity is replaced; finite, negative and NaN distances pass through unchanged.
float KitDistance(float distance)
{
    return distance == std::numeric_limits<float>::infinity() ? kLargestFiniteFloat : distance;
}

// The result is multiplied into the direction, so it has to stay moderate: direction (0, -1, 0)
// with an infinite distance gives the displacement (0, -1000000, 0), while squaring a length near
// the float maximum would overflow.
float SweepLength(float distance)
{
    return distance == std::numeric_limits<float>::infinity() ? kInfiniteSweepLength : distance;
}

std::vector<RaycastHit>& RaycastAllBuffer()
{
    // Separate from the sweep buffer, so a RaycastAll result survives a CapsuleCastAll. The vector
    // keeps its capacity between calls.
    static std::vector<RaycastHit> s_Hits;
    return s_Hits;
}

std::vector<RaycastHit>& SweepAllBuffer()
{
    static std::vector<RaycastHit> s_Hits;
    return s_Hits;
}
} // namespace

// The hit is written only when the result is true; after false it still holds whatever the caller
// had in it.
bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask)
{
    KitScene* scene = GetDynamicsScene();
    if (!scene)
        return false;
    KitRaycastHit kitHit;
    // The cast keeps the mask's bits, so -1 becomes 0xFFFFFFFF with every layer bit set.
    if (!scene->RaycastClosest(ToKit(ray.m_Origin), ToKit(ray.m_Direction), static_cast<uint32_t>(layerMask),
                               KitDistance(distance), kitHit))
        return false;
    RaycastHitFromKit(kitHit, hit);
    return true;
}

bool PhysicsManager::RaycastTest(const Ray& ray, float distance, int layerMask)
{
    KitScene* scene = GetDynamicsScene();
    return scene && scene->RaycastAny(ToKit(ray.m_Origin), ToKit(ray.m_Direction), static_cast<uint32_t>(layerMask),
                                      KitDistance(distance));
}

bool PhysicsManager::PhysicsQueryHook(const Ray& ray, float distance, int layerMask)
{
    return RaycastTest(ray, distance, layerMask);
}

bool PhysicsManager::PhysicsRaycastHook(const Ray& ray, float distance, int layerMask, RaycastHitPoint& hit)
{
    RaycastHit kitHit;
    if (!Raycast(ray, distance, kitHit, layerMask))
        return false;
    hit.point = kitHit.point;
    hit.normal = kitHit.normal;
    // A hit without a collider still returns true, with a null game object, so callers must check
    // the pointer as well as the result.
    hit.gameObject = kitHit.collider != nullptr ? kitHit.collider->GetGameObjectPtr() : nullptr;
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float distance, int layerMask)
{
    std::vector<RaycastHit>& hits = RaycastAllBuffer();
    hits.clear();
    KitScene* scene = GetDynamicsScene();
    if (!scene)
        return hits;
    static std::vector<KitRaycastHit> s_KitHits;
    s_KitHits.clear();
    scene->RaycastAll(ToKit(ray.m_Origin), ToKit(ray.m_Direction), static_cast<uint32_t>(layerMask),
                      KitDistance(distance), s_KitHits);
    // Sized once and filled in place, so entry i matches kit hit i. The kit's order is kept;
    // nothing here sorts by distance.
    hits.resize(s_KitHits.size());
    for (size_t i = 0; i < s_KitHits.size(); ++i)
        RaycastHitFromKit(s_KitHits[i], hits[i]);
    return hits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                                 float distance, RaycastHit& hit, int layerMask)
{
    KitScene* scene = GetDynamicsScene();
    if (!scene)
        return false;
    // The displacement and the hit conversion must use this same length; with the raw distance an
    // endless sweep would bring infinity into both.
    const float length = SweepLength(distance);
    KitSweepHit kitHit;
    // With room for one hit and no all-hits flag, the count is compared with 1 and anything else
    // is a miss.
    if (scene->LinearCapsuleSweep(ToKit(point1), ToKit(point2), radius, ToKit(direction * length),
                                  kKitSweepStatics | kKitSweepDynamics, static_cast<uint32_t>(layerMask), &kitHit, 1) != 1)
        return false;
    RaycastHitFromKitSweep(kitHit, length, hit);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                              const Vector3f& direction, float distance, int layerMask)
{
    std::vector<RaycastHit>& hits = SweepAllBuffer();
    hits.clear();
    KitScene* scene = GetDynamicsScene();
    if (!scene)
        return hits;
    const float length = SweepLength(distance);
    KitSweepHit kitHits[kMaxSweepHits];
    const size_t count =
        scene->LinearCapsuleSweep(ToKit(point1), ToKit(point2), radius, ToKit(direction * length),
                                  kKitSweepStatics | kKitSweepDynamics | kKitSweepAllHits, static_cast<uint32_t>(layerMask),
                                  kitHits, kMaxSweepHits);
    hits.resize(count);
    for (size_t i = 0; i < count; ++i)
        RaycastHitFromKitSweep(kitHits[i], length, hits[i]);
    return hits;
}

const std::vector<Component*>& PhysicsManager::OverlapSphere(const Vector3f& center, float radius, int layerMask)
{
    // Cleared before the scene check, so a missing scene gives an empty list and not the previous
    // result.
    m_OverlapResults.clear();
    KitScene* scene = GetDynamicsScene();
    if (!scene)
        return m_OverlapResults;
    static std::vector<KitShape*> s_Shapes;
    s_Shapes.clear();
    scene->OverlapSphereShapes(ToKit(center), radius, static_cast<uint32_t>(layerMask), s_Shapes);
    // The candidate count is an upper bound, as the loop below only drops shapes. Entries are per
    // touching shape, and equal colliders are not merged.
    m_OverlapResults.reserve(s_Shapes.size());
    for (KitShape* shape : s_Shapes)
    {
        // Bounds found the candidates; only shapes that touch the sphere are listed.
        if (shape->CheckOverlapSphere(ToKit(center), radius))
            m_OverlapResults.push_back(GetShapeCollider(shape));
    }
    return m_OverlapResults;
}

// Leaves m_OverlapResults alone, so a list from OverlapSphere stays valid across this call.
bool PhysicsManager::CheckSphere(const Vector3f& center, float radius, int layerMask)
{
    KitScene* scene = GetDynamicsScene();
    return scene && scene->CheckOverlapSphere(ToKit(center), radius, static_cast<uint32_t>(layerMask));
}

bool PhysicsManager::CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, int layerMask)
{
    KitScene* scene = GetDynamicsScene();
    return scene && scene->CheckOverlapCapsule(ToKit(point1), ToKit(point2), radius, static_cast<uint32_t>(layerMask));
}
