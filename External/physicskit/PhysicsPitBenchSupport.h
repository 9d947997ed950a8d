// The scene of the physics benchmarks: 300 boxes and spheres above a walled 10 x 10 pit, stepped
// 500 times by 0.02 s. Benchmark binaries only.
#pragma once

#include "External/physicskit/KitInternal.h"

#include <vector>

const int kPitBodies = 300;
const int kPitSteps = 500;
const float kPitStep = 0.02f;

struct PitPiece
{
    btVector3 center;
    btVector3 halfExtents;
};

// The floor and four walls.
inline const std::vector<PitPiece>& PitPieces()
{
    static const std::vector<PitPiece> pieces = {{btVector3(0, -0.5f, 0), btVector3(6, 0.5f, 6)},
                                                 {btVector3(-5.5f, 3, 0), btVector3(0.5f, 3, 6)},
                                                 {btVector3(5.5f, 3, 0), btVector3(0.5f, 3, 6)},
                                                 {btVector3(0, 3, -5.5f), btVector3(6, 3, 0.5f)},
                                                 {btVector3(0, 3, 5.5f), btVector3(6, 3, 0.5f)}};
    return pieces;
}

// Body i: a box on even i, a sphere on odd i, on a 6 x 6 grid of layers above the floor.
inline btVector3 PitBodyPosition(int i)
{
    const int layer = i / 36, cell = i % 36;
    return btVector3(-3.75f + 1.5f * (cell % 6), 1.0f + 1.2f * layer, -3.75f + 1.5f * (cell / 6) + 0.1f * (layer % 2));
}
