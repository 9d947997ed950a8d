// DynamicGLESVBO: chunks bound as client arrays.
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VertexArraysGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <GLES/gl.h>

DynamicGLESVBO::DynamicGLESVBO() : DynamicGLESVBOBase(0) {}

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels, int triangleCount)
{
    // No chunk channels means there is nothing to draw.
    if (m_LastChunkChannels == 0)
        return;
    GfxDeviceGLES& device = GetGfxDeviceGLES();
    // The chunk lies in client memory: with a GL buffer bound, its pointers would be read as
    // offsets into that buffer.
    GetGLES().BindBuffer(GL_ARRAY_BUFFER, 0);
    // Channels the pass reads but the chunk lacks stay off.
    const int missing = static_cast<int>(channels.GetSourceMap() & ~m_LastChunkChannels);
    BindClientArraysGLES(channels, m_Chunk, missing);
    // Texture matrices are loaded last, just before the draw that uses them.
    device.PrepareDraw();
    DrawPrimitives(device.GetFrameStats(), triangleCount);
}
