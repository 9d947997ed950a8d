// GUIElement: the base of the components that draw in screen space over a camera's image
// (GUIText, GUITexture). Their transform's x and y are viewport fractions and its local z the
// drawing order. The enabled elements on active game objects form one registry shared by every
// GUI layer; changes to it queue up and apply only when a GUI layer renders, so hit tests in
// between see the set as it was drawn.
//
// Threads: main thread only (the registry has no lock).
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <vector>

class Camera;

class GUIElement : public Behaviour
{
    ORVIK_DECLARE_OBJECT(GUIElement, Behaviour)

public:
    GUIElement(BaseAllocator* allocator, ObjectCreationMode mode);

    // Draws the element for the render manager's current camera.
    virtual void RenderGUIElement() = 0;
    // The element's rectangle in pixels (y up) for the camera; null stands for the whole window.
    virtual Rectf GetScreenRect(const Camera* camera) = 0;
    bool HitTest(const Vector2f& position, const Camera* camera);

    // The registry: queued changes applied in order; the registered elements by instance ID.
    static void ApplyPendingChanges();
    static const std::vector<int>& GetRegisteredIDs();

protected:
    ~GUIElement() override {}
    void AddToManager() override;
    void RemoveFromManager() override;
};

// x <= px < x + width and y <= py < y + height: left and bottom edges inside, right and top not.
inline bool GUIRectContains(const Rectf& rect, const Vector2f& point)
{
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}
