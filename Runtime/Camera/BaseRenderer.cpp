// BaseRenderer: shared renderer data and leaving the scene. Main thread.
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Camera/Scene.h"
#include "Runtime/Utilities/LogAssert.h"

// Holds the state every drawable shares and its way out of the scene: LeaveScene reports whether
// the renderer was seen, which RemoveFromScene turns into BecameInvisible and the destructor's
// silent route ignores.
BaseRenderer::BaseRenderer(int rendererType)
    : m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f}, m_RendererType(static_cast<uint8_t>(rendererType)),
      m_LightmapIndex(255), m_CastShadows(1), m_ReceiveShadows(1)
{
    m_SceneNode.m_Renderer = this;
}

BaseRenderer::~BaseRenderer()
{
    // A renderer destroyed without leaving the scene would leave a dangling node in its lists.
    LeaveSceneSilently();
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index < -1 || index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = 255;
        return;
    }
    // The mask turns -1 into 255, the stored value for no lightmap; 3 stays 3.
    m_LightmapIndex = static_cast<uint8_t>(index & 0xFF);
}

void BaseRenderer::SetLightmapTilingOffset(const float tilingOffset[4])
{
    for (int i = 0; i < 4; ++i)
        m_LightmapTilingOffset[i] = tilingOffset[i];
}

void BaseRenderer::RemoveFromScene()
{
    if (LeaveScene())
        BecameInvisible();
}

void BaseRenderer::LeaveSceneSilently()
{
    LeaveScene();
}

bool BaseRenderer::LeaveScene()
{
    if (!m_SceneNode.m_ListNode.IsInList())
        return false;
    // Read before leaving, because the culling slot that marks the renderer as seen is given up
    // below.
    const bool wasVisible = m_SceneNode.m_Slot != nullptr;
    if (Scene* scene = GetScenePtr())
        scene->RemoveRenderer(m_SceneNode);
    else
    {
        if (m_SceneNode.m_Slot)
        {
            // The flag keeps this release from raising an event; RemoveFromScene sends
            // BecameInvisible itself.
            m_SceneNode.m_Slot->m_Flags |= kSlotReleaseWithoutEvent;
            ReleaseCullNode(m_SceneNode);
        }
        m_SceneNode.m_ListNode.RemoveFromList();
    }
    return wasVisible;
}
