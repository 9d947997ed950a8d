// Two-dimensional gradient noise: Ken Perlin's improved noise (2002) sampled in the plane
// z = 0. Pure functions over constant data; any thread.
#pragma once

// Noise at (x, y), mirrored about both axes (the absolute values are used) and repeating
// every 256 units. It is 0 at every integer point.
float PerlinNoise2D(float x, float y);

// The value the script API hands out: (PerlinNoise2D(x, y) + 0.69) / 1.483, which moves the
// noise roughly into [0, 1]; at integer points it is 0.69 / 1.483.
inline float PerlinNoiseForScripts(float x, float y)
{
    return (PerlinNoise2D(x, y) + 0.69f) / 1.483f;
}
