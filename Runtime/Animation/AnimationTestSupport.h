// Test support for playing animations: the time manager, the animation manager and the
// notification manager in their slots for the life of the scope, taken out and destroyed after;
// and the animation class's hooks (clip changes, renderer visibility), which test binaries do not
// get from class initialisation.
// Test and benchmark binaries only; main thread.
#pragma once

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/TimeManager.h"

#include <utility>
#include <vector>

class AnimationManagersScope
{
public:
    AnimationManagersScope()
    {
        RegisterEngineClassesForTests();
        Animation::InitializeClass();
        Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
        Fill(ManagerContext::kAnimationManager, kClassIDAnimationManager);
        Fill(ManagerContext::kNotificationManager, kClassIDNotificationManager);
        GetTimeManager().ResetTime();
    }
    ~AnimationManagersScope()
    {
        for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it)
        {
            GetManagerContext().SetManager(it->first, nullptr);
            DestroyEngineObject(it->second);
        }
    }
    AnimationManagersScope(const AnimationManagersScope&) = delete;
    AnimationManagersScope& operator=(const AnimationManagersScope&) = delete;

private:
    void Fill(int slot, int classID)
    {
        GameManager* manager =
            static_cast<GameManager*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(slot, manager);
        m_Managers.push_back(std::make_pair(slot, manager));
    }

    std::vector<std::pair<int, GameManager*>> m_Managers; // (slot, manager), in filling order
};
