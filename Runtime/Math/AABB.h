// Axis-aligned boxes in two forms: AABB (centre and half-size extent; renderer bounds, the
// script API's bounds) and MinMaxAABB (corners; grown point by point), the conversions
// between them, point queries and moving a box between spaces.
// Plain value types and pure functions; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;
struct MinMaxAABB;
struct Quaternionf;

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent; // half the size along each axis

    // Serialized as an "AABB" node of "m_Center" and "m_Extent".
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }

    AABB() = default; // uninitialised
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    // centre = (max + min)·0.5, extent = (max - min)·0.5.
    explicit AABB(const MinMaxAABB& box);

    // Grows the box to hold p (through the min/max form).
    void Encapsulate(const Vector3f& p);

    // Squared distance from p to the box; 0 inside and on the faces.
    float SqrDistance(const Vector3f& p) const;
    // The point of the box nearest to p and its squared distance; p itself and 0 inside.
    void ClosestPoint(const Vector3f& p, Vector3f* outPoint, float* outSqrDistance) const;
};

static_assert(sizeof(AABB) == 24 && std::is_standard_layout<AABB>::value && std::is_trivially_copyable<AABB>::value,
              "AABB crosses to managed code as centre and extent");

struct MinMaxAABB
{
    Vector3f m_Min;
    Vector3f m_Max;

    // Empty: min = (FLT_MAX, ...), max = -min. Encapsulate grows it from the first point.
    constexpr MinMaxAABB()
        : m_Min(3.4028235e38f, 3.4028235e38f, 3.4028235e38f), m_Max(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)
    {
    }
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    // min = centre - extent, max = centre + extent.
    explicit MinMaxAABB(const AABB& box) : m_Min(box.m_Center - box.m_Extent), m_Max(box.m_Center + box.m_Extent) {}

    // Empties the box to min = +infinity, max = -infinity.
    void Init()
    {
        m_Min = Vector3f::infinityVec;
        m_Max = -Vector3f::infinityVec;
    }
    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
};

static_assert(sizeof(MinMaxAABB) == 24 && std::is_standard_layout<MinMaxAABB>::value &&
                  std::is_trivially_copyable<MinMaxAABB>::value,
              "MinMaxAABB is two packed corners");

inline AABB::AABB(const MinMaxAABB& box)
    : m_Center((box.m_Max + box.m_Min) * 0.5f), m_Extent((box.m_Max - box.m_Min) * 0.5f)
{
}

inline void AABB::Encapsulate(const Vector3f& p)
{
    MinMaxAABB box(*this);
    box.Encapsulate(p);
    *this = AABB(box);
}

// The smallest axis-aligned box holding the moved box. The extent goes through the absolute
// matrix, so no corners are computed: extent'i = |Mi0 e.x| + |Mi1 e.y| + |Mi2 e.z|.
AABB TransformAABB(const AABB& box, const Matrix4x4f& m);
AABB TransformAABB(const AABB& box, const Matrix3x3f& m);
// Rotate by rotation, then translate by position.
AABB TransformAABBByTR(const AABB& box, const Quaternionf& rotation, const Vector3f& position);
// The inverse: translate by -position, then rotate by the inverse rotation.
AABB InverseTransformAABBByTR(const AABB& box, const Quaternionf& rotation, const Vector3f& position);

namespace Bounds
{
// True when p lies in the box; the faces belong to it.
inline bool Contains(const AABB& box, const Vector3f& p)
{
    for (int i = 0; i < 3; ++i)
    {
        if (p[i] < box.m_Center[i] - box.m_Extent[i] || p[i] > box.m_Center[i] + box.m_Extent[i])
            return false;
    }
    return true;
}
} // namespace Bounds
