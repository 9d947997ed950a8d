// Game managers: the engine's singletons that are themselves engine objects. GameManager adds
// the per-frame hooks the player loop calls through the manager table; GlobalGameManager is the
// base of the managers that live for the whole run (loaded from "mainData"), LevelGameManager
// of those stored with each scene. Main thread.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Vector3.h"

class GameObject;
struct Ray;

// What a raycast through the manager table reports.
struct RaycastHitPoint
{
    Vector3f point;
    Vector3f normal;
    GameObject* gameObject; // null when the hit shape has no collider
};

class GameManager : public Object
{
    ORVIK_DECLARE_OBJECT(GameManager, Object)
    // The manager bases have no serialized fields.
    ORVIK_DECLARE_TRANSFER(GameManager)

public:
    GameManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Hooks, in this order; they do nothing here. The physics manager overrides the first nine,
    // the network manager and the master-server interface the last two.
    virtual void UpdateCharacterControllers() {}
    virtual void WriteBackBodyPoses() {}
    virtual void UpdateSmoothedDeltaTime() {}
    virtual void PhysicsPreStep() {} // one whole fixed physics step
    virtual void InterpolateBodies() {}
    virtual void PhysicsSdkHook() {} // rebuilds the empty physics scene
    virtual bool PhysicsQueryHook(const Ray& ray, float distance, int layerMask) { return false; } // any hit
    // The closest hit within distance: its point, normal and the hit collider's game object.
    virtual bool PhysicsRaycastHook(const Ray& ray, float distance, int layerMask, RaycastHitPoint& hit)
    {
        return false;
    }
    virtual void SimulatePhysicsStep() {} // zero-length step while time is frozen
    virtual void ResetNetworkState() {}
    virtual void NetworkUpdate() {}

protected:
    // Clears every manager-table slot that holds this manager.
    ~GameManager() override;
};

class GlobalGameManager : public GameManager
{
    ORVIK_DECLARE_OBJECT(GlobalGameManager, GameManager)
    ORVIK_DECLARE_TRANSFER(GlobalGameManager)

public:
    GlobalGameManager(BaseAllocator* allocator, ObjectCreationMode mode);

    const char* GetName() const override { return GetClassName().c_str(); }

protected:
    ~GlobalGameManager() override {}
};

class LevelGameManager : public GameManager
{
    ORVIK_DECLARE_OBJECT(LevelGameManager, GameManager)
    ORVIK_DECLARE_TRANSFER(LevelGameManager)

public:
    LevelGameManager(BaseAllocator* allocator, ObjectCreationMode mode);

    const char* GetName() const override { return GetClassName().c_str(); }

protected:
    ~LevelGameManager() override {}
};
