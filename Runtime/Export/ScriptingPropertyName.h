// Turning the property names that scripts pass (managed strings) into shader property IDs. Every
// binding that takes a property name goes through this one function, so a name and its ID agree
// across materials, global properties, property blocks and Shader.PropertyToID.
// Threads: main thread (the name table has no lock).
#pragma once

#include "Runtime/GfxDevice/ShaderPropertyName.h"

typedef struct _MonoString MonoString;

// The ID of the name, registering it when new. Names of under 256 ASCII units are copied through
// a stack buffer (no allocation: the by-name calls are per-frame hot); others take the runtime's
// UTF-8 conversion. A null name gives the uninitialised ID (-1), which no property has.
ShaderPropertyName ScriptingStringToPropertyID(MonoString* name);
