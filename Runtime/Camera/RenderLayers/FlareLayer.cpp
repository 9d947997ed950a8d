// FlareLayer. Main thread.
#include "Runtime/Camera/RenderLayers/FlareLayer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"

// Registers the camera on the layer's own GameObject with the flare manager on enabling and
// removes it on disabling, each time before the base class does its part.
ORVIK_IMPLEMENT_CLASS(FlareLayer);

namespace
{
// Null without a GameObject or a camera on it; both callers then skip only the flare manager.
Camera* FindOwnCamera(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Camera*>(gameObject->FindComponentDerivedFrom(kClassIDCamera)) : nullptr;
}
} // namespace

void FlareLayer::AddToManager()
{
    // A layer without a camera registers nothing.
    if (Camera* camera = FindOwnCamera(*this))
        GetFlareManager().AddCamera(camera);
    RenderLayer::AddToManager();
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = FindOwnCamera(*this))
        GetFlareManager().RemoveCamera(camera);
    RenderLayer::RemoveFromManager();
}

void FlareLayer::RenderAfterScene()
{
    GetFlareManager().RenderFlares();
}
