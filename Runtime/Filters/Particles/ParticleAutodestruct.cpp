// The destruction of a finished autodestruct particle system: the game-object utilities sit above
// the particle components, so this one call is defined with them in mind.
#include "Runtime/Filters/Particles/ParticleAnimator.h"

#include "Runtime/Misc/GameObjectUtility.h"

void DestroyAutodestructedGameObject(GameObject* gameObject)
{
    if (gameObject != nullptr)
        DestroyObjectDelayed(gameObject, -100.0f);
}
