// Rand: the xorshift generator and its draws. See Rand.h for the threads.
#include "Runtime/Math/Rand.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace
{
const uint32_t kSeedMultiplier = 1812433253u;
const uint32_t kUnitMask = 0x7FFFFFu;

float FloatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// One bit above 2^-23: the largest masked draw, 0x7FFFFF, scales to exactly 1.0.
const float kUnitScale = FloatFromBits(0x34000001u);
const float kTwoPi = FloatFromBits(0x40C90FDBu);
const float kOneThird = FloatFromBits(0x3EAAAAABu);
} // namespace

void Rand::SetSeed(uint32_t seed)
{
    m_X = seed;
    m_Y = m_X * kSeedMultiplier + 1u;
    m_Z = m_Y * kSeedMultiplier + 1u;
    m_W = m_Z * kSeedMultiplier + 1u;
}

uint32_t Rand::Get()
{
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return m_W;
}

float Rand::GetFloat()
{
    return static_cast<float>(Get() & kUnitMask) * kUnitScale;
}

uint32_t Rand::GetState(int word) const
{
    const uint32_t words[] = {m_X, m_Y, m_Z, m_W};
    return word >= 0 && word < 4 ? words[word] : 0u;
}

float RangedRandomFloat(Rand& rand, float a, float b)
{
    const float u = rand.GetFloat();
    return a * u + b * (1.0f - u);
}

int RangedRandomInt(Rand& rand, int a, int b)
{
    // Differences and remainders in unsigned arithmetic: the full int range has no overflow.
    if (a < b)
        return static_cast<int>(static_cast<uint32_t>(a) +
                                rand.Get() % (static_cast<uint32_t>(b) - static_cast<uint32_t>(a)));
    if (a > b)
        return static_cast<int>(static_cast<uint32_t>(a) -
                                rand.Get() % (static_cast<uint32_t>(a) - static_cast<uint32_t>(b)));
    return a;
}

Quaternionf RandomQuaternion(Rand& rand)
{
    Quaternionf q;
    q.x = RangedRandomFloat(rand, -1.0f, 1.0f);
    q.y = RangedRandomFloat(rand, -1.0f, 1.0f);
    q.z = RangedRandomFloat(rand, -1.0f, 1.0f);
    q.w = RangedRandomFloat(rand, -1.0f, 1.0f);
    q = NormalizeSafe(q);
    return q.w < 0.0f ? -q : q;
}

Vector3f RandomUnitVector(Rand& rand)
{
    const float z = RangedRandomFloat(rand, -1.0f, 1.0f);
    const float angle = RangedRandomFloat(rand, 0.0f, kTwoPi);
    const float r = sqrtf(1.0f - z * z);
    return Vector3f(r * cosf(angle), r * sinf(angle), z);
}

Vector3f RandomPointInsideUnitSphere(Rand& rand)
{
    const Vector3f v = RandomUnitVector(rand);
    return v * powf(rand.GetFloat(), kOneThird);
}

Vector2f RandomPointOnUnitCircle(Rand& rand)
{
    const float angle = RangedRandomFloat(rand, 0.0f, kTwoPi);
    return Vector2f(cosf(angle), sinf(angle));
}

Vector2f RandomPointInsideUnitCircle(Rand& rand)
{
    const Vector2f p = RandomPointOnUnitCircle(rand);
    const float r = powf(RangedRandomFloat(rand, 0.0f, 1.0f), 0.5f);
    return Vector2f(p.x * r, p.y * r);
}

// Seeded once while the program's static data is set up, from the calendar time in seconds
// (truncated to 32 bits); only scripts reseed it.
static Rand s_ScriptingRand(static_cast<uint32_t>(std::time(nullptr)));

Rand& GetScriptingRand()
{
    return s_ScriptingRand;
}
