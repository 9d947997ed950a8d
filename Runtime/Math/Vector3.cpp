// Vector operations too long to inline: orthonormalisation, moving and turning towards a
// target. Pure functions; any thread.
#include "Runtime/Math/Vector3.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"

// Builds orthonormal sets and blends or steps one vector towards another. Slerp and RotateTowards
// treat direction and length apart: an axis-angle matrix turns the unit direction, and the length
// is blended or stepped on its own. Vectors too short to have a direction, or already nearly
// aligned, take the straight-line path instead.
void OrthoNormalize(Vector3f* a, Vector3f* b)
{
    float magA = Magnitude(*a);
    *a = magA > Vector3f::epsilon ? *a / magA : Vector3f::xAxis;

    *b = *b - Dot(*a, *b) * *a;
    float magB = Magnitude(*b);
    *b = magB < Vector3f::epsilon ? OrthoNormalVector(*a) : *b / magB;
}

// Returns target itself once it is within reach, so repeated steps land on it exactly. From the
// origin towards (10, 0, 0) by 3, 100 > 9 and the result is (3, 0, 0).
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    Vector3f delta = target - current;
    float sqrDistance = SqrMagnitude(delta);
    if (sqrDistance > maxDistance * maxDistance)
    {
        float distance = sqrtf(sqrDistance);
        if (distance > Vector3f::epsilon)
            return current + delta / distance * maxDistance;
        return current;
    }
    return target;
}

namespace Vector3
{
void OrthoNormalize3(Vector3f* a, Vector3f* b, Vector3f* c)
{
    float magA = Magnitude(*a);
    *a = magA > Vector3f::epsilon ? *a / magA : Vector3f::xAxis;

    *b = *b - Dot(*a, *b) * *a;
    // If b was parallel to a, almost nothing is left after the projection, so a perpendicular of a
    // stands in.
    float magB = Magnitude(*b);
    *b = magB > Vector3f::epsilon ? *b / magB : OrthoNormalVector(*a);

    // Both projections are taken from the incoming c, not from c after the first removal.
    float dotCA = Dot(*c, *a);
    float dotCB = Dot(*c, *b);
    *c = *c - dotCA * *a - dotCB * *b;
    // A c lying in the plane of a and b vanishes here; their cross product then completes the set.
    float magC = Magnitude(*c);
    *c = magC > Vector3f::epsilon ? *c / magC : Cross(*a, *b);
}

// From (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction turns 45 degrees and the length is 3.
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    float lenA = Magnitude(a);
    float lenB = Magnitude(b);
    if (lenA < Vector3f::epsilon || lenB < Vector3f::epsilon)
        return Lerp(a, b, t);

    float cosAngle = Dot(a, b) / (lenA * lenB);
    // Nearly parallel vectors have a cross product too short for a reliable axis. This test and
    // the one for opposite vectors also keep acosf within its domain.
    if (cosAngle > 0.99999f)
        return Lerp(a, b, t);

    Vector3f dirA = a / lenA;
    Matrix3x3f rotation;
    if (cosAngle < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVector(dirA), t * kPI);
    else
        rotation.SetAxisAngle(NormalizedCopy(Cross(a, b)), t * acosf(cosAngle));
    Vector3f direction = rotation.MultiplyVector3(dirA);
    return direction * (t * lenB + (1.0f - t) * lenA);
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    float lenCurrent = Magnitude(current);
    float lenTarget = Magnitude(target);
    if (lenCurrent <= Vector3f::epsilon || lenTarget <= Vector3f::epsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3f dirCurrent = current / lenCurrent;
    Vector3f dirTarget = target / lenTarget;
    float cosAngle = Dot(dirCurrent, dirTarget);
    if (cosAngle > 0.99999f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Matrix3x3f rotation;
    if (cosAngle < -0.99999f)
    {
        rotation.SetAxisAngle(OrthoNormalVector(dirCurrent), maxRadiansDelta);
    }
    else
    {
        // Capping the turn at the remaining angle stops it from passing the target direction.
        float angle = acosf(cosAngle);
        rotation.SetAxisAngle(NormalizedCopy(Cross(dirCurrent, dirTarget)),
                              angle < maxRadiansDelta ? angle : maxRadiansDelta);
    }
    Vector3f direction = rotation.MultiplyVector3(dirCurrent);
    return direction * MoveTowards(lenCurrent, lenTarget, maxMagnitudeDelta);
}
} // namespace Vector3
