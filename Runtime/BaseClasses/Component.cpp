// Component. Main thread only.
#include "Runtime/BaseClasses/Component.h"

#include "Runtime/BaseClasses/GameObject.h"

ORVIK_IMPLEMENT_CLASS(Component);

Component::Component(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

Component::~Component() {}

bool Component::IsActive() const
{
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

void Component::ClearHideFlagsAndOwner()
{
    Super::ClearHideFlagsAndOwner();
    m_GameObject = nullptr;
}
