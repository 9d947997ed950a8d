// DynamicGLES2VBO: the ES 2.0 device's buffer for per-frame geometry. Chunks live in the shared
// client memory (vertex blocks off multiples of 64 bytes get 32 more) and are drawn straight from
// it through generic vertex attributes.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DynamicGLESVBOBase.h"

class DynamicGLES2VBO : public DynamicGLESVBOBase
{
public:
    DynamicGLES2VBO();

    void DrawChunk(const ChannelAssigns& channels, int triangleCount) override;
};
