// RenderManager: camera lists, passes and registries. Main thread.
#include "Runtime/Camera/RenderManager.h"

#include "External/shaderlang/Library/Pass.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ScreenManager.h"

#include <algorithm>

// Keeps the enabled cameras in two depth-ordered lists, on-screen and off-screen, and culls and
// renders each list in turn. While a list is being walked, added and removed cameras are only
// noted by instance ID and are applied once the walk is over. The manager also holds the current
// camera, viewport and window rectangle, which lower layers read through functions installed by
// the constructor. Renderables and render-object behaviours are registered here for the render
// loops and for InvokeOnRenderObject.
ORVIK_IMPLEMENT_CLASS(RenderManager);

namespace
{
// Shared by the whole process and null until set; until then InvokeOnRenderObject does nothing.
RenderManager::RenderObjectInvoker s_RenderObjectInvoker = nullptr;

void EraseID(std::vector<int>& ids, int id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void EraseID(RenderManager::CameraContainer& cameras, int id)
{
    // Compares stored IDs without resolving the camera, so an entry whose camera is already
    // destroyed can still be removed.
    cameras.remove_if([id](const PPtr<Camera>& camera) { return camera.GetInstanceID() == id; });
}

// The render manager's current viewport made ready for the device (the back buffer's viewport).
void BackBufferViewport(int rect[4])
{
    RenderManager* manager = GetRenderManagerPtr();
    if (!manager)
    {
        // The same 128 by 128 area that the constructor starts with.
        rect[0] = rect[1] = 0;
        rect[2] = rect[3] = 128;
        return;
    }
    const int* viewport = manager->GetCurrentViewport();
    RectInt r = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // Flips a local copy, so the manager's own viewport keeps its orientation.
    FlipRectForDevice(r);
    rect[0] = r.x;
    rect[1] = r.y;
    rect[2] = r.width;
    rect[3] = r.height;
}

void WindowOrigin(float& x, float& y)
{
    // Without a manager x and y keep the values the caller gave them.
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        x = manager->GetWindowRect().x;
        y = manager->GetWindowRect().y;
    }
}

void WindowSizeChanged(int width, int height)
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

bool CurrentCameraPixelSize(float& width, float& height)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    // Returns false with both outputs untouched, so the caller must check the result before using
    // them.
    if (!camera)
        return false;
    const Rectf rect = camera->GetPixelRect();
    width = rect.width;
    height = rect.height;
    return true;
}

bool CurrentGrabPassView(ShaderLang::GrabPassView& view)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (!camera)
        return false;
    const Rectf pixels = camera->GetPixelRect();
    view.m_PixelWidth = pixels.width;
    view.m_PixelHeight = pixels.height;
    const Rectf viewport = camera->GetScreenViewportRect();
    view.m_Viewport[0] = viewport.x;
    view.m_Viewport[1] = viewport.y;
    view.m_Viewport[2] = viewport.width;
    view.m_Viewport[3] = viewport.height;
    view.m_Projection = camera->GetProjectionMatrix();
    return true;
}
} // namespace

// The installed sources are free functions that look the manager up on each call, so none of them
// holds a pointer to this object.
RenderManager::RenderManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_CurrentCamera(nullptr), m_InsideRenderPass(false),
      m_WindowRect(0.0f, 0.0f, 128.0f, 128.0f), m_CameraWindowRect(0.0f, 0.0f, 128.0f, 128.0f),
      m_CurrentViewport{0, 0, 128, 128}
{
    // The texture layer below reaches the current camera, viewport and window through these.
    RenderTexture::SetBackBufferViewportSource(&BackBufferViewport);
    Texture2D::SetWindowOriginSource(&WindowOrigin);
    RenderBufferManager::SetCameraPixelSizeSource(&CurrentCameraPixelSize);
    ShaderLang::SetGrabPassViewSource(&CurrentGrabPassView);
    SetWindowSizeListener(&WindowSizeChanged);
}

RenderManager::~RenderManager() {}

void RenderManager::AddCamera(Camera* camera)
{
    const int id = camera ? camera->GetInstanceID() : 0;
    if (m_InsideRenderPass)
    {
        // The latest request wins: adding cancels a waiting removal, as removing cancels a waiting
        // add, so an ID never waits in both lists.
        EraseID(m_PendingRemove, id);
        m_PendingAdd.push_back(id);
        return;
    }
    // Taking the camera out everywhere first means it is never listed twice, and adding it again
    // moves it to the right place after its depth or target texture changed.
    EraseID(m_PendingAdd, id);
    EraseID(m_PendingRemove, id);
    EraseID(m_Cameras, id);
    EraseID(m_OffScreenCameras, id);
    if (!camera)
        return;

    CameraContainer& list = camera->GetTargetTexture() ? m_OffScreenCameras : m_Cameras;
    const float depth = camera->GetDepth();
    for (CameraContainer::iterator it = list.begin(); it != list.end(); ++it)
    {
        Camera* other = *it;
        // Inserts before the first greater depth, so equal depths keep the order they were added
        // in. Adding 1 to 0, 1, 2 puts it between the old 1 and the 2.
        if (other && other->GetDepth() > depth)
        {
            list.insert(it, PPtr<Camera>(camera));
            return;
        }
    }
    list.push_back(PPtr<Camera>(camera));
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int id = camera ? camera->GetInstanceID() : 0;
    EraseID(m_PendingAdd, id);
    EraseID(m_PendingRemove, id);
    // During a pass the list is being iterated, and erasing the entry in use would invalidate the
    // iterator.
    if (m_InsideRenderPass)
        m_PendingRemove.push_back(id);
    else
    {
        EraseID(m_Cameras, id);
        EraseID(m_OffScreenCameras, id);
    }
    // The front of the on-screen list takes over as current camera, or null if that list is empty.
    if (camera && camera == m_CurrentCamera)
        m_CurrentCamera = m_Cameras.empty() ? nullptr : static_cast<Camera*>(m_Cameras.front());
}

void RenderManager::RenderCameraList(CameraContainer& cameras, bool offscreen)
{
    m_InsideRenderPass = true;
    int savedViewport[4];
    std::copy(m_CurrentViewport, m_CurrentViewport + 4, savedViewport);

    for (const PPtr<Camera>& entry : cameras)
    {
        Camera* camera = entry;
        // Set before culling so that code run by the camera, including the viewport and pixel-size
        // sources above, finds it as the current one.
        m_CurrentCamera = camera;
        if (!camera || !camera->GetEnabled())
            continue;
        camera->Cull();
        // A script may disable the camera in "OnPreCull".
        if (camera->GetEnabled())
            camera->Render(kRenderFlagSetRenderTarget, nullptr, std::string());
    }

    // Off-screen rendering must not leave its viewport behind for the on-screen pass that may
    // follow.
    if (offscreen)
        std::copy(savedViewport, savedViewport + 4, m_CurrentViewport);
    // Cleared before the waiting changes are applied; otherwise RemoveCamera and AddCamera would
    // only queue them again.
    m_InsideRenderPass = false;

    std::vector<int> removals;
    // Swapped into a local because RemoveCamera and AddCamera edit the pending lists, which must
    // not change under the loop.
    removals.swap(m_PendingRemove);
    for (int id : removals)
    {
        if (Camera* camera = PPtr<Camera>::FromInstanceID(id))
            RemoveCamera(camera);
        else
        {
            // The camera no longer exists, so its entries are erased by ID alone.
            EraseID(m_Cameras, id);
            EraseID(m_OffScreenCameras, id);
        }
    }
    std::vector<int> additions;
    additions.swap(m_PendingAdd);
    // An ID that no longer resolves arrives as null, and AddCamera inserts nothing for it.
    for (int id : additions)
        AddCamera(PPtr<Camera>::FromInstanceID(id));
}

void RenderManager::RenderOffscreenCameras()
{
    RenderCameraList(m_OffScreenCameras, true);
}

void RenderManager::RenderCameras()
{
    RenderCameraList(m_Cameras, false);
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    SetWindowRect(rect, rect);
}

void RenderManager::SetWindowRect(const Rectf& rect, const Rectf& cameraWindowRect)
{
    m_WindowRect = rect;
    m_CameraWindowRect = cameraWindowRect;
    // Only on-screen cameras are told of the change; off-screen ones draw into their own target
    // textures.
    for (const PPtr<Camera>& entry : m_Cameras)
        if (Camera* camera = entry)
            camera->WindowSizeChanged();
}

void RenderManager::SetCurrentViewport(const int viewport[4])
{
    std::copy(viewport, viewport + 4, m_CurrentViewport);
}

void RenderManager::AddRenderable(Renderable* renderable, int queue)
{
    // A multimap inserts after the equal keys already there.
    m_Renderables.insert(std::make_pair(queue, renderable));
}

void RenderManager::RemoveRenderable(Renderable* renderable)
{
    // A Renderable may be registered under several queues, so the whole map is walked and each of
    // its entries erased. Iterators to other entries stay valid, which RenderableStepper relies on
    // when a Renderable removes itself while drawing.
    for (Renderables::iterator it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void RenderManager::AddRenderObjectBehaviour(MonoBehaviour* behaviour)
{
    // Keeps each behaviour once, so it is called at most once per invocation.
    if (std::find(m_RenderObjectBehaviours.begin(), m_RenderObjectBehaviours.end(), behaviour) ==
        m_RenderObjectBehaviours.end())
        m_RenderObjectBehaviours.push_back(behaviour);
}

void RenderManager::RemoveRenderObjectBehaviour(MonoBehaviour* behaviour)
{
    m_RenderObjectBehaviours.erase(
        std::remove(m_RenderObjectBehaviours.begin(), m_RenderObjectBehaviours.end(), behaviour),
        m_RenderObjectBehaviours.end());
}

void RenderManager::InvokeOnRenderObject()
{
    if (!s_RenderObjectInvoker)
        return;
    // A receiver may leave the list: walk a copy.
    const std::vector<MonoBehaviour*> behaviours = m_RenderObjectBehaviours;
    // Checks the live list before each call, so a behaviour removed by an earlier receiver is not
    // called. One added meanwhile waits for the next invocation.
    for (MonoBehaviour* behaviour : behaviours)
        if (std::find(m_RenderObjectBehaviours.begin(), m_RenderObjectBehaviours.end(), behaviour) !=
            m_RenderObjectBehaviours.end())
            s_RenderObjectInvoker(*behaviour);
}

void RenderManager::SetRenderObjectInvoker(RenderObjectInvoker invoker)
{
    s_RenderObjectInvoker = invoker;
}

RenderManager& GetRenderManager()
{
    // Dereferences without a check, so the manager must exist; code that may run without one uses
    // GetRenderManagerPtr and tests for null.
    return *static_cast<RenderManager*>(GetManagerPtrFromContext(ManagerContext::kRenderManager));
}

RenderManager* GetRenderManagerPtr()
{
    return static_cast<RenderManager*>(GetManagerPtrFromContext(ManagerContext::kRenderManager));
}
