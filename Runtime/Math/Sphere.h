// Sphere: centre and radius, four floats. Plain value type; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Sphere
{
    Vector3f m_Center;
    float m_Radius;

    Sphere() = default; // uninitialised
    constexpr Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}
};

static_assert(sizeof(Sphere) == 16 && std::is_standard_layout<Sphere>::value &&
                  std::is_trivially_copyable<Sphere>::value,
              "Sphere is four packed floats");
