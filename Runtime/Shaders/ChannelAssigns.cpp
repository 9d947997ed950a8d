// ChannelAssigns: binding records.
#include "Runtime/Shaders/ChannelAssigns.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{
// Natural target of each source channel: vertex, normal, colour, texcoord, texcoord1, tangent.
const int kNaturalTarget[6] = {kBindVertex,    kBindNormal,        kBindColor,
                               kBindTexCoord0, kBindTexCoord0 + 1, kBindTexCoord0 + 2};

// The range check comes before the table read, so -1 and any source of 6 or more count as not
// natural instead of indexing past the table.
bool IsNatural(int source, int target)
{
    return source >= 0 && source < 6 && kNaturalTarget[source] == target;
}
} // namespace

ChannelAssigns::ChannelAssigns() : m_TargetMask(0), m_SourceMask(0), m_DirectlyWired(true)
{
    for (int& source : m_Source)
        source = -1;
}

void ChannelAssigns::Bind(int source, int target)
{
    if (target < 0 || target >= kBindTargetCount)
        return;
    m_Source[target] = source;
    m_TargetMask |= 1u << target;
    // The source is recorded in the table whatever its value; only 0 to 31 has a bit in the mask,
    // and a shift by anything else would be undefined.
    if (source >= 0 && source < 32)
        m_SourceMask |= 1u << source;
    // The flag can only fall here. Source 3 bound to target 6 clears it, since the natural target
    // of 3 is 5.
    if (m_DirectlyWired)
        m_DirectlyWired = IsNatural(source, target);
}

// The source mask keeps its bits, so it may name channels that no target takes any more. The flag
// needs a full rescan because the removed target may have been the only rewired one.
void ChannelAssigns::Unbind(int target)
{
    if (target < 0 || target >= kBindTargetCount)
        return;
    m_TargetMask &= ~(1u << target);
    m_Source[target] = -1;
    RecomputeDirectlyWired();
}

void ChannelAssigns::MergeFrom(const ChannelAssigns& other)
{
    // Sourced entries of the other record replace this one's; targets it bound with source -1 are
    // skipped.
    for (int target = 0; target < kBindTargetCount; ++target)
        if (other.m_Source[target] != -1)
            Bind(other.m_Source[target], target);
}

void ChannelAssigns::RecomputeDirectlyWired()
{
    m_DirectlyWired = true;
    for (int target = 0; target < kBindTargetCount; ++target)
    {
        if (m_Source[target] != -1 && !IsNatural(m_Source[target], target))
        {
            m_DirectlyWired = false;
            return;
        }
    }
}

int GetShaderChannelFromName(const char* name)
{
    static const char* const kNames[6] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    if (!name)
        return -1;
    std::string upper(name);
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < 6; ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}
