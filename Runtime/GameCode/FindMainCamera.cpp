// The main-camera search. Main thread only.
#include "Runtime/GameCode/FindMainCamera.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/Behaviour.h"

#include <vector>

Behaviour* FindMainCamera()
{
    std::vector<GameObject*> tagged;
    FindActiveGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        // Every class derived from the camera's class is a Behaviour (the class list checks the
        // C++ bases), so the cast is sound.
        Behaviour* camera = static_cast<Behaviour*>(gameObject->FindComponentDerivedFrom(kClassIDCamera));
        if (camera && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}
