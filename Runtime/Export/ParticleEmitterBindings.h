// The internal calls of OrvikEngine.ParticleEmitter. Registered at runtime start-up through the
// list in Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/InternalCallRegistry.h"

// The managed record Emit3 receives by reference: angles in degrees, colour as floats.
struct InternalEmitParticleArguments
{
    Vector3f pos;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBAf color;
    float rotation;
    float angularVelocity;
};
static_assert(sizeof(InternalEmitParticleArguments) == 56, "the managed emit record is 56 bytes");

extern const InternalCallTable kParticleEmitterBindings;
