// Vector2f: two floats, the engine's 2D point and direction (GUI, screen positions).
// Plain value type, crosses to managed code by layout; any thread.
#pragma once

#include <limits>
#include <type_traits>

// Holds two adjacent floats with componentwise arithmetic, exact comparison and a serialisation
// hook. Compound operators change the object and return it, while the free operators build new
// values. The layout carries weight: indexing steps from x to y by address, and the assertion
// after the struct pins the size to eight bytes. The constants are only declared inside the
// struct, because an object of the type cannot be defined until the type is complete.
struct Vector2f
{
    float x, y;

    // Serialized as a "Vector2f" node of its fields.
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

    static const Vector2f zero;
    static const Vector2f xAxis;
    static const Vector2f yAxis;
    static const Vector2f infinityVec;
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    Vector2f() = default; // uninitialised, like a float; use Vector2f::zero or braces for zero
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // Index 0 is x and 1 is y; i is not checked, so the caller must keep it to those two.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f& operator+=(const Vector2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2f& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2f operator-() const { return Vector2f(-x, -y); }
    // No tolerance is applied: 0 equals -0, and a vector holding NaN differs even from itself.
    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }
};

static_assert(sizeof(Vector2f) == 8 && std::is_standard_layout<Vector2f>::value &&
                  std::is_trivially_copyable<Vector2f>::value,
              "Vector2f crosses to managed code as two floats");

inline constexpr Vector2f Vector2f::zero{0.0f, 0.0f};
inline constexpr Vector2f Vector2f::xAxis{1.0f, 0.0f};
inline constexpr Vector2f Vector2f::yAxis{0.0f, 1.0f};
inline constexpr Vector2f Vector2f::infinityVec{Vector2f::infinity, Vector2f::infinity};

inline Vector2f operator+(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}
inline Vector2f operator-(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
inline Vector2f operator*(const Vector2f& v, float s)
{
    return Vector2f(v.x * s, v.y * s);
}
inline Vector2f operator*(float s, const Vector2f& v)
{
    return Vector2f(v.x * s, v.y * s);
}
// Also gives the squared length when both arguments are the same: (3, 4) with itself is 25.
inline float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}
