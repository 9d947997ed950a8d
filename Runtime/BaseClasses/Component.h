// Component: one part of a game object (its transform, a renderer, a collider, a behaviour). It
// knows the game object it belongs to and is told when that object is activated or deactivated,
// when the set of messages its game object wants changes, and before it is destroyed.
// Attaching and detaching go through GameObject, which keeps the link and its own entry in step.
//
// Threads: main thread only (components built on the loading thread are attached only after they
// reach the main thread).
#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class Component : public EditorExtension
{
    ORVIK_DECLARE_OBJECT(Component, EditorExtension)

    // The owning game object; null when the component belongs to none. Mutable because resolving
    // the lazy link caches the pointer.
    mutable LazyPPtr<GameObject> m_GameObject;
    ORVIK_DECLARE_TRANSFER(Component)

public:
    Component(BaseAllocator* allocator, ObjectCreationMode mode);

    // Message bits the component wants: 1 "OnCollisionStay", 2 "OnCollisionEnter" or
    // "OnCollisionExit", 8 "OnTransformChanged", 16 "OnWillRenderObject".
    enum
    {
        kWantsCollisionStay = 1,
        kWantsCollisionEnterExit = 2,
        kWantsTransformChanged = 8,
        kWantsWillRenderObject = 16,
    };

    // Overridable operations, in this order.
    virtual int GetSupportedMessagesMask() const { return 0; }
    // Told when the game object's mask changed (the new mask; -1 = not known, treat as all).
    virtual void SupportedMessagesDidChange(int mask) {}
    // Before the component is destroyed.
    virtual void WillDestroyComponent() {}
    // The component stops taking part: its game object is deactivated or being destroyed, or the
    // component is about to be destroyed on its own (a DeactivateMode).
    virtual void Deactivate(DeactivateMode mode) {}
    // The instance ID of the script a script behaviour runs; 0 for every other component.
    virtual int GetScriptInstanceID() const { return 0; }

    // The owning game object (resolving the link), or null.
    GameObject* GetGameObjectPtr() const { return m_GameObject.Resolve(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // True once the link holds a pointer: GetGameObjectPtr then neither looks up nor loads.
    bool IsGameObjectResolved() const { return m_GameObject.IsResolved(); }
    // GetGameObjectPtr for a resolved link, as a plain read: hot paths check IsGameObjectResolved first.
    GameObject* GetResolvedGameObjectPtr() const { return m_GameObject.GetResolved(); }
    // True when the component has a game object and that game object is active.
    bool IsActive() const;
    // GameObject::SendMessageToComponents on the game object; nothing without one.
    void SendMessageToGameObject(const MessageIdentifier& message, const MessageData& data);

    // The game object's name; the class name when the component has no game object.
    const char* GetName() const override;
    // Renames the game object; nothing without one.
    void SetName(const char* name) override;
    // Clears the hide flags and forgets the game object.
    void ClearHideFlagsAndOwner() override;

    // For GameObject only: the other half of attaching, detaching and activation.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

protected:
    // Posts "OnDestroyedComponent" for this component to the notification manager (when one
    // exists).
    ~Component() override;
};
