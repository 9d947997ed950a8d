// Component. Main thread only.
#include "Runtime/BaseClasses/Component.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(Component);

Component::Component(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

template <class TransferFunction> void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_GameObject, "m_GameObject", kMetaFlagsOwnedLink);
}
ORVIK_IMPLEMENT_TRANSFER(Component);

// Derived destructors have already run, so observers get a pointer whose virtual calls stop at
// Component. The link to the game object is still intact, because members are destroyed after this
// body.
Component::~Component()
{
    // Observers (animations bound to this transform, say) drop their references first. The
    // manager is missing only before the global managers exist and late in shut-down.
    if (NotificationManager* notifications = GetNotificationManager())
        notifications->PostNotification(kOnDestroyedComponent, this);
}

bool Component::IsActive() const
{
    // Resolving the link may look up or load the game object, so this can cost more than reading a
    // flag.
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->IsActive();
}

const char* Component::GetName() const
{
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return GetClassName().c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, const MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
}

void Component::ClearHideFlagsAndOwner()
{
    Super::ClearHideFlagsAndOwner();
    // Drops only this side of the link. The game object's own entry for the component is not
    // touched, so this is no substitute for detaching through GameObject.
    m_GameObject = nullptr;
}
