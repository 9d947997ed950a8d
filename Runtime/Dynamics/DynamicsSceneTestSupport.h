// Test and benchmark support for the physics components: a started kit, a fresh physics manager
// and time manager, the components' message handlers in a handler table of the environment's own,
// and game objects made through GameObjectUtility (destroyed when it stops). Test and benchmark
// binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <string>
#include <vector>

// Builds a small physics world around a test and takes it down again. StartDynamics must run
// first: it saves the global message handler, recreates the behaviour managers and fills the time
// and physics manager slots. Make and Keep then record instance IDs, and Step advances the
// simulation. StopDynamics destroys what was recorded, empties the slots and puts the saved
// handler back, so that the next test starts from the same state.
class DynamicsEnvironment
{
protected:
    void StartDynamics()
    {
        RegisterEngineClassesForTests();
        // Saved before the InitializeClass calls below, so that StopDynamics can restore the table
        // as it was before this environment touched it.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Rigidbody::InitializeClass();
        Collider::InitializeClass();
        MeshCollider::InitializeClass();
        GameObject::InitializeMessageHandlers();
        // Clears out managers that may remain from earlier use before new ones are made; the
        // physics class is restarted in the same way below.
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
        // The time manager comes first, and since StopDynamics walks backwards it also outlives
        // the physics manager.
        Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
        GetTimeManager().ResetTime();
        Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
        m_Manager = &GetPhysicsManager();
    }
    void StopDynamics()
    {
        for (int instanceID : m_GameObjectIDs)
        {
            // Looking up by ID copes with objects the test has already destroyed, and with
            // children that went along with their parent: the lookup finds nothing and the entry
            // is skipped.
            GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID));
            if (gameObject && !gameObject->IsBeingDestroyed())
                DestroyGameObjectHierarchy(*gameObject);
        }
        for (int instanceID : m_ObjectIDs)
        {
            if (Object* object = LookupObjectByInstanceIdNoLock(instanceID))
                DestroyEngineObject(object);
        }
        // Runs from last to first: with two managers i is 1, then 0. The slot is emptied before
        // its manager is destroyed, so the context never points to a dead one.
        for (size_t i = m_Managers.size(); i-- > 0;)
        {
            GetManagerContext().SetManager(m_Slots[i], nullptr);
            DestroyEngineObject(m_Managers[i]);
        }
        PhysicsManager::CleanupClass();
        DestroyBehaviourManagers();
        GetMessageHandler() = m_SavedHandler;
        m_GameObjectIDs.clear();
        m_ObjectIDs.clear();
        m_Managers.clear();
        m_Slots.clear();
    }
    // Creates a manager and installs it in the slot. m_Managers and m_Slots grow together, as
    // StopDynamics pairs them by index.
    void Fill(int slot, int classID)
    {
        GameManager* manager =
            static_cast<GameManager*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(slot, manager);
        m_Managers.push_back(manager);
        m_Slots.push_back(slot);
    }
    // An active game object at position with the named components, below parent when given.
    GameObject& Make(const char* name, const std::vector<std::string>& components, const Vector3f& position,
                     GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        if (parent)
            TransformOf(*gameObject).SetParent(&TransformOf(*parent));
        // Set after parenting, so position is the final world position whether or not there is a
        // parent.
        TransformOf(*gameObject).SetPosition(position);
        return *gameObject;
    }
    // An object the fixture destroys at the end.
    void Keep(Object& object) { m_ObjectIDs.push_back(object.GetInstanceID()); }
    static Transform& TransformOf(GameObject& gameObject)
    {
        return *static_cast<Transform*>(gameObject.FindComponentDerivedFrom(kClassIDTransform));
    }
    // Dereferences the lookup result unchecked, so the object must have been made with a
    // Rigidbody. TransformOf and ColliderOf likewise need their component to be present.
    static Rigidbody& BodyOf(GameObject& gameObject)
    {
        return *static_cast<Rigidbody*>(gameObject.FindComponentDerivedFrom(kClassIDRigidbody));
    }
    template <class T> static T& ColliderOf(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.FindComponentDerivedFrom(T::kClassID));
    }
    // One fixed step of 0.02 s: simulate, write back, dispatch.
    void Step()
    {
        // Set on every call, so a test that changed the step length still gets 0.02 s here; 50
        // calls make one simulated second.
        GetTimeManager().SetFixedDeltaTime(0.02f);
        m_Manager->StepPhysics();
    }

    MessageHandler m_SavedHandler;
    PhysicsManager* m_Manager = nullptr;
    std::vector<Object*> m_Managers;
    std::vector<int> m_Slots;
    std::vector<int> m_GameObjectIDs;
    std::vector<int> m_ObjectIDs;
};

