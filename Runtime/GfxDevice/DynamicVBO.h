// DynamicVBO: the device's one buffer for geometry made every frame (particles, GUI, lines,
// text). Chunk protocol: GetChunk, write exactly the vertices (and indices) asked for, interleaved
// in channel order, ReleaseChunk with the real counts, set up the pass, DrawChunk. A new chunk
// replaces the last one.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

class ChannelAssigns;

// Chunk primitives.
enum DynamicPrimitive
{
    kDynamicTriangles = 0,     // indexed
    kDynamicTriangleStrip = 1, // from the vertices alone
    kDynamicQuads = 2,         // four vertices a quad, indices provided by the buffer
    kDynamicIndexedStrip = 3
};

class DynamicVBO
{
public:
    DynamicVBO();
    virtual ~DynamicVBO() {}

    // maxVertices 0 means 8. Indices only for primitives 0 and 3. False when the memory cannot be
    // had: write and draw nothing then.
    virtual bool GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                          void** indices) = 0;
    // A chunk without vertices, or an indexed one without indices, is dropped.
    virtual void ReleaseChunk(int actualVertices, int actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels, int triangleCount) = 0;

protected:
    unsigned m_LastChunkChannels;
    int m_LastChunkStride;
    int m_LastChunkVertices;
    int m_LastChunkIndices;
    int m_LastPrimitive;
    bool m_LendsChunk;
};
