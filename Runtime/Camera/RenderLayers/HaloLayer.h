// HaloLayer: the camera-side component of the halo system. Halos are drawn by the level's halo
// manager at their render queue, so both layer operations do nothing.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/RenderLayers/RenderLayer.h"

class HaloLayer : public RenderLayer
{
    ORVIK_DECLARE_OBJECT(HaloLayer, RenderLayer)

public:
    HaloLayer(BaseAllocator* allocator, ObjectCreationMode mode) : RenderLayer(allocator, mode) {}

    void RenderBeforeScene() override {}
    void RenderAfterScene() override {}

protected:
    ~HaloLayer() override {}
};
