// ChannelAssigns: which vertex channel of a mesh feeds which vertex input of a pass. Passes build
// one from their bindings; the device's vertex buffers read it to point each input at its source.
//
// Threads: a plain value (any thread); passes and draws use it on the main thread.
#pragma once

#include <cstdint>

// Source channels: the vertex channels a mesh stores.
enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

// Bind targets: the vertex inputs a pass consumes. 0 is never bound.
enum VertexComponent
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4, // generic: every texture stage without generated coordinates
    kVertexCompTexCoord0 = 5, // .. kVertexCompTexCoord7 = 12
    kVertexCompTexCoord7 = 12,
    kVertexCompAttrib0 = 13, // .. kVertexCompAttrib15 = 28
    kVertexCompAttrib15 = 28,
    kVertexCompCount = 29,
};

class ChannelAssigns
{
public:
    ChannelAssigns();

    // source[target] = source; the masks follow. Binding a source outside 0..31 (such as -1 for an
    // unknown name) still marks the target.
    void Bind(int source, int target);
    void Unbind(int target);
    // Binds every target of other that has a source, in target order.
    void MergeFrom(const ChannelAssigns& other);
    void RecomputeDirectlyWired();

    int GetSourceForTarget(int target) const { return target >= 0 && target < kVertexCompCount ? m_Source[target] : -1; }
    uint32_t GetTargetMask() const { return m_TargetMask; }
    uint32_t GetSourceMask() const { return m_SourceMask; }
    // True while every bound input takes its own channel (vertex arrays may then be cached).
    bool IsDirectlyWired() const { return m_DirectlyWired; }
    bool IsEmpty() const { return m_TargetMask == 0; }

    bool operator==(const ChannelAssigns& other) const;
    bool operator!=(const ChannelAssigns& other) const { return !(*this == other); }

private:
    int32_t m_Source[kVertexCompCount];
    uint32_t m_TargetMask;
    uint32_t m_SourceMask;
    bool m_DirectlyWired;
};

// The source channel of a name ("Vertex", "normal", "TexCoord1", ...; case-insensitive), or -1.
int GetShaderChannelFromName(const char* name);
// The input a channel feeds when nothing rewires it (vertex -> 1, normal -> 3, colour -> 2,
// texcoord -> 5, texcoord1 -> 6, tangent -> 7); 0 for anything else.
int GetNaturalVertexComponent(int source);
