// Conversions between the engine's math types and the physics kit's plain ones, and from kit
// query hits to the engine's RaycastHit. Any thread.
#pragma once

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

inline KitVec3 ToKit(const Vector3f& v)
{
    return KitVec3{v.x, v.y, v.z};
}

inline KitQuat ToKit(const Quaternionf& q)
{
    return KitQuat{q.x, q.y, q.z, q.w};
}

inline Vector3f FromKit(const KitVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

inline Quaternionf FromKit(const KitQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

inline void RaycastHitFromKit(const KitRaycastHit& in, RaycastHit& out)
{
    out.point = FromKit(in.worldImpact);
    out.normal = FromKit(in.worldNormal);
    out.faceIndex = in.faceIndex;
    out.distance = in.distance;
    out.u = in.u;
    out.v = in.v;
    out.collider = GetShapeCollider(in.shape);
}

// A sweep hit's distance is its fraction of the swept length.
inline void RaycastHitFromKitSweep(const KitSweepHit& in, float length, RaycastHit& out)
{
    out.point = FromKit(in.point);
    out.normal = FromKit(in.normal);
    out.faceIndex = in.faceIndex;
    out.distance = in.t * length;
    out.u = out.v = 0.0f;
    out.collider = GetShapeCollider(in.shape);
}
