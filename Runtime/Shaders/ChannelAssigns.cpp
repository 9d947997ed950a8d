// ChannelAssigns: binding sources to vertex inputs.
#include "Runtime/Shaders/ChannelAssigns.h"

#include "Runtime/Utilities/StringUtility.h"

#include <cstring>
#include <string>

namespace
{
const char* const kChannelNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
const int kNaturalTarget[kShaderChannelCount] = {kVertexCompVertex,    kVertexCompNormal,      kVertexCompColor,
                                                 kVertexCompTexCoord0, kVertexCompTexCoord0 + 1, kVertexCompTexCoord0 + 2};
} // namespace

int GetNaturalVertexComponent(int source)
{
    return source >= 0 && source < kShaderChannelCount ? kNaturalTarget[source] : kVertexCompNone;
}

int GetShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return kShaderChannelNone;
    const std::string upper = ToUpperString(name);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (upper == kChannelNames[channel])
            return channel;
    }
    return kShaderChannelNone;
}

ChannelAssigns::ChannelAssigns() : m_TargetMask(0), m_SourceMask(0), m_DirectlyWired(true)
{
    for (int32_t& source : m_Source)
        source = kShaderChannelNone;
}

void ChannelAssigns::Bind(int source, int target)
{
    if (target < 0 || target >= kVertexCompCount)
        return;
    m_Source[target] = source;
    m_TargetMask |= 1u << target;
    if (source >= 0 && source < 32)
        m_SourceMask |= 1u << source;
    if (m_DirectlyWired)
        m_DirectlyWired = GetNaturalVertexComponent(source) == target;
}

void ChannelAssigns::Unbind(int target)
{
    if (target < 0 || target >= kVertexCompCount)
        return;
    m_TargetMask &= ~(1u << target);
    m_Source[target] = kShaderChannelNone;
    RecomputeDirectlyWired();
}

void ChannelAssigns::MergeFrom(const ChannelAssigns& other)
{
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        if (other.m_Source[target] != kShaderChannelNone)
            Bind(other.m_Source[target], target);
    }
}

void ChannelAssigns::RecomputeDirectlyWired()
{
    m_DirectlyWired = true;
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        const int source = m_Source[target];
        if (source != kShaderChannelNone && GetNaturalVertexComponent(source) != target)
        {
            m_DirectlyWired = false;
            return;
        }
    }
}

bool ChannelAssigns::operator==(const ChannelAssigns& other) const
{
    return m_TargetMask == other.m_TargetMask && m_SourceMask == other.m_SourceMask &&
           m_DirectlyWired == other.m_DirectlyWired && std::memcmp(m_Source, other.m_Source, sizeof(m_Source)) == 0;
}
