// AudioBehaviour helpers shared by sources and listeners. Main thread.
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"

Transform* GetAudioTransform(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
}
