// FlareLayer: makes its camera draw lens flares. While enabled it gives the camera fade values in
// the flare manager and joins the camera's render layers; after the scene it draws the flares.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/RenderLayers/RenderLayer.h"

class FlareLayer : public RenderLayer
{
    ORVIK_DECLARE_OBJECT(FlareLayer, RenderLayer)

public:
    FlareLayer(BaseAllocator* allocator, ObjectCreationMode mode) : RenderLayer(allocator, mode) {}

    void RenderBeforeScene() override {}
    void RenderAfterScene() override;

protected:
    ~FlareLayer() override {}
    void AddToManager() override;
    void RemoveFromManager() override;
};
