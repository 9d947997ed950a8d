// DynamicGLESVBO: the ES 1.1 device's buffer for per-frame geometry. Chunks live in the shared
// client memory and are drawn straight from it through the fixed-function client arrays.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DynamicGLESVBOBase.h"

class DynamicGLESVBO : public DynamicGLESVBOBase
{
public:
    DynamicGLESVBO();

    void DrawChunk(const ChannelAssigns& channels, int triangleCount) override;
};
