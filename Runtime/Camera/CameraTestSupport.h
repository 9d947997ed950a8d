// Test support for cameras and culling: a renderer that is only a box on a layer (it counts its
// visibility events and may name a game object for "OnWillRenderObject"), and a fixture scope that
// fills the render manager, scene and time manager slots and makes camera game objects.
// Test and benchmark binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/QualitySettings.h"

#include <functional>
#include <vector>

class TestBoxRenderer : public BaseRenderer
{
public:
    TestBoxRenderer(const AABB& box, int layer) : BaseRenderer(1), m_Box(box), m_Layer(layer) {}

    void Render(int, const ChannelAssigns&) override {}
    void GetWorldPositionAndRotation(Vector3f& position, Quaternionf&) override { position = m_Box.m_Center; }
    void GetLocalToWorldAndInverse(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal) override
    {
        localToWorld.SetTranslate(m_Box.m_Center);
        worldToLocal.SetTranslate(-m_Box.m_Center);
    }
    void GetLocalToWorldMatrix(Matrix4x4f& matrix) override { matrix.SetTranslate(m_Box.m_Center); }
    void GetWorldAABB(AABB& bounds) override { bounds = m_Box; }
    void GetLocalAABB(AABB& bounds) override { bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), m_Box.m_Extent); }
    void UpdateRenderNode(SceneSlot& slot, int staleFlags) override
    {
        ++m_Refreshes;
        if (staleFlags & kSlotMatrixStale)
            slot.m_Matrix.SetTranslate(m_Box.m_Center);
        if (staleFlags & kSlotBoundsStale)
            GetLocalAABB(slot.m_Bounds);
    }
    void BecameVisible() override { ++m_Visible; }
    void BecameInvisible() override { ++m_Invisible; }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    GameObject* GetOwnerGameObject() const override { return m_Owner; }

    AABB m_Box;
    int m_Layer;
    GameObject* m_Owner = nullptr;
    int m_Visible = 0;
    int m_Invisible = 0;
    int m_Refreshes = 0;
};

// Fills the slots of the render manager, scene, time and quality settings with fresh managers
// and a 320 x 480 window; destroys them and what it made afterwards.
class CameraTestScope
{
public:
    CameraTestScope()
    {
        RegisterEngineClassesForTests();
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
        m_RenderManager = Make<RenderManager>(ManagerContext::kRenderManager);
        m_Scene = Make<Scene>(ManagerContext::kScene);
        m_Time = Make<TimeManager>(ManagerContext::kTimeManager);
        m_Quality = Make<QualitySettings>(ManagerContext::kQualitySettings);
        m_RenderManager->SetWindowRect(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    }
    ~CameraTestScope()
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyEngineObject(m_Objects[i]);
        for (int slot : m_Slots)
        {
            GameManager* manager = GetManagerContext().GetManager(slot);
            GetManagerContext().SetManager(slot, nullptr);
            DestroyEngineObject(manager);
        }
        DestroyBehaviourManagers();
    }

    // An active game object with a transform at position and, when asked, a camera.
    GameObject* MakeGameObject(const char* name, const Vector3f& position)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        gameObject->SetName(name);
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
        gameObject->AttachComponent(*transform);
        transform->SetPosition(position);
        m_Objects.push_back(gameObject);
        m_Objects.push_back(transform);
        return gameObject;
    }
    // A camera at position looking down +z, enabled on an active game object.
    Camera* MakeCamera(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f), bool active = true)
    {
        GameObject* gameObject = MakeGameObject(name, position);
        Camera* camera = static_cast<Camera*>(CreateObjectFromClassId(kClassIDCamera, 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(camera);
        gameObject->AttachComponent(*camera);
        if (active)
            gameObject->Activate();
        return camera;
    }
    // Fresh render settings in their slot, destroyed with the scope.
    RenderSettings* MakeRenderSettings()
    {
        RenderSettings* settings = Make<RenderSettings>(ManagerContext::kRenderSettings);
        settings->Reset();
        return settings;
    }
    // A component of classID attached to gameObject, destroyed with the scope.
    template <class T> T* AddComponent(GameObject& gameObject, int classID)
    {
        T* component = static_cast<T*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(component);
        gameObject.AttachComponent(*component);
        return component;
    }
    // Destroys a component made here, a camera or a render layer (its game object stays).
    void DestroyComponent(Component* component)
    {
        component->Deactivate(DeactivateMode::kComponentDestroyed);
        if (GameObject* gameObject = component->GetGameObjectPtr())
            gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(component));
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (m_Objects[i] == component)
                m_Objects.erase(m_Objects.begin() + static_cast<std::ptrdiff_t>(i));
        DestroyEngineObject(component);
    }

    // Starts the next frame as the player loop does: releases stale records, advances the stamp.
    void NextFrame()
    {
        m_Scene->ReleaseStaleCullNodes(static_cast<uint16_t>(m_Time->GetFrameIndex()));
        m_Time->IncrementFrameIndex();
    }

    RenderManager* m_RenderManager;
    Scene* m_Scene;
    TimeManager* m_Time;
    QualitySettings* m_Quality;
    std::vector<Object*> m_Objects;

private:
    template <class T> T* Make(int slot)
    {
        T* manager = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(slot, manager);
        m_Slots.push_back(slot);
        return manager;
    }
    std::vector<int> m_Slots;
};
