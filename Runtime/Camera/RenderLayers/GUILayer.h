// GUILayer: draws the registered GUI elements for the camera on its game object and answers hit
// tests. It is never in the camera's render-layer list: the camera finds it by component lookup
// and draws it last, after the scene, its render layers and image filters.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Math/Vector2.h"

class Camera;
class GUIElement;

class GUILayer : public RenderLayer
{
    ORVIK_DECLARE_OBJECT(GUILayer, RenderLayer)

public:
    GUILayer(BaseAllocator* allocator, ObjectCreationMode mode);

    // Applies the queued element changes, then draws the elements whose layer the camera sees,
    // by local z, smallest first.
    void Render();
    // The topmost element under a screen point (largest local z; the smaller instance ID among
    // equals); null outside the camera's rectangle. Elements on layer 2 are never hit.
    GUIElement* HitTest(const Vector2f& screenPosition);

    void RenderBeforeScene() override {}
    void RenderAfterScene() override { Render(); }

protected:
    ~GUILayer() override {}
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    Camera* GetCamera() const;
};
