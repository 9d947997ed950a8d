// Test support for behaviours: a test-only behaviour class, registered under a class ID the class
// list leaves unused, that enters one chosen manager and runs a test hook on every call, and a
// fixture base that owns fresh behaviour managers and the objects a test makes.
// Test and benchmark binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"

#include <functional>
#include <vector>

class TestBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = 190;
    static void Register() { RegisterTestClass<TestBehaviour>("TestBehaviour"); }

    TestBehaviour(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode), m_Node(this) {}
    int GetInstanceClassID() const override { return kClassID; }

    enum Call
    {
        kUpdate,
        kFixedUpdate,
        kLateUpdate,
    };
    void Update() override { OnCall(kUpdate); }
    void FixedUpdate() override { OnCall(kFixedUpdate); }
    void LateUpdate() override { OnCall(kLateUpdate); }

    // The manager and group to enter (default: the per-frame manager, group 0).
    BaseBehaviourManager* m_Manager = nullptr;
    int m_Group = 0;
    // Runs on every update call the behaviour receives.
    std::function<void(TestBehaviour&, Call)> m_OnCall;
    int m_AddCalls = 0;
    int m_RemoveCalls = 0;
    BehaviourListNode m_Node;

protected:
    void AddToManager() override
    {
        ++m_AddCalls;
        (m_Manager ? *m_Manager : GetBehaviourManager()).AddBehaviour(m_Node, m_Group);
    }
    void RemoveFromManager() override
    {
        ++m_RemoveCalls;
        BaseBehaviourManager::RemoveBehaviour(m_Node);
    }
    ~TestBehaviour() override {}

private:
    void OnCall(Call call)
    {
        // A copy: the hook may destroy this behaviour, and with it m_OnCall.
        if (std::function<void(TestBehaviour&, Call)> hook = m_OnCall)
            hook(*this, call);
    }
};

// Fresh managers per test; game objects and behaviours made through it are destroyed afterwards
// (components first, as destruction of a hierarchy would).
class BehaviourTestScope
{
public:
    BehaviourTestScope()
    {
        TestBehaviour::Register();
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
    }
    ~BehaviourTestScope()
    {
        for (Object* component : m_Components)
            DestroyEngineObject(component);
        for (GameObject* gameObject : m_GameObjects)
            DestroyEngineObject(gameObject);
        DestroyBehaviourManagers();
    }

    GameObject* MakeGameObject(const char* name, bool active)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        gameObject->SetName(name);
        if (active)
            gameObject->Activate();
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }

    // A behaviour set to enter `manager` under `group`, attached to `gameObject`.
    template <class T = TestBehaviour>
    T* MakeBehaviour(GameObject& gameObject, BaseBehaviourManager* manager = nullptr, int group = 0)
    {
        T* behaviour = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
        behaviour->m_Manager = manager;
        behaviour->m_Group = group;
        m_Components.push_back(behaviour);
        gameObject.AttachComponent(*behaviour);
        return behaviour;
    }

    // Destruction of one component as the engine does it: deactivated, detached, deleted.
    void DestroyComponent(Component& component)
    {
        component.Deactivate(DeactivateMode::kComponentDestroyed);
        DetachAndDelete(component);
    }
    // The same without the deactivation step: the component leaves its lists only by dying.
    void DetachAndDelete(Component& component)
    {
        if (GameObject* gameObject = component.GetGameObjectPtr())
            gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(&component));
        for (size_t i = 0; i < m_Components.size(); ++i)
        {
            if (m_Components[i] == &component)
                m_Components.erase(m_Components.begin() + i);
        }
        DestroyEngineObject(&component);
    }

    std::vector<Object*> m_Components;
    std::vector<GameObject*> m_GameObjects;
};
