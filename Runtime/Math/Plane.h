// Plane: normal and distance, n · p + d = 0; a point p is in front when n · p + d >= 0.
// Frustum culling keeps six of them. Plain value type; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Plane
{
    Vector3f m_Normal;
    float m_Distance;

    Plane() = default; // uninitialised
    constexpr Plane(const Vector3f& normal, float distance) : m_Normal(normal), m_Distance(distance) {}
};

static_assert(sizeof(Plane) == 16 && std::is_standard_layout<Plane>::value && std::is_trivially_copyable<Plane>::value,
              "Plane is four packed floats");
