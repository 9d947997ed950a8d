// RenderLayer: registration with the camera of the same game object. Main thread.
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"

namespace
{
// Returns null when the component has no game object or that object has no camera; both callers
// then do nothing.
Camera* FindCamera(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Camera*>(gameObject->FindComponentDerivedFrom(kClassIDCamera)) : nullptr;
}
} // namespace

RenderLayer::RenderLayer(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

void RenderLayer::AddToManager()
{
    if (Camera* camera = FindCamera(*this))
        camera->AddRenderLayer(*this);
}

// The camera is looked up again, not remembered, so the component must still be on its game object
// here.
void RenderLayer::RemoveFromManager()
{
    if (Camera* camera = FindCamera(*this))
        camera->RemoveRenderLayer(*this);
}
