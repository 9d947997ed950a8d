// AudioBehaviour: the common base of AudioSource and AudioListener. Serialized exactly as a
// Behaviour; the concrete classes enter and leave the AudioManager. Main thread.
#pragma once

#include "Runtime/GameCode/Behaviour.h"

class AudioBehaviour : public Behaviour
{
    ORVIK_DECLARE_OBJECT(AudioBehaviour, Behaviour)

public:
    AudioBehaviour(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

protected:
    ~AudioBehaviour() override {}
};

class Component;
class Transform;

// The transform of a component's game object, or null.
Transform* GetAudioTransform(const Component& component);
