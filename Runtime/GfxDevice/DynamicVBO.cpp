// DynamicVBO: the shared chunk state.
#include "Runtime/GfxDevice/DynamicVBO.h"

DynamicVBO::DynamicVBO()
    : m_LastChunkChannels(0), m_LastChunkStride(0), m_LastChunkVertices(0), m_LastChunkIndices(0), m_LastPrimitive(0),
      m_LendsChunk(false)
{
}
