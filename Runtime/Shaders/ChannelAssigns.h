// ChannelAssigns: which mesh vertex channel (source) feeds which vertex input of a pass (bind
// target). Passes hand it to the draw code, which sends only the channels bound.
//
// Threads: plain value; main thread in practice.
#pragma once

#include <cstdint>

// Bind targets: 1 vertex, 2 colour, 3 normal, 4 generic texture coordinate, 5 to 12 texture
// coordinates 0 to 7, 13 to 28 generic attributes 0 to 15. Target 0 is never bound.
enum ShaderChannelTarget
{
    kBindVertex = 1,
    kBindColor = 2,
    kBindNormal = 3,
    kBindTexCoord = 4,
    kBindTexCoord0 = 5,
    kBindTexCoord7 = 12,
    kBindAttribute0 = 13,
    kBindTargetCount = 29
};

class ChannelAssigns
{
public:
    ChannelAssigns();

    // source -1 binds the target without a source.
    void Bind(int source, int target);
    void Unbind(int target);
    void MergeFrom(const ChannelAssigns& other);
    void RecomputeDirectlyWired();

    int GetSourceForTarget(int target) const { return m_Source[target]; }
    uint32_t GetTargetMap() const { return m_TargetMask; }
    uint32_t GetSourceMap() const { return m_SourceMask; }
    // True while every bound target takes its natural source (vertex to vertex, and so on).
    bool IsDirectlyWired() const { return m_DirectlyWired; }

private:
    int m_Source[kBindTargetCount];
    uint32_t m_TargetMask;
    uint32_t m_SourceMask;
    bool m_DirectlyWired;
};

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" (any case) to 0..5; else -1.
int GetShaderChannelFromName(const char* name);
