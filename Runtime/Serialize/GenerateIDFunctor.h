// GenerateIDFunctor: what PPtrRemapTransfer hands each reference to. Implementations decide the
// new instance ID of a reference from its old one and the meta flags of the field that holds it
// (cloning remaps to the clones, the unused-asset collection marks, IDCollectorFunctor collects).
// Threads: those of the remap that uses it.
#pragma once

#include "Runtime/Utilities/TransferMetaFlags.h"

#include <cstdint>

class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() {}
    // The instance ID the reference should hold from now on (stored only when the visitor
    // writes back).
    virtual int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) = 0;
};
