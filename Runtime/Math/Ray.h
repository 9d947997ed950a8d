// Ray: origin and direction; the direction need not be unit length, and distances along the
// ray are in units of its length. Plain value type, crosses to managed code; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Ray
{
    Vector3f m_Origin;
    Vector3f m_Direction;

    Ray() = default; // uninitialised
    constexpr Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(direction) {}
};

static_assert(sizeof(Ray) == 24 && std::is_standard_layout<Ray>::value && std::is_trivially_copyable<Ray>::value,
              "Ray crosses to managed code as origin and direction");
