// VertexAttribsGLES20: feeding the ES 2.0 device's fixed attribute locations (position 0, colour
// 1, normal 2, texture coordinates n at 3 + n) from interleaved vertex data, with one process-wide
// cache of the enabled arrays (bits by bind target: 2 position, 4 colour, 8 normal, 0x20 << n
// texture coordinates n) so that arrays are enabled and disabled only on change.
//
// Threads: main thread only; assumes one GL context.
#pragma once

#include <cstdint>

class ChannelAssigns;

// Channel pointers (or buffer offsets) and strides of one vertex layout.
struct VertexStreamLayout
{
    const uint8_t* m_Pointers[6];
    int m_Strides[6];
    unsigned m_AvailableChannels; // channel mask the vertex data has
};

// The GL attribute location of a bind target, -1 for targets without one.
int GetAttributeLocationForTarget(int target);

// Points and enables the arrays the binding record reads, disables the others, and feeds
// positions or normals to the units that generate texture coordinates from them.
void SetupVertexAttribsGLES20(const ChannelAssigns& channels, const VertexStreamLayout& layout);
// Disables every enabled array and empties the cache.
void ResetVertexAttribsGLES20();
// A new context: nothing enabled, vertex array object 0 (no GL calls).
void ForgetVertexAttribsGLES20();
uint32_t GetEnabledVertexAttribsGLES20();
void SetEnabledVertexAttribsGLES20(uint32_t mask);
// Client-memory pointers need vertex array object 0 bound (Mesa refuses them otherwise).
void BindVertexArrayGLES20(unsigned vertexArray);
unsigned GetBoundVertexArrayGLES20();
