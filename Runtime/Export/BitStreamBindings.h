// The internal calls of OrvikEngine.BitStream. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

class BitstreamPacker;
typedef struct _MonoObject MonoObject;

extern const InternalCallTable kBitStreamBindings;

// A new managed BitStream holding the packer, for one OnSerializeNetworkView call; detach it when
// the call returns, so that a script that kept the stream gets NullReferenceException later.
// Null when the managed class is missing.
MonoObject* CreateScriptBitStream(BitstreamPacker& packer);
void DetachScriptBitStream(MonoObject* stream);
