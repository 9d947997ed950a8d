// VertexArraysGLES: client-array binding with the enabled-array mask.
#include "Runtime/GfxDevice/opengles/VertexArraysGLES.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <GLES/gl.h>

namespace
{
// Points the fixed-function client arrays at vertex data while keeping GL calls few. A bind works
// out the wanted set of arrays, compares it with this mask to find which to switch, sets the
// pointers of the wanted ones again and stores the new set. The mask must match GL's real state:
// code that switches client arrays elsewhere has to record it through the setter or start over
// with the reset, or a later bind will skip a switch it needs.
uint32_t s_EnabledArrays = 0;

struct ArrayFormat
{
    int m_Components;
    GLenum m_Type;
};
// Indexed by source channel, not by target, so the rows must stay in the order of the channel
// numbering.
const ArrayFormat kChannelFormats[kChannelCount] = {{3, GL_FLOAT}, {3, GL_FLOAT}, {4, GL_UNSIGNED_BYTE},
                                                    {2, GL_FLOAT}, {2, GL_FLOAT}, {4, GL_FLOAT}};

void SetArray(GLESEntryPoints& gl, GLenum array, bool enable)
{
    if (enable)
        gl.EnableClientState(array);
    else
        gl.DisableClientState(array);
}

// A stride of 0 in the description means tightly packed, so the channel's own byte size is used.
int StrideOf(const VertexBufferData& description, int channel)
{
    const int stride = description.m_Strides[channel];
    return stride ? stride : GetChannelByteSize(channel);
}
} // namespace

uint32_t GetEnabledClientArraysGLES()
{
    return s_EnabledArrays;
}

void SetEnabledClientArraysGLES(uint32_t mask)
{
    s_EnabledArrays = mask;
}

void ResetClientArraysGLES()
{
    GLESEntryPoints& gl = GetGLES();
    // Enable flags belong to the bound vertex array object, so object 0 is bound first; otherwise
    // the calls below would alter whichever object was current.
    if (GetDeviceCaps().m_HasVertexArrayObject && gl.BindVertexArrayOES)
        gl.BindVertexArrayOES(0);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    const int units = TextureUnitsGLES();
    for (int unit = 0; unit < units; ++unit)
    {
        // The texture coordinate array has a separate enable flag on each unit, reached only by
        // selecting that unit.
        gl.ClientActiveTexture(GL_TEXTURE0 + unit);
        gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl.ClientActiveTexture(GL_TEXTURE0);
    s_EnabledArrays = 0;
}

// A mask can stand for the pass only when its wiring is direct; -1 tells the caller that it
// cannot.
int GetCacheableSourceMaskGLES(const ChannelAssigns& channels)
{
    return channels.IsDirectlyWired() ? static_cast<int>(channels.GetSourceMap()) : -1;
}

// Runs in three stages: collect the wanted arrays and their sources, add the texgen units, then
// apply the result to GL. Unit 0 is the active client unit again on return.
void BindClientArraysGLES(const ChannelAssigns& channels, const VertexBufferData& description, int missingChannels)
{
    GLESEntryPoints& gl = GetGLES();
    const int units = TextureUnitsGLES();
    // Which arrays the pass reads, and from which source channel each.
    int sources[13] = {};
    uint32_t wanted = 0;
    const int vertexSource = channels.GetSourceForTarget(kBindVertex);
    const int colorSource = channels.GetSourceForTarget(kBindColor);
    const int normalSource = channels.GetSourceForTarget(kBindNormal);
    const uint32_t targets = channels.GetTargetMap();
    // An array is wanted only if the pass targets it, a source is wired to it and the buffer has
    // the channel. With the colour or normal array off, GL uses its current colour or normal.
    if ((targets & (1u << kBindVertex)) && vertexSource >= 0 && !(missingChannels & kChannelMaskVertex))
        wanted |= kClientArrayVertex, sources[0] = vertexSource;
    if ((targets & (1u << kBindColor)) && colorSource >= 0 && !(missingChannels & kChannelMaskColor))
        wanted |= kClientArrayColor, sources[1] = colorSource;
    if ((targets & (1u << kBindNormal)) && normalSource >= 0 && !(missingChannels & kChannelMaskNormal))
        wanted |= kClientArrayNormal, sources[2] = normalSource;
    for (int unit = 0; unit < units; ++unit)
    {
        const int source = channels.GetSourceForTarget(kBindTexCoord0 + unit);
        // A source outside the channel range would index past the format and pointer tables.
        if (!(targets & (1u << (kBindTexCoord0 + unit))) || source < 0 || source >= kChannelCount)
            continue;
        if ((source == kChannelTexCoord0 && (missingChannels & kChannelMaskTexCoord0)) ||
            (source == kChannelTexCoord1 && (missingChannels & kChannelMaskTexCoord1)))
            continue;
        wanted |= kClientArrayTexCoord0 << unit;
        sources[5 + unit] = source;
    }
    // Texgen units read positions or normals instead.
    GfxDeviceGLES& device = GetGfxDeviceGLES();
    const uint32_t positionTexGen = device.GetPositionTexGenMask();
    const uint32_t normalTexGen = device.GetNormalTexGenMask();
    const void* positions = description.m_Channels[kChannelVertex];
    const void* normals = description.m_Channels[kChannelNormal];
    // Generated coordinates are fed only when the pass itself binds the matching position or
    // normal target.
    const bool feedPositions = positionTexGen && (targets & (1u << kBindVertex));
    const bool feedNormals = normalTexGen && (targets & (1u << kBindNormal));
    uint32_t texgen = 0;
    // Turns unit bits into array bits: a position mask of 2 means unit 1, which sets 0x20 << 1 =
    // 0x40.
    for (int unit = 0; unit < units; ++unit)
        if ((feedPositions && (positionTexGen & (1u << unit))) || (feedNormals && (normalTexGen & (1u << unit))))
            texgen |= kClientArrayTexCoord0 << unit;
    wanted |= texgen;

    // Only differing bits cause a switch: with 0x22 enabled and 0x26 wanted, the result is 0x04
    // and just the colour array is turned on. Pointers are set regardless, since the data may have
    // moved.
    const uint32_t changed = wanted ^ s_EnabledArrays;
    if (changed & kClientArrayVertex)
        SetArray(gl, GL_VERTEX_ARRAY, wanted & kClientArrayVertex);
    if (changed & kClientArrayColor)
        SetArray(gl, GL_COLOR_ARRAY, wanted & kClientArrayColor);
    if (changed & kClientArrayNormal)
        SetArray(gl, GL_NORMAL_ARRAY, wanted & kClientArrayNormal);

    if (wanted & kClientArrayVertex)
    {
        const int s = sources[0];
        gl.VertexPointer(kChannelFormats[s].m_Components, kChannelFormats[s].m_Type, StrideOf(description, s),
                         description.m_Channels[s]);
    }
    if (wanted & kClientArrayColor)
    {
        const int s = sources[1];
        // ES 1.1 accepts only four colour components, so the count is fixed.
        gl.ColorPointer(4, kChannelFormats[s].m_Type, StrideOf(description, s), description.m_Channels[s]);
    }
    if (wanted & kClientArrayNormal)
    {
        const int s = sources[2];
        gl.NormalPointer(kChannelFormats[s].m_Type, StrideOf(description, s), description.m_Channels[s]);
    }
    bool clientUnitMoved = false;
    for (int unit = 0; unit < units; ++unit)
    {
        const uint32_t bit = kClientArrayTexCoord0 << unit;
        // A unit being turned off is no longer wanted but still has to be visited, hence both
        // masks.
        if (!((changed | wanted) & bit))
            continue;
        gl.ClientActiveTexture(GL_TEXTURE0 + unit);
        clientUnitMoved = true;
        if (changed & bit)
            SetArray(gl, GL_TEXTURE_COORD_ARRAY, wanted & bit);
        if (!(wanted & bit))
            continue;
        if (texgen & bit)
        {
            // Positions win when a unit is in both texgen masks. Texgen also takes precedence over
            // any ordinary source recorded for the unit.
            const bool usesPositions = (positionTexGen & (1u << unit)) != 0;
            const int channel = usesPositions ? kChannelVertex : kChannelNormal;
            gl.TexCoordPointer(3, GL_FLOAT, StrideOf(description, channel), usesPositions ? positions : normals);
        }
        else
        {
            const int s = sources[5 + unit];
            gl.TexCoordPointer(kChannelFormats[s].m_Components, kChannelFormats[s].m_Type, StrideOf(description, s),
                               description.m_Channels[s]);
        }
    }
    if (clientUnitMoved)
        gl.ClientActiveTexture(GL_TEXTURE0);
    s_EnabledArrays = wanted;
}
