// RenderLayer: a behaviour on a camera's game object that draws for that camera before or after
// the scene (the GUI, flare and halo layers derive from it). CameraRenderable is the camera-side
// interface: the camera calls RenderBeforeScene of its layers from the last to the first and
// RenderAfterScene from the first to the last.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"

class CameraRenderable
{
public:
    // After the camera set up its target, viewport and matrices; before it clears and draws.
    virtual void RenderBeforeScene() = 0;
    // After the scene and the camera's "OnPostRender".
    virtual void RenderAfterScene() = 0;

protected:
    ~CameraRenderable() = default;
};

class RenderLayer : public Behaviour, public CameraRenderable
{
    ORVIK_DECLARE_OBJECT(RenderLayer, Behaviour)

public:
    RenderLayer(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~RenderLayer() override {}
    // Joins and leaves the render layers of the camera on the same game object (none: nowhere).
    void AddToManager() override;
    void RemoveFromManager() override;
};
