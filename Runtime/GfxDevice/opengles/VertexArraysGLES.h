// VertexArraysGLES: the fixed-function client arrays of the ES 1.1 device. One process-wide mask
// records which arrays are enabled so that only changes reach GL; the vertex buffers and
// immediate mode bind through here, and feed positions or normals as three-component texture
// coordinates to the units that emulate texture-coordinate generation.
//
// Threads: main thread (the context's).
#pragma once

#include <cstdint>

class ChannelAssigns;
struct VertexBufferData;

// Enabled-array mask bits.
enum ClientArrayBitsGLES
{
    kClientArrayVertex = 2,
    kClientArrayColor = 4,
    kClientArrayNormal = 8,
    kClientArrayTexCoord0 = 0x20 // << unit
};

uint32_t GetEnabledClientArraysGLES();
void SetEnabledClientArraysGLES(uint32_t mask);
// Binds vertex array object 0 when the extension exists, disables every array, clears the mask.
void ResetClientArraysGLES();
// Enables and points the arrays the pass reads from the description (pointers or buffer offsets),
// leaving out the channels in missingChannels (a channel mask), and feeds the texgen units.
void BindClientArraysGLES(const ChannelAssigns& channels, const VertexBufferData& description, int missingChannels);
// The source-channel mask the texture-coordinate targets of a pass read; -1 when a target is
// wired to something other than its natural source (no vertex array object caching then).
int GetCacheableSourceMaskGLES(const ChannelAssigns& channels);
