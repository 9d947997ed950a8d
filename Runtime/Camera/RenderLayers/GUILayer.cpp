// GUILayer: drawing order and hit tests over the GUI element registry.
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform.h"

#include <algorithm>
#include <limits>
#include <vector>

ORVIK_IMPLEMENT_CLASS(GUILayer);

namespace
{
float LocalZ(const GUIElement& element)
{
    // The z is local, so a parent's depth does not count. The game object is dereferenced without
    // a check, so the element must be attached to one.
    return GetTransformOf(*element.GetGameObjectPtr())->GetLocalPosition().z;
}

// The drawing order of one render, (local z, instance ID); keeps its capacity between frames.
std::vector<std::pair<float, int>>& DrawList()
{
    static std::vector<std::pair<float, int>> s_List;
    return s_List;
}

GUIElement* ResolveElement(int instanceID)
{
    // Gives null when the object is gone or is not a GUIElement, so IDs may outlive their elements
    // and each caller tests the result.
    return ObjectDynamicCast<GUIElement>(LookupObjectByInstanceIdNoLock(instanceID));
}
} // namespace

GUILayer::GUILayer(BaseAllocator* allocator, ObjectCreationMode mode) : RenderLayer(allocator, mode) {}

Camera* GUILayer::GetCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentDerivedFrom(kClassIDCamera)) : nullptr;
}

void GUILayer::Render()
{
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return;
    const uint32_t mask = camera->GetCullingMask();
    // The queue is applied before the IDs are read, so an element enabled since the last render is
    // drawn in this one. A layer without a camera has already returned and leaves the queue as it
    // is.
    GUIElement::ApplyPendingChanges();
    std::vector<std::pair<float, int>>& list = DrawList();
    list.clear();
    for (int id : GUIElement::GetRegisteredIDs())
        if (GUIElement* element = ResolveElement(id))
            list.push_back(std::make_pair(LocalZ(*element), id));
    // Only z is compared and std::sort is not stable, so elements with equal z have no guaranteed
    // order among themselves.
    std::sort(list.begin(), list.end(),
              [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });
    // Resolved again at each step: drawing one element may destroy another.
    for (const std::pair<float, int>& entry : list)
    {
        GUIElement* element = ResolveElement(entry.second);
        // A layer number selects one mask bit, so layer 5 tests 0x20. The & 31 keeps the shift
        // within the 32-bit mask.
        if (element != nullptr && (mask & (1u << (element->GetGameObjectPtr()->GetLayer() & 31))))
            element->RenderGUIElement();
    }
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return nullptr;
    const Vector3f viewport =
        camera->ScreenToViewportPoint(Vector3f(screenPosition.x, screenPosition.y, camera->GetNear()));
    if (!GUIRectContains(Rectf(0, 0, 1, 1), Vector2f(viewport.x, viewport.y)))
        return nullptr;
    const Rectf& window = GetRenderManager().GetWindowRect();
    // The camera's viewport is stretched over the whole window before elements are tested. With a
    // camera on the left half of an 800-pixel window, screen x 100 is viewport 0.25 and becomes
    // 200.
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const uint32_t mask = camera->GetCullingMask() & ~(1u << 2);
    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (int id : GUIElement::GetRegisteredIDs())
    {
        GUIElement* element = ResolveElement(id);
        if (element == nullptr || (mask & (1u << (element->GetGameObjectPtr()->GetLayer() & 31))) == 0)
            continue;
        if (element->HitTest(point, camera))
        {
            const float z = LocalZ(*element);
            // The strict comparison keeps the element met first among equals, and the registry is
            // walked in instance ID order, so the smaller ID wins.
            if (z > bestZ)
            {
                best = element;
                bestZ = z;
            }
        }
    }
    return best;
}
