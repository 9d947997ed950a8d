// Rand: the engine's xorshift random generator (four 32-bit words), and the draws that scripts
// make from it: unit and ranged floats, ranged integers, rotations, points on and inside the unit
// circle and sphere. Every draw takes its words in a fixed order, so a seeded sequence repeats
// exactly. GetScriptingRand is the one generator behind the script API, seeded from the time of
// day when the program starts.
// Threads: a Rand has no lock; the scripting generator is used on the main thread only.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>

class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // x = seed, and each further word the previous one times 1812433253 plus 1.
    void SetSeed(uint32_t seed);
    // The first word: the seed until the first draw.
    uint32_t GetSeed() const { return m_X; }

    // The next 32-bit value (the new fourth word).
    uint32_t Get();
    // (Get() & 0x7FFFFF) scaled into [0, 1]; the largest draw gives exactly 1.
    float GetFloat();

    // Tests read the whole state.
    uint32_t GetState(int word) const;

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};

// a·u + b·(1 − u) of one unit draw u: u = 0 gives b, u = 1 gives a.
float RangedRandomFloat(Rand& rand, float a, float b);
// In [a, b) for a < b, (b, a] for a > b, taken as unsigned remainders; a == b draws nothing.
int RangedRandomInt(Rand& rand, int a, int b);
// A unit rotation with w >= 0 (four ranged draws, x first).
Quaternionf RandomQuaternion(Rand& rand);
// A point on the unit sphere: z first, then the angle.
Vector3f RandomUnitVector(Rand& rand);
// RandomUnitVector scaled by the cube root of one more unit draw.
Vector3f RandomPointInsideUnitSphere(Rand& rand);
Vector2f RandomPointOnUnitCircle(Rand& rand);
// RandomPointOnUnitCircle scaled by the square root of one more ranged draw.
Vector2f RandomPointInsideUnitCircle(Rand& rand);

// The generator of the script API. Main thread.
Rand& GetScriptingRand();
