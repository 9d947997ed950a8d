// VertexAttribsGLES20: attribute set-up.
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// Points GL's vertex attributes at interleaved streams and mirrors the GL state in two statics,
// the mask of enabled arrays and the bound vertex array object, so that redundant calls are
// skipped. SetupVertexAttribsGLES20 first feeds the attributes the channel record asks for, then
// redirects texture coordinate arrays of units that generate coordinates. The mirrors are right
// only while all changes go through these functions, or are reported with the set and forget
// calls.
uint32_t s_EnabledMask = 0;
unsigned s_BoundVertexArray = 0;

// Targets with an attribute: vertex, colour, normal and texture coordinates 0..7.
const uint32_t kAttributeTargets =
    (1u << kBindVertex) | (1u << kBindColor) | (1u << kBindNormal) | (0xFFu << kBindTexCoord0);

// Component count, type and normalisation as VertexAttribPointer takes them.
struct ChannelFormat
{
    GLint m_Components;
    GLenum m_Type;
    GLboolean m_Normalized;
};
// Indexed by source channel, so the entries must keep the channel order. The normalised bytes
// reach the shader as 0 to 1, with 255 read as 1.0.
const ChannelFormat kChannelFormats[kChannelCount] = {{3, GL_FLOAT, GL_FALSE},        {3, GL_FLOAT, GL_FALSE},
                                                      {4, GL_UNSIGNED_BYTE, GL_TRUE}, {2, GL_FLOAT, GL_FALSE},
                                                      {2, GL_FLOAT, GL_FALSE},        {4, GL_FLOAT, GL_FALSE}};
} // namespace

int GetAttributeLocationForTarget(int target)
{
    switch (target)
    {
    case kBindVertex:
        return 0;
    case kBindColor:
        return 1;
    case kBindNormal:
        return 2;
    default:
        // Texture coordinate 7 lands at 3 + 7 = 10. The range test makes other targets give -1
        // instead of a location that belongs to another attribute.
        return target >= kBindTexCoord0 && target <= kBindTexCoord7 ? 3 + target - kBindTexCoord0 : -1;
    }
}

void SetupVertexAttribsGLES20(const ChannelAssigns& channels, const VertexStreamLayout& layout)
{
    GLESEntryPoints& gl = GetGLES();
    const int maxAttributes = GetDeviceCaps().m_MaxVertexAttributes;
    uint32_t wanted = channels.GetTargetMap() & kAttributeTargets;
    // Drops targets whose source channel is absent from the vertex data or whose location exceeds
    // the device's limit. Their arrays are then disabled below and not left on an old pointer.
    for (int target = kBindVertex; target <= kBindTexCoord7; ++target)
    {
        const uint32_t bit = 1u << target;
        if (!(wanted & bit))
            continue;
        const int source = channels.GetSourceForTarget(target);
        const int location = GetAttributeLocationForTarget(target);
        if (source < 0 || source >= kChannelCount || !(layout.m_AvailableChannels & (1u << source)) ||
            location >= maxAttributes)
            wanted &= ~bit;
    }
    for (int target = kBindVertex; target <= kBindTexCoord7; ++target)
    {
        const uint32_t bit = 1u << target;
        const int location = GetAttributeLocationForTarget(target);
        if (location < 0)
            continue;
        if (wanted & bit)
        {
            // Only the enable is cached. The pointer is set on each call, since strides and
            // addresses can change while the same arrays stay enabled.
            if (!(s_EnabledMask & bit))
                gl.EnableVertexAttribArray(location);
            const int source = channels.GetSourceForTarget(target);
            const ChannelFormat& format = kChannelFormats[source];
            gl.VertexAttribPointer(location, format.m_Components, format.m_Type, format.m_Normalized,
                                   layout.m_Strides[source], layout.m_Pointers[source]);
        }
        else if (s_EnabledMask & bit)
            gl.DisableVertexAttribArray(location);
    }
    s_EnabledMask = wanted;

    // Units that generate coordinates from positions or normals read those streams instead.
    GfxDeviceGLES20& device = GetGfxDeviceGLES20();
    const bool positionTexGen = device.AnyUnitUsesPositionTexGen() && (channels.GetSourceMap() & kChannelMaskVertex);
    // Normals only have to be in the vertex data here, even if the channel record does not read
    // them.
    const bool normalTexGen = device.AnyUnitUsesNormalTexGen() && (layout.m_AvailableChannels & kChannelMaskNormal);
    if (!positionTexGen && !normalTexGen)
        return;
    const int units = GetDeviceCaps().m_MaxTexUnits;
    for (int unit = 0; unit < units && unit < kMaxSupportedTextureUnits; ++unit)
    {
        const int location = 3 + unit;
        // Locations rise with the unit, so no later unit can fit either.
        if (location >= maxAttributes)
            break;
        int source = -1;
        // Position wins when a unit is marked for both.
        if (positionTexGen && device.UnitUsesPositionTexGen(unit))
            source = kChannelVertex;
        else if (normalTexGen && device.UnitUsesNormalTexGen(unit))
            source = kChannelNormal;
        if (source < 0)
            continue;
        const uint32_t bit = 1u << (kBindTexCoord0 + unit);
        if (!(s_EnabledMask & bit))
            gl.EnableVertexAttribArray(location);
        // Replaces any pointer the first pass gave this unit's coordinates. Three floats are read,
        // and GL fills the fourth component with 1.
        gl.VertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, layout.m_Strides[source], layout.m_Pointers[source]);
        // Recorded so that the next set-up disables this array if it is no longer wanted.
        s_EnabledMask |= bit;
    }
}

void ResetVertexAttribsGLES20()
{
    GLESEntryPoints& gl = GetGLES();
    // Enable flags belong to the bound vertex array object, so object 0 must be bound before its
    // arrays are disabled.
    BindVertexArrayGLES20(0);
    for (int target = kBindVertex; target <= kBindTexCoord7; ++target)
        if (s_EnabledMask & (1u << target))
            gl.DisableVertexAttribArray(GetAttributeLocationForTarget(target));
    s_EnabledMask = 0;
}

void ForgetVertexAttribsGLES20()
{
    s_EnabledMask = 0;
    s_BoundVertexArray = 0;
}

uint32_t GetEnabledVertexAttribsGLES20()
{
    return s_EnabledMask;
}

void SetEnabledVertexAttribsGLES20(uint32_t mask)
{
    // Makes no GL call: the mask must match what GL really has enabled, or the next set-up skips
    // an enable or disable it needs.
    s_EnabledMask = mask;
}

void BindVertexArrayGLES20(unsigned vertexArray)
{
    // While only 0 is requested the extension entry point is never reached. The enabled mask is
    // not changed by a switch, so the caller has to bring it in line.
    if (s_BoundVertexArray == vertexArray)
        return;
    GetGLES().BindVertexArrayOES(vertexArray);
    s_BoundVertexArray = vertexArray;
}

unsigned GetBoundVertexArrayGLES20()
{
    return s_BoundVertexArray;
}
