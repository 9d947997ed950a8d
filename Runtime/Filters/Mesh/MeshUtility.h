// Geometry utilities on plain index arrays: vertex normals from triangles, counting and
// converting triangle strips, and the stripifier that turns a triangle list into one strip.
// A strip's triangle at an odd position is taken as (s[i + 1], s[i], s[i + 2]); runs with two
// equal indices are degenerate and draw nothing.
// Pure functions; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <vector>

// Area-weighted face normals (p[j] - p[i]) x (p[k] - p[i]) summed per vertex, then made unit
// length; a vertex used by no triangle gets the zero normal.
void CalculateVertexNormals(const Vector3f* positions, const uint32_t* triangles, int vertexCount, int triangleCount,
                            Vector3f* outNormals);

// Non-degenerate triangles of the strip; fewer than 3 entries give 0.
int CountTrianglesInStrip(const uint16_t* strip, int count);
int CountTrianglesInStrip(const uint32_t* strip, int count);

// Appends the strip's non-degenerate triangles to `out` as a list, keeping their winding.
void Destripify(const uint16_t* strip, int count, std::vector<uint32_t>& out);
void Destripify(const uint32_t* strip, int count, std::vector<uint32_t>& out);

// One strip covering every triangle of the list: true with `out` replaced, or false with `out`
// unchanged when an edge is shared by three or more triangles.
bool Stripify(const uint32_t* triangles, int count, std::vector<uint32_t>& out);
