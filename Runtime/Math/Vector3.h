// Vector3f: three floats, the engine's position, direction and scale, and the vector
// operations shared by transforms, rendering, physics and the script API.
// Plain value type and pure functions; any thread. Lengths within Vector3f::epsilon of 0
// count as zero where an operation says so.
#pragma once

#include <limits>
#include <math.h>
#include <type_traits>

struct Vector3f
{
    float x, y, z;

    // Serialized as a "Vector3f" node of its fields.
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    static const Vector3f infinityVec;
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr float epsilon = 0.00001f;

    Vector3f() = default; // uninitialised, like a float; use Vector3f::zero or braces for zero
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    Vector3f& operator+=(const Vector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }
};

static_assert(sizeof(Vector3f) == 12 && std::is_standard_layout<Vector3f>::value &&
                  std::is_trivially_copyable<Vector3f>::value,
              "Vector3f crosses to managed code as three floats");

inline constexpr Vector3f Vector3f::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::xAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::yAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::zAxis{0.0f, 0.0f, 1.0f};
inline constexpr Vector3f Vector3f::infinityVec{Vector3f::infinity, Vector3f::infinity, Vector3f::infinity};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3f operator-(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3f operator*(const Vector3f& v, float s)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
inline Vector3f operator*(float s, const Vector3f& v)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
inline Vector3f operator/(const Vector3f& v, float s)
{
    return Vector3f(v.x / s, v.y / s, v.z / s);
}

inline float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float SqrMagnitude(const Vector3f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector3f& v)
{
    return sqrtf(Dot(v, v));
}
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline Vector3f Abs(const Vector3f& v)
{
    return Vector3f(fabsf(v.x), fabsf(v.y), fabsf(v.z));
}
// Component by component.
inline Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

// v / |v| with no test: a zero vector gives NaNs. Use NormalizeSafe for input that may be zero.
inline Vector3f NormalizedCopy(const Vector3f& v)
{
    return v / Magnitude(v);
}

// v / |v| when |v| > epsilon, else Vector3f::zero.
inline Vector3f NormalizeSafe(const Vector3f& v)
{
    float mag = Magnitude(v);
    return mag > Vector3f::epsilon ? v / mag : Vector3f::zero;
}

// t·b + (1 - t)·a; t is not clamped, so t outside [0, 1] extrapolates.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t)
{
    return t * b + (1.0f - t) * a;
}

// The unnormalised face normal (b - a) × (c - a).
inline Vector3f CalcRawNormalFromTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Cross(b - a, c - a);
}

// A unit vector perpendicular to the unit vector n, built in the plane of n's two largest
// components so that the division stays well away from zero.
inline Vector3f OrthoNormalVector(const Vector3f& n)
{
    if (fabsf(n.z) > 0.70710677f)
    {
        float k = 1.0f / sqrtf(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / sqrtf(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

// Gram-Schmidt in place: a becomes a unit vector ((1, 0, 0) when it is too short), b a unit
// vector perpendicular to it (OrthoNormalVector of a when b is parallel to a or too short).
void OrthoNormalize(Vector3f* a, Vector3f* b);

// current moved towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta)
{
    float d = target - current;
    if (d > 0.0f)
        return current + (maxDelta < d ? maxDelta : d);
    return current - (maxDelta < -d ? maxDelta : -d);
}

// The point current moved towards target by at most maxDistance; target itself when it is
// that close.
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);

namespace Vector3
{
// As OrthoNormalize, then c made perpendicular to both (a × b when nothing of c is left).
void OrthoNormalize3(Vector3f* a, Vector3f* b, Vector3f* c);

// Spherical interpolation of the directions of a and b with linear interpolation of their
// lengths. Opposite directions turn about OrthoNormalVector of a; t is not clamped.
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t);

// current turned towards target by at most maxRadiansDelta (a negative value turns away) and
// its length moved towards target's by at most maxMagnitudeDelta.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta);
} // namespace Vector3
