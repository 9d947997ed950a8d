// The particle record shared by the emitter, animator, collider and renderer, the per-emitter
// state they pass along, the managed 60-byte form scripts read and write, and the conversions
// between the two. Plain value types; main thread in practice.
#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

struct Particle
{
    Vector3f position; // world space, or the emitter's local frame
    Vector3f velocity; // units per second, same space
    float size;        // quad edge length
    float rotation;    // radians
    float angularVelocity; // radians per second
    float energy;      // remaining life in seconds; the particle goes at 0 or less
    float startEnergy; // life at birth
    ColorRGBA32 color;
};
static_assert(sizeof(Particle) == 48, "the particle record is 48 bytes");

// The script form: rotations in degrees, colour as four floats.
struct ManagedParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAf color;
};
static_assert(sizeof(ManagedParticle) == 60, "the managed particle record is 60 bytes");

using ParticleArray = std::vector<Particle>;

struct ParticleSystemInfo
{
    MinMaxAABB bounds; // around the particle positions; the animator resets it each frame
    float maxSize = 0.0f;
    float maxParticleSize = 0.0f; // the largest quad the renderer's bounds allow for
    float maxEnergy = 0.0f;
    bool useWorldSpace = true;
    bool hadEverEmitted = false;
    bool isEmitting = false;
};

// No emitter holds more particles.
constexpr int kMaxParticleCount = 16250;

// Removes particle i by moving the last one over it (order is not kept).
inline void KillParticle(ParticleArray& particles, size_t i)
{
    particles[i] = particles.back();
    particles.pop_back();
}

// energy × scale / startEnergy: the share of its life a particle has left (scale at birth, 0 at
// death), which picks its colour key and its texture frame. Never NaN: a particle of infinite
// energy lives for ever and stays at its birth value; a ratio that is not a number reads as 0.
inline float ScaledLifeLeft(const Particle& p, float scale)
{
    if (p.energy == std::numeric_limits<float>::infinity())
        return scale;
    const float left = p.energy * scale / p.startEnergy;
    return std::isnan(left) ? 0.0f : left;
}

// Each channel clamped to 0..1, then the byte of c × 255 + 0.5, truncated.
ColorRGBA32 ParticleColorToBytes(const ColorRGBAf& color);
ColorRGBAf ParticleColorToFloats(const ColorRGBA32& color);
