// DynamicGLES2VBO: chunks bound as vertex attributes.
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"

// Draws per-frame geometry directly from client memory on ES 2.0. A draw unbinds the array object
// and both buffers so that pointers are taken as addresses, prepares the device state, describes
// the chunk as a vertex layout and issues the primitives. A chunk without channels draws nothing.
DynamicGLES2VBO::DynamicGLES2VBO() : DynamicGLESVBOBase(32) {}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels, int triangleCount)
{
    if (m_LastChunkChannels == 0)
        return;
    GLESEntryPoints& gl = GetGLES();
    GfxDeviceGLES20& device = GetGfxDeviceGLES20();
    // Client memory: no buffers, and vertex array object 0 (Mesa refuses client pointers otherwise).
    BindVertexArrayGLES20(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    device.SetVertexColorsEnabled((m_LastChunkChannels & kChannelMaskColor) != 0);
    device.PrepareDraw();
    VertexStreamLayout layout;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        layout.m_Pointers[channel] = static_cast<const uint8_t*>(m_Chunk.m_Channels[channel]);
        // The channels are interleaved, so they share one stride and differ only in start address.
        layout.m_Strides[channel] = m_LastChunkStride;
    }
    layout.m_AvailableChannels = m_LastChunkChannels;
    SetupVertexAttribsGLES20(channels, layout);
    DrawPrimitives(device.GetFrameStats(), triangleCount);
}
