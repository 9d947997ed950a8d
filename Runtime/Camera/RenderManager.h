// RenderManager: the global manager that renders every camera once per frame (slot 6). It keeps
// the two camera lists in ascending depth (cameras drawing to the screen, cameras drawing into a
// render texture), the current camera, the window rectangle and the current viewport, the objects
// that render themselves at a render-queue position and the behaviours that receive
// "OnRenderObject". Cameras that are added or removed while a list is walked wait until the pass
// ends; removals are applied before additions.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"

#include <list>
#include <map>
#include <vector>

class Camera;
class MonoBehaviour;

// An object that draws itself at its render-queue position.
class Renderable
{
public:
    virtual void RenderRenderable() = 0;

protected:
    ~Renderable() = default;
};

class RenderManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(RenderManager, GlobalGameManager)

public:
    typedef std::list<PPtr<Camera>> CameraContainer;
    typedef std::multimap<int, Renderable*> Renderables;

    RenderManager(BaseAllocator* allocator, ObjectCreationMode mode);

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }

    // Tells every on-screen camera that the window size changed.
    void SetWindowRect(const Rectf& rect);
    void SetWindowRect(const Rectf& rect, const Rectf& cameraWindowRect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const Rectf& GetCameraWindowRect() const { return m_CameraWindowRect; }
    Rectf GetWindowSizeRect() const { return Rectf(0.0f, 0.0f, m_WindowRect.width, m_WindowRect.height); }
    const int* GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const int viewport[4]);

    // After all entries of the same queue.
    void AddRenderable(Renderable* renderable, int queue);
    void RemoveRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    void AddRenderObjectBehaviour(MonoBehaviour* behaviour);
    void RemoveRenderObjectBehaviour(MonoBehaviour* behaviour);
    // "OnRenderObject" on every listed behaviour, in list order.
    void InvokeOnRenderObject();
    typedef void (*RenderObjectInvoker)(MonoBehaviour& behaviour);
    // The scripting host installs the call (it sits above this layer).
    static void SetRenderObjectInvoker(RenderObjectInvoker invoker);

protected:
    ~RenderManager() override;

private:
    void RenderCameraList(CameraContainer& cameras, bool offscreen);

    Camera* m_CurrentCamera;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    std::vector<int> m_PendingAdd;
    std::vector<int> m_PendingRemove;
    bool m_InsideRenderPass;
    Rectf m_WindowRect;
    Rectf m_CameraWindowRect;
    int m_CurrentViewport[4];
    Renderables m_Renderables;
    std::vector<MonoBehaviour*> m_RenderObjectBehaviours;
};

RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr(); // null when the slot is empty
